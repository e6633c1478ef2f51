// Every function given a missing, stale, foreign or made-up handle fails the
// platform's way and leaves everything else as it was.
#include <functional>

#include "gdi/gdi_internal.h"
#include "gdi_test_support.h"

namespace {

using gdi_test::MemoryCanvas;

// No bad handle can produce this colour, so a pixel still equal to it proves the good canvas was
// not drawn on.
constexpr COLORREF kPaper = RGB(3, 3, 3);

template <typename To, typename From>
To handle_cast(From from) {
    // Reinterprets between integers and handle types so that handles of the wrong kind, or made-up
    // values, can be passed.
    return reinterpret_cast<To>(from);
}

std::uintptr_t value_of(const void* handle) {
    // The raw integer of a handle, used to derive made-up values that sit close to a real one.
    return reinterpret_cast<std::uintptr_t>(handle);
}

struct BadHandles {
    // Each handle is paired with a label that goes into the failure message.
    std::vector<std::pair<std::string, HDC>> dcs;
    std::vector<std::pair<std::string, HGDIOBJ>> objects;
};

// Handles that must all be refused; built fresh so the stale ones are truly stale.
BadHandles make_bad_handles() {
    BadHandles bad;
    HDC staleDc = CreateCompatibleDC(nullptr);
    DeleteDC(staleDc);
    // The surface is local, but its DC is deleted before the function returns, so no DC outlives
    // the pixels it pointed at.
    winapi::Surface window(2, 2);
    HDC staleWindowDc =
        winapi::gdi_create_surface_dc(&window, POINT{0, 0}, RECT{0, 0, 2, 2}, nullptr);
    winapi::gdi_delete_surface_dc(staleWindowDc);
    HBRUSH staleBrush = CreateSolidBrush(0);
    DeleteObject(staleBrush);
    HBITMAP staleBitmap = CreateBitmap(1, 1, 1, 32, nullptr);
    DeleteObject(staleBitmap);
    HDC liveDc = CreateCompatibleDC(nullptr);  // deleted below; its value lives on in the list
    // The value is captured while the DC is still live, so the derived entries sit near a slot
    // that really existed.
    const std::uintptr_t dcValue = value_of(liveDc);
    const std::uintptr_t brushValue = value_of(GetStockObject(BLACK_BRUSH));

    bad.dcs = {
        {"null", nullptr},
        {"stale memory DC", staleDc},
        {"stale window DC", staleWindowDc},
        {"brush given as DC", handle_cast<HDC>(GetStockObject(BLACK_BRUSH))},
        {"made-up small value", handle_cast<HDC>(std::uintptr_t{1})},
        {"made-up value", handle_cast<HDC>(std::uintptr_t{0xDEADBEEF})},
        {"index beyond the table", handle_cast<HDC>(dcValue + 100000)},
        {"wrong generation", handle_cast<HDC>(dcValue ^ (std::uintptr_t{1} << 20))},
    };
    bad.objects = {
        {"null", nullptr},
        {"stale brush", staleBrush},
        {"stale bitmap", staleBitmap},
        {"DC given as object", handle_cast<HGDIOBJ>(dcValue)},
        {"made-up value", handle_cast<HGDIOBJ>(std::uintptr_t{0xDEADBEEF})},
        {"HGDI_ERROR", HGDI_ERROR},
        {"index beyond the table", handle_cast<HGDIOBJ>(brushValue + 100000)},
    };
    // Deleting the DC only now makes every entry derived from its value refer to a slot that is
    // gone.
    DeleteDC(liveDc);
    return bad;
}

struct DcCall {
    const char* name;
    // Calls the function with the bad DC (and a good canvas where a second DC is
    // needed); true when the result is the platform's failure value.
    std::function<bool(HDC bad, HDC good)> fails;
};

const std::vector<DcCall>& dc_calls() {
    static const RECT kArea{0, 0, 2, 2};
    // Built once as a static. kArea is static as well, so the capture-less lambdas can take its
    // address.
    static const std::vector<DcCall> calls = {
        {"CreateCompatibleDC",
         [](HDC bad, HDC) {
             HDC made = CreateCompatibleDC(bad);
             if (bad == nullptr) {  // no DC at all is allowed: a screen-compatible DC
                 return made != nullptr && DeleteDC(made) == TRUE;
             }
             // For any non-null bad DC, success means CreateCompatibleDC returned null.
             return made == nullptr;
         }},
        {"DeleteDC", [](HDC bad, HDC) { return DeleteDC(bad) == FALSE; }},
        {"CreateCompatibleBitmap",
         [](HDC bad, HDC) { return CreateCompatibleBitmap(bad, 2, 2) == nullptr; }},
        {"SelectObject",
         [](HDC bad, HDC) { return SelectObject(bad, GetStockObject(BLACK_PEN)) == nullptr; }},
        {"Rectangle", [](HDC bad, HDC) { return Rectangle(bad, 0, 0, 2, 2) == FALSE; }},
        {"FillRect",
         [](HDC bad, HDC) {
             // A valid stock brush is used, so the DC is the only possible reason for failure.
             return FillRect(bad, &kArea, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))) == 0;
         }},
        {"BitBlt to",
         [](HDC bad, HDC good) { return !BitBlt(bad, 0, 0, 2, 2, good, 0, 0, SRCCOPY); }},
        {"BitBlt from",
         [](HDC bad, HDC good) { return !BitBlt(good, 0, 0, 2, 2, bad, 0, 0, SRCCOPY); }},
        {"StretchBlt to",
         [](HDC bad, HDC good) { return !StretchBlt(bad, 0, 0, 2, 2, good, 0, 0, 1, 1, SRCCOPY); }},
        {"StretchBlt from",
         [](HDC bad, HDC good) { return !StretchBlt(good, 0, 0, 2, 2, bad, 0, 0, 1, 1, SRCCOPY); }},
        {"GetPixel", [](HDC bad, HDC) { return GetPixel(bad, 0, 0) == CLR_INVALID; }},
        {"SetPixel", [](HDC bad, HDC) { return SetPixel(bad, 0, 0, 0) == CLR_INVALID; }},
        {"SetBkColor", [](HDC bad, HDC) { return SetBkColor(bad, 0) == CLR_INVALID; }},
        {"GetBkColor", [](HDC bad, HDC) { return GetBkColor(bad) == CLR_INVALID; }},
        {"SetTextColor", [](HDC bad, HDC) { return SetTextColor(bad, 0) == CLR_INVALID; }},
        {"GetTextColor", [](HDC bad, HDC) { return GetTextColor(bad) == CLR_INVALID; }},
        {"SetBkMode", [](HDC bad, HDC) { return SetBkMode(bad, OPAQUE) == 0; }},
        {"GetBkMode", [](HDC bad, HDC) { return GetBkMode(bad) == 0; }},
        {"SetStretchBltMode",
         [](HDC bad, HDC) { return SetStretchBltMode(bad, COLORONCOLOR) == 0; }},
        {"GetStretchBltMode", [](HDC bad, HDC) { return GetStretchBltMode(bad) == 0; }},
        {"GetDeviceCaps", [](HDC bad, HDC) { return GetDeviceCaps(bad, BITSPIXEL) == 0; }},
        {"WindowFromDC", [](HDC bad, HDC) { return WindowFromDC(bad) == nullptr; }},
        {"gdi_dc_window", [](HDC bad, HDC) { return winapi::gdi_dc_window(bad) == nullptr; }},
        {"gdi_delete_surface_dc",
         [](HDC bad, HDC) { return winapi::gdi_delete_surface_dc(bad) == FALSE; }},
    };
    return calls;
}

struct ObjectCall {
    const char* name;
    // The same shape as DcCall, but with a bad object and a good DC to pair it with.
    std::function<bool(HGDIOBJ bad, HDC good)> fails;
};

const std::vector<ObjectCall>& object_calls() {
    static const RECT kArea{0, 0, 2, 2};
    static const std::vector<ObjectCall> calls = {
        {"SelectObject", [](HGDIOBJ bad, HDC good) { return SelectObject(good, bad) == nullptr; }},
        {"DeleteObject", [](HGDIOBJ bad, HDC) { return DeleteObject(bad) == FALSE; }},
        {"GetObjectA",
         [](HGDIOBJ bad, HDC) {
             BITMAP description{};
             // The buffer starts zeroed. bmWidth still being 0 shows a refused call wrote nothing,
             // and the size query with a null buffer must also answer 0.
             return GetObjectA(bad, static_cast<int>(sizeof description), &description) == 0 &&
                    GetObjectA(bad, 0, nullptr) == 0 && description.bmWidth == 0;
         }},
        {"FillRect",
         [](HGDIOBJ bad, HDC good) {
             // The DC is good, so only the brush handle can make FillRect fail.
             return FillRect(good, &kArea, static_cast<HBRUSH>(bad)) == 0;
         }},
        {"gdi_bitmap_surface",
         [](HGDIOBJ bad, HDC) {
             return winapi::gdi_bitmap_surface(static_cast<HBITMAP>(bad)) == nullptr;
         }},
    };
    return calls;
}

TEST(BadHandles, EveryDcFunctionFailsThePlatformsWay) {
    MemoryCanvas canvas(2, 2, kPaper);
    const BadHandles bad = make_bad_handles();
    // The count is taken after make_bad_handles has already removed its stale objects. For a null
    // DC, CreateCompatibleDC makes and deletes its own DC, leaving the count even.
    const std::size_t live = winapi::gdi_live_object_count();
    // Twenty-four calls times eight bad DCs: every pair must give the failure value.
    for (const DcCall& call : dc_calls()) {
        for (const auto& [description, dc] : bad.dcs) {
            EXPECT_TRUE(call.fails(dc, canvas.dc())) << call.name << " with " << description;
        }
    }
    // Any call that wrongly created an object, or wrongly deleted a live one, would shift the
    // count.
    EXPECT_EQ(winapi::gdi_live_object_count(), live);
    // The good DC was never touched.
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), kPaper);
    // White is a new DC's default background, so the bad SetBkColor calls never reached the good
    // DC.
    EXPECT_EQ(GetBkColor(canvas.dc()), RGB(255, 255, 255));
}

TEST(BadHandles, EveryObjectFunctionFailsThePlatformsWay) {
    MemoryCanvas canvas(2, 2, kPaper);
    const BadHandles bad = make_bad_handles();
    const std::size_t live = winapi::gdi_live_object_count();
    // Five calls times seven bad objects. Each case passes the canvas as the good DC.
    for (const ObjectCall& call : object_calls()) {
        for (const auto& [description, object] : bad.objects) {
            EXPECT_TRUE(call.fails(object, canvas.dc())) << call.name << " with " << description;
        }
    }
    EXPECT_EQ(winapi::gdi_live_object_count(), live);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), kPaper);
    // The canvas still holds its defaults: the white brush comes back.
    HGDIOBJ brush = SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    // The canvas's default brush is still selected, so no SelectObject with a bad object replaced
    // it.
    EXPECT_EQ(brush, GetStockObject(WHITE_BRUSH));
    // The returned white brush is put back, leaving the canvas as it was.
    SelectObject(canvas.dc(), brush);
}

TEST(BadHandles, WrongKindOfObjectIsRefused) {
    MemoryCanvas canvas(2, 2, kPaper);
    const RECT area{0, 0, 2, 2};
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(9, 9, 9));
    // A pen passed as a brush is refused by kind. The next line shows it is refused as a bitmap
    // too.
    EXPECT_EQ(FillRect(canvas.dc(), &area, reinterpret_cast<HBRUSH>(pen)), 0);
    EXPECT_EQ(winapi::gdi_bitmap_surface(reinterpret_cast<HBITMAP>(pen)), nullptr);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), kPaper);
    DeleteObject(pen);
}

}  // namespace
