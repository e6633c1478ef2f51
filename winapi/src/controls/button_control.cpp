// The "Button" class: classic push buttons (plain and default), check boxes and
// radio buttons; an automatic radio button unchecks the others of its WS_GROUP
// group. A press held with the mouse shows the button pushed in while the pointer
// stays on it; releasing on it, Space (on its release, as the platform does), or
// Enter on a push button sends BN_CLICKED. A '&' in the label underlines the next
// letter, the button's mnemonic in a dialog.
#include <vector>

#include "controls/control_support.h"
#include "window/window_internal.h"

namespace winapi::controls {
namespace {

constexpr int kCheckBoxSide = 13;
constexpr int kCheckTextGap = 4;
constexpr int kFocusInset = 4;  // the dotted rectangle's distance from a push button's edge

struct ButtonState {
    HFONT font = nullptr;
    bool focused = false;
    bool mouseTracking = false;  // the left button went down on it and is held
    bool spaceHeld = false;
    bool pushed = false;  // drawn pressed in
    bool checked = false;
};

DWORD button_type(HWND window) {
    return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & BS_TYPEMASK;
}

bool is_check_box(HWND window) {
    const DWORD type = button_type(window);
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

bool is_radio_button(HWND window) {
    const DWORD type = button_type(window);
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Check boxes and radio buttons: a mark beside a label, and a state to check.
bool has_mark(HWND window) {
    return is_check_box(window) || is_radio_button(window);
}

bool is_push_button(HWND window) {
    const DWORD type = button_type(window);
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// While another push button of the same dialog has the focus, that one is what Enter
// presses, so the default button gives up its outline to it.
bool shows_outline(HWND window, const ButtonState& state) {
    if (state.focused) {
        return true;
    }
    if (button_type(window) != BS_DEFPUSHBUTTON) {
        return false;
    }
    const HWND focus = GetFocus();
    if (focus == nullptr || focus == window || GetParent(focus) != GetParent(window)) {
        return true;
    }
    return (SendMessageA(focus, WM_GETDLGCODE, 0, 0) &
            (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) == 0;
}

// A push button taking or losing the focus changes how its default sibling looks.
void repaint_default_siblings(HWND window) {
    const Window* parent = find_window(GetParent(window));
    if (parent == nullptr || !is_push_button(window)) {
        return;
    }
    for (HWND sibling : parent->children) {
        if (sibling != window &&
            (GetWindowLongA(sibling, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            InvalidateRect(sibling, nullptr, FALSE);
        }
    }
}

// The label as shown: a single '&' marks the next letter and is not drawn.
std::string shown_label(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            ++i;
            if (i == text.size()) {
                break;
            }
        }
        shown.push_back(text[i]);
    }
    return shown;
}

void set_pushed(HWND window, ButtonState& state, bool pushed) {
    if (state.pushed != pushed) {
        state.pushed = pushed;
        InvalidateRect(window, nullptr, FALSE);
    }
}

// The automatic radio buttons of the group `window` is in (from a WS_GROUP sibling
// up to the next), itself left out: one click checks one button of the group.
void uncheck_group_siblings(HWND window) {
    const Window* parent = find_window(GetParent(window));
    if (parent == nullptr) {
        return;
    }
    const std::vector<HWND>& siblings = parent->children;
    std::size_t at = 0;
    while (at < siblings.size() && siblings[at] != window) {
        ++at;
    }
    std::size_t first = at;
    while (first > 0 && (GetWindowLongA(siblings[first], GWL_STYLE) & WS_GROUP) == 0) {
        --first;
    }
    for (std::size_t i = first; i < siblings.size(); ++i) {
        const HWND sibling = siblings[i];
        if (i > first && (GetWindowLongA(sibling, GWL_STYLE) & WS_GROUP) != 0) {
            break;
        }
        if (sibling != window &&
            (GetWindowLongA(sibling, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
            SendMessageA(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
}

void click(HWND window, ButtonState& state) {
    const DWORD type = button_type(window);
    if (type == BS_AUTOCHECKBOX || (type == BS_AUTORADIOBUTTON && !state.checked)) {
        state.checked = !state.checked;
        InvalidateRect(window, nullptr, FALSE);
    }
    if (type == BS_AUTORADIOBUTTON) {
        uncheck_group_siblings(window);
    }
    notify_parent(window, BN_CLICKED);
}

void draw_label(HDC dc, HWND window, const ButtonState& state, RECT area, UINT format) {
    const std::string text = window_text(window);
    const HGDIOBJ previousFont = SelectObject(dc, effective_font(state.font));
    if (is_enabled(window)) {
        TextSetup setup(dc, state.font, GetSysColor(COLOR_BTNTEXT));
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
    } else {
        draw_etched_text(dc, text, area, format);
    }
    SelectObject(dc, previousFont);
}

void paint_push_button(HDC dc, HWND window, const ButtonState& state, RECT client) {
    fill_colour(dc, client, COLOR_BTNFACE);
    RECT face = client;
    // The default button, and a push button with the focus, get a black outline.
    const bool outlined = shows_outline(window, state);
    if (outlined) {
        draw_edge_lines(dc, face, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW);
        InflateRect(&face, -1, -1);
    }
    const RECT label = draw_push_edge(dc, face, state.pushed);
    draw_label(dc, window, state, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (state.focused) {
        RECT dots = client;
        InflateRect(&dots, -kFocusInset, -kFocusInset);
        draw_focus_dots(dc, dots);
    }
}

// The classic round mark, 12 pixels across: an outer ring shaded like a sunken edge,
// the inside in the window colour and, when checked, a dot in the middle. Rows list
// each pixel: 's' shadow, 'd' dark shadow, 'h' highlight, 'l' light, 'w' inside,
// 'o' dot (inside when unchecked).
constexpr const char* kRadioMark[] = {
    "....ssss....", "..ssddddss..", ".sddwwwwddh.", ".sdwwwwwwlh.", "sdwwwoowwwlh", "sdwwoooowwlh",
    "sdwwoooowwlh", "sdwwwoowwwlh", ".sdwwwwwwlh.", ".sllwwwwllh.", "..hhllllhh..", "....hhhh....",
};
constexpr int kRadioSide = 12;

void paint_radio_mark(HDC dc, const RECT& box, const ButtonState& state, bool enabled) {
    const int inside = state.pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW;
    const int dot = !state.checked ? inside : enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
    for (int y = 0; y < kRadioSide; ++y) {
        for (int x = 0; x < kRadioSide; ++x) {
            int colour = -1;
            switch (kRadioMark[y][x]) {
                case 's':
                    colour = COLOR_BTNSHADOW;
                    break;
                case 'd':
                    colour = COLOR_3DDKSHADOW;
                    break;
                case 'h':
                    colour = COLOR_BTNHIGHLIGHT;
                    break;
                case 'l':
                    colour = COLOR_3DLIGHT;
                    break;
                case 'w':
                    colour = inside;
                    break;
                case 'o':
                    colour = dot;
                    break;
                default:
                    break;
            }
            if (colour >= 0) {
                fill_colour(dc, RECT{box.left + x, box.top + y, box.left + x + 1, box.top + y + 1},
                            colour);
            }
        }
    }
}

void paint_check_box(HDC dc, HWND window, const ButtonState& state, RECT client) {
    fill_colour(dc, client, COLOR_BTNFACE);
    const bool enabled = is_enabled(window);
    const int side = is_radio_button(window) ? kRadioSide : kCheckBoxSide;
    const int top = (client.top + client.bottom - side) / 2;
    const RECT box{client.left, top, client.left + side, top + side};
    if (is_radio_button(window)) {
        paint_radio_mark(dc, box, state, enabled);
    } else {
        draw_sunken_edge(dc, box);
        const RECT inside{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
        fill_colour(dc, inside, state.pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW);
    }
    if (state.checked && !is_radio_button(window)) {
        const RECT inside{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
        // The classic tick, 7 columns of 3 pixels: down to the right, then up.
        constexpr int kTickTops[] = {2, 3, 4, 3, 2, 1, 0};
        const int ink = enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
        const int x0 = inside.left + 1;
        const int y0 = inside.top + 1;
        for (int i = 0; i < 7; ++i) {
            fill_colour(dc, RECT{x0 + i, y0 + kTickTops[i], x0 + i + 1, y0 + kTickTops[i] + 3},
                        ink);
        }
    }
    RECT label{client.left + kCheckBoxSide + kCheckTextGap, client.top, client.right,
               client.bottom};
    draw_label(dc, window, state, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (state.focused) {
        TextMeasure measure(state.font);
        const int width = measure.width(shown_label(window_text(window)));
        const int height = measure.height();
        const int textTop = (client.top + client.bottom - height) / 2;
        draw_focus_dots(
            dc, RECT{label.left - 1, textTop - 1, label.left + width + 1, textTop + height + 1});
    }
}

void paint(HWND window, const ButtonState& state) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc != nullptr) {
        RECT client{};
        GetClientRect(window, &client);
        if (has_mark(window)) {
            paint_check_box(dc, window, state, client);
        } else {
            paint_push_button(dc, window, state, client);
        }
    }
    EndPaint(window, &paint);
}

bool inside_client(HWND window, LPARAM lParam) {
    RECT client{};
    GetClientRect(window, &client);
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, point) != FALSE;
}

LRESULT handle(HWND window, ButtonState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint(window, state);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            SetFocus(window);
            SetCapture(window);
            state.mouseTracking = true;
            set_pushed(window, state, true);
            return 0;
        case WM_MOUSEMOVE:
            if (state.mouseTracking) {
                set_pushed(window, state, inside_client(window, lParam));
            }
            return 0;
        case WM_LBUTTONUP:
            if (state.mouseTracking) {
                const bool inside = inside_client(window, lParam);
                state.mouseTracking = false;
                set_pushed(window, state, false);
                ReleaseCapture();
                if (inside) {
                    click(window, state);
                }
            }
            return 0;
        case WM_CAPTURECHANGED:
            if (state.mouseTracking) {
                state.mouseTracking = false;
                set_pushed(window, state, state.spaceHeld);
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && !state.mouseTracking) {
                state.spaceHeld = true;
                set_pushed(window, state, true);
            } else if (wParam == VK_RETURN && !has_mark(window)) {
                click(window, state);
            }
            return 0;
        case WM_KEYUP:
            if (wParam == VK_SPACE && state.spaceHeld) {
                state.spaceHeld = false;
                set_pushed(window, state, false);
                click(window, state);
            }
            return 0;
        case WM_CHAR:
            return 0;  // Space and Enter act on their key messages
        case WM_SETFOCUS:
            state.focused = true;
            InvalidateRect(window, nullptr, FALSE);
            repaint_default_siblings(window);
            return 0;
        case WM_KILLFOCUS:
            state.focused = false;
            state.spaceHeld = false;
            set_pushed(window, state, false);
            InvalidateRect(window, nullptr, FALSE);
            repaint_default_siblings(window);
            return 0;
        case WM_GETDLGCODE:
            if (is_radio_button(window)) {
                return DLGC_BUTTON | DLGC_RADIOBUTTON;
            }
            if (is_check_box(window)) {
                return DLGC_BUTTON;
            }
            return DLGC_BUTTON | (button_type(window) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON
                                                                          : DLGC_UNDEFPUSHBUTTON);
        case WM_ENABLE:
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_SETTEXT: {
            const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
            InvalidateRect(window, nullptr, FALSE);
            return result;
        }
        case WM_SETFONT:
            state.font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam) != 0) {
                InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(state.font);
        case BM_GETCHECK:
            return state.checked ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            if (has_mark(window) && state.checked != (wParam == BST_CHECKED)) {
                state.checked = wParam == BST_CHECKED;
                InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        case BM_GETSTATE:
            return (state.checked ? BST_CHECKED : 0) | (state.pushed ? BST_PUSHED : 0) |
                   (state.focused ? BST_FOCUS : 0);
        case BM_SETSTATE:
            set_pushed(window, state, wParam != 0);
            return 0;
        case BM_CLICK:
            if (is_enabled(window)) {
                click(window, state);
            }
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK button_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return stateful_proc<ButtonState, handle>(window, message, wParam, lParam);
}

}  // namespace winapi::controls
