// MessageBoxA: a modal window of the layer with an icon, the wrapped text and push
// buttons, sized to its contents and centred on its owner. The owner is disabled
// while it is shown; other windows go on painting; Enter presses the focused (or
// default) button, a button's mnemonic presses it, Tab and the arrows move between the
// buttons, and Escape and the close box cancel where the box has a way to.
#include <algorithm>
#include <string>

#include "dialogs/dialog_navigation.h"
#include "dialogs/message_box_icons.h"
#include "window/surface_draw.h"
#include "window/window_internal.h"

namespace winapi {
namespace {

// The window class name registered by ensure_class and used by create_box.
constexpr const char* kMessageBoxClass = "qkMessageBox";
constexpr const char* kDefaultCaption = "Error";  // the platform's caption for NULL
constexpr std::size_t kMaxTextBytes = 65535;      // longer texts are cut here
// The layout values below are client-area pixels; kMargin is the space kept clear around the icon,
// the text and the button row.
constexpr int kMargin = 11;
constexpr int kIconTextGap = 12;
constexpr int kMaxTextWidth = 400;
constexpr int kTextButtonGap = 16;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kMinClientWidth = 120;
constexpr int kCaptionExtra = 2 * kCaptionButtonWidth + 12;  // the close box and some air
// A caption with a close box and a fixed modal frame; the box can't be resized.
constexpr DWORD kBoxStyle = WS_CAPTION | WS_SYSMENU;
constexpr DWORD kBoxExStyle = WS_EX_DLGMODALFRAME;

struct ButtonSpec {
    int id;
    const char* label;
};

// The largest button set any type in button_set has.
constexpr int kMaxButtons = 3;

// Lives on MessageBoxA's stack; the window reaches it through GWLP_USERDATA. It outlives the
// window because the box is destroyed before MessageBoxA returns.
struct MessageBoxState {
    UINT type = MB_OK;
    ButtonSpec buttons[kMaxButtons] = {};
    int buttonCount = 0;
    int escapeResult = 0;  // 0: Escape and the close box do nothing
    // The control id of the answer, which is the IDOK..IDNO value of the pressed button.
    int result = 0;
    bool ended = false;
};

// The labels are the platform's: OK and Cancel carry no mnemonic (Enter and Escape
// answer them), every other button's letter presses it, with or without Alt.
bool button_set(UINT type, MessageBoxState* state) {
    constexpr ButtonSpec kOk{IDOK, "OK"};
    constexpr ButtonSpec kCancel{IDCANCEL, "Cancel"};
    constexpr ButtonSpec kAbort{IDABORT, "&Abort"};
    constexpr ButtonSpec kRetry{IDRETRY, "&Retry"};
    constexpr ButtonSpec kIgnore{IDIGNORE, "&Ignore"};
    constexpr ButtonSpec kYes{IDYES, "&Yes"};
    constexpr ButtonSpec kNo{IDNO, "&No"};
    // Only the MB_TYPEMASK bits choose the buttons; any other value gives false, and MessageBoxA
    // returns 0. buttons[0] is always the default and first focused button; escapeResult stays 0
    // for MB_YESNO and MB_ABORTRETRYIGNORE.
    switch (type & MB_TYPEMASK) {
        case MB_OK:
            state->buttons[0] = kOk;
            state->buttonCount = 1;
            state->escapeResult = IDOK;
            return true;
        case MB_OKCANCEL:
            state->buttons[0] = kOk;
            state->buttons[1] = kCancel;
            state->buttonCount = 2;
            state->escapeResult = IDCANCEL;
            return true;
        case MB_YESNOCANCEL:
            state->buttons[0] = kYes;
            state->buttons[1] = kNo;
            state->buttons[2] = kCancel;
            state->buttonCount = 3;
            state->escapeResult = IDCANCEL;
            return true;
        case MB_YESNO:
            state->buttons[0] = kYes;
            state->buttons[1] = kNo;
            state->buttonCount = 2;
            state->escapeResult = 0;
            return true;
        case MB_ABORTRETRYIGNORE:
            state->buttons[0] = kAbort;
            state->buttons[1] = kRetry;
            state->buttons[2] = kIgnore;
            state->buttonCount = 3;
            state->escapeResult = 0;
            return true;
        case MB_RETRYCANCEL:
            state->buttons[0] = kRetry;
            state->buttons[1] = kCancel;
            state->buttonCount = 2;
            state->escapeResult = IDCANCEL;
            return true;
        default:
            return false;
    }
}

MessageBoxState* box_state(HWND box) {
    // nullptr until WM_NCCREATE has stored the pointer, which is why message_box_proc checks it
    // before every use.
    return reinterpret_cast<MessageBoxState*>(GetWindowLongPtrA(box, GWLP_USERDATA));
}

// The first answer wins; a click, Escape or close that arrives after it is ignored.
void end_box(MessageBoxState& state, int result) {
    if (!state.ended) {
        state.ended = true;
        state.result = result;
    }
}

// Only these four icon values get room beside the text; any other icon bits are laid out as no
// icon.
bool has_icon(UINT type) {
    const UINT icon = type & MB_ICONMASK;
    return icon == MB_ICONHAND || icon == MB_ICONQUESTION || icon == MB_ICONEXCLAMATION ||
           icon == MB_ICONASTERISK;
}

// Without a way to cancel, the close box is drawn greyed and does nothing.
void grey_close_box(HWND handle) {
    Window* window = find_window(handle);
    if (window == nullptr || window->surface == nullptr) {
        return;
    }
    const RECT outer = window_screen_rect(*window);
    const int frame = kFixedFrame;
    const int barHeight = kCaptionHeight - 1;
    // The close box sits centred in the caption bar inside the fixed frame, 2 pixels in from the
    // right frame edge, in screen coordinates.
    const int top = outer.top + frame + (barHeight - kCaptionButtonHeight) / 2;
    const int right = outer.right - frame - 2;
    RECT closeBox{right - kCaptionButtonWidth, top, right, top + kCaptionButtonHeight};
    // Converted to surface coordinates before drawing straight onto the window's surface.
    closeBox = to_surface(*window, closeBox);
    Surface& surface = *window->surface;
    const RECT clip{0, 0, surface.width, surface.height};
    fill_rect(surface, clip, closeBox, kFaceColour);
    draw_raised_border(surface, clip, closeBox);
    const int cx = (closeBox.left + closeBox.right) / 2;
    const int cy = (closeBox.top + closeBox.bottom) / 2;
    // The cross is drawn twice, first in the highlight colour one pixel down and right and then in
    // the shadow colour over it, which gives an etched, greyed look. Each pass fills 2×1 blocks on
    // both diagonals for d from -3 to 3, seven steps each.
    for (const COLORREF ink : {kHighlightColour, kShadowColour}) {
        const int shift = ink == kHighlightColour ? 1 : 0;
        for (int d = -3; d <= 3; ++d) {
            fill_rect(
                surface, clip,
                RECT{cx + d - 1 + shift, cy + d + shift, cx + d + 1 + shift, cy + d + 1 + shift},
                ink);
            fill_rect(
                surface, clip,
                RECT{cx - d - 1 + shift, cy + d + shift, cx - d + 1 + shift, cy + d + 1 + shift},
                ink);
        }
    }
    // Marks the redrawn box dirty, so it reaches the screen.
    mark_dirty(*window, closeBox);
}

LRESULT CALLBACK message_box_proc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageBoxState* state = box_state(box);
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            // create_box passes the state as the creation parameter; it is stored here so that
            // every later message finds it.
            SetWindowLongPtrA(box, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            return DefWindowProcA(box, message, wParam, lParam);
        }
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(box, &paint);
            if (dc != nullptr && state != nullptr) {
                // The icon is drawn at the top-left margin on the button-face colour, matching the
                // class background.
                draw_message_icon(dc, kMargin, kMargin, state->type, GetSysColor(COLOR_BTNFACE));
            }
            EndPaint(box, &paint);
            return 0;
        }
        case WM_NCPAINT:
            // The default frame and caption are painted first, and the greyed close box is then
            // drawn over them, so each nonclient repaint greys it again.
            DefWindowProcA(box, message, wParam, lParam);
            if (state != nullptr && state->escapeResult == 0) {
                grey_close_box(box);
            }
            return 0;
        case WM_COMMAND:
            // A button's control id is its answer, because create_box gives each button spec.id as
            // its child id.
            if (state != nullptr && HIWORD(wParam) == BN_CLICKED) {
                end_box(*state, LOWORD(wParam));
            }
            return 0;
        case WM_CLOSE:
            // With no way to cancel, the close box does nothing and the box stays open.
            if (state != nullptr && state->escapeResult != 0) {
                end_box(*state, state->escapeResult);
            }
            return 0;
        default:
            return DefWindowProcA(box, message, wParam, lParam);
    }
}

bool ensure_class() {
    static bool registered = false;
    if (registered) {
        return true;
    }
    WNDCLASSEXA boxClass{};
    boxClass.cbSize = sizeof(boxClass);
    boxClass.lpfnWndProc = message_box_proc;
    boxClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour index plus one, the WNDCLASS form for a system colour brush.
    boxClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    boxClass.lpszClassName = kMessageBoxClass;
    registered = RegisterClassExA(&boxClass) != 0;
    return registered;
}

// Wraps the text at kMaxTextWidth with DT_CALCRECT, which sets the rectangle to the wrapped text's
// size; a short text comes back narrower than the limit.
SIZE measure_text(const std::string& text, HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    SIZE size{0, 0};
    // Without a DC the size is 0×0 and the box is laid out for an empty text.
    if (dc == nullptr) {
        return size;
    }
    const HGDIOBJ previous = SelectObject(dc, font);
    RECT area{0, 0, kMaxTextWidth, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, previous);
    DeleteDC(dc);
    // Clamped so that an unbreakable word longer than the limit can't widen the box past
    // kMaxTextWidth.
    size.cx = std::min<LONG>(area.right - area.left, kMaxTextWidth);
    size.cy = area.bottom - area.top;
    return size;
}

// The owner is the top-level window above the caller's window, so the whole window is disabled and
// not one child.
HWND top_level(HWND window) {
    HWND top = window;
    while (GetParent(top) != nullptr) {
        top = GetParent(top);
    }
    return top;
}

// Builds the hidden box and its controls; nullptr when the window cannot be made.
HWND create_box(HWND owner, const std::string& text, const std::string& caption,
                MessageBoxState* state) {
    if (!ensure_class()) {
        return nullptr;
    }
    const auto font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const SIZE textSize = measure_text(text, font);
    const bool icon = has_icon(state->type);
    const int textLeft = icon ? kMargin + kMessageIconSize + kIconTextGap : kMargin;
    const int contentHeight = std::max<int>(icon ? kMessageIconSize : 0, textSize.cy);
    // The text is centred vertically against the icon: text 14 pixels shorter than the icon starts
    // 7 below kMargin, at 18.
    const int textTop = kMargin + (contentHeight - textSize.cy) / 2;
    const int buttonCount = state->buttonCount;
    // Three buttons take 3 × 75 + 2 × 6 = 237 pixels.
    const int buttonsWidth = buttonCount * kButtonWidth + (buttonCount - 1) * kButtonGap;
    // The widest of four needs: the minimum width, the icon and text with margins, the button row
    // with margins, and the bold caption plus the close box. MB_OK with a short text needs 75 + 22
    // = 97 for its button, so the width is 120 unless the text or caption needs more.
    const int clientWidth =
        std::max({kMinClientWidth, textLeft + static_cast<int>(textSize.cx) + kMargin,
                  buttonsWidth + 2 * kMargin, text_width(caption, UiFont::kBold) + kCaptionExtra});
    const int buttonTop = kMargin + contentHeight + kTextButtonGap;
    const int clientHeight = buttonTop + kButtonHeight + kMargin;

    RECT outer{0, 0, clientWidth, clientHeight};
    // Grows the client rectangle to the outer window size for this style, so the content gets
    // exactly the client area it was measured for.
    AdjustWindowRectEx(&outer, kBoxStyle, FALSE, kBoxExStyle);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const RECT place = centred_on_owner(owner, width, height);
    HWND box = CreateWindowExA(kBoxExStyle, kMessageBoxClass, caption.c_str(), kBoxStyle,
                               place.left, place.top, width, height, owner, nullptr, nullptr,
                               state);
    if (box == nullptr) {
        return nullptr;
    }
    HWND label = CreateWindowExA(0, "Static", text.c_str(), WS_CHILD | WS_VISIBLE | SS_NOPREFIX,
                                 textLeft, textTop, static_cast<int>(textSize.cx) + 1,
                                 static_cast<int>(textSize.cy), box, nullptr, nullptr, nullptr);
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The button row is centred in the client width.
    int buttonLeft = (clientWidth - buttonsWidth) / 2;
    for (int i = 0; i < state->buttonCount; ++i) {
        const ButtonSpec& spec = state->buttons[i];
        // One group of tab stops: Tab and the arrows go round the buttons.
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                            (i == 0 ? BS_DEFPUSHBUTTON | WS_GROUP : BS_PUSHBUTTON);
        HWND button = CreateWindowExA(
            0, "Button", spec.label, style, buttonLeft, buttonTop, kButtonWidth, kButtonHeight, box,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), nullptr, nullptr);
        SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        buttonLeft += kButtonWidth + kButtonGap;
    }
    return box;
}

// Enter and Escape act on the box as a whole, before any control sees them.
bool dialog_key(HWND box, MessageBoxState& state, const MSG& msg) {
    // Only key-downs sent to the box or to one of its direct children are looked at.
    if (msg.message != WM_KEYDOWN || (msg.hwnd != box && GetParent(msg.hwnd) != box)) {
        return false;
    }
    if (msg.wParam == VK_ESCAPE) {
        // Escape is swallowed even when the box has no way to cancel, so no control acts on it.
        if (state.escapeResult != 0) {
            end_box(state, state.escapeResult);
        }
        return true;
    }
    if (msg.wParam == VK_RETURN) {
        const HWND focus = GetFocus();
        // Enter answers with the focused child's id; the label has id 0, and so do windows outside
        // the box, so then the default button's answer is used.
        const int focusedId = GetParent(focus) == box ? GetDlgCtrlID(focus) : 0;
        end_box(state, focusedId != 0 ? focusedId : state.buttons[0].id);
        return true;
    }
    return false;
}

}  // namespace
}  // namespace winapi

using namespace winapi;

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    // 0 is the failure answer, also given for an unknown type or a box that can't be created.
    if (hWnd != nullptr && !IsWindow(hWnd)) {
        return 0;
    }
    MessageBoxState state;
    state.type = uType;
    if (!button_set(uType, &state)) {
        return 0;
    }
    std::string text = lpText != nullptr ? lpText : "";
    if (text.size() > kMaxTextBytes) {
        text.resize(kMaxTextBytes);
    }
    // A closing line break would only add an empty line below the text.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    const std::string caption = lpCaption != nullptr ? lpCaption : kDefaultCaption;
    // The owner is the top-level window of hWnd.
    const HWND owner = hWnd != nullptr ? top_level(hWnd) : nullptr;
    // The focus is saved before the box takes it, so it can be given back afterwards.
    const HWND previousFocus = GetFocus();

    HWND box = create_box(owner, text, caption, &state);
    if (box == nullptr) {
        return 0;
    }
    // The owner is disabled only if it was enabled, so an owner that was already disabled stays
    // disabled when the box closes.
    const bool disabledOwner = owner != nullptr && IsWindowEnabled(owner);
    if (disabledOwner) {
        EnableWindow(owner, FALSE);
    }
    ShowWindow(box, SW_SHOW);
    // The first button, which is the default, takes the focus.
    SetFocus(GetDlgItem(box, state.buttons[0].id));

    MSG msg;
    // The loop ends on an answer, or when the box window is gone by some other way.
    while (!state.ended && IsWindow(box)) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // WM_QUIT is posted again so the program's own loop also ends; the box then returns 0
            // because it has no answer.
            PostQuitMessage(static_cast<int>(msg.wParam));  // the program's loop ends too
            break;
        }
        // Box keys and then the dialog navigation keys are handled first; a message either of them
        // takes is never dispatched.
        if (dialog_key(box, state, msg) || dialog_navigation_key(box, msg)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }

    // The owner is enabled again before the box is destroyed, and then activated, with the saved
    // focus restored only if it lay inside the owner.
    if (disabledOwner) {
        EnableWindow(owner, TRUE);
    }
    DestroyWindow(box);
    if (owner != nullptr && IsWindow(owner)) {
        SetActiveWindow(owner);
        if (IsWindow(previousFocus) && top_level(previousFocus) == owner) {
            SetFocus(previousFocus);
        }
    }
    // 0 when the loop ended without an answer.
    return state.ended ? state.result : 0;
}
