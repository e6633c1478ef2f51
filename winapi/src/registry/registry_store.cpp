// The registry's tree in memory and its text form. The text is line based and every
// name and datum is escaped, so any bytes round-trip and a cut file is recognised by
// its missing "end" line.
#include "registry/registry_store.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace winapi::registry {
namespace {

// Version 1 names every key by its full path, in any order; it is still read, but a
// chain of deep keys written that way grows with the square of its depth. Version 2
// is what the writer gives: a key line names a key by the levels to go up from the
// previous key line's key and the names to go down from there, so every key's name is
// written once and the text is never longer than any text the reader accepts for the
// same store: a store read within the size limit is written back within it.
constexpr const char* kHeaderLineV1 = "qkwin-registry 1";
constexpr const char* kHeaderLine = "qkwin-registry 2";
constexpr const char* kEndLine = "end";
constexpr const char* kRootNames[kRootCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                "HKEY_LOCAL_MACHINE"};

struct TypeName {
    std::uint32_t type;
    const char* name;
};
constexpr TypeName kTypeNames[] = {{0, "none"},  {1, "sz"},       {2, "expand_sz"}, {3, "binary"},
                                   {4, "dword"}, {7, "multi_sz"}, {11, "qword"}};
// Largest type number written as a number (the platform's field is 32 bits).
constexpr std::uint64_t kMaxTypeNumber = 0xFFFFFFFFu;

bool stays_plain(unsigned char byte) {
    return byte > 0x20 && byte < 0x7F && byte != '%' && byte != '\\';
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::string escape(const std::string& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (stays_plain(byte)) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

// Reverses escape(); false for a raw byte that escape() never leaves plain, or a '%'
// without two hex digits, or a result longer than `limit`.
bool unescape(const std::string& text, std::size_t limit, std::string* out) {
    out->clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '%') {
            if (text.size() - i < 3) {
                return false;
            }
            const int high = hex_digit(text[i + 1]);
            const int low = hex_digit(text[i + 2]);
            if (high < 0 || low < 0) {
                return false;
            }
            out->push_back(static_cast<char>((high << 4) | low));
            i += 2;
        } else if (stays_plain(byte)) {
            out->push_back(text[i]);
        } else {
            return false;
        }
        if (out->size() > limit) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string type_token(std::uint32_t type) {
    for (const TypeName& known : kTypeNames) {
        if (known.type == type) {
            return known.name;
        }
    }
    return std::to_string(type);
}

bool parse_type(const std::string& token, std::uint32_t* type) {
    for (const TypeName& known : kTypeNames) {
        if (token == known.name) {
            *type = known.type;
            return true;
        }
    }
    // A number only for the types without a name, in the one form type_token writes.
    if (token.empty() || token.size() > 10 || (token[0] == '0' && token.size() > 1)) {
        return false;
    }
    std::uint64_t number = 0;
    for (char c : token) {
        if (c < '0' || c > '9') {
            return false;
        }
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (number > kMaxTypeNumber) {
        return false;
    }
    *type = static_cast<std::uint32_t>(number);
    return type_token(*type) == token;
}

void write_values(const Key& key, std::string* out) {
    for (const auto& entry : key.values) {
        const Value& value = entry.second;
        *out += "value ";
        *out += escape_field(value.name);
        *out += ' ';
        *out += type_token(value.type);
        *out += ' ';
        *out += escape_field(value.data);
        *out += '\n';
    }
}

// Writes one root's keys depth first, in folded name order. A key gets a line when it
// holds values or has no subkeys; the keys between two lines are named on the second.
// Its first component is the root when the previous line's key and this one meet only
// at the root, else the number of levels up from the previous line's key.
class KeyWriter {
  public:
    KeyWriter(const char* rootName, std::string* out) : root_name_(rootName), out_(out) {}

    void write_root(const Key& root) {
        if (!root.values.empty()) {
            write_line();
            write_values(root, out_);
        }
        visit_children(root);
    }

  private:
    void visit_children(const Key& key) {
        const std::size_t depth = path_.size();
        for (const auto& entry : key.children) {
            const Key& child = *entry.second;
            path_.push_back(&child);
            if (!child.values.empty() || child.children.empty()) {
                write_line();
                write_values(child, out_);
            }
            visit_children(child);
            path_.pop_back();
            // Back at `depth`: the next line's key meets the last one no deeper.
            meet_depth_ = std::min(meet_depth_, depth);
        }
    }

    // The line of the key at the end of path_. The walk went up from the previous
    // line's key no higher than meet_depth_, where the two keys' paths meet.
    void write_line() {
        std::size_t meet = meet_depth_;
        *out_ += "key ";
        if (!wrote_line_ || meet == 0) {
            *out_ += root_name_;
            meet = 0;
        } else {
            *out_ += std::to_string(line_depth_ - meet);
        }
        for (std::size_t i = meet; i < path_.size(); ++i) {
            *out_ += '\\';
            *out_ += escape(path_[i]->name);
        }
        *out_ += '\n';
        wrote_line_ = true;
        line_depth_ = path_.size();
        meet_depth_ = line_depth_;
    }

    const char* root_name_;
    std::string* out_;
    std::vector<const Key*> path_;  // the keys from below the root to the current one
    bool wrote_line_ = false;
    std::size_t line_depth_ = 0;  // depth of the previous line's key
    std::size_t meet_depth_ = 0;  // shallowest depth visited since that line
};

// Parser state: the key the following value lines belong to.
class StoreParser {
  public:
    StoreParser(Store* store, bool relativeLines)
        : store_(store), relative_lines_(relativeLines) {}

    bool parse_line(const std::string& line, std::string* reason) {
        const std::vector<std::string> tokens = split(line, ' ');
        if (tokens[0] == "key" && tokens.size() == 2) {
            return parse_key(tokens[1], reason);
        }
        if (tokens[0] == "value" && tokens.size() == 4) {
            return parse_value(tokens, reason);
        }
        *reason = "not a key or value line";
        return false;
    }

  private:
    // The levels to go up in a relative key line: digits without a leading zero.
    static bool parse_levels(const std::string& token, std::size_t* levels) {
        if (token.empty() || token.size() > 3 || (token[0] == '0' && token.size() > 1)) {
            return false;
        }
        *levels = 0;
        for (char c : token) {
            if (c < '0' || c > '9') {
                return false;
            }
            *levels = *levels * 10 + static_cast<std::size_t>(c - '0');
        }
        return true;
    }

    // Where a key line starts: a root, or (version 2) levels up from the last key.
    bool start_key_line(const std::string& first, std::string* reason) {
        for (int i = 0; i < kRootCount; ++i) {
            if (first == kRootNames[i]) {
                root_ = &store_->roots[i];
                path_.clear();
                return true;
            }
        }
        std::size_t levels = 0;
        if (!relative_lines_ || !parse_levels(first, &levels)) {
            *reason = "unknown root key";
            return false;
        }
        if (current_ == nullptr || levels > path_.size()) {
            *reason = "goes up from no key or past the root";
            return false;
        }
        path_.resize(path_.size() - levels);
        return true;
    }

    bool parse_key(const std::string& pathText, std::string* reason) {
        const std::vector<std::string> parts = split(pathText, '\\');
        if (parts.size() > kMaxKeyDepth + 1) {
            *reason = "key path too deep";
            return false;
        }
        if (!start_key_line(parts[0], reason)) {
            return false;
        }
        Key* key = path_.empty() ? root_ : path_.back();
        std::string name;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (!unescape(parts[i], kMaxKeyNameBytes, &name) || name.empty() ||
                name.find('\\') != std::string::npos) {
                *reason = "bad key name";
                return false;
            }
            if (path_.size() == kMaxKeyDepth) {
                *reason = "key path too deep";
                return false;
            }
            bool created = false;
            key = key->add_child(name, &created);
            path_.push_back(key);
        }
        current_ = key;
        return true;
    }

    bool parse_value(const std::vector<std::string>& tokens, std::string* reason) {
        if (current_ == nullptr) {
            *reason = "value before any key";
            return false;
        }
        std::string name;
        std::string data;
        std::uint32_t type = 0;
        if (tokens[1].empty() || tokens[1][0] != ':' ||
            !unescape(tokens[1].substr(1), kMaxValueNameBytes, &name)) {
            *reason = "bad value name";
            return false;
        }
        if (!parse_type(tokens[2], &type)) {
            *reason = "bad value type";
            return false;
        }
        if (tokens[3].empty() || tokens[3][0] != ':' ||
            !unescape(tokens[3].substr(1), kMaxValueDataBytes, &data)) {
            *reason = "bad value data";
            return false;
        }
        current_->set_value(name, type, std::move(data));
        return true;
    }

    Store* store_;
    const bool relative_lines_;
    Key* root_ = nullptr;
    std::vector<Key*> path_;  // the keys from below root_ to current_
    Key* current_ = nullptr;
};

// The 1-based line at which two texts first differ.
std::size_t first_differing_line(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        ++at;
    }
    return 1 + static_cast<std::size_t>(
                   std::count(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

}  // namespace

const char* root_name(Root root) {
    return kRootNames[static_cast<int>(root)];
}

std::string fold_case(const std::string& name) {
    std::string folded = name;
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

Key* Key::child(const std::string& childName) const {
    const auto found = children.find(fold_case(childName));
    return found == children.end() ? nullptr : found->second.get();
}

Key* Key::add_child(const std::string& childName, bool* created) {
    std::unique_ptr<Key>& slot = children[fold_case(childName)];
    *created = !slot;
    if (!slot) {
        slot = std::make_unique<Key>();
        slot->name = childName;
    }
    return slot.get();
}

bool Key::remove_child(const std::string& childName) {
    return children.erase(fold_case(childName)) != 0;
}

const Value* Key::value(const std::string& valueName) const {
    const auto found = values.find(fold_case(valueName));
    return found == values.end() ? nullptr : &found->second;
}

void Key::set_value(const std::string& valueName, std::uint32_t type, std::string data) {
    Value& slot = values[fold_case(valueName)];
    // A value set again keeps the case of its first name, as a key does.
    if (slot.name.empty()) {
        slot.name = valueName;
    }
    slot.type = type;
    slot.data = std::move(data);
}

Store::Store() {
    for (int i = 0; i < kRootCount; ++i) {
        roots[i].name = kRootNames[i];
    }
}

Key* Store::find(Root which, const std::vector<std::string>& path) {
    Key* key = &root(which);
    for (const std::string& name : path) {
        key = key->child(name);
        if (key == nullptr) {
            return nullptr;
        }
    }
    return key;
}

const Key* Store::find(Root which, const std::vector<std::string>& path) const {
    return const_cast<Store*>(this)->find(which, path);
}

std::string escape_field(const std::string& bytes) {
    return ":" + escape(bytes);
}

bool parse_store(const std::string& text, Store* store, ParseError* error) {
    *store = Store();
    if (text.size() > kMaxStoreBytes) {
        *error = {0, "larger than the store's limit"};
        return false;
    }
    if (text.empty() || text.back() != '\n') {
        *error = {0, "does not end with a complete line"};
        return false;
    }
    const std::vector<std::string> lines = split(text.substr(0, text.size() - 1), '\n');
    const bool version2 = lines[0] == kHeaderLine;
    if (!version2 && lines[0] != kHeaderLineV1) {
        *error = {1, "not a store header"};
        return false;
    }
    if (lines.size() < 2 || lines.back() != kEndLine) {
        *error = {lines.size(), "cut short: no end line"};
        return false;
    }
    StoreParser parser(store, version2);
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        std::string reason;
        if (!parser.parse_line(lines[i], &reason)) {
            *error = {i + 1, reason};
            return false;
        }
    }
    // Version 2 is only ever written, never edited: a text that is not exactly what the
    // writer gives for its keys is damaged, and one that is stays within any limit the
    // store it came from kept.
    if (version2) {
        const std::string written = serialize_store(*store);
        if (written != text) {
            *error = {first_differing_line(text, written), "not in the written form"};
            return false;
        }
    }
    return true;
}

std::string serialize_store(const Store& store) {
    std::string out = kHeaderLine;
    out += '\n';
    for (int i = 0; i < kRootCount; ++i) {
        KeyWriter(kRootNames[i], &out).write_root(store.roots[i]);
    }
    out += kEndLine;
    out += '\n';
    return out;
}

}  // namespace winapi::registry
