// The registry calls the editor's association uses, with their results and error
// codes: creating and opening keys, writing and reading values (missing values,
// short buffers, a size query without a buffer, wrong types) and deleting keys (with
// subkeys, missing, through a closed handle). Everything happens below a key of the
// probe's own under HKEY_CURRENT_USER, removed at the start and the end.
#include <windows.h>

#include <cstring>

#include "probe_output.h"

namespace {

// Every key the probe makes lies below this path under HKEY_CURRENT_USER; remove_probe_keys spells
// out its two subkeys in full so that it can delete them from there.
constexpr char kProbeKey[] = "Software\\qkFontRegistryProbe";

// Turns the disposition that RegCreateKeyExA writes into a word, so a second create of the same
// path can be told apart from the first; "other" would show a value that is neither of the two.
const char* disposition_name(DWORD disposition) {
    switch (disposition) {
        case REG_CREATED_NEW_KEY:
            return "created";
        case REG_OPENED_EXISTING_KEY:
            return "opened";
        default:
            return "other";
    }
}

// Creates `path` below `parent` and prints the status and disposition.
HKEY create(HKEY parent, const char* path, const char* what) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    const LSTATUS status = RegCreateKeyExA(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_ALL_ACCESS, nullptr, &key, &disposition);
    probe::line("%s: status %ld, %s", what, static_cast<long>(status),
                status == ERROR_SUCCESS ? disposition_name(disposition) : "no key");
    // On failure the caller gets nullptr rather than whatever the call left in the key.
    return status == ERROR_SUCCESS ? key : nullptr;
}

void query(HKEY key, const char* name, DWORD bufferBytes, bool withBuffer, const char* what) {
    char buffer[64];
    // The '#' fill makes visible any byte within the reported size that the call did not write.
    std::memset(buffer, '#', sizeof buffer);
    DWORD type = 12345;
    // The size goes in as the buffer's capacity and comes back as the value's byte count; with no
    // buffer and a capacity of 0, the call can only report the size.
    DWORD size = bufferBytes;
    const LSTATUS status =
        RegQueryValueExA(key, name, nullptr, &type, withBuffer ? reinterpret_cast<BYTE*>(buffer)
                                                               : nullptr,
                         &size);
    // Only what the call wrote: the type and size when it says they are valid, the
    // bytes when it succeeded with a buffer.
    const bool described = status == ERROR_SUCCESS || status == ERROR_MORE_DATA;
    // The text is printed with the returned size as its length, which for a string written by
    // set_text includes the terminating null, so "default text" reports 13.
    probe::line("%s: status %ld, type %ld, size %ld, text '%.*s'", what,
                static_cast<long>(status), described ? static_cast<long>(type) : -1L,
                described ? static_cast<long>(size) : -1L,
                status == ERROR_SUCCESS && withBuffer ? static_cast<int>(size) : 0, buffer);
}

void set_text(HKEY key, const char* name, const char* text, const char* what) {
    // The length is strlen + 1, so the stored REG_SZ data carries its terminating null.
    const LSTATUS status = RegSetValueExA(key, name, 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(text),
                                          static_cast<DWORD>(std::strlen(text) + 1));
    probe::line("%s: status %ld", what, static_cast<long>(status));
}

// Deletes from the deepest key up and ignores every status, so it works whether or not the keys
// exist; it runs first to clear what a previous run left behind, and last to clean up.
void remove_probe_keys() {
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\qkFontRegistryProbe\\a\\b");
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\qkFontRegistryProbe\\a");
    RegDeleteKeyA(HKEY_CURRENT_USER, kProbeKey);
}

}  // namespace

int main() {
    remove_probe_keys();
    HKEY root = create(HKEY_CURRENT_USER, kProbeKey, "create the probe key");
    // The same path a second time shows the disposition for an existing key; nothing else needs
    // the handle, so it is closed at once.
    RegCloseKey(create(HKEY_CURRENT_USER, kProbeKey, "create it again"));
    // One call with a two-level path, relative to the probe key, makes both a and a\b.
    HKEY nested = create(root, "a\\b", "create two levels at once");
    RegCloseKey(nested);

    HKEY opened = nullptr;
    LSTATUS status = RegOpenKeyExA(root, "missing", 0, KEY_READ, &opened);
    probe::line("open a missing key: status %ld", static_cast<long>(status));
    status = RegOpenKeyExA(root, "a", 0, KEY_READ, &opened);
    probe::line("open an existing key: status %ld", static_cast<long>(status));
    if (status == ERROR_SUCCESS) {
        RegCloseKey(opened);
    }

    // A null value name writes the key's default, unnamed value.
    set_text(root, nullptr, "default text", "set the default value");
    set_text(root, "Content Type", "application/x-qkfont", "set a named value");
    query(root, nullptr, 64, true, "read the default value");
    query(root, "Content Type", 64, true, "read the named value");
    // With no buffer, a null data pointer is passed, so only the type and size can come back.
    query(root, "Content Type", 0, false, "size of the named value");
    // Five bytes is less than the 21 that "application/x-qkfont" needs with its null, so the
    // status shows what a short buffer gets.
    query(root, "Content Type", 5, true, "read into a 5-byte buffer");
    query(root, "absent", 64, true, "read a missing value");
    const DWORD number = 7;
    status = RegSetValueExA(root, "number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                            sizeof number);
    probe::line("set a DWORD value: status %ld", static_cast<long>(status));
    query(root, "number", 64, true, "read the DWORD value");
    // The REG_DWORD is declared with 2 data bytes, half of sizeof number, to see whether the call
    // accepts the mismatch.
    status = RegSetValueExA(root, "short", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 2);
    probe::line("set a DWORD value of 2 bytes: status %ld", static_cast<long>(status));

    // The order matters: "a" still holds "b" at this point, then "b" goes, then "a", then "a"
    // again once it is gone.
    probe::line("delete a key with a subkey: status %ld",
                static_cast<long>(RegDeleteKeyA(root, "a")));
    probe::line("delete the subkey: status %ld", static_cast<long>(RegDeleteKeyA(root, "a\\b")));
    probe::line("delete the emptied key: status %ld", static_cast<long>(RegDeleteKeyA(root, "a")));
    probe::line("delete it again: status %ld", static_cast<long>(RegDeleteKeyA(root, "a")));
    probe::line("delete a missing key: status %ld",
                static_cast<long>(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\qkFontNoSuchKey")));
    probe::line("delete with an empty subkey name: status %ld",
                static_cast<long>(RegDeleteKeyA(HKEY_CURRENT_USER, "")));

    probe::line("close the probe key: status %ld", static_cast<long>(RegCloseKey(root)));
    // root was closed by the line above, so this passes a handle that is no longer open.
    probe::line("close it again: status %ld", static_cast<long>(RegCloseKey(root)));
    remove_probe_keys();
    HKEY gone = nullptr;
    // Runs after the final remove_probe_keys, so the status shows whether the probe key is really
    // gone.
    status = RegOpenKeyExA(HKEY_CURRENT_USER, kProbeKey, 0, KEY_READ, &gone);
    probe::line("open the removed probe key: status %ld", static_cast<long>(status));
    return 0;
}
