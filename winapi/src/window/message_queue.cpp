// The one thread's message queue: posted messages first, then the quit request, then
// input turned into messages for the window under the pointer or with the focus,
// then WM_PAINT for windows with something to repaint. Modal loops run it too.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "gdi/gdi_internal.h"
#include "window/window_internal.h"

namespace winapi {
namespace {

constexpr std::size_t kMaxPostedMessages = 10000;  // the platform's per-queue limit
constexpr int kMaxIdleMessages = 1000000;          // a loop that never goes idle is a bug
// The headless display's idle step stands in for the user; one that never brings
// anything would make a test hang instead of fail.
constexpr int kMaxFruitlessWaits = 100000;
constexpr LPARAM kAltContextBit = LPARAM{1} << 29;  // a key message's "Alt is down" flag

struct MessageQueue {
    std::deque<MSG> posted;
    std::deque<InputEvent> input;
    std::deque<MSG> ready;  // input already routed, kept by PM_NOREMOVE
    bool quitPosted = false;
    int quitCode = 0;
    int buttons = 0;  // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON currently held
    bool shift = false;
    bool control = false;
    bool alt = false;
    POINT cursor{};
    DWORD time = 0;
};

MessageQueue& queue() {
    static MessageQueue instance;
    return instance;
}

bool matches(const MSG& msg, HWND filter, UINT first, UINT last) {
    if (filter != nullptr) {
        bool inside = false;
        for (Window* w = find_window(msg.hwnd); w != nullptr; w = find_window(w->parent)) {
            if (w->handle == filter) {
                inside = true;
                break;
            }
        }
        if (!inside) {
            return false;
        }
    }
    if (first == 0 && last == 0) {
        return true;
    }
    return msg.message >= first && msg.message <= last;
}

WPARAM key_flags() {
    const MessageQueue& q = queue();
    WPARAM flags = static_cast<WPARAM>(q.buttons);
    if (q.shift) {
        flags |= MK_SHIFT;
    }
    if (q.control) {
        flags |= MK_CONTROL;
    }
    return flags;
}

MSG make_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageQueue& q = queue();
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = ++q.time;
    msg.pt = q.cursor;
    return msg;
}

// The window the event arrived on, as the display reported it (the desktop's stacking
// decides which window a point is in, not the layer's own order), or without a report
// the top-most shown window under the point; then its deepest child there that does
// not declare itself transparent to the pointer.
HWND window_under(const InputEvent& event, int* hit) {
    const POINT screen = event.screen;
    HWND target = nullptr;
    *hit = HTNOWHERE;
    if (event.topLevel != nullptr) {
        Window* top = find_window(event.topLevel);
        if (top == nullptr || top->parent != nullptr || (top->style & WS_VISIBLE) == 0 ||
            !rect_contains(window_screen_rect(*top), screen)) {
            return nullptr;
        }
        target = deepest_window_at(top, screen);
    } else {
        target = WindowFromPoint(screen);
    }
    while (target != nullptr) {
        const LRESULT code = SendMessageA(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        if (code != HTTRANSPARENT) {
            *hit = static_cast<int>(code);
            return find_window(target) != nullptr ? target : nullptr;
        }
        target = GetParent(target);
    }
    return nullptr;
}

UINT button_message(int button, bool down) {
    switch (button) {
        case 1:
            return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        case 2:
            return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        default:
            return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}

int button_flag(int button) {
    switch (button) {
        case 1:
            return MK_RBUTTON;
        case 2:
            return MK_MBUTTON;
        default:
            return MK_LBUTTON;
    }
}

// A click into an inactive window activates it first (unless the window answers
// WM_MOUSEACTIVATE with a no-activate code) and is then delivered, unless the answer
// says to eat it. A click into the active window takes the display's keyboard focus
// back if something else had taken it. False when the click is not delivered.
bool activate_on_click(HWND target, int hit, UINT message) {
    Window* top = top_level_of(find_window(target));
    if (top == nullptr) {
        return false;
    }
    const HWND topHandle = top->handle;
    if (active_window() == topHandle) {
        display_window_activated(*top, false);
        return true;
    }
    const LRESULT answer = SendMessageA(
        target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(topHandle), MAKELPARAM(hit, message));
    if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT && find_window(topHandle)) {
        activate_window_on_click(topHandle);
    }
    return find_window(target) != nullptr && answer != MA_ACTIVATEANDEAT &&
           answer != MA_NOACTIVATEANDEAT;
}

bool route_mouse(const InputEvent& event, MSG* out) {
    HWND target = capture_window();
    int hit = HTCLIENT;
    if (target == nullptr) {
        target = window_under(event, &hit);
        if (target == nullptr) {
            return false;  // outside every window: nobody sees it
        }
    }
    UINT message = WM_MOUSEMOVE;
    if (event.kind == InputEvent::Kind::kButtonDown || event.kind == InputEvent::Kind::kButtonUp) {
        message = button_message(event.button, event.kind == InputEvent::Kind::kButtonDown);
    } else if (event.kind == InputEvent::Kind::kWheel) {
        message = WM_MOUSEWHEEL;
    }
    // A disabled window takes no input (a modal box's owner): the event is dropped,
    // and a click brings its modal box to the top and activates that instead, so the
    // box can never stay hidden behind its owner.
    if (capture_window() == nullptr) {
        const Window* top = top_level_of(find_window(target));
        if (top != nullptr && (top->style & WS_DISABLED) != 0) {
            if (event.kind == InputEvent::Kind::kButtonDown) {
                activate_enabled_popup(top->handle);
            }
            return false;
        }
    }
    if (capture_window() == nullptr && message != WM_MOUSEWHEEL &&
        (message == WM_MOUSEMOVE || event.kind == InputEvent::Kind::kButtonDown)) {
        SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                     MAKELPARAM(hit, message));
        if (find_window(target) == nullptr) {
            return false;
        }
    }
    if (event.kind == InputEvent::Kind::kButtonDown && !activate_on_click(target, hit, message)) {
        return false;
    }
    if (message == WM_MOUSEWHEEL) {
        const WPARAM wParam =
            MAKEWPARAM(key_flags(), static_cast<WORD>(static_cast<short>(event.wheelDelta)));
        *out = make_message(target, message, wParam, MAKELPARAM(event.screen.x, event.screen.y));
        return true;
    }
    if (hit == HTCLIENT) {
        POINT client = event.screen;
        ScreenToClient(target, &client);
        *out = make_message(target, message, key_flags(), MAKELPARAM(client.x, client.y));
        return true;
    }
    // The frame only reacts to the left button.
    const LPARAM screen = MAKELPARAM(event.screen.x, event.screen.y);
    if (message == WM_MOUSEMOVE) {
        *out = make_message(target, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), screen);
        return true;
    }
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
        *out = make_message(target, message == WM_LBUTTONDOWN ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP,
                            static_cast<WPARAM>(hit), screen);
        return true;
    }
    return false;
}

// Modifier state follows the hardware even when an open menu takes the event. A
// key counts as a system key when Alt was down as it went (unless Control was too,
// which is how AltGr arrives) and for F10; the Alt key itself is one.
bool track_modifiers(const InputEvent& event) {
    MessageQueue& q = queue();
    const bool down = event.kind == InputEvent::Kind::kKeyDown;
    const bool system =
        event.virtualKey == VK_F10 || ((q.alt || event.virtualKey == VK_MENU) && !q.control);
    if (event.virtualKey == VK_SHIFT) {
        q.shift = down;
    } else if (event.virtualKey == VK_CONTROL) {
        q.control = down;
    } else if (event.virtualKey == VK_MENU) {
        q.alt = down;
    }
    return system;
}

// A typed letter, digit or blank while Alt is held comes as WM_SYSCHAR from the
// key's WM_SYSKEYDOWN (TranslateMessage); the display's own copy is dropped.
bool made_by_system_key(const InputEvent& event) {
    const MessageQueue& q = queue();
    const UINT c = event.character;
    return q.alt && !q.control &&
           ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ');
}

bool route_key(const InputEvent& event, bool system, MSG* out) {
    MessageQueue& q = queue();
    if (event.kind == InputEvent::Kind::kChar && made_by_system_key(event)) {
        return false;
    }
    HWND target = focus_window();
    if (find_window(target) == nullptr) {
        target = active_window();
    }
    if (find_window(target) == nullptr) {
        return false;
    }
    const LPARAM altContext = system && q.alt ? kAltContextBit : 0;
    switch (event.kind) {
        case InputEvent::Kind::kKeyDown:
            *out = make_message(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, event.virtualKey,
                                1 | altContext);
            return true;
        case InputEvent::Kind::kKeyUp:
            *out = make_message(target, system ? WM_SYSKEYUP : WM_KEYUP, event.virtualKey,
                                static_cast<LPARAM>(0xC0000001u) | altContext);
            return true;
        default:
            *out = make_message(target, WM_CHAR, event.character, 1);
            return true;
    }
}

// Turns the oldest input event into a message; false when it was consumed or dropped.
bool route_input(const InputEvent& event, MSG* out) {
    if (event.kind == InputEvent::Kind::kClose) {
        // A disabled window takes no input, its close box included: the owner of a
        // message box or dialog cannot be closed under it.
        if (find_window(event.topLevel) == nullptr) {
            return false;
        }
        if (!IsWindowEnabled(event.topLevel)) {
            activate_enabled_popup(event.topLevel);
            return false;
        }
        *out = make_message(event.topLevel, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    // Button state follows the hardware even when an open menu takes the event.
    MessageQueue& q = queue();
    if (event.kind == InputEvent::Kind::kMouseMove || event.kind == InputEvent::Kind::kButtonDown ||
        event.kind == InputEvent::Kind::kButtonUp || event.kind == InputEvent::Kind::kWheel) {
        q.cursor = event.screen;
        if (event.kind == InputEvent::Kind::kButtonDown) {
            q.buttons |= button_flag(event.button);
        } else if (event.kind == InputEvent::Kind::kButtonUp) {
            q.buttons &= ~button_flag(event.button);
        }
    }
    const bool isKey = event.kind == InputEvent::Kind::kKeyDown ||
                       event.kind == InputEvent::Kind::kKeyUp ||
                       event.kind == InputEvent::Kind::kChar;
    // The Alt release keeps its context: it ends a system key sequence.
    const bool system = isKey && event.kind != InputEvent::Kind::kChar && track_modifiers(event);
    if (event.madeUp) {
        cancel_lone_menu_key();
        return false;
    }
    // Alt with a click is a gesture of its own (a window manager's move, Alt+click):
    // its release selects no menu.
    if (event.kind == InputEvent::Kind::kButtonDown || event.kind == InputEvent::Kind::kWheel) {
        cancel_lone_menu_key();
    }
    if ((menu_tracking() && menu_filter_input(event)) || keyboard_move_filter_input(event) ||
        caption_drag_filter_input(event)) {
        return false;
    }
    switch (event.kind) {
        case InputEvent::Kind::kKeyDown:
        case InputEvent::Kind::kKeyUp:
        case InputEvent::Kind::kChar:
            return route_key(event, system, out);
        default:
            return route_mouse(event, out);
    }
}

// Pre-order: a parent paints before its children.
HWND find_paint_target(const std::vector<HWND>& windows, HWND filter) {
    for (HWND handle : windows) {
        Window* window = find_window(handle);
        if (window == nullptr || (window->style & WS_VISIBLE) == 0) {
            continue;
        }
        if (window->frameNeedsPaint) {
            paint_frame_now(*window);
            window = find_window(handle);
            if (window == nullptr) {
                continue;
            }
        }
        if (!rect_empty(window->invalid)) {
            MSG probe{};
            probe.hwnd = handle;
            probe.message = WM_PAINT;
            if (matches(probe, filter, 0, 0)) {
                return handle;
            }
        }
        const std::vector<HWND> children = window->children;
        if (HWND child = find_paint_target(children, filter)) {
            return child;
        }
    }
    return nullptr;
}

bool fetch_posted(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    MessageQueue& q = queue();
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (matches(*it, filter, first, last)) {
            *msg = *it;
            if (remove) {
                q.posted.erase(it);
            }
            return true;
        }
    }
    if (q.quitPosted) {
        *msg = make_message(nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
        if (remove) {
            q.quitPosted = false;
        }
        return true;
    }
    return false;
}

bool fetch(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    MessageQueue& q = queue();
    if (fetch_posted(msg, filter, first, last, remove)) {
        return true;
    }
    const bool wantsInput =
        (first == 0 && last == 0) || (first <= WM_MOUSELAST && last >= WM_KEYDOWN);
    if (wantsInput) {
        while (q.ready.empty() && !q.input.empty()) {
            const InputEvent event = q.input.front();
            q.input.pop_front();
            MSG routed{};
            if (route_input(event, &routed)) {
                q.ready.push_back(routed);
            } else if (fetch_posted(msg, filter, first, last, remove)) {
                return true;  // an open menu took the event and posted its command
            }
        }
        if (!q.ready.empty() && matches(q.ready.front(), filter, first, last)) {
            *msg = q.ready.front();
            if (remove) {
                q.ready.pop_front();
            }
            return true;
        }
    }
    if ((first == 0 && last == 0) || (first <= WM_PAINT && last >= WM_PAINT)) {
        const std::vector<HWND> tops = top_level_windows();
        if (HWND target = find_paint_target(tops, filter)) {
            *msg = make_message(target, WM_PAINT, 0, 0);
            return true;  // WM_PAINT stays until the window is validated
        }
    }
    return false;
}

}  // namespace

void push_input(const InputEvent& event) {
    queue().input.push_back(event);
}

void forget_window_in_queue(HWND window) {
    MessageQueue& q = queue();
    auto gone = [window](const MSG& msg) { return msg.hwnd == window; };
    q.posted.erase(std::remove_if(q.posted.begin(), q.posted.end(), gone), q.posted.end());
    q.ready.erase(std::remove_if(q.ready.begin(), q.ready.end(), gone), q.ready.end());
}

bool left_button_held() {
    return (queue().buttons & MK_LBUTTON) != 0;
}

bool quit_pending(int* code) {
    if (queue().quitPosted && code != nullptr) {
        *code = queue().quitCode;
    }
    return queue().quitPosted;
}

void run_modal_loop(const std::function<bool()>& done) {
    MSG msg;
    while (!done()) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop ends too
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void pump_until_idle() {
    MSG msg;
    for (int handled = 0; handled < kMaxIdleMessages; ++handled) {
        display_wait(false);
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            return;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // left for the program's loop
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    std::fprintf(stderr, "qkwin: the message loop never went idle\n");
    std::abort();
}

}  // namespace winapi

using namespace winapi;

namespace {

// WM_SYSCHAR for a key pressed with Alt: letters (small unless Shift is down),
// digits, the blank and the control keys' characters.
BOOL translate_system_key(const MSG& msg) {
    const UINT key = static_cast<UINT>(msg.wParam);
    UINT character = 0;
    if (key >= 'A' && key <= 'Z') {
        character = queue().shift ? key : key - 'A' + 'a';
    } else if ((key >= '0' && key <= '9') || key == VK_SPACE || key == VK_BACK || key == VK_TAB ||
               key == VK_RETURN || key == VK_ESCAPE) {
        character = key;
    }
    if (character == 0) {
        return FALSE;
    }
    queue().posted.push_front(make_message(msg.hwnd, WM_SYSCHAR, character, msg.lParam));
    return TRUE;
}

}  // namespace

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    if (lpMsg == nullptr) {
        return -1;
    }
    if (hWnd != nullptr && find_window(hWnd) == nullptr) {
        return -1;
    }
    gdi_check_loop_boundary();
    for (int fruitlessWaits = 0;; ++fruitlessWaits) {
        display_wait(false);
        if (fetch(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true)) {
            return lpMsg->message == WM_QUIT ? FALSE : TRUE;
        }
        present_all();
        if (fruitlessWaits >= kMaxFruitlessWaits && display_is_headless()) {
            std::fprintf(stderr, "qkwin: GetMessageA waited %d times and nothing arrived\n",
                         kMaxFruitlessWaits);
            std::abort();
        }
        if (!display_wait(true)) {
            std::fprintf(stderr,
                         "qkwin: GetMessageA would wait forever: the headless display has no "
                         "input and no idle step\n");
            std::abort();
        }
    }
}

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg) {
    if (lpMsg == nullptr || (hWnd != nullptr && find_window(hWnd) == nullptr)) {
        return FALSE;
    }
    gdi_check_loop_boundary();
    display_wait(false);
    if (fetch(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0)) {
        return TRUE;
    }
    present_all();
    return FALSE;
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
    if (lpMsg != nullptr && lpMsg->message == WM_SYSKEYDOWN) {
        return translate_system_key(*lpMsg);
    }
    if (lpMsg == nullptr || lpMsg->message != WM_KEYDOWN) {
        return FALSE;
    }
    // Printable text arrives as typed characters from the display; the keys below
    // make their control characters here.
    UINT character = 0;
    const UINT key = static_cast<UINT>(lpMsg->wParam);
    switch (key) {
        case VK_BACK:
        case VK_TAB:
        case VK_RETURN:
        case VK_ESCAPE:
            character = key;
            break;
        default:
            if (queue().control && !queue().alt && key >= 'A' && key <= 'Z') {
                character = key - 'A' + 1;
            }
            break;
    }
    if (character == 0) {
        return FALSE;
    }
    queue().posted.push_front(make_message(lpMsg->hwnd, WM_CHAR, character, lpMsg->lParam));
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
    if (lpMsg == nullptr) {
        return 0;
    }
    Window* window = find_window(lpMsg->hwnd);
    if (window == nullptr || window->proc == nullptr) {
        return 0;
    }
    const GdiDispatchFrame frame;
    return window->proc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (hWnd != nullptr && find_window(hWnd) == nullptr) {
        return FALSE;
    }
    MessageQueue& q = queue();
    if (q.posted.size() >= kMaxPostedMessages) {
        return FALSE;
    }
    q.posted.push_back(make_message(hWnd, Msg, wParam, lParam));
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window* window = find_window(hWnd);
    if (window == nullptr || window->proc == nullptr) {
        return 0;
    }
    return window->proc(hWnd, Msg, wParam, lParam);
}

SHORT WINAPI GetKeyState(int nVirtKey) {
    const MessageQueue& q = queue();
    bool down = false;
    switch (nVirtKey) {
        case VK_SHIFT:
            down = q.shift;
            break;
        case VK_CONTROL:
            down = q.control;
            break;
        case VK_MENU:
            down = q.alt;
            break;
        case VK_LBUTTON:
            down = (q.buttons & MK_LBUTTON) != 0;
            break;
        case VK_RBUTTON:
            down = (q.buttons & MK_RBUTTON) != 0;
            break;
        default:
            break;
    }
    return static_cast<SHORT>(down ? 0x8000 : 0);
}

void WINAPI PostQuitMessage(int nExitCode) {
    queue().quitPosted = true;
    queue().quitCode = nExitCode;
}
