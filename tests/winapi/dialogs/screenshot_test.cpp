// Screenshots of the Open, Save As and colour dialogs, compared pixel for pixel with
// the reference pictures in data/ (QKF_UPDATE_REFERENCES=1 writes them anew).
#include "windows.h"
// <windows.h> before any other platform header, as the platform requires.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstddef>
#include <string>

#include "commdlg.h"
#include "dialog_control_ids.h"
#include "dialog_driver.h"
#include "dialogs/colour_dialog_internal.h"
#include "scratch_folder.h"
#include "window_reference.h"

namespace {

using dialogtest::Script;
namespace wt = winapi_testing;

// A fixed-name folder inside a per-run scratch folder, so two runs never share it.
// The dialog shows its full path in the Look in box, random part and all; the
// screenshots blank that box's text (see expect_file_dialog_screenshot).
class ShotFolder {
  public:
    explicit ShotFolder(const std::string& name) : path_(scratch_ / name) {
        if (!scratch_.made() || !scratch_.make_folder(name)) {
            ADD_FAILURE() << "cannot make " << path_;
        }
        for (const char* folder : {"Fonts", "Pictures"}) {
            mkdir((path_ + "/" + folder).c_str(), 0755);
        }
        for (const char* file : {"arial.qkf", "courier.qkf", "logo1.bmp", "readme.txt",
                                 "\xC3\x9C"
                                 "ber.qkf",
                                 "broken\xFF.qkf"}) {
            scratch_.write_file(name + "/" + file);
        }
    }
    const std::string& path() const { return path_; }

  private:
    testsupport::ScratchFolder scratch_{"qkfont-dialog-shots-"};
    std::string path_;
};

// The file dialog's screenshot with the text of its Look in box painted over in one
// colour: the rest of the box (edge, arrow) stays in the comparison.
void expect_file_dialog_screenshot(HWND dialog, const std::string& name) {
    wt::Image image = wt::window_pixels(dialog);
    RECT window;
    RECT box;
    GetWindowRect(dialog, &window);
    GetWindowRect(GetDlgItem(dialog, dialog_ids::kLookInId), &box);
    constexpr int kEdge = 2;
    constexpr int kArrowWidth = 16;
    for (LONG y = box.top + kEdge; y < box.bottom - kEdge; ++y) {
        for (LONG x = box.left + kEdge; x < box.right - kEdge - kArrowWidth; ++x) {
            const auto at =
                static_cast<std::size_t>(y - window.top) * static_cast<std::size_t>(image.width) +
                static_cast<std::size_t>(x - window.left);
            image.pixels[at] = RGB(255, 0, 255);
        }
    }
    EXPECT_TRUE(testsupport::matches_reference(image, QKWIN_TEST_DATA, QKWIN_TEST_OUTPUT, name));
}

class DialogScreenshotTest : public ::testing::Test {
  protected:
    DialogScreenshotTest() {
        wt::use_headless_display();
        owner = dialogtest::make_owner();
    }
    ~DialogScreenshotTest() override {
        DestroyWindow(owner);
        wt::run_until_idle();
    }
    HWND owner = nullptr;
};

TEST_F(DialogScreenshotTest, OpenDialog) {
    ShotFolder folder("open");
    char file[MAX_PATH] = "*.qkf";
    OPENFILENAMEA record =
        dialogtest::font_file_record(owner, file, sizeof(file), folder.path().c_str());
    record.lpstrTitle = "Open Qk Font";
    Script script;
    script.then([&] { dialogtest::click_entry(GetActiveWindow(), "courier.qkf", false); })
        .then([&] {
            expect_file_dialog_screenshot(GetActiveWindow(), "open_dialog");
            wt::press_key(VK_ESCAPE);
        });
    EXPECT_FALSE(GetOpenFileNameA(&record));
}

TEST_F(DialogScreenshotTest, SaveDialog) {
    ShotFolder folder("save");
    char file[MAX_PATH] = "";
    OPENFILENAMEA record =
        dialogtest::font_file_record(owner, file, sizeof(file), folder.path().c_str());
    record.lStructSize = sizeof(record);
    record.nFilterIndex = 2;
    record.lpstrTitle = "Save Qk Font";
    Script script;
    script.then([&] { wt::type_text("newfont.qkf"); }).then([&] {
        expect_file_dialog_screenshot(GetActiveWindow(), "save_dialog");
        wt::press_key(VK_ESCAPE);
    });
    EXPECT_FALSE(GetSaveFileNameA(&record));
}

TEST_F(DialogScreenshotTest, ColourDialog) {
    COLORREF custom[winapi::kCustomColourCount] = {};
    for (int i = 0; i < 6; ++i) {
        custom[i] = RGB(40 * i, 200 - 30 * i, 120);
    }
    CHOOSECOLORA record{};
    record.lStructSize = sizeof(record);
    record.hwndOwner = owner;
    record.rgbResult = winapi::basic_colour(19);
    record.lpCustColors = custom;
    record.Flags = CC_FULLOPEN | CC_RGBINIT;
    Script script;
    script.then([&] {
        dialogtest::expect_screenshot(GetActiveWindow(), "colour_dialog");
        wt::press_key(VK_ESCAPE);
    });
    EXPECT_FALSE(ChooseColorA(&record));
}

}  // namespace
