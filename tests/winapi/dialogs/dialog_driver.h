// Drives the modal common dialogs in tests: a script of steps, each run when the
// dialog's loop waits for input, that looks at the windows and queues the next input.
#pragma once

#include "windows.h"
// "windows.h" before any other platform header, as the platform requires.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "commdlg.h"
#include "dialogs/file_dialog_internal.h"
#include "dialogs/file_list.h"
#include "../registry/registry_sandbox.h"
#include "temp_folder.h"
#include "winapi_testing.h"
#include "window_reference.h"

namespace dialogtest {

namespace wt = winapi_testing;

// The filter the file dialog tests offer: qk fonts first, then all files.
constexpr char kFontFilter[] = "qk font\0*.qkf\0ALL\0*.*\0";

// An Open record for qk fonts that must exist, starting in `folder` and answering
// into `file` (`*.qkf` or empty); a test changes what its case needs.
inline OPENFILENAMEA font_file_record(HWND owner, char* file, DWORD fileSize, const char* folder) {
    OPENFILENAMEA record{};
    record.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    record.hwndOwner = owner;
    record.lpstrFilter = kFontFilter;
    record.nFilterIndex = 1;
    record.lpstrFile = file;
    record.nMaxFile = fileSize;
    record.lpstrInitialDir = folder;
    record.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    return record;
}

class Script {
  public:
    Script() {
        wt::set_idle_step([this] { run_next(); });
    }
    ~Script() { wt::clear_idle_step(); }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    Script& then(std::function<void()> step) {
        steps_.push_back(std::move(step));
        return *this;
    }
    bool finished() const { return steps_.empty(); }

  private:
    void run_next() {
        if (steps_.empty()) {
            // The dialog wants more than the test gave: close whatever is open, once
            // reported, so the test ends instead of hanging.
            if (!reported_) {
                ADD_FAILURE() << "the dialog waited for input after the script ended";
                reported_ = true;
            }
            wt::close_box(GetActiveWindow());
            return;
        }
        std::function<void()> step = std::move(steps_.front());
        steps_.pop_front();
        step();
    }
    std::deque<std::function<void()>> steps_;
    bool reported_ = false;
};

inline std::string text_of(HWND window) {
    char buffer[1024] = "";
    GetWindowTextA(window, buffer, sizeof(buffer));
    return buffer;
}

inline std::string class_of(HWND window) {
    char buffer[64] = "";
    GetClassNameA(window, buffer, sizeof(buffer));
    return buffer;
}

inline POINT centre_of(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A click queued for the loop to handle; the step must not run the loop itself.
inline void queue_click(HWND window, POINT at) {
    wt::mouse_down(window, at.x, at.y);
    wt::mouse_up(window, at.x, at.y);
}

inline HWND file_list(HWND dialog) {
    return GetDlgItem(dialog, winapi::kFileListId);
}

// Entries of the dialog's list as "[folder]" and "file".
inline std::vector<std::string> list_names(HWND dialog) {
    std::vector<std::string> names;
    const HWND list = file_list(dialog);
    for (int i = 0; i < winapi::file_list_count(list); ++i) {
        const winapi::FolderEntry* entry = winapi::file_list_entry(list, i);
        names.push_back(entry->folder ? "[" + entry->name + "]" : entry->name);
    }
    return names;
}

inline int list_index(HWND dialog, const std::string& name) {
    const HWND list = file_list(dialog);
    for (int i = 0; i < winapi::file_list_count(list); ++i) {
        if (winapi::file_list_entry(list, i)->name == name) {
            return i;
        }
    }
    return -1;
}

// Queues one or two clicks on the entry's row; false when it is not shown.
inline bool click_entry(HWND dialog, const std::string& name, bool doubleClick) {
    const HWND list = file_list(dialog);
    const int index = list_index(dialog, name);
    const RECT row = winapi::file_list_row_rect(list, index);
    if (index < 0 || IsRectEmpty(&row)) {
        ADD_FAILURE() << name << " is not shown in the list";
        return false;
    }
    const POINT at{row.left + 30, (row.top + row.bottom) / 2};
    queue_click(list, at);
    if (doubleClick) {
        queue_click(list, at);
    }
    return true;
}

inline void type_and_enter(const std::string& text) {
    wt::type_text(text);
    wt::press_key(VK_RETURN);
}

// Focus to the file-name field with its text selected, as a click and a drag leave
// it, then the text typed and Enter.
inline void retype_name(HWND dialog, const std::string& text) {
    const HWND field = GetDlgItem(dialog, winapi::kFileNameId);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
    type_and_enter(text);
}

// The selected "Look in" entry of the dialog.
inline std::string look_in(HWND dialog) {
    const HWND combo = GetDlgItem(dialog, winapi::kLookInId);
    const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    char buffer[1024] = "";
    if (index < 0 || SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >=
                         static_cast<LRESULT>(sizeof(buffer))) {
        return "";
    }
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

// A window that owns the dialogs, as the editor's main window does.
inline HWND make_owner() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hbrBackground =
            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1));
        windowClass.lpszClassName = "qkDialogTestOwner";
        registered = RegisterClassExA(&windowClass) != 0;
    }
    HWND owner = CreateWindowExA(0, "qkDialogTestOwner", "Owner", WS_OVERLAPPEDWINDOW, 100, 80, 640,
                                 480, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(owner, SW_SHOW);
    wt::run_until_idle();
    return owner;
}

// The headless display, an owner window and an Open record on a fresh folder; each
// test fills the folder and changes the record as its case needs.
class FileDialogFixture : public ::testing::Test {
  protected:
    FileDialogFixture() {
        wt::use_headless_display();
        owner = make_owner();
        std::strcpy(file, "*.qkf");
        record = font_file_record(owner, file, sizeof(file), initialDir.c_str());
    }
    ~FileDialogFixture() override {
        DestroyWindow(owner);
        wt::run_until_idle();
    }

    // The dialogs remember their last folder in the registry: a store of the test's own.
    qkwintest::Sandbox registry;
    TempFolder temp;
    std::string initialDir = temp.path();
    HWND owner = nullptr;
    char file[MAX_PATH] = "";
    OPENFILENAMEA record{};
};

// Compares a window's pixels with the reference picture, or writes the picture as
// the new reference when QKF_UPDATE_REFERENCES is set.
inline void expect_screenshot(HWND window, const std::string& name) {
    const wt::Image image = wt::window_pixels(window);
    EXPECT_TRUE(testsupport::matches_reference(image, QKWIN_TEST_DATA, QKWIN_TEST_OUTPUT, name));
}

}  // namespace dialogtest
