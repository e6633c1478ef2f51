// LoadIconA and DestroyIcon: icon resources behind checked handles. An icon is
// decoded once, when first loaded, and shared by every later load of the same number.
#include <map>
#include <memory>

#include "core/handle_table.h"
#include "image/image_decoder.h"
#include "resources/resources.h"
#include "winuser_resources.h"

namespace winapi::resources {
namespace {

struct Icon {
    int resource_id = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct IconTable {
    HandleTable<Icon> handles{kIconTag};
    std::map<int, HICON> loaded;  // resource number -> its shared handle
};

IconTable& icons() {
    static IconTable table;
    return table;
}

}  // namespace

bool icon_pixels(HICON icon, int* width, int* height, std::vector<std::uint32_t>* pixels) {
    const Icon* found = icons().handles.find(icon);
    if (found == nullptr || width == nullptr || height == nullptr || pixels == nullptr) {
        return false;
    }
    *width = found->width;
    *height = found->height;
    *pixels = found->pixels;
    return true;
}

}  // namespace winapi::resources

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
    using namespace winapi::resources;
    // A NULL instance asks for the system's predefined icons, which the layer has none of.
    if (hInstance == nullptr || !IS_INTRESOURCE(lpIconName)) {
        return nullptr;
    }
    const int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(lpIconName));
    IconTable& table = icons();
    const auto shared = table.loaded.find(id);
    if (shared != table.loaded.end()) {
        return shared->second;
    }
    auto icon = std::make_unique<Icon>();
    icon->resource_id = id;
    if (!find_icon_pixels(id, &icon->width, &icon->height, &icon->pixels)) {
        return nullptr;
    }
    const HICON handle = winapi::to_handle<HICON>(table.handles.insert(std::move(icon)));
    table.loaded.emplace(id, handle);
    return handle;
}

BOOL WINAPI DestroyIcon(HICON hIcon) {
    using namespace winapi::resources;
    IconTable& table = icons();
    const std::unique_ptr<Icon> icon = table.handles.remove(hIcon);
    if (!icon) {
        return FALSE;
    }
    table.loaded.erase(icon->resource_id);
    return TRUE;
}
