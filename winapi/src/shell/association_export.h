// The file types of HKEY_CLASSES_ROOT exported to the desktop's own database, so that
// documents open with the registered program outside the layer too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "registry/registry_store.h"

namespace winapi::shell {

// Every exported file carries this prefix; only such files are ever removed.
constexpr const char* kExportPrefix = "qkwin-";
constexpr const char* kMimeTypePrefix = "application/x-qkwin-";

// One file type with an open command, as it will be exported.
struct FileType {
    std::string id;                       // file-name-safe form of the type name, unique
    std::string description;              // the type key's default value, else its name
    std::string mime_type;                // an extension's "Content Type", else empty
    std::vector<std::string> extensions;  // without the dot, lower case
    std::string exec;                     // Exec value before string escaping
    int icon_width = 0;                   // 0 when this program exports no icon
    int icon_height = 0;
    std::vector<std::uint32_t> icon_pixels;
    // The icon belongs to another program, which alone can export it: an icon file
    // already exported for the type is kept and used.
    bool icon_of_other_program = false;
};

// The file types of the store: each extension key ".ext" whose default value names a
// type key that has shell\open\command with a usable default value. A type whose
// command runs this very program but cannot be expressed in a desktop entry (its
// text is not valid UTF-8, or holds control characters) is left out and counted in
// `ownLeftOut` (optional).
std::vector<FileType> collect_file_types(const registry::Store& store, int* ownLeftOut = nullptr);

// $QKWIN_DATA_HOME, else $XDG_DATA_HOME, else ~/.local/share; "" when unknown.
std::string data_home();

// Writes the MIME packages, desktop entries, icons and default-application choices of
// `types` under `home`, removes the qkwin-* files of types no longer there, and runs the
// desktop's database updaters when they are installed. A mimeapps.list that exists but
// cannot be read whole is left as it is, and standard error says so.
void export_file_types(const std::vector<FileType>& types, const std::string& home);

}  // namespace winapi::shell
