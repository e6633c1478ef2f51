// The "Static" class: a text label on the button face, left-aligned (or centred or
// right-aligned by style) and word-wrapped, greyed when disabled. It lets the mouse
// through to its parent, as labels do on the platform.
#include "controls/control_support.h"

namespace winapi::controls {
namespace {

// Draws the window text as a wrapped label on the button face, aligned by its style and etched
// when disabled, and keeps the font WM_SETFONT gives it. Pointer hits pass to the window below,
// and the only per-window state is that font.
struct StaticState {
    HFONT font = nullptr;
};

UINT text_format(DWORD style) {
    UINT format = DT_WORDBREAK;
    // The low two style bits choose the alignment. Any value other than SS_CENTER or SS_RIGHT
    // aligns left.
    switch (style & 0x3) {
        case SS_CENTER:
            format |= DT_CENTER;
            break;
        case SS_RIGHT:
            format |= DT_RIGHT;
            break;
        default:
            format |= DT_LEFT;
            break;
    }
    if ((style & SS_NOPREFIX) != 0) {
        format |= DT_NOPREFIX;
    }
    return format;
}

void paint(HWND window, const StaticState& state) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // EndPaint is still called when BeginPaint gives no device context.
    if (dc == nullptr) {
        EndPaint(window, &paint);
        return;
    }
    RECT client{};
    GetClientRect(window, &client);
    fill_colour(dc, client, COLOR_BTNFACE);
    const std::string text = window_text(window);
    const UINT format = text_format(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)));
    // The previous font is put back before EndPaint, so the device context leaves as it came.
    const HGDIOBJ previousFont = SelectObject(dc, effective_font(state.font));
    if (is_enabled(window)) {
        TextSetup setup(dc, state.font, GetSysColor(COLOR_WINDOWTEXT));
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &client, format);
    } else {
        draw_etched_text(dc, text, client, format);
    }
    SelectObject(dc, previousFont);
    EndPaint(window, &paint);
}

LRESULT handle(HWND window, StaticState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint(window, state);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the paint fills every pixel
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_SETTEXT: {
            // The default procedure stores the text; the label is then redrawn with it.
            const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
            InvalidateRect(window, nullptr, TRUE);
            return result;
        }
        case WM_SETFONT:
            state.font = reinterpret_cast<HFONT>(wParam);
            // The low word of lParam asks for an immediate redraw with the new font.
            if (LOWORD(lParam) != 0) {
                InvalidateRect(window, nullptr, TRUE);
            }
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(state.font);
        case WM_ENABLE:
            // Enabled and disabled labels draw differently, so a change of state needs a repaint.
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

// Hands each message, with this window's StaticState, to handle.
LRESULT CALLBACK static_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return stateful_proc<StaticState, handle>(window, message, wParam, lParam);
}

}  // namespace winapi::controls
