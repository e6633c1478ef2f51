// OPENFILENAMEA checks and the answer written back within the caller's buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/file_dialog_record.h"

namespace {

// A buffer with guard bytes on both sides, so a write past nMaxFile shows.
struct GuardedBuffer {
    static constexpr std::size_t kGuard = 16;
    static constexpr char kFill = '\x5A';
    // The usable bytes sit between two guards filled with kFill; the start text is copied with its
    // zero when it fits, else only the first length bytes, so GuardedBuffer(5, "*.qkf") holds no
    // terminator.
    explicit GuardedBuffer(std::size_t length, const char* start = "")
        : bytes(length + 2 * kGuard, kFill), size(length) {
        const std::size_t text = std::strlen(start);
        std::memcpy(data(), start, text < length ? text + 1 : length);
    }
    // Points past the leading guard at the first usable byte.
    char* data() { return bytes.data() + kGuard; }
    // Both 16-byte guards must still hold kFill, so a write before the buffer or past its usable
    // length fails the test.
    bool guards_intact() const {
        for (std::size_t i = 0; i < kGuard; ++i) {
            if (bytes[i] != kFill || bytes[bytes.size() - 1 - i] != kFill) {
                return false;
            }
        }
        return true;
    }
    std::vector<char> bytes;
    // The usable length, handed to the record as nMaxFile.
    std::size_t size;
};

OPENFILENAMEA record_for(GuardedBuffer& buffer) {
    OPENFILENAMEA record{};
    // The shorter record size, which the code under test must accept as well.
    record.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    record.lpstrFile = buffer.data();
    record.nMaxFile = static_cast<DWORD>(buffer.size);
    return record;
}

// A size of sizeof(OPENFILENAMEA) or OPENFILENAME_SIZE_VERSION_400A gives 0 and any other size
// CDERR_STRUCTSIZE; a zero nMaxFile, a null lpstrFile or a null record gives CDERR_INITIALIZATION.
TEST(FileRecordTest, RecordSizesOfBothVersionsAreAcceptedAndOthersRefused) {
    char file[16] = "";
    OPENFILENAMEA record{};
    record.lpstrFile = file;
    record.nMaxFile = sizeof(file);
    const struct {
        DWORD size;
        DWORD expected;
    } cases[] = {
        {sizeof(OPENFILENAMEA), 0},
        {OPENFILENAME_SIZE_VERSION_400A, 0},
        {0, CDERR_STRUCTSIZE},
        {sizeof(OPENFILENAMEA) + 4, CDERR_STRUCTSIZE},
    };
    for (const auto& c : cases) {
        record.lStructSize = c.size;
        EXPECT_EQ(c.expected, winapi::check_file_record(&record)) << c.size;
    }
    // This makes the two accepted sizes really differ, so both paths of the size check are
    // covered.
    EXPECT_LT(OPENFILENAME_SIZE_VERSION_400A, sizeof(OPENFILENAMEA));
    record.lStructSize = sizeof(OPENFILENAMEA);
    record.nMaxFile = 0;
    EXPECT_EQ(static_cast<DWORD>(CDERR_INITIALIZATION), winapi::check_file_record(&record));
    record.nMaxFile = sizeof(file);
    record.lpstrFile = nullptr;
    EXPECT_EQ(static_cast<DWORD>(CDERR_INITIALIZATION), winapi::check_file_record(&record));
    EXPECT_EQ(static_cast<DWORD>(CDERR_INITIALIZATION), winapi::check_file_record(nullptr));
}

TEST(FileRecordTest, TheStartTextIsReadNoFurtherThanTheBuffer) {
    GuardedBuffer buffer(5, "*.qkf");  // exactly full: no terminating zero inside
    OPENFILENAMEA record = record_for(buffer);
    // The read stops at nMaxFile, so all five bytes come back without touching the guard after
    // them.
    EXPECT_EQ("*.qkf", winapi::initial_file_text(record));
    GuardedBuffer shorter(260, "*.bmp");
    record = record_for(shorter);
    EXPECT_EQ("*.bmp", winapi::initial_file_text(record));
}

TEST(FileRecordTest, TheChosenPathIsStoredWithItsOffsetsAndTitle) {
    const struct {
        std::string path;
        WORD offset;
        WORD extension;
        std::string title;
    } cases[] = {
        {"/home/me/arial.qkf", 9, 15, "arial.qkf"},
        {"/home/me/README", 9, 15, "README"},
        {"/home/me/name.", 9, 0, "name."},
        {"/.profile", 1, 9, ".profile"},
        {"/d/n\xFF.q", 3, 6, "n\xFF.q"},
    };
    for (const auto& c : cases) {
        GuardedBuffer buffer(260, "*.qkf");
        GuardedBuffer title(64);
        OPENFILENAMEA record = record_for(buffer);
        record.lpstrFileTitle = title.data();
        record.nMaxFileTitle = 64;
        // The third argument is the zero-based filter pair, so pair 1 is stored as nFilterIndex 2.
        ASSERT_EQ(0u, winapi::store_file_choice(record, c.path, 1));
        EXPECT_EQ(c.path, std::string(buffer.data()));
        EXPECT_EQ(c.offset, record.nFileOffset) << c.path;
        EXPECT_EQ(c.extension, record.nFileExtension) << c.path;
        EXPECT_EQ(c.title, std::string(title.data()));
        EXPECT_EQ(2u, record.nFilterIndex);
        EXPECT_TRUE(buffer.guards_intact());
    }
}

TEST(FileRecordTest, APathThatDoesNotFitLeavesTheNeededSizeAndNothingElse) {
    const std::string path = "/home/me/arial.qkf";  // 18 bytes and the zero
    // At 18 bytes the buffer is one short of the 19 the path needs with its zero.
    for (std::size_t size : {std::size_t{18}, std::size_t{5}, std::size_t{2}, std::size_t{1}}) {
        GuardedBuffer buffer(size, "*");
        OPENFILENAMEA record = record_for(buffer);
        EXPECT_EQ(static_cast<DWORD>(FNERR_BUFFERTOOSMALL),
                  winapi::store_file_choice(record, path, 0));
        EXPECT_TRUE(buffer.guards_intact()) << size;
        // From two bytes up the buffer's start holds the needed size as a WORD, 18 + 1 = 19; a
        // one-byte buffer is too small for even that, so it keeps its '*'.
        if (size >= 2) {
            WORD needed = 0;
            // Read by memcpy because the buffer's start need not be aligned for a WORD.
            std::memcpy(&needed, buffer.data(), sizeof(needed));
            EXPECT_EQ(19, needed);
        } else {
            EXPECT_EQ('*', buffer.data()[0]);
        }
    }
    // Exactly 19 bytes is enough for the path and its zero.
    GuardedBuffer exact(19);
    OPENFILENAMEA record = record_for(exact);
    EXPECT_EQ(0u, winapi::store_file_choice(record, path, 0));
    EXPECT_EQ(path, std::string(exact.data()));
    EXPECT_TRUE(exact.guards_intact());
}

TEST(FileRecordTest, ATooShortTitleBufferGetsTheCutName) {
    GuardedBuffer buffer(260);
    GuardedBuffer title(4);
    OPENFILENAMEA record = record_for(buffer);
    record.lpstrFileTitle = title.data();
    record.nMaxFileTitle = 4;
    // A title buffer of 4 takes the first 3 bytes of the name and a zero; std::string::npos stands
    // for no filter pair.
    ASSERT_EQ(0u, winapi::store_file_choice(record, "/d/arial.qkf", std::string::npos));
    EXPECT_EQ("ari", std::string(title.data()));
    EXPECT_TRUE(title.guards_intact());
    EXPECT_EQ(0u, record.nFilterIndex);  // no filter: left alone
}

}  // namespace
