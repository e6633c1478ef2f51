// GetDIBits: a bitmap's rows copied out top-down or bottom-up in the 24- and
// 32-bit layouts (blue, green, red bytes; rows padded to 4 bytes), the header
// query without a buffer, and a 0 result, with the buffer untouched, for every
// request it cannot serve.
#include <cstdint>
#include <vector>

#include "gdi_test_support.h"

namespace {

using gdi_test::MemoryCanvas;
using Bytes = std::vector<std::uint8_t>;

// Tests GetDIBits against a 3 x 2 bitmap painted by the fixture. Each case fills a 64-byte buffer
// with kUntouched, calls GetDIBits, and then checks the returned line count, the written prefix
// and the untouched tail. Expected bytes come from row_bytes and rows, which read the same colour
// tables the fixture paints, so changing a colour needs only the constants. Layout cases vary
// height sign, bit depth, start line and line count. Failure cases each change one argument of an
// otherwise valid request.
constexpr COLORREF kRed = RGB(0xC0, 0x01, 0x02);
constexpr COLORREF kGreen = RGB(0x03, 0xD0, 0x04);
constexpr COLORREF kBlue = RGB(0x05, 0x06, 0xE0);
constexpr COLORREF kGrey = RGB(0x70, 0x71, 0x72);
// Every buffer starts filled with this byte, and no test colour contains it, so any byte still
// equal to it after a call was not written.
constexpr std::uint8_t kUntouched = 0xAB;

// A 3 x 2 bitmap: top row red, green, blue; bottom row grey, red, white.
class DibBitsTest : public ::testing::Test {
  protected:
    // Five pixels are painted. Pixel (2, 1) keeps the white background, which is why kBottomRow
    // ends in white.
    DibBitsTest() : canvas_(3, 2, RGB(255, 255, 255)) {
        SetPixel(canvas_.dc(), 0, 0, kRed);
        SetPixel(canvas_.dc(), 1, 0, kGreen);
        SetPixel(canvas_.dc(), 2, 0, kBlue);
        SetPixel(canvas_.dc(), 0, 1, kGrey);
        SetPixel(canvas_.dc(), 1, 1, kRed);
    }

    // Builds a minimal one-plane BI_RGB header. A negative height asks for a top-down layout and a
    // positive one for bottom-up. The failure cases copy this header and spoil a single field.
    static BITMAPINFO info(LONG width, LONG height, WORD bits) {
        BITMAPINFO result{};
        result.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        result.bmiHeader.biWidth = width;
        result.bmiHeader.biHeight = height;
        result.bmiHeader.biPlanes = 1;
        result.bmiHeader.biBitCount = bits;
        result.bmiHeader.biCompression = BI_RGB;
        return result;
    }

    MemoryCanvas canvas_;
};

// Blue, green, red and, at 32 bits, a zero byte.
void append_pixel(Bytes* bytes, COLORREF colour, int bits) {
    // The byte order is blue, green, red. Because each test colour has three distinct channel
    // values, a swapped order changes the bytes.
    bytes->push_back(GetBValue(colour));
    bytes->push_back(GetGValue(colour));
    bytes->push_back(GetRValue(colour));
    if (bits == 32) {
        bytes->push_back(0);
    }
}

const COLORREF kTopRow[] = {kRed, kGreen, kBlue};
const COLORREF kBottomRow[] = {kGrey, kRed, RGB(255, 255, 255)};

Bytes row_bytes(const COLORREF (&row)[3], int bits) {
    Bytes bytes;
    for (const COLORREF colour : row) {
        append_pixel(&bytes, colour, bits);
    }
    // At 24 bits, three pixels take 9 bytes, which are padded to 12. At 32 bits they take 12 bytes
    // and need no padding.
    while (bytes.size() % 4 != 0) {
        bytes.push_back(0);  // padding
    }
    return bytes;
}

// Concatenates rows in the order given, so a bottom-up expectation lists kBottomRow first. It
// takes pointers because arrays cannot be elements of an initializer_list.
Bytes rows(std::initializer_list<const COLORREF (*)[3]> order, int bits) {
    Bytes all;
    for (const auto* row : order) {
        const Bytes one = row_bytes(*row, bits);
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

struct LayoutCase {
    const char* name;
    LONG height;  // negative: top-down
    WORD bits;
    UINT start;
    UINT lines;
    // The expected return value, which is the number of scan lines written, or 0.
    int copied;
    Bytes expected;  // the buffer's start; the rest stays untouched
};

std::vector<LayoutCase> layout_cases() {
    return {
        {"TopDown32", -2, 32, 0, 2, 2, rows({&kTopRow, &kBottomRow}, 32)},
        {"BottomUp32", 2, 32, 0, 2, 2, rows({&kBottomRow, &kTopRow}, 32)},
        {"TopDown24PadsRows", -2, 24, 0, 2, 2, rows({&kTopRow, &kBottomRow}, 24)},
        {"BottomUp24", 2, 24, 0, 2, 2, rows({&kBottomRow, &kTopRow}, 24)},
        // Scan lines count from the bitmap's bottom in both orders, so the first
        // line of a top-down DIB is its bottom row, and a range of lines is stored
        // in the DIB's own order from the buffer's start.
        {"TopDownFirstScanLineIsTheBottomRow", -2, 32, 0, 1, 1, rows({&kBottomRow}, 32)},
        {"TopDownSecondScanLineIsTheTopRow", -2, 32, 1, 1, 1, rows({&kTopRow}, 32)},
        {"BottomUpFirstScanLineIsTheBottomRow", 2, 32, 0, 1, 1, rows({&kBottomRow}, 32)},
        {"BottomUpSecondScanLineIsTheTopRow", 2, 32, 1, 1, 1, rows({&kTopRow}, 32)},
        {"LinesBeyondTheTopAreNotCopied", -2, 32, 1, 5, 1, rows({&kTopRow}, 32)},
        {"StartAtTheTop", -2, 32, 2, 1, 0, {}},
        {"StartBeyondTheTop", 2, 32, 7, 1, 0, {}},
    };
}

TEST_F(DibBitsTest, CopiesScanLinesInTheRequestedLayout) {
    for (const LayoutCase& layout : layout_cases()) {
        SCOPED_TRACE(layout.name);
        BITMAPINFO request = info(3, layout.height, layout.bits);
        Bytes buffer(64, kUntouched);
        // For start 2 or 7 on a two-row bitmap no line is in range, so the result is 0 and the
        // empty expected prefix means the whole buffer must stay untouched.
        EXPECT_EQ(GetDIBits(canvas_.dc(), canvas_.bitmap(), layout.start, layout.lines,
                            buffer.data(), &request, DIB_RGB_COLORS),
                  layout.copied);
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(layout.expected.size())),
                  layout.expected);
        // ASSERT ends the test at the first stray byte, instead of reporting up to 64 separate
        // failures.
        for (std::size_t i = layout.expected.size(); i < buffer.size(); ++i) {
            ASSERT_EQ(buffer[i], kUntouched) << "byte " << i << " written";
        }
    }
}

TEST_F(DibBitsTest, WithoutABufferDescribesTheBitmap) {
    BITMAPINFO query{};
    query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With a null buffer and zero lines, the call only fills the header. The bitmap reports itself
    // as 32-bit and bottom-up (positive height), so biSizeImage is 3 pixels * 4 bytes * 2 rows =
    // 24.
    EXPECT_NE(GetDIBits(canvas_.dc(), canvas_.bitmap(), 0, 0, nullptr, &query, DIB_RGB_COLORS), 0);
    EXPECT_EQ(query.bmiHeader.biWidth, 3);
    EXPECT_EQ(query.bmiHeader.biHeight, 2);
    EXPECT_EQ(query.bmiHeader.biPlanes, 1);
    EXPECT_EQ(query.bmiHeader.biBitCount, 32);
    EXPECT_EQ(query.bmiHeader.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(query.bmiHeader.biSizeImage, 24u);

    BITMAPINFO sized = info(3, -2, 24);
    EXPECT_NE(GetDIBits(canvas_.dc(), canvas_.bitmap(), 0, 0, nullptr, &sized, DIB_RGB_COLORS), 0);
    EXPECT_EQ(sized.bmiHeader.biSizeImage, 24u);  // two rows of 9 bytes padded to 12
}

TEST_F(DibBitsTest, RequestsItCannotServeFailAndWriteNothing) {
    HBRUSH brush = CreateSolidBrush(kRed);
    struct FailureCase {
        const char* name;
        HDC dc;
        HGDIOBJ bitmap;
        BITMAPINFO request;
        bool nullInfo;
        UINT usage;
    };
    BITMAPINFO shortHeader = info(3, -2, 32);
    shortHeader.bmiHeader.biSize = sizeof(BITMAPINFOHEADER) - 4;
    BITMAPINFO compressed = info(3, -2, 32);
    // Any compression value other than BI_RGB is expected to be refused.
    compressed.bmiHeader.biCompression = 3;
    BITMAPINFO twoPlanes = info(3, -2, 32);
    twoPlanes.bmiHeader.biPlanes = 2;
    const FailureCase cases[] = {
        {"NoDc", nullptr, canvas_.bitmap(), info(3, -2, 32), false, DIB_RGB_COLORS},
        {"NotABitmap", canvas_.dc(), brush, info(3, -2, 32), false, DIB_RGB_COLORS},
        {"NoInfo", canvas_.dc(), canvas_.bitmap(), info(3, -2, 32), true, DIB_RGB_COLORS},
        {"ShortHeader", canvas_.dc(), canvas_.bitmap(), shortHeader, false, DIB_RGB_COLORS},
        {"SixteenBits", canvas_.dc(), canvas_.bitmap(), info(3, -2, 16), false, DIB_RGB_COLORS},
        {"EightBits", canvas_.dc(), canvas_.bitmap(), info(3, -2, 8), false, DIB_RGB_COLORS},
        {"Compressed", canvas_.dc(), canvas_.bitmap(), compressed, false, DIB_RGB_COLORS},
        {"TwoPlanes", canvas_.dc(), canvas_.bitmap(), twoPlanes, false, DIB_RGB_COLORS},
        {"NarrowerThanTheBitmap", canvas_.dc(), canvas_.bitmap(), info(2, -2, 32), false,
         DIB_RGB_COLORS},
        {"NoHeight", canvas_.dc(), canvas_.bitmap(), info(3, 0, 32), false, DIB_RGB_COLORS},
        {"UnknownUsage", canvas_.dc(), canvas_.bitmap(), info(3, -2, 32), false, 7},
    };
    // Each case is copied because GetDIBits takes a non-const BITMAPINFO pointer while cases is
    // const.
    for (FailureCase failure : cases) {
        SCOPED_TRACE(failure.name);
        Bytes buffer(64, kUntouched);
        EXPECT_EQ(GetDIBits(failure.dc, static_cast<HBITMAP>(failure.bitmap), 0, 2, buffer.data(),
                            failure.nullInfo ? nullptr : &failure.request, failure.usage),
                  0);
        // Comparing the whole buffer checks that a failing call wrote nothing at all.
        EXPECT_EQ(buffer, Bytes(64, kUntouched));
    }
    DeleteObject(brush);
}

TEST_F(DibBitsTest, DeletedBitmapFails) {
    HDC dc = CreateCompatibleDC(nullptr);
    // The handle is deleted right after creation, so it no longer names a live bitmap and the call
    // must fail.
    HBITMAP gone = CreateCompatibleBitmap(dc, 2, 2);
    DeleteObject(gone);
    BITMAPINFO request = info(2, -2, 32);
    Bytes buffer(16, kUntouched);
    EXPECT_EQ(GetDIBits(dc, gone, 0, 2, buffer.data(), &request, DIB_RGB_COLORS), 0);
    EXPECT_EQ(buffer, Bytes(16, kUntouched));
    DeleteDC(dc);
}

}  // namespace
