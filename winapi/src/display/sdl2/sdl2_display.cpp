// The SDL2 display: each top-level window is a borderless SDL window showing the
// layer's own frame, input becomes events in screen coordinates for the window it
// arrived on, and only the changed part of a surface is copied.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "display/display.h"
#include "display/sdl2/x11_desktop.h"

namespace winapi {
namespace {

struct SdlWindow {
    HWND owner = nullptr;
    SDL_Window* window = nullptr;
};

SdlWindow* record(DisplayWindow* window) {
    return reinterpret_cast<SdlWindow*>(window);
}

// How long a focus request may wait for the display's answer; focus events that
// arrive meanwhile for other windows were sent before the request and are stale.
constexpr Uint32 kFocusAnswerTimeoutMs = 500;

// Windows kept for reuse, per kind (0 ordinary, 1 pop-up).
constexpr std::size_t kMaxSpareWindows = 8;

struct SdlState {
    SDL_Cursor* cursors[5] = {};
    std::vector<SDL_Window*> spare[2];
    // The window that has the keyboard as far as the layer knows: the last one it
    // gave it to, or that the desktop reported taking it since.
    SDL_Window* focusOwner = nullptr;
    SDL_Window* focusRequested = nullptr;
    Uint32 focusRequestedAt = 0;
    // A request another one replaced before its answer came: that answer may still
    // come after the newer one's, and is no news.
    SDL_Window* focusSuperseded = nullptr;
    Uint32 focusSupersededAt = 0;
    bool focusMayHaveLeft = false;  // a window of ours lost the focus in this batch
    // When the keyboard focus passes from one of our windows to another, SDL releases
    // the held keys and presses the held modifiers again; the layer has one keyboard
    // for all its windows, so those presses are dropped (a held Alt pressed again
    // would enter menu mode as it goes up). Other keys that come with the change are
    // the user's own.
    Uint32 focusLostBy = 0;
    bool droppingRepresses = false;
    // The keyboard came from another program: the modifiers SDL presses again for
    // keys held since (the Alt of an Alt+Tab) only update the modifier state.
    bool markingRepresses = false;
    // Another program has the keyboard: what the layer closes now (a menu, a list)
    // hands nothing back to our windows.
    bool focusGone = false;
};

SdlState& state() {
    static SdlState instance;
    return instance;
}

Window* owner_of(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window == nullptr) {
        return nullptr;
    }
    return find_window(static_cast<HWND>(SDL_GetWindowData(window, "qkwin")));
}

// SDL falls back to drivers that show nothing (offscreen, dummy); unless asked for
// by name they mean there is no display.
bool invisible_driver_chosen_by_default() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || (requested != nullptr && requested[0] != '\0')) {
        return false;
    }
    return SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
}

bool open(std::string* error) {
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if ((requested == nullptr || requested[0] == '\0') && SDL_getenv("DISPLAY") == nullptr &&
        SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
        *error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    // The click that brings a window the focus is a click like any other.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Closing a window is the program's decision (WM_CLOSE); a quit event means only a
    // signal or the session asking us to end.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The window surface straight from the X server: with a renderer behind it SDL
    // would replace a window's X window at its first present, taking the keyboard
    // focus and the X identity that window lists know it by.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = SDL_GetError();
        return false;
    }
    if (invisible_driver_chosen_by_default()) {
        *error = std::string("SDL found only its ") + SDL_GetCurrentVideoDriver() + " driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SdlState& s = state();
    s.cursors[static_cast<int>(CursorShape::kArrow)] =
        SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    s.cursors[static_cast<int>(CursorShape::kIBeam)] =
        SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
    s.cursors[static_cast<int>(CursorShape::kWait)] =
        SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    s.cursors[static_cast<int>(CursorShape::kCross)] =
        SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
    s.cursors[static_cast<int>(CursorShape::kHand)] =
        SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    SDL_StartTextInput();
    return true;
}

bool is_popup(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_POPUP_MENU) != 0;
}

// SDL 2.26 wakes its event wait by sending an X event to its newest window over a
// second connection; when that window is destroyed meanwhile, the X error ends the
// program. So X windows are never destroyed while the program runs: a window that
// goes is hidden and kept for the next one of its kind.
SDL_Window* spare_window(bool popup, const RECT& outer, const char* title) {
    std::vector<SDL_Window*>& spares = state().spare[popup ? 1 : 0];
    if (spares.empty()) {
        return nullptr;
    }
    SDL_Window* window = spares.back();
    spares.pop_back();
    SDL_SetWindowTitle(window, title);
    SDL_SetWindowPosition(window, outer.left, outer.top);
    return window;
}

DisplayWindow* create_window(HWND owner, const RECT& outer, bool popup, const char* title) {
    const int width = std::max(1, static_cast<int>(outer.right - outer.left));
    const int height = std::max(1, static_cast<int>(outer.bottom - outer.top));
    SDL_Window* window = spare_window(popup, outer, title);
    if (window != nullptr) {
        SDL_SetWindowSize(window, width, height);
    } else {
        Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
        if (popup) {
            flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
        }
        window = SDL_CreateWindow(title, outer.left, outer.top, width, height, flags);
        if (window == nullptr) {
            return nullptr;
        }
    }
    SDL_SetWindowData(window, "qkwin", owner);
    return reinterpret_cast<DisplayWindow*>(new SdlWindow{owner, window});
}

void destroy_window(DisplayWindow* window) {
    SDL_Window* gone = record(window)->window;
    if (state().focusRequested == gone) {
        state().focusRequested = nullptr;
    }
    if (state().focusSuperseded == gone) {
        state().focusSuperseded = nullptr;
    }
    if (state().focusOwner == gone) {
        state().focusOwner = nullptr;
    }
    delete record(window);
    std::vector<SDL_Window*>& spares = state().spare[is_popup(gone) ? 1 : 0];
    if (spares.size() >= kMaxSpareWindows) {
        SDL_DestroyWindow(gone);
        return;
    }
    SDL_HideWindow(gone);
    SDL_SetWindowData(gone, "qkwin", nullptr);  // its late events belong to nobody
    spares.push_back(gone);
}

void request_focus(SDL_Window* target) {
    SdlState& s = state();
    SDL_SetWindowInputFocus(target);
    if (s.focusRequested != nullptr && s.focusRequested != target) {
        s.focusSuperseded = s.focusRequested;
        s.focusSupersededAt = s.focusRequestedAt;
    }
    s.focusOwner = target;
    s.focusRequested = target;
    s.focusRequestedAt = SDL_GetTicks();
}

// Gives the keyboard back to the window the layer gave it last, if that is shown.
void refocus_owner(SDL_Window* except) {
    SDL_Window* owner = state().focusOwner;
    if (owner != nullptr && owner != except &&
        (SDL_GetWindowFlags(owner) & SDL_WINDOW_SHOWN) != 0) {
        request_focus(owner);
    }
}

// Without a window manager SDL gives every window it shows the X keyboard focus,
// menus and drop-down lists too, and the server drops it when they go away. Showing
// is not activating: the keyboard stays where the layer put it (unless another
// program has it), and a window that is activated asks for it next.
void show_window(DisplayWindow* window, bool shown) {
    SDL_Window* target = record(window)->window;
    SDL_Window* current = SDL_GetKeyboardFocus();
    const bool ours = current == state().focusOwner || state().focusRequested == state().focusOwner;
    if (!shown) {
        SDL_HideWindow(target);
        // The server may already have handed the closing menu the keyboard.
        if (is_popup(target) && !state().focusGone &&
            (ours || current == target || current == nullptr)) {
            refocus_owner(target);
        }
        return;
    }
    SDL_ShowWindow(target);
    if (ours) {
        refocus_owner(target);
    }
}

// Without a window manager nobody hands the keyboard on when a window goes away, so
// the layer asks the X server itself, as the platform's activation does.
// SDL's idea of the focus may lag behind the server's (a window shown and hidden
// again before its focus events arrived), so an activation always asks.
void activate_window(DisplayWindow* window, bool raise) {
    SDL_Window* target = record(window)->window;
    if (raise) {
        SDL_RaiseWindow(target);
    } else if (SDL_GetKeyboardFocus() == target) {
        return;
    }
    request_focus(target);
}

void minimize_window(DisplayWindow* window, bool minimized) {
    if (minimized) {
        SDL_MinimizeWindow(record(window)->window);
    } else {
        SDL_RestoreWindow(record(window)->window);
    }
}

void place_window(DisplayWindow* window, const RECT& outer) {
    SDL_SetWindowPosition(record(window)->window, outer.left, outer.top);
    SDL_SetWindowSize(record(window)->window,
                      std::max(1, static_cast<int>(outer.right - outer.left)),
                      std::max(1, static_cast<int>(outer.bottom - outer.top)));
}

void set_title(DisplayWindow* window, const char* title) {
    SDL_SetWindowTitle(record(window)->window, title);
}

void set_icon(DisplayWindow* window, int width, int height, const std::uint32_t* pixels) {
    // Colour references with opacity on top are R, G, B, A in memory.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(pixels), width, height, 32, width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (icon != nullptr) {
        SDL_SetWindowIcon(record(window)->window, icon);
        SDL_FreeSurface(icon);
    }
}

void present(DisplayWindow* window, const Surface& surface, const RECT& dirty) {
    SDL_Surface* target = SDL_GetWindowSurface(record(window)->window);
    if (target == nullptr) {
        return;
    }
    const RECT r = rect_intersect(
        dirty, RECT{0, 0, std::min(surface.width, target->w), std::min(surface.height, target->h)});
    if (rect_empty(r)) {
        return;
    }
    SDL_LockSurface(target);
    for (int y = r.top; y < r.bottom; ++y) {
        auto* row = reinterpret_cast<std::uint8_t*>(target->pixels) +
                    static_cast<std::ptrdiff_t>(y) * target->pitch;
        for (int x = r.left; x < r.right; ++x) {
            const std::uint32_t colour = surface.at(x, y);
            const Uint32 mapped = SDL_MapRGB(target->format, colour & 0xFF, (colour >> 8) & 0xFF,
                                             (colour >> 16) & 0xFF);
            if (target->format->BytesPerPixel == 4) {
                reinterpret_cast<Uint32*>(row)[x] = mapped;
            } else if (target->format->BytesPerPixel == 2) {
                reinterpret_cast<Uint16*>(row)[x] = static_cast<Uint16>(mapped);
            }
        }
    }
    SDL_UnlockSurface(target);
    const SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
    SDL_UpdateWindowSurfaceRects(record(window)->window, &area, 1);
}

UINT virtual_key(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<UINT>('A' + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<UINT>('0' + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<UINT>(VK_F1 + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_BACKSPACE:
            return VK_BACK;
        case SDLK_TAB:
            return VK_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VK_RETURN;
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_SPACE:
            return VK_SPACE;
        case SDLK_PAGEUP:
            return VK_PRIOR;
        case SDLK_PAGEDOWN:
            return VK_NEXT;
        case SDLK_END:
            return VK_END;
        case SDLK_HOME:
            return VK_HOME;
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_INSERT:
            return VK_INSERT;
        case SDLK_DELETE:
            return VK_DELETE;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT:
            return VK_MENU;
        default:
            return 0;
    }
}

void push_mouse(InputEvent::Kind kind, Uint32 windowId, int x, int y, int button, int wheel) {
    Window* owner = owner_of(windowId);
    if (owner == nullptr) {
        return;
    }
    InputEvent event;
    event.kind = kind;
    event.topLevel = owner->handle;
    event.screen = display_screen_point(*owner, POINT{x, y});
    event.button = button;
    event.wheelDelta = wheel;
    push_input(event);
}

// A focus event is stale when it comes for another window while our own request
// waits for its answer, or answers a request that a newer one replaced (the
// server's answers can come in another order than the requests: a window shown
// hands the keyboard back to its owner, and is activated straight after).
bool stale_focus_event(SDL_Window* window) {
    SdlState& s = state();
    if (window != nullptr && window == s.focusSuperseded) {
        s.focusSuperseded = nullptr;
        if (!SDL_TICKS_PASSED(SDL_GetTicks(), s.focusSupersededAt + kFocusAnswerTimeoutMs)) {
            return true;
        }
    }
    if (s.focusRequested == nullptr) {
        return false;
    }
    if (window == s.focusRequested ||
        SDL_TICKS_PASSED(SDL_GetTicks(), s.focusRequestedAt + kFocusAnswerTimeoutMs)) {
        s.focusRequested = nullptr;
        return false;
    }
    return true;
}

void report_window_event(const SDL_WindowEvent& e) {
    Window* owner = owner_of(e.windowID);
    if (owner == nullptr) {
        return;
    }
    SdlState& s = state();
    if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        s.focusLostBy = e.windowID;
    } else if (e.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        s.droppingRepresses = s.focusLostBy != 0 && s.focusLostBy != e.windowID;
        s.markingRepresses = s.focusLostBy == 0;
        s.focusLostBy = 0;
    }
    const HWND handle = owner->handle;
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE: {
            InputEvent event;
            event.kind = InputEvent::Kind::kClose;
            event.topLevel = handle;
            push_input(event);
            break;
        }
        case SDL_WINDOWEVENT_MOVED:
            display_reported_move(handle, display_point_from_device(POINT{e.data1, e.data2}));
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            display_reported_size(handle, display_size_from_device(SIZE{e.data1, e.data2}));
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            display_reported_exposed(handle);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            display_reported_minimized(handle, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            display_reported_minimized(handle, false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: {
            SDL_Window* gained = SDL_GetWindowFromID(e.windowID);
            if (is_popup(gained)) {
                refocus_owner(gained);  // a menu or list never keeps the keyboard
            } else if (!stale_focus_event(gained)) {
                // The keyboard came from the desktop (a window manager, the server
                // handing it on, another program): this window has it now, and a
                // menu or list closing hands it back here, not to the window the
                // layer gave it last.
                s.focusOwner = gained;
                display_reported_focus(handle, true);
            }
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST:
            state().focusMayHaveLeft = true;
            break;
        default:
            break;
    }
}

// When the keyboard focus leaves, SDL releases every key it thinks held, just before
// it reports the loss: such a release comes from no key the user let go (the Alt of a
// window manager's Alt+Tab, whose own release that manager took).
bool focus_loss_follows() {
    SDL_Event waiting[32];
    const int count = SDL_PeepEvents(waiting, 32, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < count; ++i) {
        if (waiting[i].window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            return true;
        }
    }
    return false;
}

void translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            push_mouse(InputEvent::Kind::kMouseMove, e.motion.windowID, e.motion.x, e.motion.y, 0,
                       0);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = e.button.button == SDL_BUTTON_RIGHT    ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : 0;
            push_mouse(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::kButtonDown
                                                     : InputEvent::Kind::kButtonUp,
                       e.button.windowID, e.button.x, e.button.y, button, 0);
            break;
        }
        case SDL_MOUSEWHEEL: {
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            push_mouse(InputEvent::Kind::kWheel, e.wheel.windowID, x, y, 0,
                       e.wheel.y * WHEEL_DELTA);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const UINT key = virtual_key(e.key.keysym.sym);
            const bool modifier = key == VK_MENU || key == VK_CONTROL || key == VK_SHIFT;
            if (e.type == SDL_KEYDOWN && state().droppingRepresses && modifier) {
                break;
            }
            const bool repressed = e.type == SDL_KEYDOWN && state().markingRepresses && modifier;
            state().droppingRepresses = false;
            state().markingRepresses = repressed;
            if (key != 0) {
                InputEvent event;
                event.kind =
                    e.type == SDL_KEYDOWN ? InputEvent::Kind::kKeyDown : InputEvent::Kind::kKeyUp;
                event.virtualKey = key;
                event.madeUp = repressed || (e.type == SDL_KEYUP && focus_loss_follows());
                push_input(event);
            }
            break;
        }
        case SDL_TEXTINPUT:
            // The program's code page is UTF-8: each byte of the typed text is one
            // WM_CHAR, as a multi-byte code page delivers it.
            for (const char* byte = e.text.text; *byte != '\0'; ++byte) {
                const auto value = static_cast<unsigned char>(*byte);
                if (value >= 0x20) {
                    InputEvent event;
                    event.kind = InputEvent::Kind::kChar;
                    event.character = value;
                    push_input(event);
                }
            }
            break;
        case SDL_WINDOWEVENT:
            report_window_event(e.window);
            break;
        case SDL_QUIT:
            display_reported_quit();
            break;
        default:
            break;
    }
}

// Focus that moves between our windows is lost by one and gained by the other; only
// when none of ours has it afterwards did another program take it. While a request
// of ours waits for its answer the question stays open, until the answer or its time
// is up.
void settle_focus_loss() {
    SdlState& s = state();
    if (!s.focusMayHaveLeft) {
        return;
    }
    if (SDL_GetKeyboardFocus() != nullptr) {
        s.focusMayHaveLeft = false;
        return;
    }
    if (s.focusRequested != nullptr &&
        !SDL_TICKS_PASSED(SDL_GetTicks(), s.focusRequestedAt + kFocusAnswerTimeoutMs)) {
        return;
    }
    s.focusMayHaveLeft = false;
    s.focusRequested = nullptr;
    s.focusGone = true;
    display_reported_focus(nullptr, false);
    s.focusGone = false;
}

bool wait_events(bool block) {
    SDL_Event event;
    SdlState& s = state();
    if (block) {
        if (s.focusMayHaveLeft) {
            // Wakes when the open focus question is due, even if nothing arrives.
            const Uint32 due = s.focusRequestedAt + kFocusAnswerTimeoutMs;
            const Uint32 now = SDL_GetTicks();
            const int wait = SDL_TICKS_PASSED(now, due) ? 0 : static_cast<int>(due - now) + 1;
            if (SDL_WaitEventTimeout(&event, wait) != 0) {
                translate(event);
            }
        } else if (SDL_WaitEvent(&event) == 0) {
            return false;
        } else {
            translate(event);
        }
    }
    while (SDL_PollEvent(&event) != 0) {
        translate(event);
    }
    s.droppingRepresses = false;
    s.markingRepresses = false;
    settle_focus_loss();
    return true;
}

void set_cursor(CursorShape shape) {
    SDL_Cursor* cursor = state().cursors[static_cast<int>(shape)];
    if (cursor != nullptr) {
        SDL_SetCursor(cursor);
    }
}

void set_clipboard_text(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

std::string clipboard_text() {
    char* text = SDL_GetClipboardText();  // never null: "" on failure
    std::string result = text != nullptr ? text : "";
    SDL_free(text);
    return result;
}

RECT to_rect(const SDL_Rect& r) {
    return RECT{r.x, r.y, r.x + r.w, r.y + r.h};
}

// Asked anew each time: SDL follows screens that come, go or change size.
std::vector<DisplayMonitor> monitors() {
    std::vector<DisplayMonitor> screens;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds;
        SDL_Rect usable;
        if (SDL_GetDisplayBounds(i, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
            continue;
        }
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
            usable = bounds;
        }
        screens.push_back(DisplayMonitor{to_rect(bounds), to_rect(usable)});
    }
    return screens;
}

void set_owner(DisplayWindow* window, DisplayWindow* ownerWindow, bool modal) {
    x11_mark_owner(record(window)->window,
                   ownerWindow != nullptr ? record(ownerWindow)->window : nullptr, modal);
}

bool begin_move(DisplayWindow* window, POINT screen) {
    return x11_begin_move(record(window)->window, screen.x, screen.y);
}

}  // namespace

const DisplayOps& sdl2_display_ops() {
    static const DisplayOps ops{"sdl2",          open,
                                create_window,   destroy_window,
                                show_window,     place_window,
                                activate_window, minimize_window,
                                set_title,       set_icon,
                                present,         wait_events,
                                set_cursor,      set_clipboard_text,
                                clipboard_text,  monitors,
                                set_owner,       begin_move};
    return ops;
}

}  // namespace winapi
