// Text at a point: TextOutA, its measures (extent, metrics) and the face name,
// drawn by the font engine onto the DC's surface so the pixels are the engine's.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "gdi/font_records.h"

namespace winapi::gdi {
namespace {

// Pen positions beyond this cannot reach any surface; the engine works in int.
constexpr long long kFarAway = 1LL << 30;
// The last character code TEXTMETRICA's single bytes can name.
constexpr std::uint32_t kLastByteCharacter = 0xFF;
constexpr LONG kPixelsPerInch = 96;
// Pitch-and-family bits of a scalable (vector, TrueType-like) face.
constexpr BYTE kScalableFacePitch = 0x06;

int to_engine_coordinate(long long value) {
    return static_cast<int>(std::clamp(value, -kFarAway, kFarAway));
}

// The DC's drawable area cut to `clip`; empty (left >= right) when nothing shows.
RECT visible_area(const DeviceContext& dc, const RECT& clip) {
    const RECT area = drawable_area(dc);
    RECT visible{std::max(area.left, clip.left), std::max(area.top, clip.top),
                 std::min(area.right, clip.right), std::min(area.bottom, clip.bottom)};
    if (visible.left >= visible.right || visible.top >= visible.bottom) {
        return RECT{0, 0, 0, 0};
    }
    return visible;
}

fontengine::Canvas canvas_of(DeviceContext& dc, const RECT& visible) {
    fontengine::Canvas canvas;
    canvas.pixels = dc.target->pixels.data();
    canvas.width = dc.target->width;
    canvas.height = dc.target->height;
    canvas.stride = dc.target->width;
    canvas.clipLeft = visible.left;
    canvas.clipTop = visible.top;
    canvas.clipRight = visible.right;
    canvas.clipBottom = visible.bottom;
    return canvas;
}

// The platform reports a TrueType face's character bytes from the face's OS/2
// table, not from the characters it draws: the first is two codes below the
// table's first character, and the default and break characters are the two
// codes after it, whatever the table's own default and break say (30, 31 and 32
// for a face that starts at the space, as DejaVu Sans does; 31, 32 and 33 for
// Liberation Sans, whose table starts at 33). The last is the table's last, cut
// to a byte. A face without the table reports the characters its map has, with
// the question mark for a missing one and the space to break at.
void set_character_bytes(const fontengine::CharacterRange& range, TEXTMETRICA* metrics) {
    metrics->tmLastChar = static_cast<BYTE>(std::min(range.last, kLastByteCharacter));
    if (!range.fromOs2Table) {
        metrics->tmFirstChar = static_cast<BYTE>(std::min(range.first, kLastByteCharacter));
        metrics->tmDefaultChar = '?';
        metrics->tmBreakChar = ' ';
        return;
    }
    const std::uint32_t first = std::max<std::uint32_t>(range.first, 2) - 2;
    metrics->tmFirstChar = static_cast<BYTE>(std::min(first, kLastByteCharacter - 2));
    metrics->tmDefaultChar = static_cast<BYTE>(metrics->tmFirstChar + 1);
    metrics->tmBreakChar = static_cast<BYTE>(metrics->tmFirstChar + 2);
}

}  // namespace

long long text_width(fontengine::Font& font, const char* text, std::size_t length) {
    long long width = 0;
    for (std::uint32_t codepoint : fontengine::decode_utf8(std::string(text, length))) {
        width += font.glyph(codepoint).advance;
    }
    return width;
}

void draw_run(DeviceContext& dc, const RECT& clip, long long x, long long y, const char* text,
              std::size_t length, fontengine::Font& font, bool opaque) {
    const RECT visible = visible_area(dc, clip);
    if (visible.left >= visible.right || length == 0) {
        return;
    }
    fontengine::Canvas canvas = canvas_of(dc, visible);
    fontengine::draw_text(canvas, to_engine_coordinate(x + dc.origin.x),
                          to_engine_coordinate(y + dc.origin.y), std::string(text, length), font,
                          dc.textColour, dc.backgroundColour, opaque);
}

void fill_background(DeviceContext& dc, const RECT& clip, long long left, long long top,
                     long long right, long long bottom) {
    const RECT visible = visible_area(dc, clip);
    const long long x0 = std::max<long long>(left + dc.origin.x, visible.left);
    const long long x1 = std::min<long long>(right + dc.origin.x, visible.right);
    const long long y0 = std::max<long long>(top + dc.origin.y, visible.top);
    const long long y1 = std::min<long long>(bottom + dc.origin.y, visible.bottom);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const auto stride = static_cast<std::size_t>(dc.target->width);
    for (long long row = y0; row < y1; ++row) {
        std::uint32_t* line = dc.target->pixels.data() + static_cast<std::size_t>(row) * stride;
        std::fill(line + x0, line + x1, dc.backgroundColour);
    }
}

}  // namespace winapi::gdi

using winapi::gdi::DeviceContext;

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
    DeviceContext* dc = winapi::gdi::find_dc(hdc);
    if (dc == nullptr || c < 0 || (lpString == nullptr && c > 0)) {
        return FALSE;
    }
    if (c == 0) {
        return TRUE;
    }
    fontengine::Font* font = winapi::gdi::dc_font(*dc);
    if (font == nullptr) {
        return FALSE;
    }
    const RECT everywhere{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    winapi::gdi::draw_run(*dc, everywhere, x, y, lpString, static_cast<std::size_t>(c), *font,
                          dc->backgroundMode == OPAQUE);
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
    const DeviceContext* dc = winapi::gdi::find_dc(hdc);
    if (dc == nullptr || psizl == nullptr || c < 0 || (lpString == nullptr && c > 0)) {
        return FALSE;
    }
    fontengine::Font* font = winapi::gdi::dc_font(*dc);
    if (font == nullptr) {
        return FALSE;
    }
    // No characters take no room, in height too.
    if (c == 0) {
        psizl->cx = 0;
        psizl->cy = 0;
        return TRUE;
    }
    const long long width = winapi::gdi::text_width(*font, lpString, static_cast<std::size_t>(c));
    psizl->cx = static_cast<LONG>(std::clamp<long long>(width, INT32_MIN, INT32_MAX));
    psizl->cy = font->cellHeight();
    return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
    const DeviceContext* dc = winapi::gdi::find_dc(hdc);
    if (dc == nullptr || lptm == nullptr) {
        return FALSE;
    }
    const winapi::gdi::FontRecord& record = dc->fontObject != nullptr
                                                ? winapi::gdi::font_record(*dc->fontObject)
                                                : winapi::gdi::default_font_record();
    fontengine::Font* font = record.engine.get();
    if (font == nullptr) {
        return FALSE;
    }
    TEXTMETRICA metrics{};
    metrics.tmHeight = font->cellHeight();
    metrics.tmAscent = font->ascent();
    metrics.tmDescent = font->descent();
    metrics.tmInternalLeading = font->cellHeight() - record.emHeight;
    metrics.tmExternalLeading = 0;
    metrics.tmAveCharWidth = font->averageWidth();
    // The platform does not measure the characters for the widest: it scales the
    // face's whole bounding box (the head table's, over every glyph) to the em, so
    // a face with a few wide symbols reports far more than its widest letter (45
    // pixels for DejaVu Sans at an em of 16). Callers take it as a bound for any
    // character, which the widest of the Latin letters is not.
    metrics.tmMaxCharWidth = font->boundingBoxWidth();
    metrics.tmWeight = record.spec.weight;
    metrics.tmOverhang = 0;
    metrics.tmDigitizedAspectX = winapi::gdi::kPixelsPerInch;
    metrics.tmDigitizedAspectY = winapi::gdi::kPixelsPerInch;
    winapi::gdi::set_character_bytes(font->characterRange(), &metrics);
    metrics.tmItalic = record.spec.italic ? 1 : 0;
    metrics.tmUnderlined = record.spec.underline ? 1 : 0;
    metrics.tmStruckOut = record.spec.strikeOut ? 1 : 0;
    metrics.tmPitchAndFamily = static_cast<BYTE>((record.request.lfPitchAndFamily & 0xF0) |
                                                 winapi::gdi::kScalableFacePitch);
    metrics.tmCharSet = record.request.lfCharSet;
    *lptm = metrics;
    return TRUE;
}

int WINAPI GetTextFaceA(HDC hdc, int c, LPSTR lpName) {
    const DeviceContext* dc = winapi::gdi::find_dc(hdc);
    if (dc == nullptr) {
        return 0;
    }
    const fontengine::Font* font = winapi::gdi::dc_font(*dc);
    if (font == nullptr) {
        return 0;
    }
    const std::string& face = font->faceName();
    if (lpName == nullptr) {
        return static_cast<int>(face.size()) + 1;
    }
    if (c <= 0) {
        return 0;
    }
    const std::size_t copied = std::min(face.size(), static_cast<std::size_t>(c) - 1);
    std::memcpy(lpName, face.data(), copied);
    lpName[copied] = '\0';
    return static_cast<int>(copied);
}
