// The in-memory display: windows exist only as their surfaces, nothing arrives on its
// own, and a test's idle step stands in for the user whenever a loop would wait.
// Everything is deterministic, so screenshots compare pixel for pixel.
#include <algorithm>
#include <memory>

#include "display/display.h"
#include "display/headless/headless_display.h"

namespace winapi {

namespace {

// Each backend keeps its own record behind the opaque DisplayWindow pointer.
struct HeadlessWindow {
    // The top-level window handle that headless_window_state and headless_shown_pixels look
    // records up by, and that each present is logged under.
    HWND owner = nullptr;
    HeadlessWindowState desktop;
    Surface shown;  // with keepShownPixels only
};

// The one screen of a display without screens, and of every test that names none.
DisplayMonitor default_monitor() {
    // Bounds and work area are the same full rectangle, so no part of the screen is held back for
    // panels.
    const RECT screen{0, 0, kScreenWidth, kScreenHeight};
    return DisplayMonitor{screen, screen};
}

// This only reverses the cast in create_window, so only pointers this backend handed out may be
// passed.
HeadlessWindow* record(DisplayWindow* window) {
    return reinterpret_cast<HeadlessWindow*>(window);
}

// There is one instance for the whole process, shared by the display operations and the test
// hooks; nothing here resets it between tests except the setters.
struct HeadlessState {
    std::function<void()> idleStep;
    std::vector<HeadlessWindow*> windows;
    HeadlessWindow* focused = nullptr;
    std::vector<HeadlessPresent> presents;
    CursorShape cursor = CursorShape::kArrow;
    std::string clipboard;
    bool keepShownPixels = false;
    std::vector<DisplayMonitor> monitors{default_monitor()};
};

HeadlessState& state() {
    static HeadlessState instance;
    return instance;
}

bool open(std::string*) {
    return true;
}

// A new window starts hidden, unfocused and not minimized, placed at `outer`; the pop-up flag
// makes no difference here. The heap record stays listed in `windows` until destroy_window.
DisplayWindow* create_window(HWND owner, const RECT& outer, bool, const char* title) {
    auto* window =
        new HeadlessWindow{owner, HeadlessWindowState{title, false, false, false, outer}, {}};
    state().windows.push_back(window);
    return reinterpret_cast<DisplayWindow*>(window);
}

void destroy_window(DisplayWindow* window) {
    HeadlessState& s = state();
    s.windows.erase(std::remove(s.windows.begin(), s.windows.end(), record(window)),
                    s.windows.end());
    // The focus pointer is cleared before the delete so it never points at a freed record.
    if (s.focused == record(window)) {
        s.focused = nullptr;
    }
    delete record(window);
}

// Like an X server without a window manager: a window that goes away takes the
// keyboard focus with it, and nobody hands it on.
void lose_focus(HeadlessWindow* window) {
    // Focus goes to nobody rather than to another window, so after hiding or minimizing the
    // focused window no window reports focus until activate_window is called again.
    if (state().focused == window) {
        state().focused = nullptr;
        window->desktop.focused = false;
    }
}

void show_window(DisplayWindow* window, bool shown) {
    record(window)->desktop.shown = shown;
    if (!shown) {
        lose_focus(record(window));
    }
}

void place_window(DisplayWindow* window, const RECT& outer) {
    record(window)->desktop.placed = outer;
}

// `raise` is ignored. The previous holder's flag is cleared first, so at most one record has
// `focused` set.
void activate_window(DisplayWindow* window, bool) {
    HeadlessWindow* target = record(window);
    if (!target->desktop.shown || target->desktop.minimized) {
        return;
    }
    if (state().focused != nullptr) {
        state().focused->desktop.focused = false;
    }
    state().focused = target;
    target->desktop.focused = true;
}

void minimize_window(DisplayWindow* window, bool minimized) {
    record(window)->desktop.minimized = minimized;
    if (minimized) {
        lose_focus(record(window));
    }
}

void set_title(DisplayWindow* window, const char* title) {
    record(window)->desktop.title = title;
}

void set_icon(DisplayWindow*, int, int, const std::uint32_t*) {}

void present(DisplayWindow* window, const Surface& surface, const RECT& dirty) {
    // Every call is logged, even one whose dirty rectangle misses the surface.
    state().presents.push_back(HeadlessPresent{record(window)->owner, dirty});
    if (!state().keepShownPixels) {
        return;
    }
    Surface& shown = record(window)->shown;
    // After a size change the copy starts blank, and only the dirty part is filled in; the rest
    // stays blank until it is presented.
    if (shown.width != surface.width || shown.height != surface.height) {
        shown = Surface(surface.width, surface.height);
    }
    // For example, dirty {-5, 0, 10, 10} on an 8 x 8 surface copies {0, 0, 8, 8}.
    const RECT area = rect_intersect(dirty, RECT{0, 0, surface.width, surface.height});
    if (rect_empty(area)) {
        return;
    }
    for (int y = area.top; y < area.bottom; ++y) {
        // The row offset is computed in ptrdiff_t so y * width cannot overflow int.
        const auto from = surface.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * surface.width);
        std::copy(from + area.left, from + area.right, &shown.at(area.left, y));
    }
}

bool wait_events(bool block) {
    if (!block) {
        // A poll never runs the idle step.
        return true;
    }
    HeadlessState& s = state();
    if (!s.idleStep) {
        // With no idle step a blocking wait returns false at once instead of hanging the test.
        return false;
    }
    // A copy: the step may replace itself.
    std::function<void()> step = s.idleStep;
    step();
    return true;
}

void set_cursor(CursorShape shape) {
    state().cursor = shape;
}

void set_clipboard_text(const std::string& text) {
    state().clipboard = text;
}

std::string clipboard_text() {
    return state().clipboard;
}

std::vector<DisplayMonitor> monitors() {
    return state().monitors;
}

void set_owner(DisplayWindow* window, DisplayWindow* ownerWindow, bool modal) {
    // The owner is recorded by its HWND, and `modal` only counts when there is an owner.
    record(window)->desktop.ownerWindow =
        ownerWindow != nullptr ? record(ownerWindow)->owner : nullptr;
    record(window)->desktop.modal = ownerWindow != nullptr && modal;
}

// No window manager here: the layer moves windows by the pointer itself.
bool begin_move(DisplayWindow*, POINT) {
    return false;
}

}  // namespace

const DisplayOps& headless_display_ops() {
    // The entries are positional and must follow the field order of DisplayOps; the table is built
    // once on first call.
    static const DisplayOps ops{"headless",      open,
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

void headless_set_idle_step(std::function<void()> step) {
    state().idleStep = std::move(step);
}

std::vector<HeadlessPresent>& headless_presents() {
    return state().presents;
}

CursorShape headless_cursor() {
    return state().cursor;
}

void headless_keep_shown_pixels() {
    // Nothing turns this off again. Windows presented before the call have no copy until their
    // next present.
    state().keepShownPixels = true;
}

const Surface* headless_shown_pixels(HWND topLevel) {
    for (const HeadlessWindow* window : state().windows) {
        if (window->owner == topLevel) {
            // The pointer is into the window's record and becomes invalid at destroy_window.
            return state().keepShownPixels ? &window->shown : nullptr;
        }
    }
    return nullptr;
}

void headless_set_monitors(std::vector<DisplayMonitor> screens) {
    state().monitors = screens.empty() ? std::vector<DisplayMonitor>{default_monitor()}
                                       : std::move(screens);
}

HeadlessWindowState headless_window_state(HWND topLevel) {
    for (const HeadlessWindow* window : state().windows) {
        if (window->owner == topLevel) {
            return window->desktop;
        }
    }
    // An unknown handle gives a default state: empty title, all flags false.
    return HeadlessWindowState{};
}

}  // namespace winapi
