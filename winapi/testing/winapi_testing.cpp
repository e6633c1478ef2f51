// The test support's input injection, loop running and pixel access, on top of the
// window system's internal interfaces and the headless display.
#include "winapi_testing.h"

#include <algorithm>

#include "display/display.h"
#include "display/headless/headless_display.h"
#include "gdi/gdi_internal.h"
#include "menu/menu_layout.h"
#include "window/window_internal.h"

namespace winapi_testing {
namespace {

using winapi::InputEvent;

// The top-level window is found the way the layer's own window order sees the point. Over empty
// screen the event keeps its default topLevel.
void push_mouse(InputEvent::Kind kind, POINT screen, int button, int delta) {
    InputEvent event;
    event.kind = kind;
    event.screen = screen;
    event.button = button;
    event.wheelDelta = delta;
    if (HWND under = WindowFromPoint(screen)) {
        event.topLevel = winapi::top_level_of(winapi::find_window(under))->handle;
    }
    winapi::push_input(event);
}

// As a backend reports the pointer: to the top-level window it is shown over, at the
// display's pixels from that window's corner.
void push_displayed_mouse(InputEvent::Kind kind, HWND window, POINT at, int button) {
    // Unlike push_mouse, the target comes from the given window rather than from what lies under a
    // point. The point is converted from display pixels, which differ from screen pixels under a
    // display scale.
    winapi::Window* top = winapi::top_level_of(winapi::find_window(window));
    if (top == nullptr) {
        return;
    }
    InputEvent event;
    event.kind = kind;
    event.topLevel = top->handle;
    event.screen = winapi::display_screen_point(*top, at);
    event.button = button;
    winapi::push_input(event);
}

POINT to_screen(HWND window, int x, int y) {
    POINT point{x, y};
    // ClientToScreen only adds the client origin, so points left of or above the client area, for
    // example on the frame, give valid screen points too.
    ClientToScreen(window, &point);
    return point;
}

void push_key(InputEvent::Kind kind, UINT key, UINT character) {
    InputEvent event;
    event.kind = kind;
    event.virtualKey = key;
    event.character = character;
    winapi::push_input(event);
}

Image copy_area(HWND window, bool clientOnly) {
    Image image;
    winapi::Window* w = winapi::find_window(window);
    winapi::Window* top = winapi::top_level_of(w);
    // A stale handle, or a window not yet given a surface, gives an empty 0 × 0 image.
    if (w == nullptr || top == nullptr || top->surface == nullptr) {
        return image;
    }
    const RECT screen =
        clientOnly ? winapi::client_screen_rect(*w) : winapi::window_screen_rect(*w);
    // The rectangle is turned into coordinates on the top-level window's surface. Parts falling
    // outside the surface stay 0, that is black.
    const RECT area = winapi::to_surface(*top, screen);
    image.width = area.right - area.left;
    image.height = area.bottom - area.top;
    image.pixels.assign(
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int sx = area.left + x;
            const int sy = area.top + y;
            if (top->surface->contains(sx, sy)) {
                image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                             static_cast<std::size_t>(x)] = top->surface->at(sx, sy);
            }
        }
    }
    return image;
}

}  // namespace

void use_headless_display() {
    winapi::prefer_headless_display();
}

const char* display_name() {
    return winapi::current_display().name;
}

void use_display_scale(int factor) {
    winapi::prefer_display_scale(factor);
    // The headless display is also told to keep the pixels it shows, which displayed_pixels reads
    // later.
    winapi::headless_keep_shown_pixels();
}

void set_idle_step(std::function<void()> step) {
    winapi::headless_set_idle_step(std::move(step));
}

void clear_idle_step() {
    winapi::headless_set_idle_step(nullptr);
}

void run_until_idle() {
    winapi::pump_until_idle();
}

bool quit_requested(int* code) {
    return winapi::quit_pending(code);
}

void mouse_move(HWND window, int x, int y) {
    mouse_move_screen(to_screen(window, x, y));
}

void mouse_down(HWND window, int x, int y, int button) {
    mouse_down_screen(to_screen(window, x, y), button);
}

void mouse_up(HWND window, int x, int y, int button) {
    mouse_up_screen(to_screen(window, x, y), button);
}

// Running until idle after the release lets the click's handlers finish before the test checks
// anything. The plain down and up calls only queue input.
void click(HWND window, int x, int y) {
    mouse_down(window, x, y);
    mouse_up(window, x, y);
    run_until_idle();
}

void mouse_wheel(HWND window, int x, int y, int delta) {
    push_mouse(InputEvent::Kind::kWheel, to_screen(window, x, y), 0, delta);
}

void mouse_move_screen(POINT screen) {
    push_mouse(InputEvent::Kind::kMouseMove, screen, 0, 0);
}

void mouse_down_screen(POINT screen, int button) {
    push_mouse(InputEvent::Kind::kButtonDown, screen, button, 0);
}

void mouse_up_screen(POINT screen, int button) {
    push_mouse(InputEvent::Kind::kButtonUp, screen, button, 0);
}

void key_down(UINT virtualKey) {
    push_key(InputEvent::Kind::kKeyDown, virtualKey, 0);
}

void key_up(UINT virtualKey) {
    push_key(InputEvent::Kind::kKeyUp, virtualKey, 0);
}

void press_key(UINT virtualKey) {
    key_down(virtualKey);
    key_up(virtualKey);
}

void type_text(const std::string& text) {
    // Bytes are taken as unsigned char, so characters above 127 arrive as 128 to 255 rather than
    // as negative values.
    for (unsigned char c : text) {
        push_key(InputEvent::Kind::kChar, 0, c);
    }
}

void close_box(HWND window) {
    InputEvent event;
    event.kind = InputEvent::Kind::kClose;
    // The given handle is used as is, with no check that it is a top-level window.
    event.topLevel = window;
    winapi::push_input(event);
}

namespace {

// topLevel is set directly, not found with WindowFromPoint, to act as a desktop that delivers
// input to a window the layer's order puts behind another.
void push_mouse_on(InputEvent::Kind kind, HWND topLevel, POINT screen, int button) {
    InputEvent event;
    event.kind = kind;
    event.topLevel = topLevel;
    event.screen = screen;
    event.button = button;
    winapi::push_input(event);
}

}  // namespace

void mouse_down_on(HWND topLevel, POINT screen, int button) {
    push_mouse_on(InputEvent::Kind::kButtonDown, topLevel, screen, button);
}

void mouse_up_on(HWND topLevel, POINT screen, int button) {
    push_mouse_on(InputEvent::Kind::kButtonUp, topLevel, screen, button);
}

void focus_lost_to_other_program() {
    winapi::display_reported_focus(nullptr, false);
}

void focus_given_to(HWND topLevel) {
    winapi::display_reported_focus(topLevel, true);
}

void made_up_key(UINT virtualKey, bool down) {
    InputEvent event;
    event.kind = down ? InputEvent::Kind::kKeyDown : InputEvent::Kind::kKeyUp;
    event.virtualKey = virtualKey;
    // The made-up mark is what tells the layer this key came from the display's focus change and
    // not from the user.
    event.madeUp = true;
    winapi::push_input(event);
}

void desktop_moved(HWND topLevel, POINT origin) {
    winapi::display_reported_move(topLevel, origin);
}

DesktopMarks desktop_marks(HWND topLevel) {
    const winapi::HeadlessWindowState state = winapi::headless_window_state(topLevel);
    return DesktopMarks{state.ownerWindow, state.modal, state.focused};
}

void set_screens(const std::vector<Screen>& screens) {
    std::vector<winapi::DisplayMonitor> monitors;
    for (const Screen& screen : screens) {
        // An empty list is passed through as is; the header states the display then returns to its
        // single default screen.
        monitors.push_back(winapi::DisplayMonitor{screen.bounds, screen.work});
    }
    winapi::headless_set_monitors(std::move(monitors));
}

bool menu_bar_item_center(HWND window, int index, POINT* screen) {
    winapi::Window* w = winapi::find_window(window);
    if (w == nullptr || screen == nullptr) {
        return false;
    }
    const std::vector<RECT> rects = winapi::menu_bar_item_rects(*w);
    if (index < 0 || index >= static_cast<int>(rects.size())) {
        return false;
    }
    const RECT& r = rects[static_cast<std::size_t>(index)];
    *screen = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    return true;
}

HWND open_menu_popup() {
    for (HWND handle : winapi::top_level_windows()) {
        winapi::Window* w = winapi::find_window(handle);
        if (w != nullptr && w->windowClass->name == "#32768" && (w->style & WS_VISIBLE) != 0) {
            return handle;
        }
    }
    return nullptr;
}

bool menu_popup_item_center(int index, POINT* screen) {
    const winapi::MenuModeView mode = winapi::menu_mode_view();
    winapi::Window* popup = winapi::find_window(mode.popup);
    if (popup == nullptr || screen == nullptr || mode.entries == nullptr) {
        return false;
    }
    // The rectangles are relative to the popup window, so they are offset by its rectangle below
    // to give screen coordinates.
    const std::vector<RECT> rects = winapi::popup_item_rects(*mode.entries, nullptr);
    if (index < 0 || index >= static_cast<int>(rects.size())) {
        return false;
    }
    const RECT& r = rects[static_cast<std::size_t>(index)];
    *screen =
        POINT{popup->rect.left + (r.left + r.right) / 2, popup->rect.top + (r.top + r.bottom) / 2};
    return true;
}

bool system_menu_icon_center(HWND window, POINT* screen) {
    winapi::Window* w = winapi::find_window(window);
    // A window without a caption has no system icon, so it fails instead of giving a point.
    if (w == nullptr || screen == nullptr || !winapi::has_caption(*w)) {
        return false;
    }
    const RECT r = winapi::system_icon_screen_rect(*w);
    *screen = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    return true;
}

bool caption_box_center(HWND window, int hitTest, POINT* screen) {
    winapi::Window* w = winapi::find_window(window);
    if (w == nullptr || screen == nullptr) {
        return false;
    }
    // The boxes stand at the right end of the caption: search it along its middle.
    const RECT caption = winapi::caption_screen_rect(*w);
    const int y = (caption.top + caption.bottom) / 2;
    int first = -1;
    int last = -1;
    // Each pixel of the caption's middle row is hit-tested. The box is the run from the first to
    // the last match. Example: if HTCLOSE matches from x 980 to 995, the point is 987. A gap
    // inside the run would be counted as part of the box.
    for (int x = caption.left; x < caption.right; ++x) {
        if (winapi::nonclient_hit_test(*w, POINT{x, y}) == hitTest) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    if (first < 0) {
        return false;
    }
    *screen = POINT{(first + last) / 2, y};
    return true;
}

MenuModeState menu_mode() {
    const winapi::MenuModeView view = winapi::menu_mode_view();
    MenuModeState state;
    state.owner = view.owner;
    state.title = view.title;
    state.popupOpen = view.popup != nullptr;
    state.highlighted = view.highlighted;
    state.keyboardCues = view.keyboardCues;
    // Outside menu mode, or with no popup entries, the list stays empty.
    if (view.entries != nullptr) {
        for (const winapi::MenuEntry& entry : *view.entries) {
            state.entries.push_back(
                MenuEntryView{entry.text, entry.id, entry.separator, entry.greyed});
        }
    }
    return state;
}

int beep_count() {
    return winapi::message_beep_count();
}

Image client_pixels(HWND window) {
    return copy_area(window, true);
}

Image window_pixels(HWND window) {
    return copy_area(window, false);
}

Image screen_pixels(const RECT& area) {
    Image image;
    image.width = std::max(0, static_cast<int>(area.right - area.left));
    image.height = std::max(0, static_cast<int>(area.bottom - area.top));
    image.pixels.assign(
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);
    // Later windows in the list paint over earlier ones, so the list's order decides which window
    // wins where they overlap. Pixels no window covers stay 0, that is black.
    for (HWND handle : winapi::top_level_windows()) {
        winapi::Window* w = winapi::find_window(handle);
        if (w == nullptr || w->surface == nullptr || (w->style & WS_VISIBLE) == 0) {
            continue;
        }
        const RECT outer = winapi::window_screen_rect(*w);
        const RECT shown = winapi::rect_intersect(outer, area);
        for (int y = shown.top; y < shown.bottom; ++y) {
            for (int x = shown.left; x < shown.right; ++x) {
                // The surface is indexed from the window's outer top-left corner, so a surface
                // smaller than the outer rectangle leaves the rest uncovered.
                if (w->surface->contains(x - outer.left, y - outer.top)) {
                    image.pixels[static_cast<std::size_t>(y - area.top) *
                                     static_cast<std::size_t>(image.width) +
                                 static_cast<std::size_t>(x - area.left)] =
                        w->surface->at(x - outer.left, y - outer.top);
                }
            }
        }
    }
    return image;
}

Image displayed_pixels(HWND window) {
    Image image;
    // There is no shown copy unless the display keeps one (see use_display_scale), so the result
    // is then an empty image.
    const winapi::Surface* shown = winapi::headless_shown_pixels(window);
    if (shown != nullptr) {
        image.width = shown->width;
        image.height = shown->height;
        image.pixels = shown->pixels;
    }
    return image;
}

RECT displayed_rect(HWND window) {
    return winapi::headless_window_state(window).placed;
}

Image enlarged(const Image& image, int factor) {
    Image result;
    result.width = image.width * factor;
    result.height = image.height * factor;
    result.pixels.reserve(static_cast<std::size_t>(result.width) *
                          static_cast<std::size_t>(result.height));
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            // Each result pixel maps back to the source by integer division. Example: with factor
            // 2, result (3, 1) takes source (1, 0). A factor of 0 or less gives an empty image.
            result.pixels.push_back(image.at(x / factor, y / factor));
        }
    }
    return result;
}

void mouse_move_displayed(HWND window, POINT at) {
    push_displayed_mouse(InputEvent::Kind::kMouseMove, window, at, 0);
}

void mouse_down_displayed(HWND window, POINT at, int button) {
    push_displayed_mouse(InputEvent::Kind::kButtonDown, window, at, button);
}

void mouse_up_displayed(HWND window, POINT at, int button) {
    push_displayed_mouse(InputEvent::Kind::kButtonUp, window, at, button);
}

std::size_t live_window_count() {
    return winapi::window_live_count();
}

std::size_t live_gdi_object_count() {
    return winapi::gdi_live_object_count();
}

std::vector<RECT> presented_rects(HWND window) {
    std::vector<RECT> rects;
    // Only presents for this exact handle are kept. The list grows until clear_presented empties
    // it.
    for (const winapi::HeadlessPresent& present : winapi::headless_presents()) {
        if (present.window == window) {
            rects.push_back(present.rect);
        }
    }
    return rects;
}

void clear_presented() {
    winapi::headless_presents().clear();
}

HCURSOR current_cursor() {
    return winapi::current_cursor();
}

}  // namespace winapi_testing
