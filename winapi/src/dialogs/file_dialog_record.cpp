// Reading and answering OPENFILENAMEA, and the common dialogs' last-error value.
#include "dialogs/file_dialog_record.h"

#include <cstring>

#include "dialogs/file_paths.h"

namespace winapi {
namespace {

// The one value CommDlgExtendedError reports, as the platform keeps it per thread.
DWORD& last_error() {
    static DWORD code = 0;
    return code;
}

// The largest value a WORD holds; nFileOffset, nFileExtension and the size reported for a small
// buffer are all WORDs.
constexpr std::size_t kMaxWordOffset = 0xFFFF;

}  // namespace

DWORD check_file_record(const OPENFILENAMEA* record) {
    if (record == nullptr) {
        return CDERR_INITIALIZATION;
    }
    // Both the full structure size and the shorter version-400 size are accepted.
    if (record->lStructSize != sizeof(OPENFILENAMEA) &&
        record->lStructSize != OPENFILENAME_SIZE_VERSION_400A) {
        return CDERR_STRUCTSIZE;
    }
    // With no buffer or no room there is nowhere to read the start name from or write the answer
    // to.
    if (record->lpstrFile == nullptr || record->nMaxFile == 0) {
        return CDERR_INITIALIZATION;
    }
    return 0;
}

std::string initial_file_text(const OPENFILENAMEA& record) {
    // The search stops at nMaxFile, so a buffer with no zero in it yields all nMaxFile bytes.
    const void* end = std::memchr(record.lpstrFile, '\0', record.nMaxFile);
    const std::size_t length =
        end == nullptr ? record.nMaxFile
                       : static_cast<std::size_t>(static_cast<const char*>(end) - record.lpstrFile);
    return std::string(record.lpstrFile, length);
}

DWORD store_file_choice(OPENFILENAMEA& record, const std::string& path, std::size_t filterPair) {
    const std::size_t needed = path.size() + 1;
    if (needed > record.nMaxFile) {
        if (record.nMaxFile >= 2) {
            // The size includes the zero and is clamped to what a WORD holds: a 70000-character
            // path reports 65535. memcpy writes it whatever the buffer's alignment.
            const std::size_t shown = needed > kMaxWordOffset ? kMaxWordOffset : needed;
            const WORD size = static_cast<WORD>(shown);
            std::memcpy(record.lpstrFile, &size, sizeof(size));
        }
        return FNERR_BUFFERTOOSMALL;
    }
    // find_last_of gives npos for a path with no '/', and npos + 1 wraps to 0, so the name starts
    // at 0; for "/tmp/a.txt" it starts at 5.
    const std::size_t nameOffset = path.find_last_of('/') + 1;
    const std::string name = path.substr(nameOffset);
    std::size_t extensionOffset = path.size();  // no extension: the terminating zero
    if (!name.empty() && name.back() == '.') {
        // Offset 0 marks a name that ends in '.'.
        extensionOffset = 0;  // a name typed ending in '.'
    } else if (extension_offset(name) != std::string::npos) {
        extensionOffset = nameOffset + extension_offset(name);
    }
    // Checked before anything is copied, so a refused answer leaves the caller's buffer as it was.
    if (nameOffset > kMaxWordOffset || extensionOffset > kMaxWordOffset) {
        return FNERR_INVALIDFILENAME;
    }
    std::memcpy(record.lpstrFile, path.c_str(), needed);
    record.nFileOffset = static_cast<WORD>(nameOffset);
    record.nFileExtension = static_cast<WORD>(extensionOffset);
    if (filterPair != std::string::npos) {
        // Stored 1-based, the way the caller gives it.
        record.nFilterIndex = static_cast<DWORD>(filterPair + 1);
    }
    if (record.lpstrFileTitle != nullptr && record.nMaxFileTitle > 0) {
        // The title is cut to fit and always zero-terminated: with nMaxFileTitle 4, "a.txt"
        // becomes "a.t".
        const std::size_t fits =
            name.size() < record.nMaxFileTitle ? name.size() : record.nMaxFileTitle - 1;
        std::memcpy(record.lpstrFileTitle, name.data(), fits);
        record.lpstrFileTitle[fits] = '\0';
    }
    return 0;
}

void set_common_dialog_error(DWORD code) {
    last_error() = code;
}

}  // namespace winapi

DWORD WINAPI CommDlgExtendedError(void) {
    return winapi::last_error();
}
