// What a resource script holds once read: its menus, bitmaps and icons, with the
// files it depends on, and the two outputs made from it (C++ data and a depfile).
#pragma once

#include <string>
#include <vector>

#include "rc_lexer.h"

namespace qkrc {

// Resource type numbers, as the platform numbers them.
constexpr int kTypeBitmap = 2;
constexpr int kTypeMenu = 4;
constexpr int kTypeIconGroup = 14;

constexpr unsigned long kMaxResourceId = 65535;
constexpr unsigned long kMaxCommandId = 65535;
// Most levels a menu may have: the menu itself and the POPUP blocks nested in it.
constexpr int kMaxMenuDepth = 16;

struct MenuNode {
    enum class Kind { kItem, kSeparator, kPopup };
    Kind kind = Kind::kItem;
    std::string text;
    unsigned int id = 0;
    std::vector<MenuNode> children;  // kPopup
};

struct Resource {
    int type = 0;
    int id = 0;
    std::vector<MenuNode> menu;  // kTypeMenu
    std::string data;            // bitmaps and icons: the file's bytes
};

struct Script {
    std::vector<Resource> resources;
    std::vector<std::string> dependencies;  // the script, its headers and its data files
};

// Reads the script at `path`. False, with "file:line: reason" in `error`, for
// anything outside the supported subset or any file it names that cannot be read.
bool compile_script(const std::string& path, Script* script, std::string* error);
// The same, reading the script and the files it names through `reader`.
bool compile_script(const std::string& path, const FileReader& reader, Script* script,
                    std::string* error);

// C++ source that registers the resources with the layer when the program starts.
std::string generate_source(const Script& script, const std::string& scriptPath);

// A make-style dependency line: `output` depends on every file the script read.
std::string generate_depfile(const Script& script, const std::string& output);

}  // namespace qkrc
