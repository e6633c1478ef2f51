// Path handling for the file dialogs: lexical normalising, the parts of a path,
// what a name typed into the file-name field means, and the disk checks the
// OFN_*MUSTEXIST flags ask for. Paths are UTF-8 bytes, kept byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace winapi {

// An absolute path with "//", "." and ".." resolved and no trailing '/' (except "/").
std::string normalise_path(const std::string& absolute);
std::string join_path(const std::string& folder, const std::string& name);
std::string parent_folder(const std::string& path);  // "/" for "/"
std::string file_name_of(const std::string& path);   // the part after the last '/'
// "/", "/a", "/a/b" for "/a/b": the folders a "Look in" list offers.
std::vector<std::string> folder_chain(const std::string& folder);
// "~" and "~/..." with $HOME; anything else unchanged.
std::string expand_home(const std::string& typed);

bool is_folder(const std::string& path);
bool path_exists(const std::string& path);
std::string working_folder();  // "/" when it cannot be read

// Where a dialog starts: lpstrInitialDir when it names a folder; with no
// lpstrInitialDir, the folder the program's last dialog returned a file in
// (`rememberedFolder`, "" for none) while that folder still exists; else the folder of
// a path in the file buffer; else the working folder.
std::string initial_folder(const char* initialDir, const char* fileText,
                           const std::string& rememberedFolder = std::string());

// Offset of the extension (after its dot) in `name`; npos when it has none. A leading
// dot ("~/.profile") starts no extension.
std::size_t extension_offset(const std::string& name);
// `path` with "." + defaultExtension appended when its name has no extension and the
// extension is not empty (a leading '.' of it is skipped).
std::string with_default_extension(const std::string& path, const char* defaultExtension);

struct TypedName {
    enum class Kind {
        kNothing,        // empty: nothing to do
        kFolder,         // an existing folder: enter it
        kPattern,        // wildcards: filter `path`'s list with `pattern`
        kFile,           // a file path (it may not exist)
        kMissingFolder,  // a folder part that does not exist
    };
    Kind kind = Kind::kNothing;
    std::string path;
    std::string pattern;
};

// What the text of the file-name field means in `currentFolder`: relative names,
// absolute paths, "..", "~", folder paths and patterns (also "sub/*.qkf").
TypedName resolve_typed_name(const std::string& currentFolder, const std::string& typed);

// The verdict on a chosen file before the dialog may return it.
struct ChoiceCheck {
    enum class Verdict { kAccept, kRefuse, kAsk };
    Verdict verdict = Verdict::kAccept;
    std::string message;  // for kRefuse (an OK box) and kAsk (a Yes/No box)
};
ChoiceCheck check_choice(const std::string& path, bool saving, unsigned long flags);

// The texts of the dialogs' message boxes; the name is the chosen path.
std::string file_not_found_text(const std::string& name);
std::string folder_not_found_text(const std::string& name);
std::string replace_file_text(const std::string& name);
std::string unreadable_folder_text(const std::string& reason);

}  // namespace winapi
