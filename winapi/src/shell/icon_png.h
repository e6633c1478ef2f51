// Icons of exported file types as PNG files, the desktop's icon format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace winapi::shell {

// Side of the exported icon, in the hicolor theme's 32x32 folder.
constexpr int kExportedIconSide = 32;

// The PNG file of a kExportedIconSide square picture scaled (nearest pixel) from
// `pixels` (width x height colour references with opacity in bits 24-31). False when
// the picture is empty or encoding fails.
bool encode_icon_png(int width, int height, const std::vector<std::uint32_t>& pixels,
                     std::string* png);

enum class IconLookup {
    kFound,         // the picture is in *pixels
    kOtherProgram,  // the value names another program, which alone can export its icon
    kNone,          // there is no such icon: a malformed value, or no such resource here
};

// The picture of the icon that a DefaultIcon value "path,index" names, when the path
// is this very program and it has that icon resource (index >= 0: the index-th icon
// group by number; index < 0: the group numbered -index).
IconLookup program_icon(const std::string& defaultIcon, int* width, int* height,
                        std::vector<std::uint32_t>* pixels);

}  // namespace winapi::shell
