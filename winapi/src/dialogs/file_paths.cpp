// Paths, typed names and existence checks of the file dialogs, on POSIX calls only.
#include "dialogs/file_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "commdlg.h"
#include "dialogs/file_filter.h"

namespace winapi {

// The path is purely lexical: it splits on every '/', drops the empty parts of leading, doubled
// and trailing slashes and ".", and lets ".." remove the previous part, or nothing at the root.
// Example: "/a//b/./../c/" gives parts a, b, then pops b, then c, which is "/a/c". A relative
// input such as "a/b" also comes out as "/a/b".
std::string normalise_path(const std::string& absolute) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The condition uses <= so the part after the last '/' is read; a trailing '/' yields an empty
    // final part, which is dropped.
    while (start <= absolute.size()) {
        std::size_t end = absolute.find('/', start);
        if (end == std::string::npos) {
            end = absolute.size();
        }
        const std::string part = absolute.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts) {
        result += '/';
        result += part;
    }
    return result.empty() ? "/" : result;
}

// Avoids a doubled slash: "/" and "x" give "/x"; an empty folder returns the name alone.
std::string join_path(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') {
        return folder + name;
    }
    return folder + '/' + name;
}

// "/a/b" gives "/a"; "/a", "/" and a name with no slash give "/"; "/a/" gives "/a".
std::string parent_folder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// A path ending in '/' gives an empty name.
std::string file_name_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// For "/a/b" the search from index 1 finds the slash at 2 and adds "/a", then the whole "/a/b" is
// added. "/" yields only "/".
std::vector<std::string> folder_chain(const std::string& folder) {
    std::vector<std::string> chain{"/"};
    const std::string normal = normalise_path(folder);
    for (std::size_t slash = normal.find('/', 1); slash != std::string::npos;
         slash = normal.find('/', slash + 1)) {
        chain.push_back(normal.substr(0, slash));
    }
    if (normal != "/") {
        chain.push_back(normal);
    }
    return chain;
}

// "~user" and "~x/..." stay unchanged. An unset or non-absolute HOME also leaves the text as
// typed, so any result that starts with '~' is never rewritten into a relative path.
std::string expand_home(const std::string& typed) {
    if (typed.empty() || typed[0] != '~' || (typed.size() > 1 && typed[1] != '/')) {
        return typed;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        return typed;
    }
    return std::string(home) + typed.substr(1);
}

// stat follows symbolic links, so a link to a folder counts as a folder and a dangling link counts
// as neither a folder nor an existing path.
bool is_folder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool path_exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string working_folder() {
    std::vector<char> buffer(4096);
    // A failed getcwd, for example on a deeper path than the buffer holds, or a result that does
    // not start with '/', falls back to the root.
    if (getcwd(buffer.data(), buffer.size()) == nullptr || buffer[0] != '/') {
        return "/";
    }
    return normalise_path(buffer.data());
}

std::string initial_folder(const char* initialDir, const char* fileText,
                           const std::string& rememberedFolder) {
    const std::string working = working_folder();
    if (initialDir != nullptr && initialDir[0] != '\0') {
        const std::string dir = expand_home(initialDir);
        // A relative lpstrInitialDir is taken against the working folder. When it names no folder,
        // the remembered folder is skipped because of the else and the choice falls through to the
        // file text.
        const std::string path = normalise_path(dir[0] == '/' ? dir : join_path(working, dir));
        if (is_folder(path)) {
            return path;
        }
    } else if (!rememberedFolder.empty() && rememberedFolder[0] == '/' &&
               is_folder(rememberedFolder)) {
        return normalise_path(rememberedFolder);
    }
    // Only file text that contains a '/' can name a folder; a bare file name says nothing about
    // where to start. The text itself is used if it is a folder, otherwise its parent.
    if (fileText != nullptr && std::string(fileText).find('/') != std::string::npos) {
        const std::string text = expand_home(fileText);
        const std::string path = normalise_path(text[0] == '/' ? text : join_path(working, text));
        if (is_folder(path)) {
            return path;
        }
        if (is_folder(parent_folder(path))) {
            return parent_folder(path);
        }
    }
    return working;
}

// Example: "a.tar.gz" gives 6 and ".profile" gives npos. "dir.d/file" also gives npos, because
// that dot is in a folder part. "a." gives 2, an empty extension that still counts as one.
std::size_t extension_offset(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0 || name.find('/', dot) != std::string::npos) {
        return std::string::npos;
    }
    return dot + 1;
}

std::string with_default_extension(const std::string& path, const char* defaultExtension) {
    if (defaultExtension == nullptr) {
        return path;
    }
    std::string extension = defaultExtension;
    if (!extension.empty() && extension[0] == '.') {
        extension.erase(0, 1);
    }
    // Example: "report" with "txt" or ".txt" gives "report.txt"; "report.doc" and "report." are
    // unchanged, as are a NULL, "" or "." default.
    if (extension.empty() || extension_offset(file_name_of(path)) != std::string::npos) {
        return path;
    }
    return path + '.' + extension;
}

TypedName resolve_typed_name(const std::string& currentFolder, const std::string& typed) {
    TypedName result;
    if (typed.empty()) {
        return result;
    }
    const std::string expanded = expand_home(typed);
    // expanded is never empty here, because typed is not empty and a HOME expansion starts with
    // '/', so expanded[0] and joined.back() are safe.
    const std::string joined = expanded[0] == '/' ? expanded : join_path(currentFolder, expanded);
    const bool endsInSlash = joined.back() == '/';
    const std::string lastPart = endsInSlash ? std::string() : file_name_of(joined);
    if (is_pattern(lastPart)) {
        result.path = normalise_path(parent_folder(joined));
        result.pattern = lastPart;
        result.kind =
            is_folder(result.path) ? TypedName::Kind::kPattern : TypedName::Kind::kMissingFolder;
        return result;
    }
    result.path = normalise_path(joined);
    if (is_folder(result.path)) {
        result.kind = TypedName::Kind::kFolder;
    } else if (endsInSlash || lastPart == "." || lastPart == "..") {
        result.kind = TypedName::Kind::kMissingFolder;
    } else {
        result.kind = TypedName::Kind::kFile;
    }
    return result;
}

ChoiceCheck check_choice(const std::string& path, bool saving, unsigned long flags) {
    ChoiceCheck check;
    const bool folderExists = is_folder(parent_folder(path));
    // The parent folder is checked first. It is required by OFN_PATHMUSTEXIST, and when opening
    // also by OFN_FILEMUSTEXIST; a save ignores OFN_FILEMUSTEXIST.
    if (!folderExists && (flags & (OFN_PATHMUSTEXIST | (saving ? 0 : OFN_FILEMUSTEXIST))) != 0) {
        check.verdict = ChoiceCheck::Verdict::kRefuse;
        check.message = folder_not_found_text(path);
        return check;
    }
    const bool exists = path_exists(path);
    if (!saving && !exists && (flags & OFN_FILEMUSTEXIST) != 0) {
        check.verdict = ChoiceCheck::Verdict::kRefuse;
        check.message = file_not_found_text(path);
    } else if (saving && exists && (flags & OFN_OVERWRITEPROMPT) != 0) {
        check.verdict = ChoiceCheck::Verdict::kAsk;
        check.message = replace_file_text(path);
    }
    return check;
}

std::string file_not_found_text(const std::string& name) {
    return name + "\nThis file cannot be found.\nCheck the file name and try again.";
}

std::string folder_not_found_text(const std::string& name) {
    return name + "\nThe folder of this file cannot be found.\nCheck the path and try again.";
}

std::string replace_file_text(const std::string& name) {
    return name + " already exists.\nDo you want to replace it?";
}

// The reason is inserted as given, such as the strerror text that list_folder stores.
std::string unreadable_folder_text(const std::string& reason) {
    return "This folder cannot be read: " + reason + ".";
}

}  // namespace winapi
