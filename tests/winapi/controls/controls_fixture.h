// A parent window for control tests on the headless display: it records the
// WM_COMMAND notifications its controls send, and the fixture creates controls,
// drives input and reads pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "winapi_testing.h"
#include "window_reference.h"
#include "windows.h"

namespace controls_test {

namespace wt = winapi_testing;

// One WM_COMMAND as the parent received it: the control id from LOWORD(wParam), the notification
// code from HIWORD(wParam), and the sending control's handle from lParam.
struct Notification {
    int id;
    int code;
    HWND control;
};

// A function-local static, so there is one log for the whole test program. SetUp empties it after
// the parent is shown, so only what a test itself causes is left in it.
inline std::vector<Notification>& notifications() {
    static std::vector<Notification> log;
    return log;
}

// Every message the parent receives, in arrival order, including the WM_COMMAND ones that are also
// recorded as notifications.
inline std::vector<UINT>& parent_messages() {
    static std::vector<UINT> log;
    return log;
}

// Records the message before anything else. WM_COMMAND is also logged as a Notification and
// answered with 0 without reaching DefWindowProcA; every other message gets the default handling.
inline LRESULT CALLBACK parent_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    parent_messages().push_back(message);
    if (message == WM_COMMAND) {
        notifications().push_back(
            Notification{LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

constexpr const char* kParentClass = "qkControlsTestParent";

class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wt::use_headless_display();
        wt::clear_idle_step();
        WNDCLASSEXA parentClass{};
        parentClass.cbSize = sizeof(parentClass);
        parentClass.lpfnWndProc = parent_proc;
        parentClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        parentClass.hbrBackground =
            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        parentClass.lpszClassName = kParentClass;
        RegisterClassExA(&parentClass);  // fails harmlessly after the first test
        // Counted before the parent exists, so TearDown can require that destroying the parent
        // removed it and every control a test created under it.
        windowsBefore_ = wt::live_window_count();
        parent_ = CreateWindowExA(0, kParentClass, "Controls", WS_SYSMENU, 40, 40, 420, 360,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, parent_);
        ShowWindow(parent_, SW_SHOW);
        // Pumped before the logs are cleared, so the messages from creating and showing the parent
        // are handled and then dropped instead of showing up in a test's expectations.
        wt::run_until_idle();
        notifications().clear();
        parent_messages().clear();
    }

    void TearDown() override {
        // Destroying the parent also destroys its child controls. Pumping afterwards lets any
        // deferred work finish before the live window count is compared.
        DestroyWindow(parent_);
        wt::run_until_idle();
        wt::clear_idle_step();
        EXPECT_EQ(windowsBefore_, wt::live_window_count()) << "windows left behind";
    }

    HWND create(const char* className, const char* text, DWORD style, int x, int y, int width,
                int height, int id = 0, DWORD exStyle = 0) {
        // WS_CHILD and WS_VISIBLE are always added to the caller's style. For a child window the
        // HMENU slot carries the control id, which comes back as the LOWORD of each WM_COMMAND the
        // control sends.
        HWND control = CreateWindowExA(
            exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        EXPECT_NE(nullptr, control) << className;
        wt::run_until_idle();
        return control;
    }

    // Filters the shared log by notification code and keeps the arrival order, for example only
    // the EN_CHANGE entries.
    std::vector<Notification> notifications_with(int code) const {
        std::vector<Notification> found;
        for (const Notification& n : notifications()) {
            if (n.code == code) {
                found.push_back(n);
            }
        }
        return found;
    }

    static std::string text_of(HWND window) {
        char buffer[1024] = {};
        // The result is a byte count without the terminator, and text longer than 1023 bytes comes
        // back cut at 1023. A zero or negative result gives an empty string.
        const int length = GetWindowTextA(window, buffer, sizeof buffer);
        return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
    }

    static void type(const std::string& text) {
        wt::type_text(text);
        wt::run_until_idle();
    }

    static void key(UINT virtualKey) {
        wt::press_key(virtualKey);
        wt::run_until_idle();
    }

    // Shift is held around a single press and released before the queue is pumped, so the next
    // step starts with no modifier down.
    static void shift_key(UINT virtualKey) {
        wt::key_down(VK_SHIFT);
        wt::press_key(virtualKey);
        wt::key_up(VK_SHIFT);
        wt::run_until_idle();
    }

    static void ctrl_key(UINT letter) {
        wt::key_down(VK_CONTROL);
        wt::press_key(letter);
        wt::key_up(VK_CONTROL);
        wt::run_until_idle();
    }

    // Compares with data/<name>.png; QKF_UPDATE_REFERENCES=1 writes it instead.
    static void expect_reference(const wt::Image& image, const std::string& name) {
        EXPECT_TRUE(
            testsupport::matches_reference(image, QKWIN_TEST_DATA, QKWIN_TEST_OUTPUT, name));
    }

    HWND parent_ = nullptr;
    std::size_t windowsBefore_ = 0;
};

}  // namespace controls_test
