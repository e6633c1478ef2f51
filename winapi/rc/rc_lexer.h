// Reading a resource script: comments, the preprocessor lines a script and its
// resource.h use (#include, #define, #ifdef and friends), and the tokens in between.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qkrc {

enum class TokenKind { kName, kNumber, kString, kComma, kOpenBrace, kCloseBrace, kEndOfFile };

struct Token {
    TokenKind kind = TokenKind::kEndOfFile;
    std::string text;  // names and numbers as spelled; strings with their escapes applied
    std::string raw;   // strings: the characters between the quotes, escapes untouched
    std::string file;
    int line = 0;
};

// Largest file the compiler reads (scripts, headers, bitmaps and icons).
constexpr std::size_t kMaxInputFileBytes = std::size_t{16} * 1024 * 1024;
// Deepest chain of #include lines, and of #define names defined through other names.
constexpr int kMaxIncludeDepth = 16;
constexpr int kMaxDefineChain = 32;

// Reads a whole file of at most kMaxInputFileBytes; false when it cannot.
bool read_file(const std::string& path, std::string* contents, bool* tooLarge);

// How the compiler reads the script and every file it names; read_file unless a caller
// (the fuzz target) keeps its files in memory. Same contract as read_file.
using FileReader =
    std::function<bool(const std::string& path, std::string* contents, bool* tooLarge)>;

// The folder part of a path ("" for a bare name), with a trailing '/'.
std::string folder_of(const std::string& path);

// The tokens of a script after preprocessing. Every failure leaves a message of
// the form "file:line: reason" in error().
class Preprocessor {
  public:
    explicit Preprocessor(FileReader reader = read_file);
    ~Preprocessor();

    bool open(const std::string& path);
    // The next token; kEndOfFile at the end. False on an error.
    bool next(Token* token);
    // The number a #defined name stands for. False, with the reason, when it is not
    // defined or does not stand for a number.
    bool resolve(const std::string& name, unsigned long* value, std::string* reason) const;
    // Every file read so far: the script and the headers it included.
    const std::vector<std::string>& files_read() const { return files_read_; }
    const std::string& error() const { return error_; }
    // Reads a file the script names, through the same reader as the script itself.
    bool read(const std::string& path, std::string* contents, bool* tooLarge) const {
        return reader_(path, contents, tooLarge);
    }

    // Sets error() to "file:line: reason" and returns false, for the parser's own errors.
    bool fail(const std::string& file, int line, const std::string& reason);

  private:
    struct Source;
    struct Define {
        std::string value;
        std::string file;
        int line = 0;
    };

    // Opens an included file (`name` as the script wrote it), read for directives only.
    bool push_file(const std::string& path, const std::string& name, const std::string& fromFile,
                   int fromLine);
    // Both start at the comment's first '/'; a block comment may span lines.
    void skip_line_comment(Source& source);
    bool skip_block_comment(Source& source);
    bool skip_blanks_and_comments(Source& source);
    bool read_directive_line(Source& source, std::string* text);
    bool handle_directive(Source& source, int line, const std::string& text);
    bool read_string(Source& source, Token* token);
    bool active(const Source& source) const;
    bool skip_inactive_line(Source& source);

    FileReader reader_;
    std::vector<std::unique_ptr<Source>> stack_;
    std::map<std::string, Define> defines_;
    std::vector<std::string> files_read_;
    std::string error_;
};

// Parses a number as a script spells it: decimal or 0x hexadecimal, with an optional
// L or U suffix. False when it is malformed or does not fit 32 bits.
bool parse_number(const std::string& text, unsigned long* value);

}  // namespace qkrc
