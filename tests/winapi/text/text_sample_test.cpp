// A picture of sample text in both faces at a few sizes and styles, 1-bit and
// antialiased, kept as a reference and compared pixel for pixel.
#include <gtest/gtest.h>

#include <string>

#include "gdi_test_support.h"
#include "text_test_support.h"
#include "winapi_testing.h"
#include "window_reference.h"

namespace {

using text_test::FontRequest;

// Canvas size in pixels. The eleven sample lines come first, and the two boxes below them take
// whatever height is left down to kHeight - 8.
constexpr int kWidth = 600;
constexpr int kHeight = 380;

// One row of the picture: the font fields are copied one for one into a FontRequest, and the
// colour and the label prefix of the pangram are added.
struct SampleLine {
    const char* face;
    int height;
    int weight;
    bool italic, underline, strikeOut;
    DWORD quality;
    COLORREF colour;
    const char* label;
};

// Draws one line with its top at y and returns the y for the next line: the font's tmHeight plus a
// 2-pixel gap. For example, a tmHeight of 13 at y = 6 gives 21.
int draw_line(HDC dc, int y, const SampleLine& line) {
    FontRequest request;
    request.face = line.face;
    request.height = line.height;
    request.weight = line.weight;
    request.italic = line.italic;
    request.underline = line.underline;
    request.strikeOut = line.strikeOut;
    request.quality = line.quality;
    // The font stays selected only while this function runs. When it returns, the previous font is
    // selected back and this one is deleted.
    text_test::SelectedFont font(dc, request);
    SetTextColor(dc, line.colour);
    const std::string text =
        std::string(line.label) + ": The quick brown fox jumps over the lazy dog";
    // Every line starts at x = 8. Because draw_sample set TRANSPARENT, only glyph pixels change
    // and the white canvas shows between them.
    TextOutA(dc, 8, y, text.data(), static_cast<int>(text.size()));
    TEXTMETRICA metrics{};
    // This has to run while `font` is still in scope, so that the metrics describe this line's
    // font rather than the previous one.
    GetTextMetricsA(dc, &metrics);
    return y + metrics.tmHeight + 2;
}

winapi_testing::Image draw_sample() {
    gdi_test::MemoryCanvas canvas(kWidth, kHeight, RGB(255, 255, 255));
    HDC dc = canvas.dc();
    SetBkMode(dc, TRANSPARENT);
    const COLORREF black = RGB(0, 0, 0);
    // Negative heights ask for a character height and the positive 24 asks for a cell height, as
    // LOGFONT heights do; hence the label "Cell 24". The quality field is what separates the 1-bit
    // rows from the antialiased ones.
    const SampleLine lines[] = {
        {"DejaVu Sans", -11, FW_NORMAL, false, false, false, DEFAULT_QUALITY, black, "DejaVu 11"},
        {"DejaVu Sans", -11, FW_NORMAL, false, false, false, NONANTIALIASED_QUALITY, black,
         "DejaVu 11 1-bit"},
        {"DejaVu Sans", -16, FW_NORMAL, false, false, false, ANTIALIASED_QUALITY, black,
         "DejaVu 16"},
        {"DejaVu Sans", -16, FW_BOLD, false, false, false, ANTIALIASED_QUALITY, black, "Bold"},
        {"DejaVu Sans", -16, FW_NORMAL, true, false, false, ANTIALIASED_QUALITY, black, "Italic"},
        {"DejaVu Sans", -16, FW_NORMAL, false, true, false, ANTIALIASED_QUALITY, black,
         "Underline"},
        {"DejaVu Sans", -16, FW_NORMAL, false, false, true, NONANTIALIASED_QUALITY, black,
         "Strike-out 1-bit"},
        {"Liberation Sans", -13, FW_NORMAL, false, false, false, ANTIALIASED_QUALITY, black,
         "Liberation 13"},
        {"Liberation Sans", -13, FW_NORMAL, false, false, false, NONANTIALIASED_QUALITY, black,
         "Liberation 13 1-bit"},
        {"Liberation Sans", -20, FW_BOLD, true, false, false, ANTIALIASED_QUALITY, RGB(0, 0, 160),
         "Liberation 20"},
        {"Liberation Sans", 24, FW_NORMAL, false, false, false, ANTIALIASED_QUALITY, RGB(160, 0, 0),
         "Cell 24"},
    };
    int y = 6;
    for (const SampleLine& line : lines) {
        y = draw_line(dc, y, line);
    }

    // Opaque cells in the default GUI font, UTF-8 and an invalid byte.
    HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    // From here on, text cells are filled with the background colour set next rather than left
    // see-through.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 170));
    SetTextColor(dc, RGB(0, 96, 0));
    // Mixes multi-byte UTF-8 sequences with a lone 0xFF byte, which cannot start a valid UTF-8
    // sequence, so the reference records how TextOutA handles both.
    const std::string utf8 =
        "GUI font, opaque: Gr\xC3\xBC\xC3\x9F"
        "e, caf\xC3\xA9, 5 \xE2\x82\xAC, bad \xFF byte";
    // y + 4 puts this row a little below the last sample line. The boxes start 20 pixels lower
    // still.
    TextOutA(dc, 8, y + 4, utf8.data(), static_cast<int>(utf8.size()));

    // A framed box with wrapped, centred text and a prefix mark.
    RECT box{8, y + 24, 280, kHeight - 8};
    // NULL_BRUSH makes Rectangle draw only the outline with the current pen. The old brush is
    // selected back straight after.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
    SelectObject(dc, oldBrush);
    // Shrinks the box by 4 pixels on every side so the wrapped text keeps clear of the frame.
    InflateRect(&box, -4, -4);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // A length of -1 means the string runs to its terminating NUL. DT_WORDBREAK wraps at the box
    // width. DT_NOPREFIX is not given, so the & is treated as a prefix mark.
    DrawTextA(dc,
              "DrawTextA wraps this sentence at spaces inside the box, centred line by line; "
              "&Prefix marks underline.\nA line feed starts a new line.",
              -1, &box, DT_CENTER | DT_WORDBREAK);
    // The second box is to the right of the first, with the same top and bottom. NULL_BRUSH was
    // deselected above, so this Rectangle also fills the box with the DC's current brush.
    RECT single{290, y + 24, kWidth - 8, kHeight - 8};
    Rectangle(dc, single.left, single.top, single.right, single.bottom);
    // Back to OPAQUE, so this text's cells take the pale background colour that SetBkColor set
    // earlier.
    SetBkMode(dc, OPAQUE);
    // DT_VCENTER only takes effect together with DT_SINGLELINE. DT_END_ELLIPSIS shortens the text
    // to fit the box instead of letting it run past.
    DrawTextA(dc, "Centred on one line, and cut with an ellipsis where it runs past the box", -1,
              &single, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    // Selects back the font that was in the DC before DEFAULT_GUI_FONT went in.
    SelectObject(dc, previous);

    winapi_testing::Image image;
    image.width = kWidth;
    image.height = kHeight;
    // The pixels are taken from the canvas here, before the canvas goes out of scope at return.
    image.pixels = canvas.pixels().pixels;
    return image;
}

// Passes when matches_reference accepts the drawn image under the name "text_sample".
TEST(TextSample, MatchesTheReferencePicture) {
    const winapi_testing::Image image = draw_sample();
    EXPECT_TRUE(
        testsupport::matches_reference(image, QKWIN_TEXT_DATA, QKWIN_TEXT_OUTPUT, "text_sample"));
}

}  // namespace
