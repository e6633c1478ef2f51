// The compiler's outputs: C++ data whose static initialiser registers the resources
// with the layer, and the dependency file that makes the build re-run the compiler
// when the script, a header or a picture changes.
#include <cstdio>

#include "rc_script.h"

namespace qkrc {
namespace {

// Bytes per row in the generated arrays; write_bytes ends a row after every sixteenth byte and
// after the last one.
constexpr int kBytesPerLine = 16;

// A C++ string literal holding `text` byte for byte. Octal escapes stop after three
// digits, so they never swallow a following character; '?' is escaped against trigraphs.
std::string quoted(const std::string& text) {
    std::string result = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\' || c == '?') {
            result += '\\';
            result += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            result += c;
        } else {
            char escape[8];
            // The fixed three-digit form always gives exactly three octal digits, so a newline
            // byte (10) becomes "\012". Eight bytes hold the backslash, the digits and the
            // terminator.
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            result += escape;
        }
    }
    return result + "\"";
}

// Gives the generated array's name from type and id, so a menu with id 7 becomes kMenu7. Any type
// other than menu or bitmap is named as an icon.
std::string array_name(const Resource& resource) {
    const char* prefix =
        resource.type == kTypeMenu ? "kMenu" : (resource.type == kTypeBitmap ? "kBitmap" : "kIcon");
    return prefix + std::to_string(resource.id);
}

// Flattens the menu tree depth first. Each popup is bracketed by a begin and an end record around
// its children's records. `count` is added to and never reset, and it counts every record written.
// For example, a popup holding one item and one separator gives four records.
void write_menu_records(const std::vector<MenuNode>& nodes, std::string* out, std::size_t* count) {
    for (const MenuNode& node : nodes) {
        switch (node.kind) {
            case MenuNode::Kind::kItem:
                *out += "    {MenuRecordKind::kItem, " + std::to_string(node.id) + "u, " +
                        quoted(node.text) + "},\n";
                ++*count;
                break;
            case MenuNode::Kind::kSeparator:
                *out += "    {MenuRecordKind::kSeparator, 0u, nullptr},\n";
                ++*count;
                break;
            case MenuNode::Kind::kPopup:
                *out += "    {MenuRecordKind::kPopupBegin, 0u, " + quoted(node.text) + "},\n";
                write_menu_records(node.children, out, count);
                *out += "    {MenuRecordKind::kPopupEnd, 0u, nullptr},\n";
                *count += 2;
                break;
        }
    }
}

void write_bytes(const std::string& data, std::string* out) {
    char byte[8];
    for (std::size_t i = 0; i < data.size(); ++i) {
        *out += i % kBytesPerLine == 0 ? "    " : " ";
        std::snprintf(byte, sizeof byte, "0x%02x,", static_cast<unsigned char>(data[i]));
        *out += byte;
        // With 20 bytes, rows end after index 15 and after index 19, giving a row of 16 and a row
        // of 4.
        if (i % kBytesPerLine == kBytesPerLine - 1 || i + 1 == data.size()) {
            *out += '\n';
        }
    }
}

std::string escaped_for_make(const std::string& path) {
    std::string result;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') {
            result += '\\';
        } else if (c == '$') {
            result += '$';
        }
        result += c;
    }
    return result;
}

}  // namespace

// Works in one pass over the resources. Each array definition is appended to `out` as its resource
// is met, while the table rows collect in `table`. The table is placed after all the arrays, so
// every row names an array already defined. A row holds type, id, data pointer, data size, menu
// records and record count.
std::string generate_source(const Script& script, const std::string& scriptPath) {
    std::string out;
    out += "// Resources of " + scriptPath + ",\n";
    out += "// compiled by qkrc. Edit the script, not this file.\n";
    out += "#include \"resources/resources.h\"\n\n";
    out += "namespace {\n\n";
    out += "using winapi::resources::MenuRecord;\n";
    out += "using winapi::resources::MenuRecordKind;\n";
    out += "using winapi::resources::ResourceRecord;\n\n";

    std::string table;
    for (const Resource& resource : script.resources) {
        const std::string name = array_name(resource);
        const std::string head =
            "    {" + std::to_string(resource.type) + ", " + std::to_string(resource.id) + ", ";
        if (resource.type == kTypeMenu) {
            std::size_t count = 0;
            std::string records;
            write_menu_records(resource.menu, &records, &count);
            // A menu with no records gets a row with null pointers and zero counts and no array,
            // since a C++ array cannot be declared with no elements.
            if (count == 0) {
                table += head + "nullptr, 0, nullptr, 0},\n";
                continue;
            }
            out += "const MenuRecord " + name + "[] = {\n" + records + "};\n\n";
            table += head + "nullptr, 0, " + name + ", " + std::to_string(count) + "},\n";
        } else {
            out += "const unsigned char " + name + "[] = {\n";
            write_bytes(resource.data, &out);
            out += "};\n\n";
            table += head + name + ", sizeof " + name + ", nullptr, 0},\n";
        }
    }
    // With no resources, neither the table nor the registrar is written, and the output is only an
    // empty anonymous namespace.
    if (!script.resources.empty()) {
        out += "const ResourceRecord kResources[] = {\n" + table + "};\n\n";
        out += "struct Registrar {\n";
        out += "    Registrar() {\n";
        out += "        winapi::resources::register_resources(kResources,\n";
        out +=
            "                                              sizeof kResources / sizeof "
            "kResources[0]);\n";
        out += "    }\n";
        out += "};\n\n";
        // A namespace-scope object whose constructor runs during static initialisation and hands
        // the table to register_resources.
        out += "const Registrar kRegistrar;\n\n";
    }
    out += "}  // namespace\n";
    return out;
}

std::string generate_depfile(const Script& script, const std::string& output) {
    // Puts the output target first, then each dependency on its own continued line, such as
    // "out.cpp: \" followed by "  app.rc".
    std::string out = escaped_for_make(output) + ":";
    for (const std::string& file : script.dependencies) {
        out += " \\\n  " + escaped_for_make(file);
    }
    return out + "\n";
}

}  // namespace qkrc
