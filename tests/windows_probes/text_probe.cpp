// Text measurement with fonts both the layer and the platform find on this machine:
// the metrics GetTextMetricsA reports, GetTextExtentPoint32A for a few strings, and
// the rectangles DrawTextA computes for single lines, line breaks and word wrapping.
#include <windows.h>

#include <cstring>
#include <string>

#include "probe_output.h"

namespace {

// Reports on whatever font is currently selected into dc; font is only the label printed on each
// line.
void print_metrics(HDC dc, const std::string& font) {
    TEXTMETRICA metrics{};
    if (!GetTextMetricsA(dc, &metrics)) {
        probe::line("%s metrics: failed", font.c_str());
        return;
    }
    probe::line("%s height ascent descent: %ld %ld %ld", font.c_str(),
                static_cast<long>(metrics.tmHeight), static_cast<long>(metrics.tmAscent),
                static_cast<long>(metrics.tmDescent));
    probe::line("%s internal and external leading: %ld %ld", font.c_str(),
                static_cast<long>(metrics.tmInternalLeading),
                static_cast<long>(metrics.tmExternalLeading));
    probe::line("%s average and widest character: %ld %ld", font.c_str(),
                static_cast<long>(metrics.tmAveCharWidth),
                static_cast<long>(metrics.tmMaxCharWidth));
    probe::line("%s weight: %ld", font.c_str(), static_cast<long>(metrics.tmWeight));
    probe::line("%s first and last character: %d %d", font.c_str(), metrics.tmFirstChar,
                metrics.tmLastChar);
    probe::line("%s default and break character: %d %d", font.c_str(), metrics.tmDefaultChar,
                metrics.tmBreakChar);
}

void print_extents(HDC dc, const std::string& font) {
    // "iiii" and "WWWW" have the same length but narrow and wide letters, so a proportional face
    // gives them different widths and a monospaced face gives them the same; "" shows the extent
    // of a zero-length string.
    for (const char* text : {"A", "Hello, World", "iiii", "WWWW", ""}) {
        SIZE size{};
        const BOOL done =
            GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
        probe::line("%s extent of '%s': %s %ld x %ld", font.c_str(), text, done ? "TRUE" : "FALSE",
                    static_cast<long>(size.cx), static_cast<long>(size.cy));
    }
}

void print_draw_text(HDC dc, const std::string& font) {
    // Each case is measured with DT_CALCRECT added to its format, so nothing is drawn; "&File"
    // goes in without DT_NOPREFIX, so the '&' is treated as a prefix mark.
    const struct {
        const char* name;
        const char* text;
        UINT format;
    } cases[] = {
        {"single line", "Hello", DT_SINGLELINE},
        {"two lines", "ab\ncdef", 0},
        {"wrapped in 60 pixels", "one two three four", DT_WORDBREAK},
        {"prefix", "&File", 0},
        {"empty", "", 0},
    };
    for (const auto& entry : cases) {
        // The rectangle is reset for each case because DT_CALCRECT overwrites it; it is 60 pixels
        // wide, which is the width the DT_WORDBREAK case wraps in.
        RECT area{10, 20, 70, 40};
        const int height = DrawTextA(dc, entry.text, -1, &area, entry.format | DT_CALCRECT);
        probe::line("%s DrawTextA %s: returns %d, rectangle %ld %ld %ld %ld", font.c_str(),
                    entry.name, height, static_cast<long>(area.left),
                    static_cast<long>(area.top), static_cast<long>(area.right),
                    static_cast<long>(area.bottom));
    }
}

}  // namespace

int main() {
    const probe::HiddenWindow window;
    HDC dc = window.compatible_dc();
    for (const char* face : {"DejaVu Sans", "Liberation Sans", "Liberation Mono"}) {
        // A negative lfHeight asks for a character height of 16 pixels, a positive one for a cell
        // height of 20, which includes internal leading, so the two print different metrics.
        for (int height : {-16, 20}) {
            LOGFONTA description{};
            description.lfHeight = height;
            description.lfWeight = FW_NORMAL;
            description.lfCharSet = ANSI_CHARSET;
            // Each requested name is far shorter than the 32 characters that lfFaceName holds.
            std::strcpy(description.lfFaceName, face);
            HFONT font = CreateFontIndirectA(&description);
            HGDIOBJ previous = SelectObject(dc, font);
            char chosen[64] = "";
            // The face that was actually selected is printed next to the one requested, so
            // substitution for a missing face shows up.
            GetTextFaceA(dc, sizeof chosen, chosen);
            const std::string name = std::string(face) + " " + std::to_string(height);
            probe::line("%s face: %s", name.c_str(), chosen);
            print_metrics(dc, name);
            print_extents(dc, name);
            print_draw_text(dc, name);
            // The font is taken back out of the DC before it is deleted.
            SelectObject(dc, previous);
            DeleteObject(font);
        }
    }
    DeleteDC(dc);
    return 0;
}
