// UTF-8 decoding: every byte of a malformed sequence becomes one U+FFFD, and
// decoding resumes at the next byte.
#include <font_engine.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The replacement code point U+FFFD, named by one letter so each expected list lines up with the
// bytes that produced it.
constexpr std::uint32_t R = 0xFFFD;

// Each malformed sequence expects one R per byte it spans, so "overlong three bytes" gives three.
// "Interrupted by new lead" gives a single R for the cut-off lead, then decodes the two-byte
// sequence that follows.
TEST(DecodeUtf8, Table) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::uint32_t> expected;
    };
    // The case with a NUL inside is built with an explicit length, since a plain literal would end
    // the string at the NUL.
    const Case cases[] = {
        {"empty", "", {}},
        {"ascii", "Az~", {'A', 'z', '~'}},
        {"nul byte", std::string("a\0b", 3), {'a', 0, 'b'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"largest", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"mixed",
         "a\xC3\xA9\xE2\x82\xAC"
         "b",
         {'a', 0xE9, 0x20AC, 'b'}},
        {"lone continuation", "\x80", {R}},
        {"invalid lead bytes", "\xC0\xC1\xF5\xFF", {R, R, R, R}},
        {"overlong two bytes", "\xC0\xAF", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"truncated at end", "a\xE2\x82", {'a', R, R}},
        {"truncated four", "\xF0\x9F\x98", {R, R, R}},
        {"interrupted by ascii",
         "\xE2\x82"
         "A",
         {R, R, 'A'}},
        {"interrupted by new lead", "\xE2\xC3\xA9", {R, 0xE9}},
        {"latin-1 text", "caf\xE9!", {'c', 'a', 'f', R, '!'}},
    };
    for (const Case& c : cases) {
        // The case name goes into the failure message, and EXPECT_EQ keeps the loop running, so
        // every failing row is reported by name.
        EXPECT_EQ(fontengine::decode_utf8(c.bytes), c.expected) << c.name;
    }
}

TEST(DecodeUtf8, EveryByteStringDecodesWithoutLoss) {
    // Each byte gives at most one code point, and every byte value is handled.
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all.push_back(static_cast<char>(byte));
    const std::vector<std::uint32_t> decoded = fontengine::decode_utf8(all);
    // Bytes from 0x80 up are either continuation bytes or lead bytes followed only by another lead
    // byte or the end, so none of them starts a valid sequence and each decodes on its own.
    EXPECT_EQ(decoded.size(), 256u);
    for (int byte = 0; byte < 128; ++byte)
        EXPECT_EQ(decoded[byte], static_cast<std::uint32_t>(byte));
    for (int byte = 128; byte < 256; ++byte)
        EXPECT_EQ(decoded[byte], R);
}

}  // namespace
