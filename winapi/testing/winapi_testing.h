// Test support for programs on the Windows-API layer: the headless display, input
// injected at client coordinates, running the message loop until idle, reading a
// window's pixels and comparing them with a PNG reference picture.
//
// On the headless display nothing arrives by itself. When a message loop (the
// program's, or a modal one such as a message box) would wait with nothing queued,
// it runs the idle step installed here, which may inject input or post messages.
// With no idle step installed, such a wait prints one line to standard error and
// aborts the test program: a test that forgot to drive a loop fails at once instead
// of hanging.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "windows.h"

namespace winapi_testing {

// Chooses the headless display; call before the first window is made.
void use_headless_display();
// "headless" or "sdl2": the display the layer runs on (opening it if needed).
const char* display_name();
// A dense screen: the display shows every window `factor` times as large while the
// program keeps its own pixels. Call before the first window is made; the headless
// display then also keeps what it shows (displayed_pixels).
void use_display_scale(int factor);

// The step should inject or post, not run the loop itself (click() does): what a
// nested run handles never reaches the waiting loop.
void set_idle_step(std::function<void()> step);
void clear_idle_step();
// Handles every queued message, input and repaint, then presents; never waits.
void run_until_idle();
// True when a quit message waits in the queue; its exit code goes to *code.
bool quit_requested(int* code);

// Mouse input at client coordinates of `window` (they may lie outside its client
// area, e.g. on the frame). Buttons: 0 left, 1 right, 2 middle.
void mouse_move(HWND window, int x, int y);
void mouse_down(HWND window, int x, int y, int button = 0);
void mouse_up(HWND window, int x, int y, int button = 0);
void click(HWND window, int x, int y);  // down and up, then run until idle
void mouse_wheel(HWND window, int x, int y, int delta);
// The same at screen coordinates.
void mouse_move_screen(POINT screen);
void mouse_down_screen(POINT screen, int button = 0);
void mouse_up_screen(POINT screen, int button = 0);

// Keyboard input goes to the focus window (or the active window).
void key_down(UINT virtualKey);
void key_up(UINT virtualKey);
void press_key(UINT virtualKey);  // down and up
// Typed text: one WM_CHAR per byte, as the display delivers typed characters.
void type_text(const std::string& text);
// Asks `window` to close as the display's close box does.
void close_box(HWND window);

// Menu bar and open popup menu, in screen coordinates.
bool menu_bar_item_center(HWND window, int index, POINT* screen);
HWND open_menu_popup();  // NULL when no menu is open
bool menu_popup_item_center(int index, POINT* screen);
// The caption's icon, which opens the system menu, and its caption boxes.
bool system_menu_icon_center(HWND window, POINT* screen);
bool caption_box_center(HWND window, int hitTest, POINT* screen);  // HTCLOSE, HTMINBUTTON

// The desktop's side of things. A press or release that arrives on `topLevel`'s own
// display window at a screen point, whatever the layer's window order says lies there
// (a window manager may have raised another window over it).
void mouse_down_on(HWND topLevel, POINT screen, int button = 0);
void mouse_up_on(HWND topLevel, POINT screen, int button = 0);
// The display reports that the keyboard went to another program, or came back to
// `topLevel`; a key the display releases (or presses) for that focus change.
void focus_lost_to_other_program();
void focus_given_to(HWND topLevel);
void made_up_key(UINT virtualKey, bool down);
// The display reports that the desktop moved the window (a window manager's move).
void desktop_moved(HWND topLevel, POINT origin);
// What the window manager was told about a top-level window before it was shown.
struct DesktopMarks {
    HWND ownerWindow = nullptr;  // NULL: an ordinary window
    bool modal = false;
    bool focused = false;  // holds the display's keyboard focus
};
DesktopMarks desktop_marks(HWND topLevel);
// The headless screens from now on, primary first: bounds and work area; an empty
// list gives back the one 1024 x 768 screen.
struct Screen {
    RECT bounds;
    RECT work;
};
void set_screens(const std::vector<Screen>& screens);

// Menu mode as the user sees it.
constexpr int kSystemMenuTitle = -1;
constexpr int kNoMenuTitle = -2;
struct MenuEntryView {
    std::string text;  // as written, "&" and "\t" included
    UINT id = 0;
    bool separator = false;
    bool greyed = false;
};
struct MenuModeState {
    HWND owner = nullptr;      // NULL outside menu mode
    int title = kNoMenuTitle;  // selected bar entry, or kSystemMenuTitle
    bool popupOpen = false;
    int highlighted = -1;  // entry of the open popup
    bool keyboardCues = false;
    std::vector<MenuEntryView> entries;  // of the open popup
};
MenuModeState menu_mode();
// Times MessageBeep was called since the program started.
int beep_count();

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // colour reference values, row-major
    COLORREF at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

Image client_pixels(HWND window);  // empty for a stale handle
Image window_pixels(HWND window);  // the whole outer window
// An area of the screen as the user sees it: the shown top-level windows, bottom to
// top, over a black desktop (a window and the popup menu over it, for instance).
Image screen_pixels(const RECT& area);
// A top-level window as the display shows it, in the display's pixels (empty unless
// use_display_scale was called), and where the display was told to put it.
Image displayed_pixels(HWND window);
RECT displayed_rect(HWND window);
// `image` with every pixel a square of factor x factor: what a display at that
// factor shows for it.
Image enlarged(const Image& image, int factor);
// Mouse input as the display reports it: at display pixels from the top-left corner
// of the top-level window `window` as shown.
void mouse_move_displayed(HWND window, POINT at);
void mouse_down_displayed(HWND window, POINT at, int button = 0);
void mouse_up_displayed(HWND window, POINT at, int button = 0);
bool save_png(const Image& image, const std::string& path, std::string* error);
bool load_png(const std::string& path, Image* image, std::string* error);

std::size_t live_window_count();
std::size_t live_gdi_object_count();

// Rectangles (surface coordinates) presented for `window` since the last clear.
std::vector<RECT> presented_rects(HWND window);
void clear_presented();
HCURSOR current_cursor();

}  // namespace winapi_testing
