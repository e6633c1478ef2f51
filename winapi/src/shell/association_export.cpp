// Export of the registry's file types to the desktop: a shared-MIME-info package, a
// desktop entry and an icon per type, and the default choice in mimeapps.list. The
// registry's command text is only ever re-quoted into the desktop entry, never run.
#include "shell/association_export.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "shell/child_process.h"
#include "shell/desktop_entry.h"
#include "shell/export_files.h"
#include "shell/icon_png.h"
#include "shell/running_program.h"

namespace winapi::shell {
namespace {

constexpr std::uint32_t kTypeString = 1;        // REG_SZ
constexpr std::uint32_t kTypeExpandString = 2;  // REG_EXPAND_SZ
// A mimeapps.list larger than this is left unchanged rather than read in part; read_whole_file
// reports it as too large.
constexpr std::size_t kMaxMimeAppsBytes = 1 << 20;
// id_of stops at this many bytes, so each exported file name stays short; a numeric suffix added
// for a duplicate may go past it.
constexpr std::size_t kMaxIdBytes = 64;

// Walked one child at a time from the type key; a missing step leaves the command key null for the
// rest of the walk.
const char* const kOpenCommandPath[] = {"shell", "open", "command"};

// Only string and expandable string values count. The text is cut at the first NUL, so a stored
// terminator and anything after it are dropped; with no NUL the whole data is kept. Expandable
// strings are taken as written, with nothing expanded.
bool string_value(const registry::Key& key, std::string* text, const char* name = "") {
    const registry::Value* value = key.value(name);
    if (value == nullptr || (value->type != kTypeString && value->type != kTypeExpandString)) {
        return false;
    }
    *text = value->data.substr(0, value->data.find('\0'));
    return true;
}

// Accepts letters, digits and _ - + ~ . only, so the glob "*.ext" built from it holds no wildcard
// or XML-special character: "tar.gz" passes, while "txt;" and "a b" fail. Empty fails, which also
// rejects a bare "." key.
bool usable_extension(const std::string& extension) {
    if (extension.empty()) {
        return false;
    }
    for (char c : extension) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+' ||
                             c == '~' || c == '.';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

// Each byte of the folded name that is not a lowercase letter, digit or . - + _ becomes '-', one
// per byte, so a two-byte UTF-8 character gives "--" and a folded "word doc" gives "word-doc".
// Different names can map to the same id, which collect_file_types resolves with numeric suffixes.
std::string id_of(const std::string& typeName) {
    std::string id;
    for (char c : registry::fold_case(typeName)) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '-' || c == '+' || c == '_';
        id.push_back(allowed ? c : '-');
        if (id.size() == kMaxIdBytes) {
            break;
        }
    }
    return id;
}

// Escapes the four characters that could end text or a double-quoted attribute; the apostrophe is
// left, as every attribute written here is double-quoted.
std::string xml_text(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// A MIME type name as the desktop's database takes it: "media/subtype", each part
// of letters, digits and the few marks the MIME rules allow.
bool usable_mime_type(const std::string& name) {
    // The single slash must be neither first nor last: "text/plain" passes, while "/plain",
    // "text/", "a/b/c" and names over 127 bytes fail.
    const std::size_t slash = name.find('/');
    if (slash == 0 || slash == std::string::npos || slash + 1 == name.size() ||
        name.size() > 127 || name.find('/', slash + 1) != std::string::npos) {
        return false;
    }
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '+' ||
                             c == '.' || c == '_';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

// A type without a usable Content Type gets a name under our prefix, e.g. id "txtfile" gives
// "application/x-qkwin-txtfile". The package, the desktop entry and mimeapps.list all call this,
// so they name the same type.
std::string mime_type_of(const FileType& type) {
    return type.mime_type.empty() ? kMimeTypePrefix + type.id : type.mime_type;
}

// One shared-MIME-info package per type, with a glob for each of its extensions; the icon element
// is written only when the caller has an icon file in place under the same qkwin- name.
std::string mime_package(const FileType& type, bool withIcon) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    xml += "  <mime-type type=\"" + xml_text(mime_type_of(type)) + "\">\n";
    xml += "    <comment>" + xml_text(type.description) + "</comment>\n";
    if (withIcon) {
        xml += "    <icon name=\"" + xml_text(kExportPrefix + type.id) + "\"/>\n";
    }
    for (const std::string& extension : type.extensions) {
        xml += "    <glob pattern=\"*." + xml_text(extension) + "\"/>\n";
    }
    xml += "  </mime-type>\n</mime-info>\n";
    return xml;
}

// Name and Exec go through escape_desktop_value. MimeType and Icon are built only from
// usable_mime_type and id_of output, which admit letters, digits and a few marks. NoDisplay keeps
// the entry out of menus while it still serves as a handler.
std::string desktop_entry(const FileType& type, bool withIcon) {
    std::string entry = "[Desktop Entry]\nType=Application\n";
    entry += "Name=" + escape_desktop_value(type.description) + "\n";
    entry += "Exec=" + escape_desktop_value(type.exec) + "\n";
    entry += "MimeType=" + mime_type_of(type) + ";\n";
    if (withIcon) {
        entry += std::string("Icon=") + kExportPrefix + type.id + "\n";
    }
    entry += "NoDisplay=true\nTerminal=false\n";
    return entry;
}

// Removes the qkwin-* files of `folder` with `suffix` that are not in `keep`.
bool remove_stale(const std::string& folder, const std::string& suffix,
                  const std::set<std::string>& keep) {
    bool removed = false;
    // list_files yields only regular files with our prefix and `suffix`, so links and other
    // programs' files are never unlinked. True when at least one file went, which tells the caller
    // to rebuild the database.
    for (const std::string& name : list_files(folder, kExportPrefix, suffix)) {
        if (keep.count(name) == 0 && unlink((folder + "/" + name).c_str()) == 0) {
            removed = true;
        }
    }
    return removed;
}

// True when the first argument of the split command names the running program; an empty or missing
// program gives false.
bool runs_this_program(const std::string& command) {
    const std::vector<std::string> arguments = split_command_line(command);
    return !arguments.empty() && !arguments[0].empty() && is_running_program(arguments[0]);
}

// Puts our default choices into the user's mimeapps.list. A list that is there but
// cannot be read whole is not written: what could not be read would be lost.
void update_mimeapps(const std::string& path, const std::map<std::string, std::string>& defaults) {
    std::string text;
    switch (read_whole_file(path, &text, kMaxMimeAppsBytes)) {
        case ReadResult::kRead:
            break;
        case ReadResult::kAbsent:
            // With no file and nothing to set, no file is created.
            if (defaults.empty()) {
                return;
            }
            text.clear();
            break;
        case ReadResult::kTooLarge:
            std::fprintf(stderr,
                         "qkwin: %s is larger than %zu bytes; left it unchanged, so the default "
                         "applications of the exported file types are not set in it\n",
                         path.c_str(), kMaxMimeAppsBytes);
            return;
        case ReadResult::kUnreadable:
            std::fprintf(stderr,
                         "qkwin: %s cannot be read; left it unchanged, so the default "
                         "applications of the exported file types are not set in it\n",
                         path.c_str());
            return;
    }
    // Our old lines are dropped and the current defaults added; the file is rewritten only when
    // that changes its text.
    const std::string updated = update_default_applications(text, kMimeTypePrefix, kExportPrefix, defaults);
    if (updated != text) {
        replace_file(path, updated, nullptr);
    }
}

void run_if_installed(const char* program, const std::string& folder) {
    // A missing updater is skipped silently, and the updater's exit status is not checked; the
    // exported files stay in place either way.
    const std::string path = find_on_path(program);
    if (!path.empty()) {
        run_and_wait(path, {folder});
    }
}

}  // namespace

std::vector<FileType> collect_file_types(const registry::Store& store, int* ownLeftOut) {
    // The count starts at zero on every call, so it reports this call alone.
    if (ownLeftOut != nullptr) {
        *ownLeftOut = 0;
    }
    const registry::Key& classes = store.root(registry::Root::kClassesRoot);
    // Keyed by the folded type name, so extensions whose values differ only in case share one
    // FileType; the map's sorted order also fixes which type keeps an unnumbered id.
    std::map<std::string, FileType> byType;  // by folded type name
    for (const auto& entry : classes.children) {
        const registry::Key& extensionKey = *entry.second;
        std::string typeName;
        // Skips keys that are not ".ext" with a usable extension, and those whose value names no
        // type; "." alone fails the length check.
        if (extensionKey.name.size() < 2 || extensionKey.name[0] != '.' ||
            !usable_extension(extensionKey.name.substr(1)) ||
            !string_value(extensionKey, &typeName) || typeName.empty()) {
            continue;
        }
        // The type key may be missing; the walk below then stays null and the extension is
        // skipped.
        const registry::Key* typeKey = classes.child(typeName);
        const registry::Key* commandKey = typeKey;
        for (const char* name : kOpenCommandPath) {
            commandKey = commandKey != nullptr ? commandKey->child(name) : nullptr;
        }
        std::string command;
        std::string exec;
        if (commandKey == nullptr || !string_value(*commandKey, &command)) {
            continue;
        }
        // Commands that cannot become an Exec line are skipped. One is counted only when its text
        // is not plain and its program is this very one, so `ownLeftOut` holds just this program's
        // own types that could not be expressed.
        if (!exec_from_command(command, &exec)) {
            if (ownLeftOut != nullptr && !is_plain_text(command) && runs_this_program(command)) {
                ++*ownLeftOut;
            }
            continue;
        }
        // exec_from_command always adds at least " %f", so an empty exec marks a type not seen
        // yet: the first extension fills in exec, description, icon and id, and later ones only
        // add their extension and maybe a MIME type.
        FileType& type = byType[registry::fold_case(typeName)];
        if (type.exec.empty()) {
            type.exec = exec;
            std::string description;
            // Prefers the type key's own plain-text value, then the key name if plain, else empty,
            // which the id replaces later.
            type.description = string_value(*typeKey, &description) && !description.empty() &&
                                       is_plain_text(description)
                                   ? description
                                   : (is_plain_text(typeKey->name) ? typeKey->name : "");
            const registry::Key* iconKey = typeKey->child("DefaultIcon");
            std::string icon;
            if (iconKey != nullptr && string_value(*iconKey, &icon)) {
                const IconLookup lookup =
                    program_icon(icon, &type.icon_width, &type.icon_height, &type.icon_pixels);
                // Width 0 means no PNG is written for the type; the other-program flag lets
                // export_file_types keep an icon that program already wrote.
                if (lookup != IconLookup::kFound) {
                    type.icon_width = 0;
                }
                type.icon_of_other_program = lookup == IconLookup::kOtherProgram;
            }
            // Built from the type key's stored name, not from the text of the extension's value.
            type.id = id_of(typeKey->name);
        }
        // The extension's "Content Type" names its MIME type on the platform; the
        // desktop then knows the type by that name, as a system-wide package would.
        std::string contentType;
        // The first usable Content Type among a type's extensions wins; later ones are ignored.
        if (type.mime_type.empty() && string_value(extensionKey, &contentType, "Content Type") &&
            usable_mime_type(contentType)) {
            type.mime_type = contentType;
        }
        type.extensions.push_back(registry::fold_case(extensionKey.name.substr(1)));
    }
    std::vector<FileType> types;
    std::set<std::string> ids;
    for (auto& entry : byType) {
        FileType& type = entry.second;
        // Type names that differ only in characters a file name cannot hold get numbers.
        const std::string base = type.id;
        // A taken id gets -2, -3 and so on: two types folding to "txtfile" become "txtfile" and
        // "txtfile-2". Checking the full set also catches a numbered id that matches another
        // type's own id.
        for (int suffix = 2; ids.count(type.id) != 0; ++suffix) {
            type.id = base + "-" + std::to_string(suffix);
        }
        ids.insert(type.id);
        if (type.description.empty()) {
            type.description = type.id;
        }
        types.push_back(std::move(type));
    }
    return types;
}

std::string data_home() {
    // Each variable counts only when it holds an absolute path; a relative or empty value falls
    // through to the next.
    const char* explicitHome = std::getenv("QKWIN_DATA_HOME");
    if (explicitHome != nullptr && explicitHome[0] == '/') {
        return explicitHome;
    }
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    // When HOME is unset or empty, the password database's home folder is used.
    if (home == nullptr || home[0] == '\0') {
        const passwd* user = getpwuid(getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0') {
        return "";
    }
    return std::string(home) + "/.local/share";
}

void export_file_types(const std::vector<FileType>& types, const std::string& home) {
    const std::string mimeFolder = home + "/mime";
    const std::string packagesFolder = mimeFolder + "/packages";
    const std::string applicationsFolder = home + "/applications";
    const std::string iconsFolder = home + "/icons/hicolor/32x32/apps";
    // The names written in this run, by folder; remove_stale deletes every other qkwin- file
    // there.
    std::set<std::string> packages;
    std::set<std::string> entries;
    std::set<std::string> icons;
    // MIME type to desktop entry name, filled only for entries actually written, so mimeapps.list
    // never points at an entry whose write failed.
    std::map<std::string, std::string> defaults;
    bool mimeChanged = false;
    bool applicationsChanged = false;
    for (const FileType& type : types) {
        const std::string base = kExportPrefix + type.id;
        const std::string iconName = base + ".png";
        std::string png;
        bool withIcon = false;
        // A PNG is written only when the icon's pixels were found and encoded; withIcon follows
        // the write, so the package and entry never name an icon file that failed.
        if (type.icon_width > 0 &&
            encode_icon_png(type.icon_width, type.icon_height, type.icon_pixels, &png)) {
            withIcon = replace_file(iconsFolder + "/" + iconName, png, nullptr);
        } else if (type.icon_of_other_program) {
            // Only the program the icon belongs to can make it; what it exported stays.
            struct stat info {};
            // lstat, so only a regular file at that name counts and a link there does not.
            withIcon = lstat((iconsFolder + "/" + iconName).c_str(), &info) == 0 &&
                        S_ISREG(info.st_mode);
        }
        if (withIcon) {
            icons.insert(iconName);
        }
        bool changed = false;
        // replace_file resets `changed` on each call, so it reports this file alone; an unchanged
        // file leaves the database flag as it was.
        if (replace_file(packagesFolder + "/" + base + ".xml", mime_package(type, withIcon),
                         &changed)) {
            packages.insert(base + ".xml");
            mimeChanged = mimeChanged || changed;
        }
        if (replace_file(applicationsFolder + "/" + base + ".desktop",
                         desktop_entry(type, withIcon), &changed)) {
            entries.insert(base + ".desktop");
            defaults[mime_type_of(type)] = base + ".desktop";
            applicationsChanged = applicationsChanged || changed;
        }
    }
    // remove_stale comes first in each expression so it always runs; placed after || it would be
    // skipped once a change was already recorded.
    mimeChanged = remove_stale(packagesFolder, ".xml", packages) || mimeChanged;
    applicationsChanged =
        remove_stale(applicationsFolder, ".desktop", entries) || applicationsChanged;
    // Icons need no database run, so the removal result is not kept.
    remove_stale(iconsFolder, ".png", icons);
    // Called even with no defaults, so lines left from types that are gone are removed.
    update_mimeapps(applicationsFolder + "/mimeapps.list", defaults);
    // The updaters run only when a package or entry was written or removed.
    if (mimeChanged) {
        run_if_installed("update-mime-database", mimeFolder);
    }
    if (applicationsChanged) {
        run_if_installed("update-desktop-database", applicationsFolder);
    }
}

}  // namespace winapi::shell
