// The statements of the supported script subset: `id MENU` blocks with POPUP and
// MENUITEM, and `id BITMAP "file"` / `id ICON "file"` naming files beside the script.
#include <map>
#include <set>
#include <utility>

#include "rc_lexer.h"
#include "rc_script.h"

namespace qkrc {
namespace {

// Statements and resource types of the full script language that this compiler does
// not take, named so that the error says so instead of calling them unknown.
const std::set<std::string> kUnsupportedStatements = {"LANGUAGE", "STRINGTABLE", "CHARACTERISTICS",
                                                      "VERSION"};
// Checked only in the type position after an id. The same word elsewhere gets the ordinary error
// for that position.
const std::set<std::string> kUnsupportedTypes = {
    "ACCELERATORS", "ANICURSOR", "ANIICON",     "CURSOR",  "DIALOG",      "DIALOGEX",
    "DLGINCLUDE",   "DLGINIT",   "FONT",        "HTML",    "MENUEX",      "MESSAGETABLE",
    "PLUGPLAY",     "RCDATA",    "TEXTINCLUDE", "TOOLBAR", "VERSIONINFO", "VXD"};
// Memory options of old scripts; they mean nothing here.
const std::set<std::string> kIgnoredOptions = {"DISCARDABLE", "MOVEABLE", "FIXED",
                                               "PURE",        "IMPURE",   "PRELOAD",
                                               "LOADONCALL",  "SHARED",   "NONSHARED"};
const std::set<std::string> kUnsupportedItemOptions = {"CHECKED",  "GRAYED",       "HELP",
                                                       "INACTIVE", "MENUBARBREAK", "MENUBREAK"};

// Any value other than menu or bitmap prints as ICON. statement only ever produces these three
// types.
std::string type_name(int type) {
    switch (type) {
        case kTypeMenu:
            return "MENU";
        case kTypeBitmap:
            return "BITMAP";
        default:
            return "ICON";
    }
}

std::string describe(const Token& token) {
    switch (token.kind) {
        case TokenKind::kEndOfFile:
            return "end of file";
        case TokenKind::kString:
            return "\"" + token.raw + "\"";
        default:
            return "'" + token.text + "'";
    }
}

// Uses the same backslash conversion as include names. Raw text keeps "res\pen.bmp" as typed, so
// it becomes "res/pen.bmp" after the script's folder.
std::string file_path_of(const std::string& scriptFolder, const std::string& raw) {
    std::string name;
    for (char c : raw) {
        if (c == '\\') {
            if (name.empty() || name.back() != '/') {
                name += '/';
            }
        } else {
            name += c;
        }
    }
    return !name.empty() && name[0] == '/' ? name : scriptFolder + name;
}

// Requires the "BM" signature plus room for a 14-byte file header and at least a 12-byte info
// header. Nothing beyond that is parsed.
bool looks_like_bmp(const std::string& data) {
    return data.size() >= 14 + 12 && data[0] == 'B' && data[1] == 'M';
}

// Requires a 6-byte header with reserved 0, type 1 and a nonzero image count, plus room for one
// 16-byte directory entry.
bool looks_like_ico(const std::string& data) {
    return data.size() >= 6 + 16 && data[0] == 0 && data[1] == 0 && data[2] == 1 && data[3] == 0 &&
           (data[4] != 0 || data[5] != 0);
}

class Parser {
  public:
    Parser(Preprocessor& input, std::string scriptPath)
        : input_(input), script_folder_(folder_of(scriptPath)) {}

    // current_ always holds one token of lookahead, and each statement consumes its own tokens.
    // Dependencies list the script and headers first, then data files in the order read.
    bool run(Script* script) {
        if (!advance()) {
            return false;
        }
        while (current_.kind != TokenKind::kEndOfFile) {
            if (!statement(script)) {
                return false;
            }
        }
        script->dependencies = input_.files_read();
        script->dependencies.insert(script->dependencies.end(), data_files_.begin(),
                                    data_files_.end());
        return true;
    }

  private:
    bool advance() { return input_.next(&current_); }

    bool fail_at(const Token& token, const std::string& reason) {
        return input_.fail(token.file, token.line, reason);
    }

    bool is_name(const char* text) const {
        return current_.kind == TokenKind::kName && current_.text == text;
    }

    // A number, or a #defined name standing for one, within 0..limit.
    bool number(const Token& token, unsigned long limit, const char* what, unsigned long* value) {
        std::string reason;
        if (token.kind == TokenKind::kNumber) {
            parse_number(token.text, value);
        } else if (token.kind == TokenKind::kName) {
            if (!input_.resolve(token.text, value, &reason)) {
                return fail_at(token, reason);
            }
        } else {
            return fail_at(token, std::string("expected ") + what + ", found " + describe(token));
        }
        if (*value > limit) {
            return fail_at(token, std::string(what) + " " + std::to_string(*value) +
                                      " is out of range (at most " + std::to_string(limit) + ")");
        }
        return true;
    }

    bool skip_ignored_options() {
        while (current_.kind == TokenKind::kName && kIgnoredOptions.count(current_.text) != 0) {
            if (!advance()) {
                return false;
            }
        }
        return true;
    }

    bool statement(Script* script) {
        // The id token is copied because current_ moves on. The id is checked only after the type,
        // so a bad type is reported first.
        const Token idToken = current_;
        if (idToken.kind == TokenKind::kName && kUnsupportedStatements.count(idToken.text) != 0) {
            return fail_at(idToken, idToken.text + " statements are not supported");
        }
        if (idToken.kind != TokenKind::kName && idToken.kind != TokenKind::kNumber) {
            return fail_at(idToken, "expected a resource id, found " + describe(idToken));
        }
        if (!advance()) {
            return false;
        }
        const Token typeToken = current_;
        int type = 0;
        if (is_name("MENU")) {
            type = kTypeMenu;
        } else if (is_name("BITMAP")) {
            type = kTypeBitmap;
        } else if (is_name("ICON")) {
            type = kTypeIconGroup;
        } else if (typeToken.kind == TokenKind::kName &&
                   kUnsupportedTypes.count(typeToken.text) != 0) {
            return fail_at(typeToken, typeToken.text + " resources are not supported");
        } else if (typeToken.kind == TokenKind::kName) {
            return fail_at(typeToken, "unknown keyword '" + typeToken.text + "'");
        } else {
            return fail_at(typeToken,
                           "expected a resource type after the id, found " + describe(typeToken));
        }
        unsigned long id = 0;
        if (!number(idToken, kMaxResourceId, "resource id", &id)) {
            return false;
        }
        if (id == 0) {
            return fail_at(idToken, "resource id 0 is out of range (1 to 65535)");
        }
        // Duplicates are keyed by type and id, so a MENU and a BITMAP may share an id. The message
        // gives only the first line number, not its file.
        const auto key = std::make_pair(type, static_cast<int>(id));
        const auto earlier = first_lines_.find(key);
        if (earlier != first_lines_.end()) {
            return fail_at(idToken, "duplicate " + type_name(type) + " resource " +
                                         std::to_string(id) + " (first defined on line " +
                                         std::to_string(earlier->second) + ")");
        }
        first_lines_.emplace(key, idToken.line);

        Resource resource;
        resource.type = type;
        resource.id = static_cast<int>(id);
        // Memory options such as DISCARDABLE may sit between the type and the body; they are
        // skipped.
        if (!advance() || !skip_ignored_options()) {
            return false;
        }
        const bool ok =
            type == kTypeMenu ? menu_body(&resource.menu) : data_file(type, &resource.data);
        if (!ok) {
            return false;
        }
        script->resources.push_back(std::move(resource));
        return true;
    }

    bool data_file(int type, std::string* data) {
        const Token name = current_;
        if (name.kind != TokenKind::kString) {
            return fail_at(name, "expected a quoted file name after " + type_name(type) +
                                     ", found " + describe(name));
        }
        // The raw text is used, not the escaped form, so backslashes work as path separators.
        const std::string path = file_path_of(script_folder_, name.raw);
        bool tooLarge = false;
        if (!input_.read(path, data, &tooLarge)) {
            return fail_at(name, tooLarge ? "'" + name.raw + "' is larger than 16 MiB"
                                           : "cannot open '" + name.raw + "'");
        }
        if (type == kTypeBitmap && !looks_like_bmp(*data)) {
            return fail_at(name, "'" + name.raw + "' is not a BMP file");
        }
        if (type == kTypeIconGroup && !looks_like_ico(*data)) {
            return fail_at(name, "'" + name.raw + "' is not an icon file");
        }
        // The path is recorded only after the file passes its format check.
        data_files_.push_back(path);
        return advance();
    }

    bool open_block(const std::string& what, Token* begin) {
        // Braces and BEGIN/END are interchangeable, and the closing word is not matched to the
        // opening one. The opening token is kept so an unclosed block is reported where it began.
        if (current_.kind == TokenKind::kOpenBrace || is_name("BEGIN")) {
            *begin = current_;
            return advance();
        }
        if (current_.kind == TokenKind::kName && kUnsupportedStatements.count(current_.text) != 0) {
            return fail_at(current_, current_.text + " statements are not supported");
        }
        return fail_at(current_, "expected BEGIN after " + what + ", found " + describe(current_));
    }

    bool menu_body(std::vector<MenuNode>* items) {
        Token begin;
        // The top-level MENU block counts as depth 1 for the popup nesting limit.
        return open_block("MENU", &begin) && block_items(items, 1, begin);
    }

    // The entries of a block up to its END; its BEGIN has been read.
    bool block_items(std::vector<MenuNode>* items, int depth, const Token& begin) {
        for (;;) {
            if (current_.kind == TokenKind::kCloseBrace || is_name("END")) {
                return advance();
            }
            if (current_.kind == TokenKind::kEndOfFile) {
                return fail_at(begin, begin.kind == TokenKind::kOpenBrace
                                          ? "'{' without a matching '}'"
                                          : "BEGIN without a matching END");
            }
            if (is_name("MENUITEM")) {
                if (!menu_item(items)) {
                    return false;
                }
            } else if (is_name("POPUP")) {
                if (!popup(items, depth)) {
                    return false;
                }
            } else if (current_.kind == TokenKind::kName) {
                return fail_at(current_, "unknown keyword '" + current_.text +
                                             "' in a menu (expected MENUITEM, POPUP or END)");
            } else {
                return fail_at(current_,
                               "expected MENUITEM, POPUP or END, found " + describe(current_));
            }
        }
    }

    bool menu_item(std::vector<MenuNode>* items) {
        if (!advance()) {
            return false;
        }
        MenuNode node;
        // A separator takes no text, id or options.
        if (is_name("SEPARATOR")) {
            node.kind = MenuNode::Kind::kSeparator;
            items->push_back(std::move(node));
            return advance();
        }
        if (current_.kind != TokenKind::kString) {
            return fail_at(current_,
                           "expected a quoted item text or SEPARATOR after MENUITEM, found " +
                               describe(current_));
        }
        // The escaped text is stored, so "&Open\tCtrl+O" holds a real tab character.
        node.text = current_.text;
        if (!advance()) {
            return false;
        }
        if (current_.kind != TokenKind::kComma) {
            return fail_at(current_, "expected ',' and a command id after the item text, found " +
                                         describe(current_));
        }
        if (!advance()) {
            return false;
        }
        unsigned long id = 0;
        if (!number(current_, kMaxCommandId, "command id", &id)) {
            return false;
        }
        node.id = static_cast<unsigned int>(id);
        if (!advance() || !item_options()) {
            return false;
        }
        items->push_back(std::move(node));
        return true;
    }

    // Options after an item or popup text ("GRAYED", "CHECKED", ...) are refused.
    bool item_options() {
        // Only the no-comma case succeeds; anything after a comma is refused, either by option
        // name or as unexpected.
        if (current_.kind != TokenKind::kComma) {
            return true;
        }
        if (!advance()) {
            return false;
        }
        if (current_.kind == TokenKind::kName &&
            kUnsupportedItemOptions.count(current_.text) != 0) {
            return fail_at(current_, "menu option " + current_.text + " is not supported");
        }
        return fail_at(current_, "unexpected " + describe(current_) + " after a menu entry");
    }

    bool popup(std::vector<MenuNode>* items, int depth) {
        const Token keyword = current_;
        // A POPUP at depth d opens a block at depth d+1. It is refused once d reaches
        // kMaxMenuDepth.
        if (depth >= kMaxMenuDepth) {
            return fail_at(keyword, "POPUP blocks nested too deeply");
        }
        if (!advance()) {
            return false;
        }
        if (current_.kind != TokenKind::kString) {
            return fail_at(current_,
                           "expected a quoted text after POPUP, found " + describe(current_));
        }
        MenuNode node;
        node.kind = MenuNode::Kind::kPopup;
        node.text = current_.text;
        // Error messages quote the popup text in its raw, unescaped form.
        const std::string what = "POPUP \"" + current_.raw + "\"";
        Token begin;
        if (!advance() || !item_options() || !open_block(what, &begin) ||
            !block_items(&node.children, depth + 1, begin)) {
            return false;
        }
        // The popup is appended only after all of its children parse, so a failure adds no partial
        // entry to the parent.
        items->push_back(std::move(node));
        return true;
    }

    Preprocessor& input_;
    std::string script_folder_;
    Token current_;
    // Maps each type and id to the line of its first definition, for the duplicate error.
    std::map<std::pair<int, int>, int> first_lines_;
    std::vector<std::string> data_files_;
};

}  // namespace

bool compile_script(const std::string& path, Script* script, std::string* error) {
    return compile_script(path, read_file, script, error);
}

bool compile_script(const std::string& path, const FileReader& reader, Script* script,
                    std::string* error) {
    Preprocessor input(reader);
    Script result;
    // The parser is built only after the script opens. Both share input's error message, which is
    // copied out on failure.
    if (!input.open(path) || !Parser(input, path).run(&result)) {
        *error = input.error();
        return false;
    }
    *script = std::move(result);
    return true;
}

}  // namespace qkrc
