// Window geometry and messages as the editor meets them: the system metrics behind
// its frames, AdjustWindowRectEx and the client areas of its window styles, and the
// order of the messages a top-level window gets when it is created, shown,
// deactivated by a second window, activated again and closed.
#include <windows.h>

#include <string>

#include "probe_output.h"

namespace {

// register_class uses this as the class menu, so every ProbeWindow is created with that menu
// resource.
constexpr int kMenuId = 100;  // IDR_PROBE_MENU in probe_menu.rc

// Points at the current step's log only while log_step runs, and is null otherwise, so messages
// outside a step are not recorded.
std::string* messageLog = nullptr;

// The messages whose order programs rely on; the rest (painting, non-client
// details, input method) vary with the window system and are left out.
const char* message_name(UINT message) {
    switch (message) {
        case WM_NCCREATE:
            return "WM_NCCREATE";
        case WM_CREATE:
            return "WM_CREATE";
        case WM_SHOWWINDOW:
            return "WM_SHOWWINDOW";
        case WM_ACTIVATE:
            return "WM_ACTIVATE";
        case WM_SETFOCUS:
            return "WM_SETFOCUS";
        case WM_KILLFOCUS:
            return "WM_KILLFOCUS";
        case WM_SIZE:
            return "WM_SIZE";
        case WM_MOVE:
            return "WM_MOVE";
        case WM_CLOSE:
            return "WM_CLOSE";
        case WM_DESTROY:
            return "WM_DESTROY";
        case WM_NCDESTROY:
            return "WM_NCDESTROY";
        default:
            return nullptr;
    }
}

// Records named messages as "title.NAME", for example "first.WM_ACTIVATE(1)", and passes every
// message on to DefWindowProcA, so the default handling still happens, such as WM_CLOSE leading to
// destruction.
LRESULT CALLBACK logging_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const char* name = message_name(message);
    if (name != nullptr && messageLog != nullptr) {
        char text[32];
        GetWindowTextA(window, text, sizeof text);
        std::string entry = std::string(text) + "." + name;
        if (message == WM_ACTIVATE || message == WM_SHOWWINDOW) {
            // For WM_ACTIVATE the low word is 0 when deactivating and nonzero for either kind of
            // activation, and for WM_SHOWWINDOW it is the show flag; both are reduced to 0 or 1 so
            // that the kinds of activation print alike.
            entry += "(" + std::to_string(LOWORD(wParam) != 0 ? 1 : 0) + ")";
        }
        *messageLog += (messageLog->empty() ? "" : " ") + entry;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void register_class() {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = logging_procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = "ProbeWindow";
    // MAKEINTRESOURCEA turns the number into the resource name that the class's menu is loaded by.
    windowClass.lpszMenuName = MAKEINTRESOURCEA(kMenuId);
    RegisterClassExA(&windowClass);
}

void print_metrics() {
    const struct {
        const char* name;
        int index;
    } metrics[] = {
        {"SM_CYCAPTION", SM_CYCAPTION},   {"SM_CXBORDER", SM_CXBORDER},
        {"SM_CYBORDER", SM_CYBORDER},     {"SM_CXFIXEDFRAME", SM_CXFIXEDFRAME},
        {"SM_CYFIXEDFRAME", SM_CYFIXEDFRAME}, {"SM_CXFRAME", SM_CXFRAME},
        {"SM_CYMENU", SM_CYMENU},         {"SM_CXEDGE", SM_CXEDGE},
        {"SM_CXVSCROLL", SM_CXVSCROLL},   {"SM_CYHSCROLL", SM_CYHSCROLL},
        {"SM_CXICON", SM_CXICON},         {"SM_CXSMICON", SM_CXSMICON},
        {"SM_CYSMICON", SM_CYSMICON},
    };
    for (const auto& metric : metrics) {
        probe::line("GetSystemMetrics %s: %d", metric.name, GetSystemMetrics(metric.index));
    }
}

struct Style {
    const char* name;
    DWORD style;
    DWORD extendedStyle;
    BOOL menu;
};

// Shared by both probes: print_adjusted_rectangles uses every entry, and print_client_sizes only
// the WS_CHILD ones.
const Style kStyles[] = {
    {"editor window with menu", WS_SYSMENU | WS_MINIMIZEBOX, 0, TRUE},
    {"editor window", WS_SYSMENU | WS_MINIMIZEBOX, 0, FALSE},
    {"caption and system menu", WS_CAPTION | WS_SYSMENU, 0, FALSE},
    {"overlapped window with menu", WS_OVERLAPPEDWINDOW, 0, TRUE},
    {"child with border", WS_CHILD | WS_BORDER, 0, FALSE},
    {"child with client edge", WS_CHILD, WS_EX_CLIENTEDGE, FALSE},
    {"child with static edge", WS_CHILD, WS_EX_STATICEDGE, FALSE},
};

void print_adjusted_rectangles() {
    for (const Style& style : kStyles) {
        // AdjustWindowRectEx grows this 300 x 200 client rectangle into the window rectangle, so
        // the difference from 100 100 400 300 on each side is that side's frame.
        RECT area{100, 100, 400, 300};
        const BOOL done = AdjustWindowRectEx(&area, style.style, style.menu, style.extendedStyle);
        probe::line("AdjustWindowRectEx %s: %s %ld %ld %ld %ld", style.name,
                    done ? "TRUE" : "FALSE", static_cast<long>(area.left),
                    static_cast<long>(area.top), static_cast<long>(area.right),
                    static_cast<long>(area.bottom));
    }
}

void print_sizes(HWND window, const char* what) {
    RECT outer{};
    RECT client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // GetClientRect gives left and top as 0, so right and bottom are the client width and height.
    probe::line("%s window size: %ld x %ld, client %ld x %ld", what,
                static_cast<long>(outer.right - outer.left),
                static_cast<long>(outer.bottom - outer.top), static_cast<long>(client.right),
                static_cast<long>(client.bottom));
}

void print_client_sizes() {
    // The window is created without WS_VISIBLE and is never shown; it only serves as the
    // children's parent.
    HWND main = CreateWindowExA(0, "ProbeWindow", "main", WS_SYSMENU | WS_MINIMIZEBOX, 10, 10,
                                450, 500, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    print_sizes(main, "editor main window 450 x 500");
    for (const Style& style : kStyles) {
        if ((style.style & WS_CHILD) == 0) {
            continue;
        }
        // Each child is 100 x 60 outside, so its client size shows how much the border or edge
        // style takes.
        HWND child = CreateWindowExA(style.extendedStyle, "STATIC", "", style.style, 0, 0, 100, 60,
                                     main, nullptr, GetModuleHandleA(nullptr), nullptr);
        print_sizes(child, (std::string(style.name) + " 100 x 60").c_str());
        DestroyWindow(child);
    }
    DestroyWindow(main);
}

void pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Logs the messages one step sends and posts, the posted ones dispatched.
template <typename Step>
void log_step(const char* what, Step step) {
    // The log is local, and messageLog is cleared again before the log goes out of scope.
    std::string log;
    messageLog = &log;
    step();
    // Pumping inside the step dispatches the messages the step posted, so they are counted here
    // and not under the next step.
    pump();
    messageLog = nullptr;
    probe::line("messages %s: %s", what, log.c_str());
}

void print_message_order() {
    HWND first = nullptr;
    HWND second = nullptr;
    log_step("create", [&] {
        first = CreateWindowExA(0, "ProbeWindow", "first", WS_SYSMENU | WS_MINIMIZEBOX, 20, 20,
                                300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    });
    log_step("show", [&] { ShowWindow(first, SW_SHOW); });
    log_step("create and show a second window", [&] {
        second = CreateWindowExA(0, "ProbeWindow", "second", WS_SYSMENU | WS_MINIMIZEBOX, 60, 60,
                                 300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ShowWindow(second, SW_SHOW);
    });
    // The second window became active when it was shown, so this step shows the first being
    // activated and the second being deactivated.
    log_step("activate the first", [&] { SetActiveWindow(first); });
    log_step("hide the first", [&] { ShowWindow(first, SW_HIDE); });
    // WM_CLOSE is sent rather than posted, and DefWindowProcA answers it by destroying the window,
    // so the destroy messages appear in this same step.
    log_step("close the second", [&] { SendMessageA(second, WM_CLOSE, 0, 0); });
    log_step("destroy the first", [&] { DestroyWindow(first); });
}

}  // namespace

int main() {
    // The class must exist before print_client_sizes and print_message_order create windows of it.
    register_class();
    print_metrics();
    print_adjusted_rectangles();
    print_client_sizes();
    print_message_order();
    return 0;
}
