// Saving must never cost the user the previous file: every failure leaves the
// old file as it was, success keeps its permissions and links, and no
// temporary file is left behind either way. ctest runs this suite a second
// time as the user nobody, so that the permission cases are really checked.
#include <sys/stat.h>
#include <unistd.h>

#include <file_saving.h>

#include "font_test_support.h"

namespace {

namespace fs = std::filesystem;

using QkfWriteSafetyTest = SaveTest;

// With umask 027, a new file gets 0666 & ~027 = 0640. The mask is restored before any assertion
// can return.
TEST_F(QkfWriteSafetyTest, NewFileIsCompleteWithUsualPermissionsAndNoLeftovers) {
    const mode_t previousMask = umask(027);
    const std::string path = path_of("new.qkf");
    const bool written = write_font(&font_.font, path.c_str());
    umask(previousMask);
    ASSERT_TRUE(written);
    expect_written(path);
    EXPECT_EQ(fs::status(path).permissions(), static_cast<fs::perms>(0640));
    // Only the saved file remains, so no temporary file was left.
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"new.qkf"});
}

TEST_F(QkfWriteSafetyTest, OverwriteKeepsThePermissionsOfTheOldFile) {
    for (const mode_t mode : {0600, 0604, 0755}) {
        // The same name is reused, so each pass overwrites what the previous pass saved.
        const std::string path = place_old_file("old.qkf");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(write_font(&font_.font, path.c_str())) << std::oct << mode;
        expect_written(path);
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
    }
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"old.qkf"});
}

TEST_F(QkfWriteSafetyTest, OverwriteKeepsTheOwner) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another owner";
    }
    const std::string path = place_old_file("owned.qkf");
    // Only root may set these arbitrary ids. They show that the owner and group carry over to the
    // saved file.
    ASSERT_EQ(chown(path.c_str(), 12345, 23456), 0);
    ASSERT_TRUE(write_font(&font_.font, path.c_str()));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 12345u);
    EXPECT_EQ(info.st_gid, 23456u);
}

TEST_F(QkfWriteSafetyTest, NameWithoutFolderIsWrittenInTheWorkingFolder) {
    const fs::path previous = fs::current_path();
    // The relative name resolves against the working folder, which is restored before any
    // assertion can return.
    fs::current_path(folder_);
    place_old_file("here.qkf");
    const bool written = write_font(&font_.font, "here.qkf");
    fs::current_path(previous);
    ASSERT_TRUE(written);
    expect_written(path_of("here.qkf"));
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"here.qkf"});
}

TEST_F(QkfWriteSafetyTest, LongestNameStillGetsATemporaryFile) {
    // No room is left in the name for a temporary suffix.
    const std::string name = std::string(251, 'n') + ".qkf";
    ASSERT_TRUE(write_font(&font_.font, path_of(name).c_str()));
    expect_written(path_of(name));
    EXPECT_EQ(folder_entries(), std::vector<std::string>{name});
}

TEST_F(QkfWriteSafetyTest, SymlinkStaysALinkAndItsTargetIsReplaced) {
    fs::create_directory(folder_ / "fonts");
    const std::string target = place_old_file("fonts/real.qkf");
    fs::create_symlink("fonts/real.qkf", folder_ / "relative.qkf");
    fs::create_symlink(target, folder_ / "absolute.qkf");
    fs::create_symlink("relative.qkf", folder_ / "chained.qkf");

    for (const char* link : {"relative.qkf", "absolute.qkf", "chained.qkf"}) {
        // The target is reset on each pass, so expect_written proves that this particular link's
        // save reached it.
        write_bytes(target, old_contents_);
        ASSERT_TRUE(write_font(&font_.font, path_of(link).c_str())) << link;
        EXPECT_TRUE(fs::is_symlink(folder_ / link)) << link;
        expect_written(target);
    }
    // The relative link still holds its relative text, not a resolved path.
    EXPECT_EQ(fs::read_symlink(folder_ / "relative.qkf"), fs::path("fonts/real.qkf"));
    EXPECT_EQ(folder_entries(),
              (std::vector<std::string>{"absolute.qkf", "chained.qkf", "fonts", "relative.qkf"}));
    // The first entry of the fonts folder is the real file, not a leftover temporary.
    EXPECT_EQ(fs::directory_iterator(folder_ / "fonts")->path().filename(), "real.qkf");
}

TEST_F(QkfWriteSafetyTest, DanglingSymlinkIsNotFollowedToMakeAFile) {
    fs::create_symlink("later.qkf", folder_ / "link.qkf");
    // The link names a file that does not exist, and the save fails rather than create later.qkf.
    EXPECT_FALSE(write_font(&font_.font, path_of("link.qkf").c_str()));
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.qkf"));
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"link.qkf"});
}

// A write that cannot succeed must return false and change nothing.
TEST_F(QkfWriteSafetyTest, TargetThatIsAFolderIsLeftAlone) {
    fs::create_directory(folder_ / "folder.qkf");
    place_old_file("folder.qkf/inside.qkf");
    EXPECT_FALSE(write_font(&font_.font, path_of("folder.qkf").c_str()));
    EXPECT_TRUE(fs::is_directory(folder_ / "folder.qkf"));
    EXPECT_EQ(read_bytes(path_of("folder.qkf/inside.qkf")), old_contents_);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"folder.qkf"});
}

TEST_F(QkfWriteSafetyTest, ParentThatIsAFileFails) {
    place_old_file("plain");
    // A regular file cannot hold entries, so there is no folder to save into.
    EXPECT_FALSE(write_font(&font_.font, path_of("plain/font.qkf").c_str()));
    EXPECT_EQ(read_bytes(path_of("plain")), old_contents_);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"plain"});
}

TEST_F(QkfWriteSafetyTest, MissingFolderFails) {
    EXPECT_FALSE(write_font(&font_.font, path_of("absent/font.qkf").c_str()));
    EXPECT_TRUE(folder_entries().empty());
}

TEST_F(QkfWriteSafetyTest, ReadOnlyFileIsNotReplaced) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permission bits do not stop root; ctest runs this suite as nobody";
    }
    const std::string path = place_old_file("locked.qkf");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(write_font(&font_.font, path.c_str()));
    EXPECT_EQ(read_bytes(path), old_contents_);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"locked.qkf"});
}

TEST_F(QkfWriteSafetyTest, DeviceThatFailsEveryWriteReportsFailure) {
    struct stat device;
    // /dev/full opens normally but fails every write because no space is left on the device.
    if (stat("/dev/full", &device) != 0 || !S_ISCHR(device.st_mode)) {
        GTEST_SKIP() << "/dev/full is not available here";
    }
    fs::create_symlink("/dev/full", folder_ / "full.qkf");
    EXPECT_FALSE(write_font(&font_.font, path_of("full.qkf").c_str()));
    // The link to the device and the device node itself are each tried.
    EXPECT_FALSE(write_font(&font_.font, "/dev/full"));
    // The device node must still be a device, and the link still a link.
    struct stat after;
    ASSERT_EQ(stat("/dev/full", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    // The device number is unchanged, so the node was not replaced by a regular file.
    EXPECT_EQ(after.st_rdev, device.st_rdev);
    EXPECT_TRUE(fs::is_symlink(folder_ / "full.qkf"));
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"full.qkf"});
}

TEST_F(QkfWriteSafetyTest, WriteFailingPartWayKeepsTheOldFile) {
    const std::string path = place_old_file("old.qkf");
    bool written = true;
    {
        // The limit lasts only for this scope, so the later save and the checks run without it.
        FileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.active());
        written = write_font(&font_.font, path.c_str());
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(read_bytes(path), old_contents_);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"old.qkf"});
    // Once the limit is gone the same save succeeds.
    EXPECT_TRUE(write_font(&font_.font, path.c_str()));
    expect_written(path);
}

// A file written part by part (the tool's long exports) is held to the size
// it was given, and one rewritten in place gets its size before any old byte
// is lost: a maker that breaks either leaves the old file.
TEST_F(QkfWriteSafetyTest, FileInPartsIsHeldToItsSize) {
    struct Case {
        const char* name;
        bool secondName;  // a hard link: the file is rewritten in place
        bool sized;       // the size is given before the parts
        std::size_t size;
        // Whether the commit is expected to succeed and leave the new bytes.
        bool written;
    };
    const Bytes parts(3000, 'p');
    // A reservation one byte short or one byte long makes the save fail. A hard-linked file, which
    // is rewritten in place, fails when no size is reserved.
    const Case cases[] = {
        {"unsized", false, false, 0, true},
        {"sized", false, true, parts.size(), true},
        {"in place", true, true, parts.size(), true},
        {"more than its size", false, true, parts.size() - 1, false},
        {"less than its size", false, true, parts.size() + 1, false},
        {"in place, unsized", true, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = place_old_file("parts.h");
        const std::string other = path_of("other name");
        if (c.secondName) {
            ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
        }
        qkf_saving::FileInParts file;
        ASSERT_TRUE(file.begin(path.c_str(), parts.data(), 4));
        // needs_size is true exactly when the file has a second name.
        EXPECT_EQ(file.needs_size(), c.secondName);
        bool ok = !c.sized || file.reserve(c.size);
        // The parts are written as three pieces of 1000 bytes, and the loop stops at the first
        // failure.
        for (std::size_t at = 0; ok && at < parts.size(); at += 1000) {
            ok = file.write(parts.data() + at, 1000);
        }
        ok = ok && file.commit();
        EXPECT_EQ(ok, c.written);
        EXPECT_EQ(read_bytes(path), c.written ? parts : old_contents_);
        if (c.secondName) {
            // Both names must show the same bytes, since they name one file rewritten in place.
            EXPECT_EQ(read_bytes(other), read_bytes(path));
            EXPECT_TRUE(file.failure().previousKept);
            // The extra name is removed so the next case starts with the old file alone.
            fs::remove(other);
        }
        EXPECT_EQ(folder_entries(), std::vector<std::string>{"parts.h"});
    }
}

TEST_F(QkfWriteSafetyTest, RecordWithMissingStorageIsRefused) {
    const std::string path = place_old_file("old.qkf");
    qkFont broken;
    // Width and height say 2 x 2 but no glyph storage is set, so the save must be refused while
    // the old file stays as it was.
    zero(&broken);
    broken.width = 2;
    broken.height = 2;
    EXPECT_FALSE(write_font(&broken, path.c_str()));
    EXPECT_EQ(read_bytes(path), old_contents_);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"old.qkf"});
}

}  // namespace
