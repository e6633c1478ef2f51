// Shared helpers of the standard controls: state records in window bytes, fonts,
// parent notifications, classic 3-D edges and text measuring.
#include "controls/control_support.h"

#include <algorithm>
#include <cstring>

namespace winapi::controls {

// A control's state record lives in slot 0 of its window bytes.
void attach_state(HWND control, void* state) {
    SetWindowLongPtrA(control, 0, reinterpret_cast<LONG_PTR>(state));
}

HFONT effective_font(HFONT chosen) {
    return chosen != nullptr ? chosen : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Sends synchronously a WM_COMMAND carrying the control's ID in the low word, the code in the high
// word and the control's handle in lParam. A control with no parent notifies no one.
void notify_parent(HWND control, WORD code) {
    const HWND parent = GetParent(control);
    if (parent == nullptr) {
        return;
    }
    const int id = GetDlgCtrlID(control);
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

bool is_enabled(HWND control) {
    return IsWindowEnabled(control) != FALSE;
}

std::string window_text(HWND window) {
    // The buffer has room for the terminator. It is then cut to the number of characters actually
    // copied, which may be fewer if the text has shrunk.
    const int length = std::max(0, GetWindowTextLengthA(window));
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(window, &text[0], length + 1);
    text.resize(static_cast<std::size_t>(std::max(0, copied)));
    return text;
}

// Truncates to size - 1 characters and always terminates: "Hello" into a 4-byte buffer becomes
// "Hel" and returns 3. A size of 0 or a null buffer writes nothing.
LRESULT copy_text_out(const std::string& text, WPARAM size, char* buffer) {
    if (size == 0 || buffer == nullptr) {
        return 0;
    }
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

void fill_colour(HDC dc, const RECT& area, int colourIndex) {
    FillRect(dc, &area, GetSysColorBrush(colourIndex));
}

// The top and left lines stop one pixel short, so the bottom-right colour owns the two corners
// where they meet. An empty rectangle draws nothing.
void draw_edge_lines(HDC dc, const RECT& area, int topLeft, int bottomRight) {
    if (area.right <= area.left || area.bottom <= area.top) {
        return;
    }
    fill_colour(dc, RECT{area.left, area.top, area.right - 1, area.top + 1}, topLeft);
    fill_colour(dc, RECT{area.left, area.top, area.left + 1, area.bottom - 1}, topLeft);
    fill_colour(dc, RECT{area.left, area.bottom - 1, area.right, area.bottom}, bottomRight);
    fill_colour(dc, RECT{area.right - 1, area.top, area.right, area.bottom}, bottomRight);
}

// Two rings: the outer from highlight to dark shadow, the inner from light to shadow.
void draw_raised_edge(HDC dc, const RECT& area) {
    draw_edge_lines(dc, area, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
    const RECT inner{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
    draw_edge_lines(dc, inner, COLOR_3DLIGHT, COLOR_BTNSHADOW);
}

// A pressed face gets a single shadow ring, and its content shifts one pixel down and right.
// Callers draw into the returned rectangle.
RECT draw_push_edge(HDC dc, const RECT& face, bool pressed) {
    RECT content = face;
    if (pressed) {
        draw_edge_lines(dc, face, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
        OffsetRect(&content, 1, 1);
    } else {
        draw_raised_edge(dc, face);
    }
    return content;
}

// The same two rings as draw_raised_edge, with the colours swapped between the two sides, so the
// area looks pressed in.
void draw_sunken_edge(HDC dc, const RECT& area) {
    draw_edge_lines(dc, area, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    const RECT inner{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
    draw_edge_lines(dc, inner, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
}

void draw_focus_dots(HDC dc, const RECT& area) {
    if (area.right <= area.left || area.bottom <= area.top) {
        return;
    }
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    // One phase around the whole outline, so the corners meet as on the platform.
    for (LONG x = area.left; x < area.right; x += 2) {
        SetPixel(dc, x, area.top, ink);
    }
    // Starts the right column in step with the top row. At width 10 the last top dot is at x = 8,
    // so the column starts one row down; at width 9 the dot at x = 8 is the corner itself, so the
    // column starts at the top.
    for (LONG y = area.top + ((area.right - area.left + 1) % 2); y < area.bottom; y += 2) {
        SetPixel(dc, area.right - 1, y, ink);
    }
    for (LONG x = area.left; x < area.right; x += 2) {
        SetPixel(dc, x, area.bottom - 1, ink);
    }
    for (LONG y = area.top; y < area.bottom; y += 2) {
        SetPixel(dc, area.left, y, ink);
    }
}

// The highlight copy is drawn one pixel down and right, then the grey text over it. The mode and
// colour are restored afterwards.
void draw_etched_text(HDC dc, const std::string& text, RECT area, UINT format) {
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColour = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    RECT shadow = area;
    OffsetRect(&shadow, 1, 1);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &shadow, format);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
}

// Draws rows that shrink by one pixel on each side. A size of 7 gives 4 rows, 7, 5, 3 and 1 wide,
// centred in the area.
void draw_down_triangle(HDC dc, const RECT& area, int size, int colourIndex) {
    const int rows = (size + 1) / 2;
    const int left = (area.left + area.right - size) / 2;
    const int top = (area.top + area.bottom - rows) / 2;
    for (int row = 0; row < rows; ++row) {
        fill_colour(dc, RECT{left + row, top + row, left + size - row, top + row + 1}, colourIndex);
    }
}

TextMeasure::TextMeasure(HFONT font) {
    // Uses a memory DC compatible with the screen. If it cannot be made, the height keeps its
    // default and width returns 0.
    dc_ = CreateCompatibleDC(nullptr);
    if (dc_ == nullptr) {
        return;
    }
    previousFont_ = SelectObject(dc_, effective_font(font));
    TEXTMETRICA metrics{};
    if (GetTextMetricsA(dc_, &metrics)) {
        height_ = metrics.tmHeight;
    }
}

TextMeasure::~TextMeasure() {
    if (dc_ != nullptr) {
        // The original font goes back into the DC before the DC is deleted.
        SelectObject(dc_, previousFont_);
        DeleteDC(dc_);
    }
}

int TextMeasure::width(const char* text, std::size_t length) const {
    if (dc_ == nullptr || length == 0) {
        return 0;
    }
    SIZE size{};
    if (!GetTextExtentPoint32A(dc_, text, static_cast<int>(length), &size)) {
        return 0;
    }
    return size.cx;
}

// The members are initialised in their declared order: the font, the text colour, then a
// transparent background. Each old value is kept for the destructor.
TextSetup::TextSetup(HDC dc, HFONT font, COLORREF colour)
    : dc_(dc),
      previousFont_(SelectObject(dc, effective_font(font))),
      previousColour_(SetTextColor(dc, colour)),
      previousMode_(SetBkMode(dc, TRANSPARENT)) {}

// Restores in the reverse order of the setup.
TextSetup::~TextSetup() {
    SetBkMode(dc_, previousMode_);
    SetTextColor(dc_, previousColour_);
    SelectObject(dc_, previousFont_);
}

}  // namespace winapi::controls
