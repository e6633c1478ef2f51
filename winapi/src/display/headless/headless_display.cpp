// The in-memory display: windows exist only as their surfaces, nothing arrives on its
// own, and a test's idle step stands in for the user whenever a loop would wait.
// Everything is deterministic, so screenshots compare pixel for pixel.
#include <memory>

#include "display/display.h"

namespace winapi {

namespace {

// Each backend keeps its own record behind the opaque DisplayWindow pointer.
struct HeadlessWindow {
    HWND owner = nullptr;
    bool shown = false;
};

HeadlessWindow* record(DisplayWindow* window) {
    return reinterpret_cast<HeadlessWindow*>(window);
}

struct HeadlessState {
    std::function<void()> idleStep;
    std::vector<HeadlessPresent> presents;
    CursorShape cursor = CursorShape::kArrow;
    std::string clipboard;
};

HeadlessState& state() {
    static HeadlessState instance;
    return instance;
}

bool open(std::string*) {
    return true;
}

DisplayWindow* create_window(HWND owner, const RECT&, bool, const char*) {
    return reinterpret_cast<DisplayWindow*>(new HeadlessWindow{owner, false});
}

void destroy_window(DisplayWindow* window) {
    delete record(window);
}

void show_window(DisplayWindow* window, bool shown) {
    record(window)->shown = shown;
}

void place_window(DisplayWindow*, const RECT&) {}

void set_title(DisplayWindow*, const char*) {}

void set_icon(DisplayWindow*, int, int, const std::uint32_t*) {}

void present(DisplayWindow* window, const Surface&, const RECT& dirty) {
    state().presents.push_back(HeadlessPresent{record(window)->owner, dirty});
}

bool wait_events(bool block) {
    if (!block) {
        return true;
    }
    HeadlessState& s = state();
    if (!s.idleStep) {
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

}  // namespace

const DisplayOps& headless_display_ops() {
    static const DisplayOps ops{"headless",    open,         create_window, destroy_window,
                                show_window,   place_window, set_title,     set_icon,
                                present,       wait_events,  set_cursor,    set_clipboard_text,
                                clipboard_text};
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

}  // namespace winapi
