// Small file helpers of the association export: whole-file reads, atomic replacement
// that leaves an unchanged file alone, and the default-application list.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace winapi::shell {

enum class ReadResult {
    kRead,
    kAbsent,      // nothing at the path
    kTooLarge,    // over the reader's limit
    kUnreadable,  // there, but it cannot be read whole
};

// The whole file at `path`, at most `limit` bytes. Anything but kRead leaves
// `contents` unspecified.
ReadResult read_whole_file(const std::string& path, std::string* contents, std::size_t limit);

// False when the file cannot be read (absent, unreadable, or over `limit` bytes).
bool read_file(const std::string& path, std::string* contents, std::size_t limit);

// Writes `contents` to `path` through a temporary file and a rename, creating the
// folders on the way; does nothing when the file already holds exactly that. A
// symbolic link at `path` stays: the file it leads to is replaced, and an existing
// file keeps its permissions. `changed` (optional) tells whether the file was written.
bool replace_file(const std::string& path, const std::string& contents, bool* changed);

// Makes the [Default Applications] group of the mimeapps.list text `text` hold exactly
// `ours` (MIME type -> desktop file name) among the lines that are ours: a type that
// starts with `typePrefix`, a type of `ours`, or a line naming only one desktop file
// that starts with `entryPrefix`. Every other line stays as it was. Returns the new text.
std::string update_default_applications(const std::string& text, const std::string& typePrefix,
                                        const std::string& entryPrefix,
                                        const std::map<std::string, std::string>& ours);

// Names of the regular files in `folder` that start with `prefix` and end with `suffix`.
std::vector<std::string> list_files(const std::string& folder, const std::string& prefix,
                                    const std::string& suffix);

}  // namespace winapi::shell
