// The program's compiled-in resources (menus, bitmaps, icons): the resource compiler
// turns the .rc script into records that register themselves here before main runs,
// and the window system, LoadBitmapA and LoadIconA look them up by type and number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "windows.h"

namespace winapi::resources {

// Resource type numbers, as the platform numbers them.
constexpr int kTypeBitmap = 2;
constexpr int kTypeMenu = 4;
constexpr int kTypeIconGroup = 14;

// One entry of a menu: a command, a separator, or a popup holding further entries.
// Texts are kept as written in the script: "&&" stands for one ampersand, a single
// "&" marks a mnemonic, and "\t" separates a right-aligned part.
struct MenuItem {
    std::string text;
    UINT id = 0;
    bool separator = false;
    std::vector<MenuItem> items;  // non-empty for a POPUP
    bool popup = false;
};

// The top-level entries of menu `id`, or nullptr when the program has no such menu.
const std::vector<MenuItem>* find_menu(int id);

// The raw bytes of a resource. A bitmap is the whole .bmp file; an icon group is the
// whole .ico file. False (outputs untouched) when absent.
bool find_data(int type, int id, const unsigned char** data, std::size_t* size);

// The 32 x 32 image of icon group `id` (or its largest image when it has no 32 x 32
// one), row-major, top row first. Each pixel is a colour reference value in bits 0-23
// with the opacity in bits 24-31: 0xFF opaque, 0 transparent. False when the icon is
// absent or its data cannot be decoded.
bool find_icon_pixels(int id, int* width, int* height, std::vector<std::uint32_t>* pixels);

// The same for an icon handle from LoadIconA; false for anything that is not a live icon.
bool icon_pixels(HICON icon, int* width, int* height, std::vector<std::uint32_t>* pixels);

// --- Records written by the resource compiler ---------------------------------------

// A menu is stored flat, in display order: a popup's entries lie between its
// kPopupBegin and the matching kPopupEnd.
enum class MenuRecordKind : unsigned char { kItem, kSeparator, kPopupBegin, kPopupEnd };

struct MenuRecord {
    MenuRecordKind kind;
    unsigned int id;   // kItem only
    const char* text;  // kItem and kPopupBegin; nullptr otherwise
};

struct ResourceRecord {
    int type;
    int id;
    const unsigned char* data;  // bitmaps and icon groups
    std::size_t size;
    const MenuRecord* menu;  // menus
    std::size_t menu_records;
};

// Adds resources to the program's table; called by the generated code's static
// initialiser. The records must stay valid for the whole run (they are static data).
// A resource whose type and number are already present keeps its first definition;
// a menu whose records do not nest properly is left out.
void register_resources(const ResourceRecord* records, std::size_t count);

}  // namespace winapi::resources
