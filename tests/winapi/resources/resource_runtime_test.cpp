// Resources compiled from data/test_resources.rc and linked into this program: the
// menu tree, raw data, LoadBitmapA and LoadIconA as a program uses them.
#include <gtest/gtest.h>
#include <windows.h>

#include "data/test_resource_ids.h"
#include "fixture_pictures.h"
#include "gdi/gdi_internal.h"
#include "resources/resources.h"
#include "winuser_resources.h"

namespace {

using winapi::Surface;
namespace res = winapi::resources;

// The program's own module handle, used for every resource lookup below.
HINSTANCE instance() {
    return GetModuleHandleA(nullptr);
}

// Checks a plain command item: its text and id, not a separator, not a popup, and no children.
void expect_item(const res::MenuItem& item, const std::string& text, UINT id) {
    EXPECT_EQ(item.text, text);
    EXPECT_EQ(item.id, id);
    EXPECT_FALSE(item.separator);
    EXPECT_FALSE(item.popup);
    EXPECT_TRUE(item.items.empty());
}

// A separator carries command id 0.
void expect_separator(const res::MenuItem& item) {
    EXPECT_TRUE(item.separator);
    EXPECT_FALSE(item.popup);
    EXPECT_EQ(item.id, 0u);
}

TEST(ResourceRuntime, MenuTreeAsTheScriptWroteIt) {
    const std::vector<res::MenuItem>* menu = res::find_menu(IDR_MAIN_MENU);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->size(), 3u);

    const res::MenuItem& file = (*menu)[0];
    EXPECT_TRUE(file.popup);
    EXPECT_EQ(file.text, "File");
    ASSERT_EQ(file.items.size(), 5u);
    expect_item(file.items[0], "New", 40003);
    expect_separator(file.items[1]);
    // The trailing space in "Open " is kept as written.
    expect_item(file.items[2], "Open ", 40004);
    expect_separator(file.items[3]);
    expect_item(file.items[4], "Exit", 40001);

    const res::MenuItem& edit = (*menu)[1];
    EXPECT_TRUE(edit.popup);
    EXPECT_EQ(edit.text, "&Edit");
    ASSERT_EQ(edit.items.size(), 4u);
    expect_item(edit.items[0], "Copy\tCtrl+C", 40020);
    expect_item(edit.items[1], "Say \"hi\"", 40021);
    expect_item(edit.items[2], "Salt && Pepper?\?=", 40022);
    const res::MenuItem& nested = edit.items[3];
    EXPECT_TRUE(nested.popup);
    EXPECT_EQ(nested.text,
              "Gr\xc3\xb6\xc3\x9f"
              "e");  // the script's UTF-8 bytes, unchanged
    ASSERT_EQ(nested.items.size(), 1u);
    expect_item(nested.items[0], "Deep", 0x9C5A);

    expect_item((*menu)[2], "About", 40002);
    // find_menu only finds menus, so an unknown id and a bitmap's id both give null.
    EXPECT_EQ(res::find_menu(999), nullptr);
    EXPECT_EQ(res::find_menu(IDB_TRUE_COLOUR), nullptr);
}

TEST(ResourceRuntime, DataIsTheFilesBytes) {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    // find_data looks a resource up by both type and id and gives back a pointer to its bytes and
    // their count.
    ASSERT_TRUE(res::find_data(res::kTypeBitmap, IDB_TRUE_COLOUR, &data, &size));
    EXPECT_EQ(std::vector<unsigned char>(data, data + size), fixtures::read_data("bmp24.bmp"));
    ASSERT_TRUE(res::find_data(res::kTypeBitmap, IDB_BACKSLASH_PATH, &data, &size));
    EXPECT_EQ(std::vector<unsigned char>(data, data + size), fixtures::read_data("bmp1.bmp"));
    ASSERT_TRUE(res::find_data(res::kTypeIconGroup, IDI_QK, &data, &size));
    EXPECT_EQ(std::vector<unsigned char>(data, data + size), fixtures::read_data("qk.ico"));

    const unsigned char* untouched = nullptr;
    // A known id asked for under the wrong type fails as well. A failed lookup leaves the output
    // pointer unwritten, which the check on untouched confirms.
    EXPECT_FALSE(res::find_data(res::kTypeBitmap, IDI_QK, &untouched, &size));
    EXPECT_FALSE(res::find_data(res::kTypeIconGroup, IDB_TRUE_COLOUR, &untouched, &size));
    EXPECT_FALSE(res::find_data(res::kTypeBitmap, 999, &untouched, &size));
    EXPECT_EQ(untouched, nullptr);
}

// Registers a second table on top of the linked-in one. A clashing id must keep its first data,
// and a menu whose popup records do not balance must be dropped.
TEST(ResourceRuntime, RegistrationKeepsFirstDefinitionsAndDropsBadMenus) {
    static const unsigned char kOther[] = {'B', 'M'};
    static const res::MenuRecord kUnbalanced[] = {
        {res::MenuRecordKind::kPopupBegin, 0, "File"},
        {res::MenuRecordKind::kItem, 1, "New"},
    };
    static const res::MenuRecord kTooManyEnds[] = {
        {res::MenuRecordKind::kItem, 1, "New"},
        {res::MenuRecordKind::kPopupEnd, 0, nullptr},
    };
    // The table holds a bitmap reusing an existing id, a popup left open, an extra popup end, and
    // a menu with no records at all.
    static const res::ResourceRecord kRecords[] = {
        {res::kTypeBitmap, IDB_TRUE_COLOUR, kOther, sizeof kOther, nullptr, 0},
        {res::kTypeMenu, 900, nullptr, 0, kUnbalanced, 2},
        {res::kTypeMenu, 901, nullptr, 0, kTooManyEnds, 2},
        {res::kTypeMenu, 902, nullptr, 0, nullptr, 0},
    };
    res::register_resources(kRecords, sizeof kRecords / sizeof kRecords[0]);
    // A null table with a nonzero count is passed; the lookups below still see the earlier
    // registrations.
    res::register_resources(nullptr, 3);

    const unsigned char* data = nullptr;
    std::size_t size = 0;
    ASSERT_TRUE(res::find_data(res::kTypeBitmap, IDB_TRUE_COLOUR, &data, &size));
    // The first registration of IDB_TRUE_COLOUR wins, so the data is not kOther.
    EXPECT_NE(data, kOther);
    EXPECT_EQ(res::find_menu(900), nullptr);
    EXPECT_EQ(res::find_menu(901), nullptr);
    // Zero records make a valid, empty menu rather than a missing one.
    ASSERT_NE(res::find_menu(902), nullptr);
    EXPECT_TRUE(res::find_menu(902)->empty());
}

struct BitmapCase {
    int id;
    // The bit depth of the source file, used to pick the expected picture.
    int bits;  // of the fixture picture
};

TEST(BitmapResource, GivesABitmapOfTheResourcesSizeAndPixels) {
    // The GDI object count is taken first, so the test can show that every bitmap made here is
    // deleted again.
    const std::size_t objectsBefore = winapi::gdi_live_object_count();
    for (const BitmapCase& c : {BitmapCase{IDB_TRUE_COLOUR, 24}, BitmapCase{IDB_SIXTEEN_COLOURS, 4},
                                BitmapCase{IDB_TOP_DOWN, 32}, BitmapCase{IDB_BACKSLASH_PATH, 1}}) {
        SCOPED_TRACE(c.id);
        const HBITMAP bitmap = LoadBitmapA(instance(), MAKEINTRESOURCEA(c.id));
        ASSERT_NE(bitmap, nullptr);

        BITMAP info{};
        ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
        EXPECT_EQ(info.bmWidth, fixtures::kWidth);
        EXPECT_EQ(info.bmHeight, fixtures::kHeight);
        // Every source depth (1, 4, 24 or 32 bits) loads as a 32-bit bitmap.
        EXPECT_EQ(info.bmBitsPixel, 32);

        const Surface* pixels = winapi::gdi_bitmap_surface(bitmap);
        ASSERT_NE(pixels, nullptr);
        EXPECT_TRUE(fixtures::same_picture("load_bitmap_" + std::to_string(c.id),
                                           fixtures::expected_picture(c.bits), *pixels));

        // Drawn through a memory device context, as a program reads it.
        const HDC dc = CreateCompatibleDC(nullptr);
        // The previous object is kept so it can be selected back before DeleteDC. The bitmap is
        // then no longer selected when DeleteObject is called on it.
        const HGDIOBJ previous = SelectObject(dc, bitmap);
        Surface read(fixtures::kWidth, fixtures::kHeight);
        for (int y = 0; y < read.height; ++y) {
            for (int x = 0; x < read.width; ++x) {
                read.at(x, y) = GetPixel(dc, x, y);
            }
        }
        EXPECT_TRUE(fixtures::same_picture("get_pixel_" + std::to_string(c.id),
                                           fixtures::expected_picture(c.bits), read));
        SelectObject(dc, previous);
        DeleteDC(dc);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
    // An equal count means each loaded bitmap and device context was released.
    EXPECT_EQ(winapi::gdi_live_object_count(), objectsBefore);
}

TEST(BitmapResource, AbsentOrBrokenResourcesGiveNull) {
    const std::size_t objectsBefore = winapi::gdi_live_object_count();
    EXPECT_EQ(LoadBitmapA(instance(), MAKEINTRESOURCEA(999)), nullptr);
    // Data that is too short for a BMP gives null rather than a partial bitmap.
    EXPECT_EQ(LoadBitmapA(instance(), MAKEINTRESOURCEA(IDB_TRUNCATED)), nullptr);
    EXPECT_EQ(LoadBitmapA(instance(), MAKEINTRESOURCEA(IDI_QK)), nullptr);  // an icon
    // Only numeric ids are kept, so a lookup by the name string fails.
    EXPECT_EQ(LoadBitmapA(instance(), "IDB_TRUE_COLOUR"), nullptr);         // names are not kept
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(IDB_TRUE_COLOUR)), nullptr);
    EXPECT_EQ(winapi::gdi_live_object_count(), objectsBefore);
}

TEST(IconResource, GivesASharedHandleWithThe32PixelImage) {
    const HICON icon = LoadIconA(instance(), MAKEINTRESOURCEA(IDI_QK));
    ASSERT_NE(icon, nullptr);
    // Loading the same icon again returns the same handle.
    EXPECT_EQ(LoadIconA(instance(), MAKEINTRESOURCEA(IDI_QK)), icon);

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(res::icon_pixels(icon, &width, &height, &pixels));
    Surface picture(width, height);
    picture.pixels = pixels;
    EXPECT_TRUE(fixtures::same_picture("load_icon", fixtures::expected_qk_icon(), picture));

    // For this icon file with several sizes, the 32 by 32 image is the one used.
    ASSERT_TRUE(res::find_icon_pixels(IDI_SIZES, &width, &height, &pixels));
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);

    EXPECT_TRUE(DestroyIcon(icon));
    // A destroyed handle gives no pixels, and destroying it a second time fails.
    EXPECT_FALSE(res::icon_pixels(icon, &width, &height, &pixels));
    EXPECT_FALSE(DestroyIcon(icon));
    const HICON again = LoadIconA(instance(), MAKEINTRESOURCEA(IDI_QK));
    ASSERT_NE(again, nullptr);
    // A fresh load after DestroyIcon hands out a new handle instead of reviving the old one.
    EXPECT_NE(again, icon);  // the old handle stays stale
    EXPECT_TRUE(res::icon_pixels(again, &width, &height, &pixels));
}

TEST(IconResource, AbsentIconsAndForeignHandlesFail) {
    EXPECT_EQ(LoadIconA(instance(), MAKEINTRESOURCEA(999)), nullptr);
    EXPECT_EQ(LoadIconA(instance(), MAKEINTRESOURCEA(IDB_TRUE_COLOUR)), nullptr);
    EXPECT_EQ(LoadIconA(instance(), "IDI_QK"), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(IDI_QK)), nullptr);
    EXPECT_FALSE(DestroyIcon(nullptr));
    // A handle value never returned by LoadIconA is rejected.
    EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(static_cast<std::uintptr_t>(0x15000001))));

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    EXPECT_FALSE(res::find_icon_pixels(999, &width, &height, &pixels));
    EXPECT_FALSE(res::icon_pixels(nullptr, &width, &height, &pixels));
}

}  // namespace
