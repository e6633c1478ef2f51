// Binds the window system to the display in use: picks the backend once, and turns
// top-level window changes into display operations.
#include "display/display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/scaled_display.h"
#include "resources/resources.h"

namespace winapi {
namespace {

struct ProgramIcon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct DisplayChoice {
    const DisplayOps* ops = nullptr;      // what the window system calls
    const DisplayOps* backend = nullptr;  // the backend under any scaling
    bool preferHeadless = false;
    int preferredScale = 0;  // 0: from the environment
    int scale = 1;
    // The first class icon a window showed; windows of classes without one (message
    // boxes, dialogs) show it too, so a window list tells whose they are.
    ProgramIcon programIcon;
};

DisplayChoice& choice() {
    static DisplayChoice instance;
    return instance;
}

bool wants_headless() {
    const char* value = std::getenv("QKWIN_DISPLAY");
    return choice().preferHeadless || (value != nullptr && std::strcmp(value, "headless") == 0);
}

}  // namespace

const DisplayOps& current_display() {
    DisplayChoice& state = choice();
    if (state.ops == nullptr) {
        const DisplayOps& ops = wants_headless() ? headless_display_ops() : sdl2_display_ops();
        std::string error;
        if (!ops.open(&error)) {
            std::fprintf(stderr, "qkwin: no display available (%s)\n", error.c_str());
            std::exit(1);
        }
        state.backend = &ops;
        state.ops = &ops;
        // Tests see the headless display unscaled unless they ask.
        state.scale = state.preferredScale > 0          ? state.preferredScale
                      : &ops == &headless_display_ops() ? 1
                                                        : display_scale_from_environment();
        if (state.scale > 1) {
            state.ops = &scaled_display_ops(ops, state.scale);
        }
    }
    return *state.ops;
}

void prefer_headless_display() {
    choice().preferHeadless = true;
}

void prefer_display_scale(int factor) {
    choice().preferredScale = std::clamp(factor, 1, kMaxDisplayScale);
}

int display_scale() {
    return choice().scale;
}

namespace {

// Division rounding towards minus infinity: a pointer left of a window stays left of it.
LONG divide_down(LONG value, int factor) {
    const LONG quotient = value / factor;
    return (value % factor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

POINT display_point_from_device(POINT device) {
    const int factor = display_scale();
    return POINT{divide_down(device.x, factor), divide_down(device.y, factor)};
}

SIZE display_size_from_device(SIZE device) {
    const int factor = display_scale();
    return SIZE{-divide_down(-device.cx, factor), -divide_down(-device.cy, factor)};
}

POINT display_screen_point(const Window& topLevel, POINT deviceOffset) {
    const POINT offset = display_point_from_device(deviceOffset);
    return POINT{topLevel.rect.left + offset.x, topLevel.rect.top + offset.y};
}

void display_window_created(Window& topLevel) {
    const DisplayOps& ops = current_display();
    // Only pop-ups without a caption (menus, drop-down lists) are left to themselves;
    // dialogs are ordinary windows that a window manager lists and gives the keyboard.
    const bool popup = (topLevel.style & WS_POPUP) != 0 && !has_caption(topLevel);
    topLevel.displayWindow =
        ops.createWindow(topLevel.handle, topLevel.rect, popup, topLevel.text.c_str());
    if (topLevel.displayWindow == nullptr) {
        return;
    }
    if (popup) {
        return;
    }
    ProgramIcon& program = choice().programIcon;
    ProgramIcon own;
    if (topLevel.windowClass->icon != nullptr &&
        resources::icon_pixels(topLevel.windowClass->icon, &own.width, &own.height, &own.pixels)) {
        ops.setIcon(topLevel.displayWindow, own.width, own.height, own.pixels.data());
        if (program.pixels.empty()) {
            program = std::move(own);
        }
    } else if (!program.pixels.empty()) {
        ops.setIcon(topLevel.displayWindow, program.width, program.height, program.pixels.data());
    }
}

void display_window_destroyed(Window& topLevel) {
    if (topLevel.displayWindow != nullptr) {
        current_display().destroyWindow(topLevel.displayWindow);
        topLevel.displayWindow = nullptr;
    }
}

// Before a window is shown the window manager learns whose it is: an owned window
// stays above its owner and out of the task bar, and one shown while its owner is
// disabled (a message box, a dialog) is modal to it.
void tell_owner(const DisplayOps& ops, Window& topLevel) {
    if (ops.setOwner == nullptr) {
        return;
    }
    const Window* owner = find_window(topLevel.owner);
    if (owner == nullptr || owner->displayWindow == nullptr) {
        ops.setOwner(topLevel.displayWindow, nullptr, false);
        return;
    }
    ops.setOwner(topLevel.displayWindow, owner->displayWindow, (owner->style & WS_DISABLED) != 0);
}

void display_window_shown(Window& topLevel, bool shown) {
    if (topLevel.displayWindow != nullptr) {
        const DisplayOps& ops = current_display();
        if (shown && has_caption(topLevel)) {
            tell_owner(ops, topLevel);
        }
        ops.showWindow(topLevel.displayWindow, shown);
        if (shown && topLevel.surface != nullptr) {
            // A window the display shows anew has nothing of ours on it yet.
            mark_dirty(topLevel, RECT{0, 0, topLevel.surface->width, topLevel.surface->height});
        }
    }
}

void display_window_activated(Window& topLevel, bool raise) {
    if (topLevel.displayWindow != nullptr) {
        current_display().activateWindow(topLevel.displayWindow, raise);
    }
}

void display_window_minimized(Window& topLevel, bool minimized) {
    if (topLevel.displayWindow != nullptr) {
        current_display().minimizeWindow(topLevel.displayWindow, minimized);
    }
}

void display_window_moved(Window& topLevel) {
    if (topLevel.displayWindow != nullptr) {
        current_display().placeWindow(topLevel.displayWindow, topLevel.rect);
    }
}

void display_window_title(Window& topLevel) {
    if (topLevel.displayWindow != nullptr) {
        current_display().setTitle(topLevel.displayWindow, topLevel.text.c_str());
    }
}

void display_present(Window& topLevel, RECT dirty) {
    if (topLevel.displayWindow != nullptr && topLevel.surface != nullptr) {
        current_display().present(topLevel.displayWindow, *topLevel.surface, dirty);
    }
}

void display_set_cursor(CursorShape shape) {
    current_display().setCursor(shape);
}

bool display_wait(bool block) {
    return current_display().waitEvents(block);
}

std::vector<DisplayMonitor> display_monitors() {
    const DisplayOps& ops = current_display();
    std::vector<DisplayMonitor> screens;
    if (ops.monitors != nullptr) {
        screens = ops.monitors();
    }
    if (screens.empty()) {
        const RECT screen{0, 0, kScreenWidth, kScreenHeight};
        screens.push_back(DisplayMonitor{screen, screen});
    }
    return screens;
}

bool display_begin_move(Window& topLevel, POINT screen) {
    const DisplayOps& ops = current_display();
    return topLevel.displayWindow != nullptr && ops.beginMove != nullptr &&
           ops.beginMove(topLevel.displayWindow, screen);
}

bool display_is_headless() {
    current_display();
    return choice().backend == &headless_display_ops();
}

}  // namespace winapi
