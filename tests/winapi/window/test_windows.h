// A recording window class for the window-system tests: every message is logged,
// and a test may hook in to answer a message its own way.
#pragma once

#include <functional>
#include <vector>

#include "winapi_testing.h"
#include "windows.h"

namespace testwin {

struct Entry {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Entry>& log() {
    static std::vector<Entry> entries;
    return entries;
}

// Returns true when it answered the message (its result in *result).
using Hook = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
inline Hook& hook() {
    static Hook current;
    return current;
}

inline LRESULT CALLBACK recording_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    log().push_back(Entry{window, message, wParam, lParam});
    LRESULT result = 0;
    if (hook() && hook()(window, message, wParam, lParam, &result)) {
        return result;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

constexpr const char* kClassName = "qkTestWindow";
constexpr const char* kWhiteClassName = "qkTestWhite";  // white background, hand cursor

inline void register_classes() {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = recording_proc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = kClassName;
    RegisterClassExA(&windowClass);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_HAND);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = kWhiteClassName;
    RegisterClassExA(&windowClass);
}

// Messages of `window` in the log, in order, keeping only those listed in `wanted`.
inline std::vector<UINT> messages_of(HWND window, const std::vector<UINT>& wanted) {
    std::vector<UINT> result;
    for (const Entry& entry : log()) {
        if (entry.window != window) {
            continue;
        }
        for (UINT m : wanted) {
            if (entry.message == m) {
                result.push_back(m);
            }
        }
    }
    return result;
}

// Each test starts with no windows, an empty log, no hook and the headless display.
class Fixture {
  public:
    Fixture() {
        winapi_testing::use_headless_display();
        register_classes();
        log().clear();
        hook() = nullptr;
        winapi_testing::clear_idle_step();
    }
    ~Fixture() {
        hook() = nullptr;
        for (HWND window : created_) {
            DestroyWindow(window);
        }
        winapi_testing::run_until_idle();
        int code = 0;
        if (winapi_testing::quit_requested(&code)) {
            MSG msg;
            PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        }
    }
    HWND top(const char* className = kClassName, DWORD style = WS_SYSMENU | WS_MINIMIZEBOX,
             int width = 350, int height = 350, const char* title = "Test") {
        HWND window =
            CreateWindowExA(0, className, title, style, CW_USEDEFAULT, CW_USEDEFAULT, width, height,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        created_.push_back(window);
        return window;
    }
    HWND child(HWND parent, int x, int y, int width, int height, int id = 1,
               DWORD style = WS_CHILD | WS_VISIBLE, const char* className = kClassName) {
        return CreateWindowExA(0, className, "", style, x, y, width, height, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleA(nullptr), nullptr);
    }

  private:
    std::vector<HWND> created_;
};

}  // namespace testwin
