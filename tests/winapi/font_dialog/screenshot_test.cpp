// A picture of the font dialog compared pixel for pixel with data/font_dialog.png
// (QKF_UPDATE_REFERENCES=1 writes it anew). The dialog lists a fixed catalog, so
// the picture does not depend on which other fonts the machine has; the sample is
// drawn in Liberation Sans, which every machine of the project installs.
#include "windows.h"
// <windows.h> before any other platform header, as the platform requires.
#include <gtest/gtest.h>

#include <string>

#include "commdlg.h"
#include "dialog_driver.h"
#include "dialogs/font_dialog_internal.h"
#include "dialogs/font_dialog_list.h"

namespace {

using dialogtest::Script;
namespace wt = winapi_testing;

winapi::FontCatalog fixed_catalog() {
    std::vector<winapi::InstalledFace> faces;
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "Liberation Sans", "Liberation Serif",
                               "Liberation Sans Narrow"}) {
        faces.push_back({family, "Regular", 400, false, 100, false});
        faces.push_back({family, "Bold", 700, false, 100, false});
    }
    for (const char* family : {"DejaVu Sans Mono", "Liberation Mono"}) {
        faces.push_back({family, "Regular", 400, false, 100, true});
    }
    faces.push_back({"DejaVu Sans", "ExtraLight", 200, false, 100, false});
    return winapi::build_font_catalog(faces);
}

class CatalogOverride {
  public:
    explicit CatalogOverride(const winapi::FontCatalog* catalog) {
        winapi::set_font_catalog_for_testing(catalog);
    }
    ~CatalogOverride() { winapi::set_font_catalog_for_testing(nullptr); }
    CatalogOverride(const CatalogOverride&) = delete;
    CatalogOverride& operator=(const CatalogOverride&) = delete;
};

void click_row(int listId, int index) {
    const HWND list = GetDlgItem(GetActiveWindow(), listId);
    const RECT row = winapi::choice_list_row_rect(list, index);
    ASSERT_FALSE(IsRectEmpty(&row));
    dialogtest::queue_click(list, POINT{row.left + 20, (row.top + row.bottom) / 2});
}

TEST(FontDialogScreenshotTest, FontDialog) {
    wt::use_headless_display();
    const HWND owner = dialogtest::make_owner();
    const winapi::FontCatalog catalog = fixed_catalog();
    const CatalogOverride override(&catalog);
    LOGFONTA font{};
    CHOOSEFONTA record{};
    record.lStructSize = sizeof(record);
    record.hwndOwner = owner;
    record.lpLogFont = &font;
    record.Flags = CF_SCREENFONTS | CF_EFFECTS;
    record.rgbColors = RGB(0, 0, 128);
    Script script;
    const int liberation = winapi::find_family(catalog, "Liberation Sans");
    script.then([&] { click_row(winapi::kFontListId, liberation); })
        .then([] { click_row(winapi::kStyleListId, 3); })  // Bold Italic
        .then([] { click_row(winapi::kSizeListId, 6); })   // 16
        .then([] {
            dialogtest::queue_click(GetDlgItem(GetActiveWindow(), winapi::kUnderlineId),
                                    POINT{6, 6});
        })
        .then([] {
            dialogtest::expect_screenshot(GetActiveWindow(), "font_dialog");
            wt::press_key(VK_ESCAPE);
        });
    EXPECT_FALSE(ChooseFontA(&record));
    EXPECT_TRUE(script.finished());
    DestroyWindow(owner);
    wt::run_until_idle();
}

}  // namespace
