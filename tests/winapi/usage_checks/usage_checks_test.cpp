// The layer's debug checks of device contexts and drawing objects, through a real
// window on the headless display: each misuse is reported once, on standard error,
// in words that name the window; correct use, and a DC held by a handler around a
// nested message loop, are reported never.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "winapi_testing.h"

namespace {

namespace wt = winapi_testing;

// The class name also appears in the expected report text, through window_words.
constexpr char kClassName[] = "UsageCheckWindow";
// Private messages in the WM_APP range. Posting them makes the window's handler run the current
// test's action.
constexpr UINT kRunAction = WM_APP + 1;
constexpr UINT kRunInnerAction = WM_APP + 2;

// What the test window does with kRunAction, kRunInnerAction and WM_PAINT.
struct Behaviour {
    // A member that is empty makes its message fall through to DefWindowProcA.
    std::function<void(HWND)> action;
    std::function<void(HWND)> innerAction;
    std::function<void(HWND)> paint;
};

// A single static instance that the fixture fills in and the window procedure reads, since a
// window procedure cannot carry captures. TearDown empties it.
Behaviour& behaviour() {
    static Behaviour current;
    return current;
}

LRESULT CALLBACK test_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Taken by reference, so whatever the test stored before the message was dispatched is what
    // runs.
    const Behaviour& what = behaviour();
    if (message == kRunAction && what.action) {
        what.action(window);
        return 0;
    }
    if (message == kRunInnerAction && what.innerAction) {
        what.innerAction(window);
        return 0;
    }
    if (message == WM_PAINT && what.paint) {
        what.paint(window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Standard error, redirected to a file while it lives.
class StderrCapture {
  public:
    // Flushing first sends output already buffered to the real standard error. saved_ keeps a
    // duplicate of the original descriptor so it can be put back.
    StderrCapture() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = dup(STDERR_FILENO);
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture() { finish(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Only the first call restores the descriptor and reads the file. Later calls, including the
    // one in the destructor, return the text kept from that first call.
    std::string finish() {
        if (file_ == nullptr) {
            return text_;
        }
        // Flushed before the descriptor is switched back, so that buffered report text lands in
        // the file and not on the real standard error.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        // Writing left the position at the end of the file, so it is rewound before reading.
        std::rewind(file_);
        char chunk[512];
        std::size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file_)) > 0) {
            text_.append(chunk, got);
        }
        std::fclose(file_);
        file_ = nullptr;
        return text_;
    }

  private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
    std::string text_;
};

// The tests expect every report to name the window in exactly this form: the handle printed with
// %p, then the class name in quotes.
std::string window_words(HWND window) {
    char handle[32];
    std::snprintf(handle, sizeof handle, "%p", static_cast<void*>(window));
    return std::string("window ") + handle + " of class \"" + kClassName + "\"";
}

// Each test gets the headless display, the checks switched on, and one visible window that is
// destroyed again in TearDown.
class UsageChecksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wt::use_headless_display();
        // The third argument 1 overwrites any value that is already set.
        setenv("QKWIN_GDI_CHECKS", "1", 1);
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = test_window_proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kClassName;
        RegisterClassExA(&windowClass);
        window_ = CreateWindowExA(0, kClassName, "Checks", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                  200, 120, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        // Lets the creation messages, such as the first paint, finish before any capture starts,
        // so they never appear in a test's errors.
        wt::run_until_idle();
    }

    // The behaviour is cleared before DestroyWindow. Otherwise a handler that captured a finished
    // test's locals by reference could run during destruction.
    void TearDown() override {
        behaviour() = Behaviour{};
        DestroyWindow(window_);
        wt::run_until_idle();
        unsetenv("QKWIN_GDI_CHECKS");
    }

    // Runs `action` in the window's handler for a posted message, then lets the loop
    // come round twice; returns what went to standard error meanwhile.
    std::string run_in_handler(std::function<void(HWND)> action) {
        // The action is stored before the message is posted, so the handler finds it when the
        // message is dispatched.
        behaviour().action = std::move(action);
        StderrCapture capture;
        PostMessageA(window_, kRunAction, 0, 0);
        // The first pass dispatches the message. The second gives the loop a turn after the
        // handler has returned, which is when a kept DC is reported.
        wt::run_until_idle();
        wt::run_until_idle();
        return capture.finish();
    }

    std::string run_paint(std::function<void(HWND)> paint) {
        behaviour().paint = std::move(paint);
        StderrCapture capture;
        // Invalidating the whole client area with erase on causes a WM_PAINT to arrive.
        InvalidateRect(window_, nullptr, TRUE);
        wt::run_until_idle();
        wt::run_until_idle();
        return capture.finish();
    }

    HWND window_ = nullptr;
};

TEST_F(UsageChecksTest, ADeviceContextFromGetDcKeptPastTheHandlerIsReportedOnce) {
    HDC kept = nullptr;
    const std::string errors = run_in_handler([&kept](HWND window) { kept = GetDC(window); });
    ASSERT_NE(kept, nullptr);
    const std::string expected = "qkwin: debug check: a device context from GetDC for " +
                                 window_words(window_) +
                                 " was not given back with ReleaseDC before the message loop "
                                 "went on\n";
    EXPECT_EQ(errors, expected);
    // Releasing the DC after the report still succeeds and returns 1.
    EXPECT_EQ(ReleaseDC(window_, kept), 1);  // late, but still the right way
}

TEST_F(UsageChecksTest, BeginPaintWithoutEndPaintIsReportedOnce) {
    PAINTSTRUCT kept{};
    int paints = 0;
    const std::string errors = run_paint([&](HWND window) {
        ++paints;
        BeginPaint(window, &kept);
    });
    // Exactly one paint shows that WM_PAINT did not come again, so the window was validated
    // without EndPaint.
    EXPECT_EQ(paints, 1);  // BeginPaint validated the window all the same
    EXPECT_EQ(errors, "qkwin: debug check: BeginPaint for " + window_words(window_) +
                          " had no EndPaint before the message loop went on\n");
    EXPECT_TRUE(EndPaint(window_, &kept));
}

// Device contexts given back the wrong way or twice: reported at the call itself.
TEST_F(UsageChecksTest, DeviceContextsGivenBackWronglyAreReportedWhereItHappens) {
    struct Case {
        const char* name;
        std::function<void(HWND)> misuse;
        std::string report;  // after "qkwin: debug check: "; {window} stands for the window
    };
    const Case cases[] = {
        {"EndPaint twice",
         [](HWND window) {
             PAINTSTRUCT paint;
             BeginPaint(window, &paint);
             EndPaint(window, &paint);
             EndPaint(window, &paint);
         },
         "EndPaint of a device context that is not out ({window}): given back twice, or never "
         "obtained from BeginPaint"},
        {"ReleaseDC twice",
         [](HWND window) {
             HDC dc = GetDC(window);
             ReleaseDC(window, dc);
             // The second release is refused and returns 0.
             EXPECT_EQ(ReleaseDC(window, dc), 0);
         },
         "ReleaseDC of a device context that is not out ({window}): given back twice, or never "
         "obtained from GetDC"},
        {"ReleaseDC of the paint DC",
         [](HWND window) {
             PAINTSTRUCT paint;
             HDC dc = BeginPaint(window, &paint);
             ReleaseDC(window, dc);
         },
         "ReleaseDC of the device context BeginPaint gave ({window}): it goes back with "
         "EndPaint"},
        {"EndPaint of a GetDC DC",
         [](HWND window) {
             // The struct is zeroed so that hdc is the only field the misuse sets.
             PAINTSTRUCT paint{};
             paint.hdc = GetDC(window);
             EndPaint(window, &paint);
         },
         "EndPaint of the device context GetDC gave ({window}): it goes back with ReleaseDC"},
        {"ReleaseDC of a memory DC",
         [](HWND window) {
             HDC memory = CreateCompatibleDC(nullptr);
             // A memory DC is never out from GetDC, so it draws the same report as a DC released
             // twice.
             EXPECT_EQ(ReleaseDC(window, memory), 0);
             DeleteDC(memory);
         },
         "ReleaseDC of a device context that is not out ({window}): given back twice, or never "
         "obtained from GetDC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected = "qkwin: debug check: " + c.report + "\n";
        // 8 is the length of "{window}". Every report above holds that placeholder exactly once.
        expected.replace(expected.find("{window}"), 8, window_words(window_));
        // Comparing the live object counts shows that a misuse leaves no GDI object behind.
        const std::size_t objectsBefore = wt::live_gdi_object_count();
        EXPECT_EQ(run_in_handler(c.misuse), expected);
        EXPECT_EQ(wt::live_gdi_object_count(), objectsBefore);  // nothing left out
    }
}

TEST_F(UsageChecksTest, DeletingAnObjectStillSelectedIsReportedAndRefused) {
    struct Case {
        const char* kind;
        std::function<HGDIOBJ(HDC)> make;
    };
    const Case cases[] = {
        {"brush", [](HDC) -> HGDIOBJ { return CreateSolidBrush(RGB(1, 2, 3)); }},
        {"pen", [](HDC) -> HGDIOBJ { return CreatePen(PS_SOLID, 1, RGB(1, 2, 3)); }},
        {"bitmap", [](HDC dc) -> HGDIOBJ { return CreateCompatibleBitmap(dc, 4, 4); }},
        {"font",
         [](HDC) -> HGDIOBJ {
             LOGFONTA request{};
             request.lfHeight = -12;
             return CreateFontIndirectA(&request);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The object is selected before the handler runs, so DeleteObject sees it still in the DC.
        HDC memory = CreateCompatibleDC(nullptr);
        const HGDIOBJ object = c.make(memory);
        ASSERT_NE(object, nullptr);
        const HGDIOBJ previous = SelectObject(memory, object);
        // Starts at TRUE so that the FALSE expected below can only come from DeleteObject.
        BOOL deleted = TRUE;
        const std::string errors = run_in_handler([&](HWND) { deleted = DeleteObject(object); });
        EXPECT_FALSE(deleted);
        EXPECT_EQ(errors, std::string("qkwin: debug check: DeleteObject of a ") + c.kind +
                              " still selected into a device context: select the previous "
                              "object back first (the " +
                              c.kind + " is not deleted)\n");
        // Once the previous object is selected back, the same object deletes without a report.
        SelectObject(memory, previous);
        EXPECT_TRUE(DeleteObject(object));
        EXPECT_TRUE(DeleteDC(memory));
    }
}

TEST_F(UsageChecksTest, CorrectUseIsNeverReported) {
    HDC kept = nullptr;
    const std::string errors = run_in_handler([&kept](HWND window) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HPEN pen = CreatePen(PS_SOLID, 2, RGB(9, 9, 9));
        const HGDIOBJ previous = SelectObject(dc, pen);
        Rectangle(dc, 2, 2, 20, 20);
        SelectObject(dc, previous);
        DeleteObject(pen);
        EndPaint(window, &paint);
        // A GetDC DC given back within the same handler counts as correct use.
        ReleaseDC(window, GetDC(window));
        // A memory DC may live as long as the program likes, across messages too.
        kept = CreateCompatibleDC(nullptr);
    });
    EXPECT_EQ(errors, "");
    EXPECT_TRUE(DeleteDC(kept));
}

// A handler that holds a DC while a nested loop runs (a message box, a modal dialog)
// keeps it rightly; a handler inside that loop which keeps one is reported there.
TEST_F(UsageChecksTest, NestedLoopsReportOnlyTheHandlersThatHaveReturned) {
    // Set directly because run_in_handler stores only `action`.
    HDC innerKept = nullptr;
    behaviour().innerAction = [&innerKept](HWND window) { innerKept = GetDC(window); };
    std::string errorsInside;
    const std::string errors = run_in_handler([&](HWND window) {
        HDC outer = GetDC(window);
        {
            // This capture sits inside the one run_in_handler made. finish puts standard error
            // back onto the outer file, so the inner report appears only in errorsInside.
            StderrCapture inside;
            PostMessageA(window, kRunInnerAction, 0, 0);
            MSG message;
            // A nested loop drains the queue and dispatches kRunInnerAction. The loop going on
            // after that inner handler returned is what reports its kept DC, while the outer DC is
            // still held.
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageA(&message);
            }
            errorsInside = inside.finish();
        }
        // The outer DC goes back before its handler returns, so nothing is reported for it.
        ReleaseDC(window, outer);
    });
    EXPECT_EQ(errorsInside, "qkwin: debug check: a device context from GetDC for " +
                                window_words(window_) +
                                " was not given back with ReleaseDC before the message loop "
                                "went on\n");
    EXPECT_EQ(errors, "");  // the inner one was reported already; the outer one went back
    // The inner DC is still out and can be released late, returning 1.
    EXPECT_EQ(ReleaseDC(window_, innerKept), 1);
}

TEST_F(UsageChecksTest, TheSwitchTurnsTheReportsOff) {
    // Replaces the "1" that SetUp set, for this test only. TearDown unsets the variable
    // afterwards.
    setenv("QKWIN_GDI_CHECKS", "0", 1);
    HDC kept = nullptr;
    const std::string errors = run_in_handler([&kept](HWND window) { kept = GetDC(window); });
    EXPECT_EQ(errors, "");
    EXPECT_EQ(ReleaseDC(window_, kept), 1);
}

}  // namespace
