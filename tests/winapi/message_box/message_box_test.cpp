// MessageBoxA end to end on the headless display: answered by mouse, Enter, Escape
// and the close box as on the platform; the owner disabled while the box is shown
// and active again after; the text wrapped and centred on the owner; failures; and
// a reference picture of each kind of box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "winapi_testing.h"
#include "window_reference.h"
#include "windows.h"

namespace {

namespace wt = winapi_testing;

constexpr int kGiveUpAfterSteps = 20;  // a box that ignores its input is closed by force

int& owner_paints() {
    static int count = 0;
    return count;
}

LRESULT CALLBACK owner_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        ++owner_paints();
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class MessageBoxTest : public ::testing::Test {
  protected:
    // Order matters here. The headless display and the cleared idle step come first. The window
    // count is taken before the owner exists, so after TearDown destroys the owner the count must
    // match again.
    void SetUp() override {
        wt::use_headless_display();
        wt::clear_idle_step();
        WNDCLASSEXA ownerClass{};
        ownerClass.cbSize = sizeof(ownerClass);
        ownerClass.lpfnWndProc = owner_proc;
        ownerClass.hbrBackground =
            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        ownerClass.lpszClassName = "qkMessageBoxTestOwner";
        // The result is not checked, since every SetUp registers the same class again; the ASSERT
        // on CreateWindowExA below is what stops a broken setup.
        RegisterClassExA(&ownerClass);
        windowsBefore_ = wt::live_window_count();
        // WS_SYSMENU gives the owner a close box, which OwnerTakesNoInputWhileTheBoxShows clicks.
        // At 100,80 with size 500x400 the owner's centre is (350,280), which the centring test
        // compares with the box's centre.
        owner_ = CreateWindowExA(0, "qkMessageBoxTestOwner", "Owner", WS_SYSMENU, 100, 80, 500, 400,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, owner_);
        ShowWindow(owner_, SW_SHOW);
        // Lets the owner's show and paint messages drain, so no test starts with them still
        // queued.
        wt::run_until_idle();
    }
    void TearDown() override {
        // Clearing first stops a step left by a failed test from running during the final drain.
        wt::clear_idle_step();
        DestroyWindow(owner_);
        wt::run_until_idle();
        // Any box, or other window made during the test and not destroyed, leaves the count above
        // the one taken in SetUp.
        EXPECT_EQ(windowsBefore_, wt::live_window_count()) << "windows left behind";
    }

    // Runs MessageBoxA; whenever its loop waits, `answer` acts on the box once.
    int show(HWND owner, const char* text, const char* caption, UINT type,
             const std::function<void(HWND box)>& answer) {
        // Both the counter and the lambda that captures it by reference live only in this frame;
        // clear_idle_step after MessageBoxA returns removes the lambda before the frame ends.
        int steps = 0;
        wt::set_idle_step([&] {
            // MessageBoxA gives no handle to its window, so the box is found as the active window
            // while its loop waits.
            const HWND box = GetActiveWindow();
            // On the 21st step (steps > 20) the test fails and the active window is destroyed, so
            // a box that ignores its answer cannot hang the suite.
            if (++steps > kGiveUpAfterSteps) {
                ADD_FAILURE() << "the box did not close";
                DestroyWindow(box);
                return;
            }
            // Only the first step records and answers. Later steps just count, so an answer that
            // does not close the box is not repeated; it runs into the limit instead.
            if (steps == 1) {
                box_ = box;
                // This is false when there is no owner, so tests without an owner must not read
                // it.
                ownerEnabledWhileShown_ = owner != nullptr && IsWindowEnabled(owner);
                GetWindowRect(box, &boxRect_);
                // The picture is taken before answer acts, so it shows the box as first drawn.
                shown_ = wt::window_pixels(box);
                answer(box);
            }
        });
        const int result = MessageBoxA(owner, text, caption, type);
        // Cleared before the drain, so messages after the box closes run without the step. box_,
        // boxRect_ and shown_ keep the first step's values for the caller.
        wt::clear_idle_step();
        wt::run_until_idle();
        return result;
    }

    // Presses and releases at the centre of the button's client area; for example, a 75x23 button
    // is pressed at (37,11). A failed ASSERT only returns from this helper, and the give-up limit
    // then closes the box.
    static void click_button(HWND box, int id) {
        HWND button = GetDlgItem(box, id);
        ASSERT_NE(nullptr, button) << "no button " << id;
        RECT rect{};
        GetClientRect(button, &rect);
        wt::mouse_down(button, rect.right / 2, rect.bottom / 2);
        wt::mouse_up(button, rect.right / 2, rect.bottom / 2);
    }
    // clicks and presses turn a button id or a key into an answer for show(), so table rows can
    // hold answers as data.
    static std::function<void(HWND)> clicks(int id) {
        return [id](HWND box) { click_button(box, id); };
    }
    static std::function<void(HWND)> presses(UINT key) {
        return [key](HWND) { wt::press_key(key); };
    }

    static void expect_reference(const wt::Image& image, const std::string& name) {
        EXPECT_TRUE(
            testsupport::matches_reference(image, QKWIN_TEST_DATA, QKWIN_TEST_OUTPUT, name));
    }

    // These fields are written by show() on its first idle step. ownerEnabledWhileShown_ starts
    // true, so a box that never reached a step fails the disabled check.
    HWND owner_ = nullptr;
    HWND box_ = nullptr;
    bool ownerEnabledWhileShown_ = true;
    RECT boxRect_{};
    wt::Image shown_;
    std::size_t windowsBefore_ = 0;
};

TEST_F(MessageBoxTest, AnswersByMouseEnterEscapeAndCloseBox) {
    struct Case {
        const char* name;
        UINT type;
        std::function<void(HWND)> answer;
        int expected;
    };
    const Case cases[] = {
        {"Yes by mouse", MB_YESNO | MB_ICONQUESTION, clicks(IDYES), IDYES},
        {"No by mouse", MB_YESNO | MB_ICONQUESTION, clicks(IDNO), IDNO},
        {"Enter presses the first button", MB_YESNO | MB_ICONQUESTION, presses(VK_RETURN), IDYES},
        {"OK by Enter", MB_OK | MB_ICONINFORMATION, presses(VK_RETURN), IDOK},
        {"Escape on an OK box", MB_OK, presses(VK_ESCAPE), IDOK},
        {"close box on an OK box", MB_OK | MB_ICONERROR, [](HWND box) { wt::close_box(box); },
         IDOK},
        {"Escape on OK and Cancel", MB_OKCANCEL, presses(VK_ESCAPE), IDCANCEL},
        {"Cancel of three", MB_YESNOCANCEL | MB_ICONWARNING, clicks(IDCANCEL), IDCANCEL},
        {"Escape, then No", MB_YESNO,
         [](HWND box) {
             // Yes/No boxes ignore Escape and the close box; only a button answers.
             wt::press_key(VK_ESCAPE);
             // Escape and the close box come before the click. If either of them answered, the
             // result would not be IDNO.
             wt::close_box(box);
             click_button(box, IDNO);
         },
         IDNO},
    };
    // Every row reuses the one owner, so the checks after each answer also prove the owner is
    // enabled and active again for the next row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner_paints() = 0;
        EXPECT_EQ(c.expected, show(owner_, "Are you sure you wish to create a new Font?",
                                   "New Font", c.type, c.answer));
        EXPECT_FALSE(ownerEnabledWhileShown_) << "the owner is disabled while the box shows";
        EXPECT_TRUE(IsWindowEnabled(owner_));
        EXPECT_EQ(owner_, GetActiveWindow());
        // A false IsWindow shows the box was destroyed, not just hidden, by the time MessageBoxA
        // returned.
        EXPECT_FALSE(IsWindow(box_));
    }
}

TEST_F(MessageBoxTest, ButtonsCarryThePlatformsMnemonicsThatAnswerWithOrWithoutAlt) {
    struct Labels {
        UINT type;
        std::vector<std::string> texts;
    };
    const Labels labels[] = {
        {MB_OK, {"OK"}},
        {MB_OKCANCEL, {"OK", "Cancel"}},
        {MB_YESNOCANCEL, {"&Yes", "&No", "Cancel"}},
        {MB_YESNO, {"&Yes", "&No"}},
        {MB_ABORTRETRYIGNORE, {"&Abort", "&Retry", "&Ignore"}},
        {MB_RETRYCANCEL, {"&Retry", "Cancel"}},
    };
    for (const Labels& l : labels) {
        SCOPED_TRACE(l.texts.front());
        std::vector<std::string> texts;
        show(owner_, "text", "caption", l.type, [&](HWND box) {
            // The buttons in Tab order, once round.
            for (HWND button = GetNextDlgTabItem(box, nullptr, FALSE);
                 button != nullptr && texts.size() < 4;
                 button = GetNextDlgTabItem(box, button, FALSE)) {
                // Tab order wraps, so the walk stops when the first label comes round again. The
                // cap of 4 ends the walk if it never returns to the first button. With three
                // buttons, the fourth step meets the first and three labels are kept.
                char text[32] = {};
                GetWindowTextA(button, text, sizeof text);
                if (!texts.empty() && texts.front() == text) {
                    break;  // round once
                }
                texts.push_back(text);
            }
            // Enter closes each box once its labels are read, so the next row gets a fresh box.
            wt::press_key(VK_RETURN);
        });
        EXPECT_EQ(l.texts, texts);
    }

    // types sends typed characters. alt posts WM_SYSCHAR to the focused button with lParam bit 29
    // set, the context bit that marks Alt as held.
    const auto types = [](const std::string& text) {
        return [text](HWND) { wt::type_text(text); };
    };
    const auto alt = [](char letter) {
        return [letter](HWND) {
            // The cast through unsigned char keeps a letter above 127 from sign-extending into the
            // WPARAM.
            PostMessageA(GetFocus(), WM_SYSCHAR, static_cast<unsigned char>(letter), 1 << 29);
        };
    };
    struct Case {
        const char* name;
        UINT type;
        std::function<void(HWND)> answer;
        int expected;
    };
    const Case cases[] = {
        {"y answers Yes", MB_YESNO, types("y"), IDYES},
        {"N answers No", MB_YESNO, types("N"), IDNO},
        {"Alt+N answers No", MB_YESNO, alt('n'), IDNO},
        {"a letter of no button is ignored", MB_YESNO, types("xn"), IDNO},
        {"n of three answers No", MB_YESNOCANCEL, types("n"), IDNO},
        // OK and Cancel have no letter: typing theirs leaves the box to the next key.
        {"c is no answer", MB_YESNOCANCEL,
         [](HWND) {
             // 'c' answers nothing, so Enter then presses the first button, Yes.
             wt::type_text("c");
             wt::press_key(VK_RETURN);
         },
         IDYES},
        {"Alt+C is no answer either", MB_YESNOCANCEL,
         [](HWND) {
             // The same check as above, but with the Alt form posted directly instead of a typed
             // letter.
             PostMessageA(GetFocus(), WM_SYSCHAR, 'c', 1 << 29);
             wt::press_key(VK_RETURN);
         },
         IDYES},
        {"o is no answer", MB_OKCANCEL,
         [](HWND) {
             // 'o' answers nothing, and Escape then gives Cancel.
             wt::type_text("o");
             wt::press_key(VK_ESCAPE);
         },
         IDCANCEL},
        {"Escape cancels three", MB_YESNOCANCEL, presses(VK_ESCAPE), IDCANCEL},
        {"i ignores", MB_ABORTRETRYIGNORE, types("i"), IDIGNORE},
        {"Escape does not abort", MB_ABORTRETRYIGNORE,
         [](HWND) {
             // Escape is ignored on an Abort, Retry, Ignore box, so the box is still open when 'r'
             // is typed.
             wt::press_key(VK_ESCAPE);
             wt::type_text("r");
         },
         IDRETRY},
        {"Escape cancels a retry box", MB_RETRYCANCEL, presses(VK_ESCAPE), IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, show(owner_, "Are you sure?", "New Font", c.type, c.answer));
    }
}

TEST_F(MessageBoxTest, TabArrowsSpaceAndEnterWorkOnTheFocusedButton) {
    // Shift is held across the whole key list and released after it.
    const auto keys = [](std::vector<UINT> list, bool shift = false) {
        return [list, shift](HWND) {
            if (shift) {
                wt::key_down(VK_SHIFT);
            }
            for (UINT key : list) {
                wt::press_key(key);
            }
            if (shift) {
                wt::key_up(VK_SHIFT);
            }
        };
    };
    struct Case {
        const char* name;
        std::function<void(HWND)> answer;
        int expected;
    };
    // Focus starts on Yes of Yes, No, Cancel. Tab moves right, Shift+Tab moves left and wraps to
    // Cancel, and the arrows move the same way; for example, Down, Down, Up ends on No. Space and
    // Enter both press the focused button.
    const Case cases[] = {
        {"Tab, Enter", keys({VK_TAB, VK_RETURN}), IDNO},
        {"Tab twice, Enter", keys({VK_TAB, VK_TAB, VK_RETURN}), IDCANCEL},
        {"Tab round, Enter", keys({VK_TAB, VK_TAB, VK_TAB, VK_RETURN}), IDYES},
        {"Shift+Tab, Enter", keys({VK_TAB, VK_RETURN}, true), IDCANCEL},
        {"Right, Space", keys({VK_RIGHT, VK_SPACE}), IDNO},
        {"Left wraps, Space", keys({VK_LEFT, VK_SPACE}), IDCANCEL},
        {"Down, Down, Up, Enter", keys({VK_DOWN, VK_DOWN, VK_UP, VK_RETURN}), IDNO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, show(owner_, "Save changes?", "qkFont", MB_YESNOCANCEL, c.answer));
    }
}

TEST_F(MessageBoxTest, TheDefaultOutlineMovesToTheFocusedButton) {
    int steps = 0;
    COLORREF yesCornerFirst = 0;
    COLORREF noCornerFirst = 0;
    wt::set_idle_step([&] {
        const HWND box = GetActiveWindow();
        const HWND yes = GetDlgItem(box, IDYES);
        const HWND no = GetDlgItem(box, IDNO);
        ++steps;
        if (steps == 1) {
            // Pixel (0,0) of each client area is the default button's black outline on Yes, and
            // something else on plain No.
            yesCornerFirst = wt::client_pixels(yes).at(0, 0);
            noCornerFirst = wt::client_pixels(no).at(0, 0);
            // The checks wait for the next step, after the box has handled the Tab and repainted.
            wt::press_key(VK_TAB);
        } else if (steps == 2) {
            EXPECT_EQ(no, GetFocus());
            // The black outline is now No's, and Yes looks like a plain button.
            EXPECT_EQ(noCornerFirst, wt::client_pixels(yes).at(0, 0));
            EXPECT_EQ(yesCornerFirst, wt::client_pixels(no).at(0, 0));
            wt::press_key(VK_RETURN);
        } else {
            // Reached only if Enter failed to close the box, which also makes steps 3 and fails
            // the check below.
            DestroyWindow(box);
        }
    });
    EXPECT_EQ(IDNO, MessageBoxA(owner_, "Save?", "qkFont", MB_YESNO));
    wt::clear_idle_step();
    EXPECT_EQ(RGB(0, 0, 0), yesCornerFirst);
    EXPECT_NE(yesCornerFirst, noCornerFirst);
    // Exactly two steps proves the Enter at step 2 closed the box.
    EXPECT_EQ(2, steps);
}

TEST_F(MessageBoxTest, OwnerTakesNoInputWhileTheBoxShows) {
    int result = 0;
    int steps = 0;
    wt::set_idle_step([&] {
        const HWND box = GetActiveWindow();
        if (++steps == 1) {
            // A click on the owner neither activates it nor reaches it, and its
            // close box does nothing while it is disabled.
            wt::mouse_down(owner_, 20, 20);
            wt::mouse_up(owner_, 20, 20);
            wt::close_box(owner_);
        } else if (steps == 2) {
            EXPECT_TRUE(IsWindow(owner_));
            EXPECT_EQ(box, GetActiveWindow());
            EXPECT_NE(owner_, box);
            InvalidateRect(owner_, nullptr, TRUE);  // the owner still repaints
            owner_paints() = 0;
            // Gives the box's loop a message to handle, so it waits again and runs step 3 after
            // the owner has had a chance to repaint.
            PostMessageA(box, WM_NULL, 0, 0);
        } else if (steps == 3) {
            EXPECT_GT(owner_paints(), 0);
            // A third step that clicks OK must end the box; a fourth step would mean the click
            // failed.
            click_button(box, IDOK);
        } else {
            DestroyWindow(box);
        }
    });
    result = MessageBoxA(owner_, "Working", "Set Color", MB_OK | MB_ICONINFORMATION);
    wt::clear_idle_step();
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(3, steps);
}

TEST_F(MessageBoxTest, SizedToTheTextAndCentredOnTheOwner) {
    show(owner_, "Short", "Invalid Input", MB_OK | MB_ICONERROR, presses(VK_RETURN));
    const RECT shortRect = boxRect_;
    RECT ownerRect{};
    GetWindowRect(owner_, &ownerRect);
    // Centres are compared within 1 pixel because of integer halving. The owner spans 100..600, so
    // its centre is 350; a box 250 wide at 225..475 also gives 350.
    EXPECT_NEAR((ownerRect.left + ownerRect.right) / 2, (shortRect.left + shortRect.right) / 2, 1);
    EXPECT_NEAR((ownerRect.top + ownerRect.bottom) / 2, (shortRect.top + shortRect.bottom) / 2, 1);

    // Six 40-letter words joined by spaces make 245 characters, far too wide for one line under
    // the 520-pixel check. The box must wrap and grow taller.
    const std::string longText(40, 'w');
    // Enough lines to outgrow the short box's 32-pixel icon by far.
    std::string sentence = longText;
    for (int word = 1; word < 6; ++word) {
        sentence += " " + longText;
    }
    show(owner_, sentence.c_str(), "Wrapped", MB_OK, presses(VK_RETURN));
    const RECT wrapped = boxRect_;
    EXPECT_LT(wrapped.right - wrapped.left, 520) << "long text wraps at a sensible width";
    // The 20-pixel margin keeps a box that grew by only a little from passing.
    EXPECT_GT(wrapped.bottom - wrapped.top, shortRect.bottom - shortRect.top + 20);

    show(owner_, "one\ntwo\nthree\nfour\nfive\nsix", "Lines", MB_OK, presses(VK_RETURN));
    EXPECT_GT(boxRect_.bottom - boxRect_.top, shortRect.bottom - shortRect.top + 20)
        << "line feeds start new lines";

    // Without an owner the box is centred on the screen.
    show(nullptr, "Alone", nullptr, MB_OK, presses(VK_RETURN));
    // Only the horizontal centre is checked against the screen.
    EXPECT_NEAR(GetSystemMetrics(SM_CXSCREEN) / 2, (boxRect_.left + boxRect_.right) / 2, 1);
    char caption[16] = {};
    // box_ still holds the last box's handle; GetWindowTextA returns 0 for a window that no longer
    // exists.
    EXPECT_EQ(0, GetWindowTextA(box_, caption, sizeof caption)) << "the box is gone";
}

TEST_F(MessageBoxTest, DefaultCaptionAndFailures) {
    char caption[16] = {};
    // A nullptr caption must give the default caption; 16 bytes is ample for "Error" and its
    // terminator.
    show(nullptr, "text", nullptr, MB_OK, [&](HWND box) {
        GetWindowTextA(box, caption, sizeof caption);
        wt::press_key(VK_RETURN);
    });
    EXPECT_STREQ("Error", caption);

    // Created and at once destroyed to get a handle that is known to be dead.
    HWND stale = CreateWindowExA(0, "qkMessageBoxTestOwner", "Gone", WS_SYSMENU, 0, 0, 100, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(stale);
    // No idle step is installed, so a box opened by either call would never be answered. Both
    // calls must fail without showing a window.
    const std::size_t windows = wt::live_window_count();
    EXPECT_EQ(0, MessageBoxA(stale, "text", "caption", MB_OK));
    EXPECT_EQ(0, MessageBoxA(owner_, "text", "caption", 0x0F));  // no such button set
    EXPECT_EQ(windows, wt::live_window_count());
}

TEST_F(MessageBoxTest, ReferencePictures) {
    struct Case {
        const char* name;
        const char* text;
        const char* caption;
        UINT type;
        int answer;
    };
    const Case cases[] = {
        {"message_box_question", "Are you sure you wish to create a new Font?", "New Font",
         MB_YESNO | MB_ICONQUESTION, IDYES},
        {"message_box_information", "Successfully Associated this application with .qkf files.\n",
         "Worked", MB_OK | MB_ICONINFORMATION, IDOK},
        {"message_box_warning", "Error: Could not delete file extension registry entry", "Error...",
         MB_OK | MB_ICONWARNING, IDOK},
        {"message_box_error", "Invalid Width/Height", "Invalid Input", MB_OK | MB_ICONERROR, IDOK},
        {"message_box_long_text",
         "This text is long enough to be wrapped over several lines by the message box, "
         "and it also has\nan explicit line feed.",
         "Notice", MB_YESNOCANCEL, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected return value doubles as the button id to click, since each button's id is
        // what MessageBoxA returns for it.
        EXPECT_EQ(c.answer, show(owner_, c.text, c.caption, c.type, clicks(c.answer)));
        // shown_ was captured before the click, so each reference picture is the unanswered box.
        expect_reference(shown_, c.name);
    }
}

}  // namespace
