// The program's resource table. It lives in a function-local static so that the
// generated code's static initialisers can fill it whatever order objects start in.
#include <map>
#include <utility>

#include "image/image_decoder.h"
#include "resources/resources.h"

namespace winapi::resources {
namespace {

// The side of the icon image handed out for windows.
constexpr int kIconSide = 32;

// Keeps the pointer and length as the record gives them; the bytes are not copied, so they must
// live as long as the table.
struct Blob {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// Data resources are keyed by the (type, number) pair, while menus need only their number because
// they have their own map.
struct Registry {
    std::map<std::pair<int, int>, Blob> blobs;  // (type, id)
    std::map<int, std::vector<MenuItem>> menus;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// Rebuilds the menu tree from its flat records; false when the records do not nest.
bool build_menu(const MenuRecord* records, std::size_t count, std::vector<MenuItem>* menu) {
    // A stack of the levels being filled, with the top-level menu at the bottom. Each pointer
    // stays valid while it is on the stack, because its parent level gets no new entries until the
    // matching kPopupEnd pops it.
    std::vector<std::vector<MenuItem>*> open{menu};
    for (std::size_t i = 0; i < count; ++i) {
        const MenuRecord& record = records[i];
        // Read again for every record, since kPopupBegin and kPopupEnd change which level is on
        // top.
        std::vector<MenuItem>& level = *open.back();
        switch (record.kind) {
            case MenuRecordKind::kItem: {
                MenuItem item;
                item.text = record.text != nullptr ? record.text : "";
                item.id = record.id;
                level.push_back(std::move(item));
                break;
            }
            case MenuRecordKind::kSeparator: {
                MenuItem item;
                item.separator = true;
                level.push_back(std::move(item));
                break;
            }
            case MenuRecordKind::kPopupBegin: {
                MenuItem item;
                item.text = record.text != nullptr ? record.text : "";
                item.popup = true;
                level.push_back(std::move(item));
                open.push_back(&level.back().items);
                break;
            }
            case MenuRecordKind::kPopupEnd:
                // A kPopupEnd with only the top level open has no matching begin.
                if (open.size() == 1) {
                    return false;
                }
                open.pop_back();
                break;
            default:
                return false;
        }
    }
    // Any popup still open makes the menu fail. For example, Begin, Item, End takes the stack from
    // 1 to 2 and back to 1, so it passes; Begin, Item alone ends at 2 and fails.
    return open.size() == 1;
}

}  // namespace

void register_resources(const ResourceRecord* records, std::size_t count) {
    if (records == nullptr) {
        return;
    }
    Registry& table = registry();
    for (std::size_t i = 0; i < count; ++i) {
        const ResourceRecord& record = records[i];
        if (record.type == kTypeMenu) {
            std::vector<MenuItem> menu;
            // The count check keeps the first menu with this number and skips building a
            // duplicate.
            if (table.menus.count(record.id) == 0 &&
                build_menu(record.menu, record.menu_records, &menu)) {
                table.menus.emplace(record.id, std::move(menu));
            }
        } else if (record.data != nullptr) {
            // emplace leaves an existing (type, number) entry unchanged, so the first definition
            // wins here too.
            table.blobs.emplace(std::make_pair(record.type, record.id),
                                Blob{record.data, record.size});
        }
    }
}

const std::vector<MenuItem>* find_menu(int id) {
    const Registry& table = registry();
    const auto found = table.menus.find(id);
    return found == table.menus.end() ? nullptr : &found->second;
}

bool find_data(int type, int id, const unsigned char** data, std::size_t* size) {
    const Registry& table = registry();
    const auto found = table.blobs.find(std::make_pair(type, id));
    // On failure the outputs are not written.
    if (found == table.blobs.end() || data == nullptr || size == nullptr) {
        return false;
    }
    *data = found->second.data;
    *size = found->second.size;
    return true;
}

bool find_icon_pixels(int id, int* width, int* height, std::vector<std::uint32_t>* pixels) {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    Surface icon;
    if (width == nullptr || height == nullptr || pixels == nullptr ||
        !find_data(kTypeIconGroup, id, &data, &size) ||
        !image::decode_ico(data, size, kIconSide, &icon)) {
        return false;
    }
    *width = icon.width;
    *height = icon.height;
    *pixels = std::move(icon.pixels);
    return true;
}

}  // namespace winapi::resources
