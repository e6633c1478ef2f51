// The registry store file on disk: where it lives, and one locked transaction on it —
// read under the lock, change in memory, written back atomically before unlocking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "registry/registry_store.h"

namespace winapi::registry {

// $QKWIN_REGISTRY_FILE, else $XDG_CONFIG_HOME/qkwin/registry.txt, else
// ~/.config/qkwin/registry.txt; "" when no home folder can be found.
std::string store_path();

// What a transaction's change reports back.
struct Change {
    std::int32_t status = 0;  // the platform error code the caller returns
    bool modified = false;    // write the store back
};

// Runs `change` on the current store, holding the store's lock (a flock on
// "<store>.lock") from the read to the end of the write, so concurrent programs
// serialise their changes and none is lost. A damaged store is renamed aside to
// "<store>.damaged-<time>", reported in one line on standard error and replaced by
// an empty one. Returns the change's status, or ERROR_CANTREAD / ERROR_CANTWRITE when
// the store cannot be read or written, or ERROR_NOT_ENOUGH_QUOTA when the changed store
// would be larger than the store's limit (the change is then not kept). `limit` is that
// limit; only tests make it smaller than kMaxStoreBytes.
std::int32_t run_transaction(const std::function<Change(Store&)>& change,
                             std::size_t limit = kMaxStoreBytes);

}  // namespace winapi::registry
