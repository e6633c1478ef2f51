// The temporary files a save writes beside its target before renaming them
// over it: their names, the lock a live save holds on its own, and the removal
// of those that saves killed part way left behind. Private to the font core.
#pragma once

#include <cstddef>
#include <string>

namespace qkf_internal {

// The folder part of a path ("" for a bare name) and a name joined to a folder.
std::string folder_of(const std::string& path);
std::string join(const std::string& folder, const std::string& name);

// Creates a new, empty temporary file beside `target` and returns a descriptor
// open for writing, or -1 with errno set. `*temporary` receives its path. Where
// the file system has locks, `*lock` receives a second descriptor that holds an
// exclusive lock on the file until it is closed (else -1): other saves leave a
// locked temporary alone, so it must stay open until the file has its final name.
int create_save_temporary(const std::string& target, std::string* temporary, int* lock);

// Removes the temporary files that earlier saves of `target`, killed or crashed
// before they finished, left in its folder; see the .cpp for what counts as one.
// `leading` is the first `leadingSize` bytes this save writes: a leftover of a
// save of the same kind of file begins with them. Done on POSIX systems only:
// elsewhere it does nothing.
void remove_stale_temporaries(const std::string& target, const void* leading,
                              std::size_t leadingSize);

}  // namespace qkf_internal
