// Screenshots of the Open, Save As and colour dialogs, compared pixel for pixel with
// the reference pictures in data/ (QKF_UPDATE_REFERENCES=1 writes them anew).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "commdlg.h"
#include "dialog_driver.h"
#include "dialogs/colour_dialog_internal.h"
#include "temp_folder.h"

namespace {

using dialogtest::Script;
namespace wt = winapi_testing;

constexpr char kFontFilter[] = "qk font\0*.qkf\0ALL\0*.*\0";

// The folder path shows in the picture, so it must be the same on every run.
class FixedFolder {
  public:
    explicit FixedFolder(const std::string& name) : path_("/tmp/qkfont-dialog-shots-" + name) {
        std::string command = "rm -rf '" + path_ + "'";
        if (std::system(command.c_str()) != 0 || mkdir(path_.c_str(), 0755) != 0) {
            ADD_FAILURE() << "cannot make " << path_;
        }
        for (const char* folder : {"Fonts", "Pictures"}) {
            mkdir((path_ + "/" + folder).c_str(), 0755);
        }
        for (const char* file : {"arial.qkf", "courier.qkf", "logo1.bmp", "readme.txt",
                                 "\xC3\x9C"
                                 "ber.qkf",
                                 "broken\xFF.qkf"}) {
            FILE* f = std::fopen((path_ + "/" + file).c_str(), "wb");
            if (f != nullptr) {
                std::fclose(f);
            }
        }
    }
    ~FixedFolder() {
        const std::string command = "rm -rf '" + path_ + "'";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "could not remove %s\n", path_.c_str());
        }
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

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
    FixedFolder folder("open");
    char file[MAX_PATH] = "*.qkf";
    OPENFILENAMEA record{};
    record.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    record.hwndOwner = owner;
    record.lpstrFilter = kFontFilter;
    record.nFilterIndex = 1;
    record.lpstrFile = file;
    record.nMaxFile = sizeof(file);
    record.lpstrInitialDir = folder.path().c_str();
    record.lpstrTitle = "Open Qk Font";
    record.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    Script script;
    script.then([&] { dialogtest::click_entry(GetActiveWindow(), "courier.qkf", false); })
        .then([&] {
            dialogtest::expect_screenshot(GetActiveWindow(), "open_dialog");
            wt::press_key(VK_ESCAPE);
        });
    EXPECT_FALSE(GetOpenFileNameA(&record));
}

TEST_F(DialogScreenshotTest, SaveDialog) {
    FixedFolder folder("save");
    char file[MAX_PATH] = "";
    OPENFILENAMEA record{};
    record.lStructSize = sizeof(record);
    record.hwndOwner = owner;
    record.lpstrFilter = kFontFilter;
    record.nFilterIndex = 2;
    record.lpstrFile = file;
    record.nMaxFile = sizeof(file);
    record.lpstrInitialDir = folder.path().c_str();
    record.lpstrTitle = "Save Qk Font";
    record.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    Script script;
    script.then([&] { wt::type_text("newfont.qkf"); }).then([&] {
        dialogtest::expect_screenshot(GetActiveWindow(), "save_dialog");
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
