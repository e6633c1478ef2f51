// Feeds arbitrary text to the resource compiler's preprocessor and parser. The input is
// the script, and after a NUL byte the header it may include as "resource.h". Every
// file lives in memory under /fuzz: the script cannot make the target read anything
// else, so a name like "/etc/passwd" or "/dev/stdin" is simply a file that cannot be
// opened. A refused script must say "file:line: reason" on one line, with a file the
// compiler read and a line inside it; an accepted one must keep the compiler's limits
// and come out as C++ whose string literals give back the menu texts byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "rc_script.h"

namespace {

const char kScriptPath[] = "/fuzz/main.rc";
const char kHeaderPath[] = "/fuzz/resource.h";

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// The smallest files the compiler takes as a BMP and as an icon: it embeds them
// unchecked beyond their first bytes, so their contents do not matter here.
std::string small_bmp() {
    std::string data(14 + 12, '\0');
    data[0] = 'B';
    data[1] = 'M';
    return data;
}

std::string small_icon() {
    std::string data(6 + 16, '\0');
    data[2] = 1;
    data[4] = 1;
    return data;
}

using Files = std::map<std::string, std::string>;

// 1 + the number of line breaks: the last line a message about `text` may name.
int last_line(const std::string& text) {
    int lines = 1;
    for (char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

void check_refusal(const std::string& error, const Files& files) {
    if (error.empty() || error.find('\n') != std::string::npos) {
        fail("the reason is not one line");
    }
    const std::size_t colon = error.find(':');
    const auto file = files.find(error.substr(0, colon == std::string::npos ? 0 : colon));
    if (file == files.end()) {
        fail("the reason does not start with a file the script reached");
    }
    std::size_t at = colon + 1;
    long line = 0;
    while (at < error.size() && error[at] >= '0' && error[at] <= '9' && line < 1000000) {
        line = line * 10 + (error[at++] - '0');
    }
    if (line < 1 || line > last_line(file->second) || error.compare(at, 2, ": ") != 0 ||
        error.size() == at + 2) {
        fail("the reason does not name a line of its file");
    }
}

void flatten_texts(const std::vector<qkrc::MenuNode>& nodes, int depth,
                   std::vector<std::string>* texts) {
    if (!nodes.empty() && depth > qkrc::kMaxMenuDepth) {
        fail("a menu has more levels than the limit");
    }
    for (const qkrc::MenuNode& node : nodes) {
        if (node.kind == qkrc::MenuNode::Kind::kSeparator) {
            continue;
        }
        if (node.kind == qkrc::MenuNode::Kind::kItem && node.id > qkrc::kMaxCommandId) {
            fail("a command id is out of range");
        }
        texts->push_back(node.text);
        if (node.kind == qkrc::MenuNode::Kind::kPopup) {
            flatten_texts(node.children, depth + 1, texts);
        }
    }
}

// Reads the C++ string literal that opens at `line[at]`, as a compiler would.
bool read_literal(const std::string& line, std::size_t at, std::string* text,
                  std::size_t* end) {
    if (at >= line.size() || line[at] != '"') {
        return false;
    }
    for (std::size_t i = at + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            *end = i + 1;
            return true;
        }
        if (c != '\\') {
            text->push_back(c);
            continue;
        }
        if (++i == line.size()) {
            return false;
        }
        if (line[i] >= '0' && line[i] <= '7') {
            int value = 0;
            for (int digits = 0; digits < 3 && i < line.size() && line[i] >= '0' && line[i] <= '7';
                 ++digits) {
                value = value * 8 + (line[i++] - '0');
            }
            --i;
            text->push_back(static_cast<char>(value));
        } else if (line[i] == '"' || line[i] == '\\' || line[i] == '?') {
            text->push_back(line[i]);
        } else {
            return false;
        }
    }
    return false;
}

// The texts of the generated menu records, in order.
std::vector<std::string> generated_texts(const std::string& source) {
    std::vector<std::string> texts;
    std::size_t start = 0;
    while (start < source.size()) {
        std::size_t stop = source.find('\n', start);
        if (stop == std::string::npos) {
            stop = source.size();
        }
        const std::string line = source.substr(start, stop - start);
        start = stop + 1;
        const bool item = line.rfind("    {MenuRecordKind::kItem, ", 0) == 0;
        const bool popup = line.rfind("    {MenuRecordKind::kPopupBegin, ", 0) == 0;
        if (!item && !popup) {
            continue;
        }
        std::string text;
        std::size_t end = 0;
        if (!read_literal(line, line.find('"'), &text, &end) || line.substr(end) != "},") {
            fail("a menu record is not one well-formed line");
        }
        texts.push_back(text);
    }
    return texts;
}

void check_script(const qkrc::Script& script, const Files& files) {
    std::set<std::pair<int, int>> seen;
    std::vector<std::string> texts;
    for (const qkrc::Resource& resource : script.resources) {
        if (resource.id < 1 || resource.id > static_cast<int>(qkrc::kMaxResourceId) ||
            !seen.emplace(resource.type, resource.id).second) {
            fail("a resource id is out of range or given twice");
        }
        flatten_texts(resource.menu, 1, &texts);
    }
    for (const std::string& file : script.dependencies) {
        if (files.count(file) == 0) {
            fail("a dependency is not a file the script could reach");
        }
    }
    if (generated_texts(qkrc::generate_source(script, kScriptPath)) != texts) {
        fail("the generated source does not give back the menu texts");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    Files files;
    files[kScriptPath] = input.substr(0, split);
    if (split != std::string::npos) {
        files[kHeaderPath] = input.substr(split + 1);
    }
    for (const char* folder : {"/fuzz/", "/fuzz/res/"}) {
        files[std::string(folder) + "pen.bmp"] = small_bmp();
        files[std::string(folder) + "qk.ico"] = small_icon();
    }
    const qkrc::FileReader reader = [&files](const std::string& path, std::string* contents,
                                             bool* tooLarge) {
        *tooLarge = false;
        const auto found = files.find(path);
        if (found == files.end()) {
            return false;
        }
        *contents = found->second;
        return true;
    };
    qkrc::Script script;
    std::string error;
    if (qkrc::compile_script(kScriptPath, reader, &script, &error)) {
        check_script(script, files);
    } else {
        check_refusal(error, files);
    }
    return 0;
}
