// The script reader: one stack of open files, each with its own #ifdef nesting, and
// the table of #define names that resource ids may be written with.
#include "rc_lexer.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace qkrc {

// Each open file has its own position, line counter and condition stack. An #ifdef opened in a
// header must therefore close in that header, and next reports one left open at the file's end.
struct Preprocessor::Source {
    struct Condition {
        bool active = true;         // this branch is read
        bool parent_active = true;  // the enclosing region is read
        // Once set, a later #else reads nothing. So for #ifdef X with X defined, exactly the first
        // branch is read.
        bool taken = false;         // some branch of this #ifdef has been read
        bool seen_else = false;
        int line = 0;
    };

    std::string path;
    std::string text;
    std::size_t pos = 0;
    int line = 1;
    bool header = false;  // an included file: only preprocessor lines are allowed
    // A '#' starts a directive only while this is set. It is set by each newline and cleared when
    // a token is returned.
    bool at_line_start = true;
    std::vector<Condition> conditions;

    bool at_end() const { return pos >= text.size(); }
    // Returns '\0' past the end, so lookahead such as peek(1) on the last character simply
    // compares false without a separate bounds check.
    char peek(std::size_t ahead = 0) const {
        return pos + ahead < text.size() ? text[pos + ahead] : '\0';
    }
};

namespace {

bool is_name_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool is_name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\f\v");
    if (first == std::string::npos) {
        return "";
    }
    const auto last = text.find_last_not_of(" \t\r\f\v");
    return text.substr(first, last - first + 1);
}

std::string describe_character(char c) {
    const auto byte = static_cast<unsigned char>(c);
    char buffer[32];
    if (std::isprint(byte) != 0) {
        std::snprintf(buffer, sizeof buffer, "unexpected character '%c'", c);
    } else {
        std::snprintf(buffer, sizeof buffer, "unexpected byte 0x%02x", byte);
    }
    return buffer;
}

// Runs of backslashes collapse into one slash, and a backslash right after an existing slash adds
// nothing, so "a\\b" and "a/\b" both become "a/b".
std::string with_forward_slashes(const std::string& path) {
    std::string result;
    for (char c : path) {
        if (c == '\\') {
            if (result.empty() || result.back() != '/') {
                result += '/';
            }
        } else {
            result += c;
        }
    }
    return result;
}

}  // namespace

// Reading stops as soon as the total would pass kMaxInputFileBytes, which sets tooLarge. Contents
// is assigned only on success, so a failed read leaves the caller's string untouched.
bool read_file(const std::string& path, std::string* contents, bool* tooLarge) {
    *tooLarge = false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::string data;
    char chunk[64 * 1024];
    std::size_t got = 0;
    bool ok = true;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (data.size() + got > kMaxInputFileBytes) {
            *tooLarge = true;
            ok = false;
            break;
        }
        data.append(chunk, got);
    }
    // The loop ends on both end of file and a read error; ferror tells them apart so a partial
    // read is not taken as the whole file.
    if (std::ferror(file) != 0) {
        ok = false;
    }
    std::fclose(file);
    if (ok) {
        *contents = std::move(data);
    }
    return ok;
}

// The result is meant to be prefixed directly to a relative name: "dir/sub/a.rc" gives "dir/sub/"
// and "a.rc" gives "". Only '/' is looked for, which is why callers convert backslashes first.
std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool parse_number(const std::string& text, unsigned long* value) {
    std::string digits = text;
    // Up to two trailing U or L letters, in any order or case, are dropped, so "100UL" reads as
    // 100. In "100ULL" one letter remains and fails below as a non-digit.
    for (int suffix = 0; suffix < 2 && !digits.empty(); ++suffix) {
        const char last =
            static_cast<char>(std::toupper(static_cast<unsigned char>(digits.back())));
        if (last != 'L' && last != 'U') {
            break;
        }
        digits.pop_back();
    }
    unsigned base = 10;
    std::size_t start = 0;
    // A bare "0x" has only two characters and is not taken as hex. It falls into the octal branch,
    // where 'x' then fails as a digit; a lone "0" stays decimal and gives 0.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        start = 2;
    } else if (digits.size() > 1 && digits[0] == '0') {
        base = 8;  // as C reads it, since resource.h is shared with the program's code
        start = 1;
    }
    // This is reached only when suffix stripping left nothing, as with the text "L".
    if (start >= digits.size()) {
        return false;
    }
    unsigned long long result = 0;
    for (std::size_t i = start; i < digits.size(); ++i) {
        const auto c = static_cast<unsigned char>(digits[i]);
        unsigned digit = 0;
        if (std::isdigit(c) != 0) {
            digit = static_cast<unsigned>(c - '0');
        } else if (std::isxdigit(c) != 0) {
            // Hex letters are accepted in every base here and rejected by the base test below, so
            // "0x1F" gives 31 while "1F" and the octal "08" fail.
            digit = static_cast<unsigned>(std::tolower(c) - 'a' + 10);
        } else {
            return false;
        }
        if (digit >= base) {
            return false;
        }
        result = result * base + digit;
        // The check runs after every digit, so the 64-bit accumulator cannot overflow: 0xFFFFFFFF
        // is accepted and 0x100000000 fails.
        if (result > 0xFFFFFFFFull) {
            return false;
        }
    }
    *value = static_cast<unsigned long>(result);
    return true;
}

Preprocessor::Preprocessor(FileReader reader) : reader_(std::move(reader)) {
    // RC_INVOKED exists before anything is read, so a resource.h shared with the program can
    // #ifdef it to hide declarations this reader cannot take.
    defines_["RC_INVOKED"] = Define{"1", "", 0};
}

Preprocessor::~Preprocessor() = default;

// Overwrites any earlier message, so the error left behind belongs to the failure that ended the
// run.
bool Preprocessor::fail(const std::string& file, int line, const std::string& reason) {
    error_ = file + ":" + std::to_string(line) + ": " + reason;
    return false;
}

bool Preprocessor::open(const std::string& path) {
    std::string text;
    bool tooLarge = false;
    // The script is pushed with header false, so it is the only file tokens are read from, and its
    // path is the first entry in files_read.
    if (!reader_(path, &text, &tooLarge)) {
        error_ = path + ": " +
                 (tooLarge ? "the script is larger than 16 MiB" : "cannot open the script");
        return false;
    }
    auto source = std::make_unique<Source>();
    source->path = path;
    source->text = std::move(text);
    stack_.push_back(std::move(source));
    files_read_.push_back(path);
    return true;
}

bool Preprocessor::push_file(const std::string& path, const std::string& name,
                             const std::string& fromFile, int fromLine) {
    // The stack count includes the script itself. With a limit of 16, headers can be nested 15
    // deep below the script.
    if (static_cast<int>(stack_.size()) >= kMaxIncludeDepth) {
        return fail(fromFile, fromLine, "#include nested too deeply");
    }
    std::string text;
    bool tooLarge = false;
    if (!reader_(path, &text, &tooLarge)) {
        return fail(fromFile, fromLine,
                    tooLarge ? "'" + name + "' is larger than 16 MiB"
                             : "cannot open include file '" + name + "'");
    }
    auto source = std::make_unique<Source>();
    source->path = path;
    source->text = std::move(text);
    source->header = true;
    stack_.push_back(std::move(source));
    // Every successful open is appended without checking for repeats, so a header included twice
    // appears twice in the dependency list.
    files_read_.push_back(path);
    return true;
}

bool Preprocessor::active(const Source& source) const {
    return source.conditions.empty() || source.conditions.back().active;
}

void Preprocessor::skip_line_comment(Source& source) {
    while (!source.at_end() && source.peek() != '\n') {
        ++source.pos;
    }
}

bool Preprocessor::skip_block_comment(Source& source) {
    const int startLine = source.line;
    source.pos += 2;
    while (!(source.peek() == '*' && source.peek(1) == '/')) {
        if (source.at_end()) {
            return fail(source.path, startLine, "unterminated comment");
        }
        if (source.peek() == '\n') {
            ++source.line;
        }
        ++source.pos;
    }
    source.pos += 2;
    return true;
}

// Newlines passed here set at_line_start, so a '#' that follows comments on a new line still
// starts a directive. It stops at the first character that is neither a blank nor a comment.
bool Preprocessor::skip_blanks_and_comments(Source& source) {
    while (!source.at_end()) {
        const char c = source.peek();
        if (c == '\n') {
            ++source.line;
            source.at_line_start = true;
            ++source.pos;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++source.pos;
        } else if (c == '/' && source.peek(1) == '/') {
            skip_line_comment(source);
        } else if (c == '/' && source.peek(1) == '*') {
            if (!skip_block_comment(source)) {
                return false;
            }
        } else {
            break;
        }
    }
    return true;
}

// Text in an excluded branch is skipped without being split into tokens, so stray quotes or odd
// bytes there raise no error. The newline is left for skip_blanks_and_comments to count.
bool Preprocessor::skip_inactive_line(Source& source) {
    while (!source.at_end() && source.peek() != '\n') {
        if (source.peek() == '/' && (source.peek(1) == '*' || source.peek(1) == '/')) {
            return skip_blanks_and_comments(source);
        }
        ++source.pos;
    }
    return true;
}

bool Preprocessor::read_directive_line(Source& source, std::string* text) {
    while (!source.at_end() && source.peek() != '\n') {
        const char c = source.peek();
        // A backslash before LF or CRLF joins the next line into the directive. The line is still
        // counted, so later errors give the right line.
        if (c == '\\' &&
            (source.peek(1) == '\n' || (source.peek(1) == '\r' && source.peek(2) == '\n'))) {
            source.pos += source.peek(1) == '\n' ? 2 : 3;
            ++source.line;
        } else if (c == '/' && source.peek(1) == '/') {
            skip_line_comment(source);
        } else if (c == '/' && source.peek(1) == '*') {
            if (!skip_block_comment(source)) {
                return false;
            }
            *text += ' ';
        } else if (c == '"') {
            *text += c;
            ++source.pos;
            // Quoted text is copied verbatim, so "//" inside an include name is not taken for a
            // comment. An unclosed quote simply ends at the newline.
            while (!source.at_end() && source.peek() != '\n' && source.peek() != '"') {
                *text += source.peek();
                ++source.pos;
            }
            if (source.peek() == '"') {
                *text += '"';
                ++source.pos;
            }
        } else {
            *text += c;
            ++source.pos;
        }
    }
    // The newline is consumed and counted here, so after a directive the source stands at the
    // start of the next line.
    if (!source.at_end()) {
        ++source.pos;
        ++source.line;
    }
    source.at_line_start = true;
    return true;
}

bool Preprocessor::handle_directive(Source& source, int line, const std::string& lineText) {
    const std::string text = trim(lineText);
    std::size_t nameEnd = 0;
    while (nameEnd < text.size() && is_name_char(text[nameEnd])) {
        ++nameEnd;
    }
    const std::string directive = text.substr(0, nameEnd);
    const std::string argument = trim(text.substr(nameEnd));
    // Conditional directives below are tracked even in a skipped region, so nested #endif lines
    // still pair correctly. All other directives act only when the region is read.
    const bool isActive = active(source);

    if (directive == "ifdef" || directive == "ifndef") {
        Source::Condition condition;
        condition.line = line;
        condition.parent_active = isActive;
        const bool defined = defines_.count(argument) != 0;
        condition.taken = directive == "ifdef" ? defined : !defined;
        condition.active = isActive && condition.taken;
        // The name is checked only in a read region. A malformed #ifdef in a skipped region still
        // pushes a condition, so its #endif balances.
        if (isActive && (argument.empty() || !is_name_start(argument[0]))) {
            return fail(source.path, line, "#" + directive + " needs a name");
        }
        source.conditions.push_back(condition);
        return true;
    }
    if (directive == "if" || directive == "elif") {
        // In a skipped region an #if opens a condition that is never active, so its own #else and
        // #endif pair with it. In a read region #if is refused below.
        if (directive == "if" && !isActive) {
            Source::Condition condition;
            condition.line = line;
            condition.parent_active = false;
            condition.active = false;
            condition.taken = true;
            source.conditions.push_back(condition);
            return true;
        }
        if (directive == "elif" && !source.conditions.empty() &&
            !source.conditions.back().parent_active) {
            return true;
        }
        return fail(source.path, line,
                    "#" + directive + " is not supported (use #ifdef or #ifndef)");
    }
    if (directive == "else") {
        if (source.conditions.empty()) {
            return fail(source.path, line, "#else without #ifdef");
        }
        Source::Condition& condition = source.conditions.back();
        if (condition.seen_else) {
            return fail(source.path, line, "#else after #else");
        }
        condition.seen_else = true;
        // #else reads its branch only if the enclosing region is read and no earlier branch was.
        // Example: #ifdef X with X defined gives taken true, so the #else branch is skipped.
        condition.active = condition.parent_active && !condition.taken;
        condition.taken = true;
        return true;
    }
    if (directive == "endif") {
        if (source.conditions.empty()) {
            return fail(source.path, line, "#endif without #ifdef");
        }
        source.conditions.pop_back();
        return true;
    }
    if (!isActive) {
        return true;
    }
    // Empty text is a '#' with nothing after it, which the C preprocessor also allows.
    if (directive.empty() && text.empty()) {
        return true;  // a lone '#'
    }
    if (directive == "define") {
        std::size_t end = 0;
        while (end < argument.size() && is_name_char(argument[end])) {
            ++end;
        }
        if (end == 0 || !is_name_start(argument[0])) {
            return fail(source.path, line, "#define needs a name");
        }
        // Only a '(' directly after the name is refused. "FOO (x)" defines FOO as "(x)", because
        // the name ends at the space.
        if (end < argument.size() && argument[end] == '(') {
            return fail(source.path, line, "macros with arguments are not supported");
        }
        // A repeated #define silently replaces the earlier value, so the last definition read
        // wins.
        defines_[argument.substr(0, end)] = Define{trim(argument.substr(end)), source.path, line};
        return true;
    }
    if (directive == "undef") {
        // An #undef of a name that was never defined is not an error.
        defines_.erase(argument);
        return true;
    }
    if (directive == "pragma") {
        return true;  // code pages and once-only guards change nothing here
    }
    if (directive == "error") {
        return fail(source.path, line, "#error " + argument);
    }
    if (directive == "include") {
        if (argument.size() >= 2 && argument[0] == '<' && argument.back() == '>') {
            return true;  // the platform's own headers: nothing the script needs from them
        }
        if (argument.size() < 3 || argument[0] != '"' || argument.back() != '"') {
            return fail(source.path, line, "#include expects \"file\" or <file>");
        }
        const std::string name = with_forward_slashes(argument.substr(1, argument.size() - 2));
        // A relative name is looked up in the including file's folder, not the working directory.
        // A name starting with '/' is used as it stands.
        const std::string path = name[0] == '/' ? name : folder_of(source.path) + name;
        return push_file(path, name, source.path, line);
    }
    return fail(source.path, line, "unknown directive '#" + directive + "'");
}

// A doubled quote inside the string stands for one quote in both the text and the raw form.
// Escapes not listed below are kept as two characters in the text.
bool Preprocessor::read_string(Source& source, Token* token) {
    const int startLine = source.line;
    ++source.pos;  // the opening quote
    std::string cooked;
    std::string raw;
    for (;;) {
        if (source.at_end() || source.peek() == '\n') {
            return fail(source.path, startLine, "unterminated string");
        }
        const char c = source.peek();
        if (c == '"') {
            if (source.peek(1) == '"') {
                cooked += '"';
                raw += '"';
                source.pos += 2;
                continue;
            }
            ++source.pos;
            break;
        }
        if (c == '\\') {
            const char escaped = source.peek(1);
            // A backslash as the file's last byte also counts as unterminated. The position is
            // tested first, because peek(1) returns '\0' there.
            if (source.pos + 1 >= source.text.size() || escaped == '\n') {
                return fail(source.path, startLine, "unterminated string");
            }
            raw += c;
            raw += escaped;
            source.pos += 2;
            switch (escaped) {
                case 't':
                    cooked += '\t';
                    break;
                case 'n':
                    cooked += '\n';
                    break;
                case 'r':
                    cooked += '\r';
                    break;
                case 'a':
                    cooked += '\b';
                    break;  // right-aligns the rest of a menu item
                case '\\':
                    cooked += '\\';
                    break;
                case '"':
                    cooked += '"';
                    break;
                default:  // kept as written, as in file names like "res\pen.bmp"
                    cooked += c;
                    cooked += escaped;
                    break;
            }
            continue;
        }
        cooked += c;
        raw += c;
        ++source.pos;
    }
    token->kind = TokenKind::kString;
    token->text = std::move(cooked);
    token->raw = std::move(raw);
    return true;
}

bool Preprocessor::next(Token* token) {
    // A finished header is popped and reading resumes in the file that included it. Only the end
    // of the script itself yields kEndOfFile, carrying the script's path and last line.
    while (!stack_.empty()) {
        Source& source = *stack_.back();
        if (!skip_blanks_and_comments(source)) {
            return false;
        }
        if (source.at_end()) {
            // Open conditions are checked before the pop, so an unclosed #ifdef in a header is
            // reported in that header.
            if (!source.conditions.empty()) {
                return fail(source.path, source.conditions.back().line, "#ifdef without #endif");
            }
            if (stack_.size() == 1) {
                *token = Token{};
                token->file = source.path;
                token->line = source.line;
                return true;
            }
            stack_.pop_back();
            continue;
        }
        const char c = source.peek();
        if (c == '#' && source.at_line_start) {
            const int line = source.line;
            ++source.pos;
            std::string text;
            if (!read_directive_line(source, &text) || !handle_directive(source, line, text)) {
                return false;
            }
            continue;
        }
        if (!active(source)) {
            if (!skip_inactive_line(source)) {
                return false;
            }
            continue;
        }
        // Clearing this means a later '#' on the same line is refused as an unexpected character
        // rather than read as a directive.
        source.at_line_start = false;
        // This test comes after the active check, so a header may contain anything inside a
        // skipped branch.
        if (source.header) {
            return fail(source.path, source.line,
                        "only preprocessor lines are read from an included file");
        }
        *token = Token{};
        token->file = source.path;
        token->line = source.line;
        if (c == '"') {
            return read_string(source, token);
        }
        if (c == ',' || c == '{' || c == '}') {
            token->kind = c == ',' ? TokenKind::kComma
                                   : (c == '{' ? TokenKind::kOpenBrace : TokenKind::kCloseBrace);
            token->text = std::string(1, c);
            ++source.pos;
            return true;
        }
        if (is_name_start(c) || std::isdigit(static_cast<unsigned char>(c)) != 0) {
            const bool number = std::isdigit(static_cast<unsigned char>(c)) != 0;
            // Names and numbers share one character set, so "0x1F" is read whole, while "12AB"
            // becomes one number token that parse_number then refuses.
            while (!source.at_end() && is_name_char(source.peek())) {
                token->text += source.peek();
                ++source.pos;
            }
            token->kind = number ? TokenKind::kNumber : TokenKind::kName;
            unsigned long ignored = 0;
            // The value is parsed here only to validate it; the parser parses the token text again
            // when it needs the number.
            if (number && !parse_number(token->text, &ignored)) {
                return fail(source.path, source.line, "malformed number '" + token->text + "'");
            }
            return true;
        }
        return fail(source.path, source.line, describe_character(c));
    }
    *token = Token{};
    return true;
}

// Follows chains such as A defined as B and B defined as 5, with one lookup per step, so at most
// kMaxDefineChain names are followed.
bool Preprocessor::resolve(const std::string& name, unsigned long* value,
                           std::string* reason) const {
    std::string current = name;
    for (int step = 0; step < kMaxDefineChain; ++step) {
        const auto found = defines_.find(current);
        if (found == defines_.end()) {
            *reason = "unknown name '" + current + "'";
            return false;
        }
        std::string text = found->second.value;
        // Enclosing parentheses are stripped repeatedly, so "(100)" and "((100))" both read as
        // 100.
        while (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
            text = trim(text.substr(1, text.size() - 2));
        }
        if (text.empty()) {
            *reason = "'" + current + "' is defined without a value";
            return false;
        }
        // A value that starts with a digit must be a whole number, so "100+1" fails.
        if (std::isdigit(static_cast<unsigned char>(text[0])) != 0) {
            if (!parse_number(text, value)) {
                *reason = "'" + current + "' does not stand for a number";
                return false;
            }
            return true;
        }
        // A value is followed to another name only when the whole of it is a single identifier.
        bool isName = is_name_start(text[0]);
        for (char c : text) {
            isName = isName && is_name_char(c);
        }
        if (!isName) {
            *reason = "'" + current + "' does not stand for a number";
            return false;
        }
        current = text;
    }
    *reason = "'" + name + "' is defined through too many other names";
    return false;
}

}  // namespace qkrc
