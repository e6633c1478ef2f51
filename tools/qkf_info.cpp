// `qkf info`: a .qkf header and how the file's length compares with what the
// header promises; a short file fails unless accepted.
#include <cstdio>
#include <string>

#include "input_file.h"
#include "qkf_commands.h"
#include "qkf_file.h"

namespace qkf {
namespace {

std::string completeness(long long size, long long expected, long long glyphBytes) {
    if (size == expected)
        return "complete";
    if (size < expected)
        return "short by " + std::to_string(expected - size) + " bytes";
    const long long extra = size - expected;
    std::string text = std::to_string(extra) + " extra bytes";
    if (glyphBytes > 0 && extra == glyphBytes)
        return text + " (a 128th glyph)";
    if (glyphBytes > 0 && extra > glyphBytes) {
        return text + " (a 128th glyph and " + std::to_string(extra - glyphBytes) + " more)";
    }
    return text;
}

}  // namespace

int run_info(const InfoOptions& options) {
    QkfFacts facts;
    std::string error;
    if (!inspect_qkf(options.file, &facts, &error)) {
        report_error(error);
        return kExitFailure;
    }
    std::printf("width: %d\nheight: %d\ntransparent: 0x%08X\n", facts.width, facts.height,
                facts.transparent);
    std::printf("file size: %lld bytes (a complete file has %lld)\n", facts.size, facts.expected);
    std::printf("status: %s\n", completeness(facts.size, facts.expected, facts.glyphBytes).c_str());
    // The reader still takes a short file (the missing values get no data), but
    // a build pipeline must be able to refuse it.
    if (facts.size < facts.expected && !options.allowShort) {
        std::fflush(stdout);
        report_error(quoted(options.file) + " is short by " +
                     std::to_string(facts.expected - facts.size) +
                     " bytes (--allow-short accepts it)");
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace qkf
