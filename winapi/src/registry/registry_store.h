// The registry's contents in memory and their text form: a tree of keys with typed
// values under the three predefined roots, parsed from and written to the store file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace winapi::registry {

// Limits of the store: the platform's own for names, ours for the rest, so a damaged
// or hostile store file cannot make the parser take unbounded memory.
constexpr std::size_t kMaxKeyNameBytes = 255;
constexpr std::size_t kMaxValueNameBytes = 16383;
constexpr std::size_t kMaxValueDataBytes = std::size_t{1} << 20;
constexpr std::size_t kMaxKeyDepth = 512;
constexpr std::size_t kMaxStoreBytes = std::size_t{64} << 20;

enum class Root : int { kClassesRoot = 0, kCurrentUser = 1, kLocalMachine = 2 };
constexpr int kRootCount = 3;

// The name the store file gives each root.
const char* root_name(Root root);

struct Value {
    std::string name;  // as the program gave it; "" is the key's default value
    std::uint32_t type = 0;
    std::string data;  // the bytes, exactly as set
};

// Key and value names compare without regard to ASCII case, as on the platform, and
// keep the case they were created with.
std::string fold_case(const std::string& name);

struct Key {
    std::string name;
    std::map<std::string, std::unique_ptr<Key>> children;  // by fold_case(name)
    std::map<std::string, Value> values;                   // by fold_case(name)

    Key* child(const std::string& childName) const;
    // The existing child or a new one; `created` tells which.
    Key* add_child(const std::string& childName, bool* created);
    bool remove_child(const std::string& childName);
    const Value* value(const std::string& valueName) const;
    void set_value(const std::string& valueName, std::uint32_t type, std::string data);
};

struct Store {
    Key roots[kRootCount];

    Store();
    Key& root(Root which) { return roots[static_cast<int>(which)]; }
    const Key& root(Root which) const { return roots[static_cast<int>(which)]; }
    // The key at `path` below `root`, nullptr when any part of it is absent.
    Key* find(Root which, const std::vector<std::string>& path);
    const Key* find(Root which, const std::vector<std::string>& path) const;
};

struct ParseError {
    std::size_t line = 0;  // 1-based; 0 for the file as a whole
    std::string reason;
};

// Parses the whole store text: version 2 exactly as serialize_store writes it, or the
// earlier version 1, whose "key" lines name full paths in any order. False (with
// `error` filled and `store` unspecified) for anything else.
bool parse_store(const std::string& text, Store* store, ParseError* error);

// The store's text (version 2): a header line; then, depth first in folded name order,
// a "key" line for each key that holds values or has no subkeys, followed by its
// "value" lines; then an "end" line. A key line starts at a root, or goes up a number
// of levels from the previous key line's key, and names the keys down from there. For
// any text parse_store accepts, the text of the store it gives is no longer.
std::string serialize_store(const Store& store);

// The escaped form of any bytes: printable ASCII stays, the rest becomes %XX; the
// ':' prefix makes an empty field visible.
std::string escape_field(const std::string& bytes);

}  // namespace winapi::registry
