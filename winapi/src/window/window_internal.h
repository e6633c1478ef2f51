// The window system's own records and the helpers its parts share: window classes,
// the window tree, geometry of the classic frame, the message queue and painting.
// Only layer code includes this; programs see winuser.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/handle_table.h"
#include "core/surface.h"
#include "windows.h"
#include "windowsx.h"

namespace winapi {

struct DisplayWindow;

// One screen of the desktop, in screen coordinates: all of it, and the part left to
// windows once panels and docks have taken theirs.
struct DisplayMonitor {
    RECT bounds{};
    RECT work{};
};

// Metrics of the classic frame. With them a 350 x 350 overlapped window with a
// menu bar keeps a 344 x 306 client area.
constexpr int kFixedFrame = 3;      // border of a window without a sizing frame
constexpr int kSizingFrame = 4;     // border with WS_THICKFRAME
constexpr int kThinBorder = 1;      // WS_BORDER alone
constexpr int kClientEdge = 2;      // WS_EX_CLIENTEDGE
constexpr int kStaticEdge = 1;      // WS_EX_STATICEDGE
constexpr int kCaptionHeight = 19;  // 18-pixel bar and a 1-pixel line below it
constexpr int kMenuBarHeight = 19;  // 18-pixel bar and a 1-pixel line below; SM_CYMENU
constexpr int kCaptionButtonWidth = 16;
constexpr int kCaptionButtonHeight = 14;
constexpr int kScrollBarWidth = 16;
constexpr int kIconSize = 32;
constexpr int kSmallIconSize = 16;

// The headless display's one screen unless a test gives it others.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// Internal cursor identities behind HCURSOR values.
enum class CursorShape : int { kArrow = 0, kIBeam, kWait, kCross, kHand };

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    int menuId = 0;  // 0: the class names no menu
    int extraWindowBytes = 0;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClass> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    HWND parent = nullptr;
    HWND owner = nullptr;        // top-level windows: the top-level window that owns it
    std::vector<HWND> children;  // bottom to top: later siblings paint over earlier ones
    RECT rect{};                 // outer rectangle: screen for top-level, parent client otherwise
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    int menuId = 0;                         // the class menu shown in the bar; 0 for none
    std::vector<unsigned char> extraBytes;  // the class's cbWndExtra
    bool destroying = false;

    // Painting state, in client coordinates.
    RECT invalid{};
    bool eraseNeeded = false;
    bool frameNeedsPaint = false;
    // A top-level window created hidden gets its first WM_SIZE and WM_MOVE when it is
    // first shown, not at creation.
    bool firstSizePending = false;

    // Top-level windows only: the pixels of the whole outer window, the part of them
    // changed since the last present, and the display's window.
    std::unique_ptr<Surface> surface;
    RECT dirty{};
    DisplayWindow* displayWindow = nullptr;
    int menuBarHot = -1;  // index of the bar entry drawn pressed, -1 for none
};

// Events of the display, waiting in the input queue in screen coordinates until
// GetMessageA turns them into messages for the window under the pointer.
struct InputEvent {
    enum class Kind { kMouseMove, kButtonDown, kButtonUp, kWheel, kKeyDown, kKeyUp, kChar, kClose };
    Kind kind = Kind::kMouseMove;
    HWND topLevel = nullptr;  // the window the display reported it for
    POINT screen{};
    int button = 0;  // 0 left, 1 right, 2 middle
    int wheelDelta = 0;
    UINT virtualKey = 0;
    UINT character = 0;
    // A key the display pressed or released because the keyboard focus came or went,
    // not the user: it only brings the modifier state up to date.
    bool madeUp = false;
};

// --- Tree and geometry (window_tree.cpp, window_*.cpp, window_geometry.cpp) ---------------
Window* find_window(HWND handle);
std::size_t window_live_count();
const std::vector<HWND>& top_level_windows();  // bottom to top
Window* top_level_of(Window* window);
bool is_effectively_visible(const Window* window);  // itself and every ancestor shown
bool has_caption(const Window& window);
RECT nonclient_insets(const Window& window);  // left/top/right/bottom thickness
RECT window_screen_rect(const Window& window);
RECT client_screen_rect(const Window& window);
RECT to_surface(const Window& topLevel, RECT screenRect);
// The part of `window`'s client area that can be drawn on, in surface coordinates of
// its top-level window: clipped by every ancestor's client area and the surface.
RECT visible_client_clip(const Window& window);
RECT menu_bar_screen_rect(const Window& window);
HWND deepest_window_at(Window* topLevel, POINT screen);
// Moves and sizes with WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, then WM_MOVE and
// WM_SIZE for what changed; `tellDisplay` false when the display moved it itself.
void set_window_rect(Window& window, RECT rect, bool repaint, bool tellDisplay = true);
void activate_window(HWND topLevel, bool takeFocus = true);
void activate_window_on_click(HWND topLevel);  // WM_ACTIVATE says WA_CLICKACTIVE
// Activation with the platform's messages but without asking the display for focus:
// the display reported that it already gave it.
void activate_window_from_display(HWND topLevel);
// No window of ours is active any more (another program took the keyboard).
void deactivate_all_windows();
// The shown, enabled window that `topLevel` (or a window it owns) owns, top-most
// first: the modal box or dialog that disabled it; nullptr when there is none.
HWND enabled_popup(HWND topLevel);
// A disabled window was clicked or activated from outside: as on the platform its
// enabled popup is activated and raised instead.
void activate_enabled_popup(HWND disabledTopLevel);
// SW_MINIMIZE and SW_RESTORE: the window stays shown, WS_MINIMIZE tells which.
// `tellDisplay` false when the display reported the change itself.
void set_window_minimized(Window& topLevel, bool minimized, bool activate, bool tellDisplay = true);
// Destroys every window still there when the program has ended, top-most first.
void destroy_remaining_windows();
HWND active_window();
HWND focus_window();
HWND capture_window();

// --- Classes (window_class.cpp) --------------------------------------------------------
std::shared_ptr<const WindowClass> find_window_class(const char* name);
CursorShape cursor_shape(HCURSOR cursor);
HCURSOR current_cursor();

// --- Queue (message_queue.cpp) --------------------------------------------------------
void push_input(const InputEvent& event);
// Runs the message loop until `done` returns true or a quit message arrives (which
// is posted again for the outer loop). Message boxes and dialogs build on this.
void run_modal_loop(const std::function<bool()>& done);
// Handles every waiting message without blocking; the test support's "run until idle".
void pump_until_idle();
void forget_window_in_queue(HWND window);
bool left_button_held();
bool quit_pending(int* code);  // a quit message waits in the queue

// --- Painting (painting.cpp) ------------------------------------------------------------
void invalidate_client(Window& window, const RECT* clientRect, bool erase);
void invalidate_whole(Window& window);  // frame and client, with erase
// The frame alone (caption, borders, menu bar, scroll bars) is drawn again with the
// next paint; the one way to ask for it.
void invalidate_frame(Window& window);
void invalidate_parent_area(Window& window);
bool needs_paint(const Window& window);
void paint_frame_now(Window& window);
void mark_dirty(Window& topLevel, RECT surfaceRect);
void present_all();
void ensure_surface(Window& topLevel);

// --- Frame and menu bar (nonclient.cpp, menu/) --------------------------------------------
void draw_nonclient(Window& window);
int nonclient_hit_test(const Window& window, POINT screen);
RECT caption_screen_rect(const Window& window);      // the caption bar
RECT system_icon_screen_rect(const Window& window);  // the icon that opens the system menu
void draw_menu_bar(Window& window);
bool menu_tracking();  // a menu bar title or the system menu is in use
// While a menu is in use it sees every input event first; true when it took the event.
bool menu_filter_input(const InputEvent& event);
void menu_open_from_bar(Window& window, POINT screen);
void menu_open_system(Window& window, bool fromKeyboard);
// SC_KEYMENU: 0 selects the first title, a character opens the menu answering it.
void menu_key_command(HWND topLevel, UINT character);
void menu_window_destroyed(HWND window);

// --- Window commands (window/system_commands.cpp, window/keyboard_move.cpp) -----------
// DefWindowProcA's WM_SYSKEYDOWN, WM_SYSKEYUP and WM_SYSCHAR.
LRESULT default_system_key(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT default_system_command(HWND window, WPARAM wParam, LPARAM lParam);
// SC_MOVE: arrows move the window until Enter keeps or Escape undoes the move.
void keyboard_move_start(HWND topLevel);
bool keyboard_move_filter_input(const InputEvent& event);  // true when it took the event
// A left press on the caption (window/caption_drag.cpp): a move once the pointer
// leaves the drag rectangle with the button held.
void caption_drag_start(HWND topLevel, POINT screen);
bool caption_drag_filter_input(const InputEvent& event);  // true when it took the event
int message_beep_count();                                  // for the test support
// Something other than keys happened while Alt was down (a click, the desktop moved a
// window): its release does not select the menu bar.
void cancel_lone_menu_key();
// The program lost the keyboard: a keyboard Move ends as if cancelled.
void keyboard_move_cancel();
// The program lost the keyboard: an open menu closes, menu mode ends.
void menu_cancel();

// --- Display binding (display/display.cpp) --------------------------------------------------
void display_window_created(Window& topLevel);
void display_window_destroyed(Window& topLevel);
void display_window_shown(Window& topLevel, bool shown);
void display_window_moved(Window& topLevel);
void display_window_title(Window& topLevel);
// Gives the window the display's keyboard focus, with or without a window manager,
// and raises it unless `raise` is false; called whenever the layer activates a shown
// top-level window, and on a click into the active one.
void display_window_activated(Window& topLevel, bool raise = true);
void display_window_minimized(Window& topLevel, bool minimized);
void display_present(Window& topLevel, RECT dirty);
void display_set_cursor(CursorShape shape);
// Lets the display deliver what it has; when `block`, waits until something arrives.
// False when nothing can ever arrive (headless with no idle step to run).
bool display_wait(bool block);
bool display_is_headless();
// The screens of the desktop now, the primary one first; never empty.
std::vector<DisplayMonitor> display_monitors();
// The screen that shares most of `screenRect` (the nearest when none does).
DisplayMonitor monitor_of_rect(const RECT& screenRect);
// `placed` moved, as little as it takes, into `work`; where it is larger, its top-left
// corner (a caption, a menu's first item) stays inside.
RECT place_in_work_area(const RECT& work, RECT placed);
// A window of `width` x `height` centred on `owner` and kept in the work area of its
// screen; centred in the primary work area when there is no owner.
RECT centred_on_owner(HWND owner, int width, int height);
// Where a pop-up of `size` dropping from `anchor` (a menu under its bar entry, a
// list under its box) goes: below, or above when the work area of the anchor's screen
// ends first and there is room above, else as low as it fits; moved left to stay in.
POINT drop_down_origin(const RECT& anchor, SIZE size);
// GetSystemMetrics for the screens and the drag threshold (window/monitors.cpp).
int screen_metric(int index);
// The window manager moves the window with the pointer from now on (the left button
// is held); false when there is none and the layer must move it.
bool display_begin_move(Window& topLevel, POINT screen);

// --- Reports from the display (window_reports.cpp) -------------------------------------------
// A backend never writes window records: it reports what happened on the desktop and
// the window system updates its records and sends the messages a program expects.
void display_reported_move(HWND topLevel, POINT origin);
// A window manager gave the window another outer size.
void display_reported_size(HWND topLevel, SIZE outer);
// Keyboard focus came to one of our windows (from a window manager or a click), or
// left all of them.
void display_reported_focus(HWND topLevel, bool gained);
void display_reported_minimized(HWND topLevel, bool minimized);
void display_reported_exposed(HWND topLevel);
// The session or a signal (SIGINT, SIGTERM) asks the program to end.
void display_reported_quit();

// --- Rectangles ------------------------------------------------------------------------
inline bool rect_empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
RECT rect_intersect(const RECT& a, const RECT& b);
RECT rect_union(const RECT& a, const RECT& b);  // an empty side is ignored
RECT rect_offset(RECT r, int dx, int dy);
inline bool rect_contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace winapi
