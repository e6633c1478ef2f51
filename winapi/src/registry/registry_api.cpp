// The registry functions of the layer: checked key handles over the per-user store,
// each call one locked transaction on the store file.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/handle_table.h"
#include "registry/registry_file.h"
#include "registry/registry_store.h"
#include "shlwapi.h"
#include "winreg.h"

namespace winapi::registry {
namespace {

// An open key: the path it was opened at (looked up again on every use, since
// another program may have changed the store in between) and the rights asked for.
struct OpenKey {
    // Which of the predefined roots the key lies under; its index matches the position of the
    // root's handle in the table inside resolve.
    Root root = Root::kClassesRoot;
    // Names from the root down; empty for a root itself.
    std::vector<std::string> path;
    // Rights recorded at open time and checked by the value calls and by subkey creation; roots
    // get KEY_ALL_ACCESS.
    REGSAM access = 0;
};

// A function-local static, so the table exists on first use whatever the order of static
// initialisation.
HandleTable<OpenKey>& open_keys() {
    static HandleTable<OpenKey> table(kRegistryKeyTag);
    return table;
}

// The key a handle names: a predefined root or a live handle; false otherwise.
bool resolve(HKEY handle, OpenKey* key) {
    // The order here must follow the numbering of Root, since the index is cast straight to it.
    static const HKEY kRoots[kRootCount] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER,
                                            HKEY_LOCAL_MACHINE};
    for (int i = 0; i < kRootCount; ++i) {
        if (handle == kRoots[i]) {
            key->root = static_cast<Root>(i);
            key->path.clear();
            key->access = KEY_ALL_ACCESS;
            return true;
        }
    }
    // A copy is taken so that later calls work on the key's path as it was opened, not on the
    // table's entry.
    const OpenKey* found = open_keys().find(handle);
    if (found == nullptr) {
        return false;
    }
    *key = *found;
    return true;
}

// Splits a subkey path at its backslashes. NULL and "" name the key itself; one
// trailing backslash is allowed; a leading one or an empty name between two is not.
LSTATUS split_subkey(LPCSTR subKey, std::vector<std::string>* names) {
    names->clear();
    if (subKey == nullptr || subKey[0] == '\0') {
        return ERROR_SUCCESS;
    }
    // Example: "Software\App\" loses its trailing backslash and splits into "Software" and "App";
    // "A\\B" yields an empty name and ERROR_BAD_PATHNAME.
    std::string text = subKey;
    if (text[0] == '\\') {
        return ERROR_BAD_PATHNAME;
    }
    if (text.back() == '\\') {
        text.pop_back();
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\\', start);
        const std::string name =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (name.empty()) {
            return ERROR_BAD_PATHNAME;
        }
        if (name.size() > kMaxKeyNameBytes) {
            return ERROR_INVALID_PARAMETER;
        }
        names->push_back(name);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return ERROR_SUCCESS;
}

// The handle's key and the subkey path below it, joined; ERROR_INVALID_HANDLE for a
// handle that is neither a root nor open.
LSTATUS target_of(HKEY handle, LPCSTR subKey, OpenKey* target, OpenKey* parent) {
    if (!resolve(handle, parent)) {
        return ERROR_INVALID_HANDLE;
    }
    std::vector<std::string> names;
    const LSTATUS split = split_subkey(subKey, &names);
    if (split != ERROR_SUCCESS) {
        return split;
    }
    // The depth counts the handle's own path too: a handle three deep plus two new names makes
    // five.
    if (parent->path.size() + names.size() > kMaxKeyDepth) {
        return ERROR_INVALID_PARAMETER;
    }
    *target = *parent;
    target->path.insert(target->path.end(), names.begin(), names.end());
    return ERROR_SUCCESS;
}

// The table takes ownership of the key; the handle only names its slot until RegCloseKey removes
// it.
HKEY insert_handle(OpenKey key) {
    return to_handle<HKEY>(open_keys().insert(std::make_unique<OpenKey>(std::move(key))));
}

LSTATUS delete_key(HKEY hKey, LPCSTR lpSubKey, bool withSubkeys) {
    // Unlike split_subkey, NULL is refused here, while "" on an open key names that key itself.
    if (lpSubKey == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    OpenKey parent;
    OpenKey target;
    const LSTATUS status = target_of(hKey, lpSubKey, &target, &parent);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    // An empty path can only come from a predefined root with an empty subkey.
    if (target.path.empty()) {
        return ERROR_ACCESS_DENIED;  // the predefined roots stay
    }
    return run_transaction([&](Store& store) {
        // The handle's own key is checked first so that a vanished parent reports
        // ERROR_KEY_DELETED rather than a missing subkey.
        if (store.find(parent.root, parent.path) == nullptr) {
            return Change{ERROR_KEY_DELETED, false};
        }
        // All names but the last give the key holding the one to delete; a missing holder also
        // ends in ERROR_FILE_NOT_FOUND.
        const std::vector<std::string> holderPath(target.path.begin(), target.path.end() - 1);
        Key* holder = store.find(target.root, holderPath);
        Key* doomed = holder != nullptr ? holder->child(target.path.back()) : nullptr;
        if (doomed == nullptr) {
            return Change{ERROR_FILE_NOT_FOUND, false};
        }
        // Without withSubkeys only a key with no children may go, as RegDeleteKeyA expects.
        if (!withSubkeys && !doomed->children.empty()) {
            return Change{ERROR_ACCESS_DENIED, false};
        }
        holder->remove_child(target.path.back());
        return Change{ERROR_SUCCESS, true};
    });
}

}  // namespace
}  // namespace winapi::registry

using namespace winapi::registry;

LSTATUS WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass,
                               DWORD dwOptions, REGSAM samDesired,
                               const LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                               LPDWORD lpdwDisposition) {
    (void)Reserved;
    (void)lpClass;  // classes of keys are not kept
    (void)lpSecurityAttributes;
    if (phkResult == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *phkResult = nullptr;
    // Only persistent keys are supported; volatile and other options are refused.
    if (dwOptions != REG_OPTION_NON_VOLATILE) {
        return ERROR_INVALID_PARAMETER;
    }
    OpenKey parent;
    OpenKey target;
    LSTATUS status = target_of(hKey, lpSubKey, &target, &parent);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    target.access = samDesired;
    DWORD disposition = REG_OPENED_EXISTING_KEY;
    status = run_transaction([&](Store& store) {
        Key* key = store.find(parent.root, parent.path);
        if (key == nullptr) {
            return Change{ERROR_KEY_DELETED, false};
        }
        bool modified = false;
        // Each missing name below the handle's key is created; creating one needs
        // KEY_CREATE_SUB_KEY on the handle, while names that already exist pass without it.
        // Example: parent path A, target A\B\C, B existing and C new: B is opened, C created, and
        // the disposition ends as REG_CREATED_NEW_KEY.
        for (std::size_t i = parent.path.size(); i < target.path.size(); ++i) {
            if (key->child(target.path[i]) == nullptr &&
                (parent.access & KEY_CREATE_SUB_KEY) == 0) {
                return Change{ERROR_ACCESS_DENIED, false};
            }
            bool created = false;
            key = key->add_child(target.path[i], &created);
            modified = modified || created;
            disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        }
        // When nothing was created the transaction reports no change, so the store file is not
        // rewritten.
        return Change{ERROR_SUCCESS, modified};
    });
    if (status != ERROR_SUCCESS) {
        return status;
    }
    *phkResult = insert_handle(std::move(target));
    if (lpdwDisposition != nullptr) {
        *lpdwDisposition = disposition;
    }
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                             PHKEY phkResult) {
    (void)ulOptions;
    if (phkResult == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *phkResult = nullptr;
    OpenKey parent;
    OpenKey target;
    LSTATUS status = target_of(hKey, lpSubKey, &target, &parent);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    target.access = samDesired;
    // A read-only transaction: it confirms the handle's key still exists, then that the target
    // does.
    status = run_transaction([&](Store& store) {
        if (store.find(parent.root, parent.path) == nullptr) {
            return Change{ERROR_KEY_DELETED, false};
        }
        return Change{
            store.find(target.root, target.path) != nullptr ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND,
            false};
    });
    if (status != ERROR_SUCCESS) {
        return status;
    }
    *phkResult = insert_handle(std::move(target));
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegCloseKey(HKEY hKey) {
    OpenKey key;
    if (!resolve(hKey, &key)) {
        return ERROR_INVALID_HANDLE;
    }
    // A predefined root passes resolve, so closing one still returns success.
    open_keys().remove(hKey);  // a predefined root is not in the table and stays valid
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                              const BYTE* lpData, DWORD cbData) {
    (void)Reserved;
    OpenKey key;
    if (!resolve(hKey, &key)) {
        return ERROR_INVALID_HANDLE;
    }
    // The rights checked are those given when the handle was opened, not the parent's.
    if ((key.access & KEY_SET_VALUE) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    // A null name and "" both name the key's default value.
    const std::string name = lpValueName != nullptr ? lpValueName : "";
    if (name.size() > kMaxValueNameBytes || cbData > kMaxValueDataBytes ||
        (lpData == nullptr && cbData != 0)) {
        return ERROR_INVALID_PARAMETER;
    }
    // The bytes are copied before the transaction; a null pointer with a size of zero stores empty
    // data.
    std::string data(reinterpret_cast<const char*>(lpData), lpData != nullptr ? cbData : 0);
    return run_transaction([&](Store& store) {
        Key* found = store.find(key.root, key.path);
        if (found == nullptr) {
            return Change{ERROR_KEY_DELETED, false};
        }
        found->set_value(name, dwType, std::move(data));
        return Change{ERROR_SUCCESS, true};
    });
}

LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                LPBYTE lpData, LPDWORD lpcbData) {
    OpenKey key;
    if (!resolve(hKey, &key)) {
        return ERROR_INVALID_HANDLE;
    }
    // A data buffer is useless without its size, so that pairing is refused.
    if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    if ((key.access & KEY_QUERY_VALUE) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    const std::string name = lpValueName != nullptr ? lpValueName : "";
    // The value is copied out inside the transaction so the caller's buffers are filled after the
    // lock is gone.
    Value found;
    const LSTATUS status = run_transaction([&](Store& store) {
        const Key* holder = store.find(key.root, key.path);
        if (holder == nullptr) {
            return Change{ERROR_KEY_DELETED, false};
        }
        const Value* value = holder->value(name);
        if (value == nullptr) {
            return Change{ERROR_FILE_NOT_FOUND, false};
        }
        found = *value;
        return Change{ERROR_SUCCESS, false};
    });
    if (status != ERROR_SUCCESS) {
        return status;
    }
    if (lpType != nullptr) {
        *lpType = found.type;
    }
    const auto size = static_cast<DWORD>(found.data.size());
    // Example: a 10-byte value and *lpcbData of 8 give ERROR_MORE_DATA with *lpcbData set to 10
    // and nothing copied; a null lpData with a size pointer only reports the size.
    if (lpData != nullptr) {
        if (*lpcbData < size) {
            *lpcbData = size;
            return ERROR_MORE_DATA;
        }
        std::memcpy(lpData, found.data.data(), found.data.size());
    }
    if (lpcbData != nullptr) {
        *lpcbData = size;
    }
    return ERROR_SUCCESS;
}

// Only a key without subkeys can be deleted this way.
LSTATUS WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
    return delete_key(hKey, lpSubKey, false);
}

// Deletes the key together with everything below it.
LSTATUS WINAPI SHDeleteKeyA(HKEY hkey, LPCSTR pszSubKey) {
    return delete_key(hkey, pszSubKey, true);
}
