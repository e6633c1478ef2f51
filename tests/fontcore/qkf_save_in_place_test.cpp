// Where replacing a file through a temporary one would cost the user something,
// the save writes the file in place: a folder that takes no new file but holds
// a writable one, a file with other names, a file that belongs to someone
// else. Elsewhere the replacement keeps the old group. Permission bits do not
// stop root, so the cases that need them run as the user nobody: the whole
// suite is run again as nobody by ctest, and the cases that need a second user
// (root makes the fixture, nobody saves) fork a child that becomes nobody.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "font_test_support.h"

namespace {

namespace fs = std::filesystem;

struct FileIdentity {
    ino_t inode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    nlink_t links = 0;
    mode_t mode = 0;
};

FileIdentity identity_of(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return FileIdentity{info.st_ino, info.st_uid, info.st_gid, info.st_nlink, info.st_mode & 07777};
}

class QkfSaveInPlaceTest : public SaveTest {
  protected:
    // The older file with known permissions, whatever the umask.
    std::string place_old_file(const std::string& name, mode_t mode = 0644) {
        const std::string path = SaveTest::place_old_file(name);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
        return path;
    }
};

// --- Cases for any user ----------------------------------------------------

TEST_F(QkfSaveInPlaceTest, HardLinkedFileKeepsAllItsNamesOnTheNewContents) {
    const std::string path = place_old_file("font.qkf");
    const std::string other = path_of("other name.qkf");
    ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    const FileIdentity before = identity_of(path);

    ASSERT_TRUE(write_font(&font_.font, path.c_str()));
    expect_written(path);
    expect_written(other);
    const FileIdentity after = identity_of(other);
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.links, 2u);
    EXPECT_EQ(after.mode, 0644u);
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"font.qkf", "other name.qkf"}));
}

TEST_F(QkfSaveInPlaceTest, SymlinkToAHardLinkedFileWritesTheSharedFile) {
    const std::string path = place_old_file("font.qkf");
    ASSERT_EQ(link(path.c_str(), path_of("second.qkf").c_str()), 0);
    fs::create_symlink("second.qkf", folder_ / "link.qkf");
    ASSERT_TRUE(write_font(&font_.font, path_of("link.qkf").c_str()));
    expect_written(path);
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.qkf"));
    EXPECT_EQ(identity_of(path).links, 2u);
}

// The room for the new contents is made sure of before the old bytes are
// overwritten, so a save that could not finish leaves them all.
TEST_F(QkfSaveInPlaceTest, InPlaceSaveThatCannotFitKeepsTheOldFile) {
    const std::string path = place_old_file("font.qkf");
    ASSERT_EQ(link(path.c_str(), path_of("second.qkf").c_str()), 0);
    bool written = true;
    {
        FileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.active());
        written = write_font(&font_.font, path.c_str());
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(read_bytes(path), old_contents_);
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"font.qkf", "second.qkf"}));
}

// --- Cases that need permission bits to bind: run by the ctest entry that
// runs this suite as nobody, skipped when root runs them. ----------------------

class QkfSaveAsUserTest : public QkfSaveInPlaceTest {
  protected:
    void SetUp() override {
        if (geteuid() == 0) {
            GTEST_SKIP() << "permission bits do not stop root; ctest runs this suite as nobody";
        }
        QkfSaveInPlaceTest::SetUp();
    }
};

TEST_F(QkfSaveAsUserTest, FolderTakingNoNewFileStillSavesAWritableFileInPlace) {
    const std::string path = place_old_file("font.qkf", 0640);
    const FileIdentity before = identity_of(path);
    ASSERT_EQ(chmod(folder_.c_str(), 0555), 0);
    const bool written = write_font(&font_.font, path.c_str());
    ASSERT_EQ(chmod(folder_.c_str(), 0700), 0);
    ASSERT_TRUE(written);
    expect_written(path);
    const FileIdentity after = identity_of(path);
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.mode, 0640u);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"font.qkf"});
}

TEST_F(QkfSaveAsUserTest, FolderTakingNoNewFileRefusesWhatCannotBeWritten) {
    // A new file cannot be created, and a read-only file is left alone.
    const std::string locked = place_old_file("locked.qkf", 0444);
    ASSERT_EQ(chmod(folder_.c_str(), 0555), 0);
    const bool newWritten = write_font(&font_.font, path_of("new.qkf").c_str());
    const bool lockedWritten = write_font(&font_.font, locked.c_str());
    ASSERT_EQ(chmod(folder_.c_str(), 0700), 0);
    EXPECT_FALSE(newWritten);
    EXPECT_FALSE(lockedWritten);
    EXPECT_EQ(read_bytes(locked), old_contents_);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"locked.qkf"});
}

TEST_F(QkfSaveAsUserTest, WritableFolderStillReplacesTheFileWhole) {
    // The ordinary case keeps the protection of the rename.
    const std::string path = place_old_file("font.qkf", 0600);
    const FileIdentity before = identity_of(path);
    ASSERT_TRUE(write_font(&font_.font, path.c_str()));
    expect_written(path);
    EXPECT_NE(identity_of(path).inode, before.inode);
    EXPECT_EQ(identity_of(path).mode, 0600u);
}

// --- Cases with two users: root makes the fixture, nobody saves. -----------

struct Nobody {
    uid_t user;
    gid_t group;
};

bool find_nobody(Nobody* nobody) {
    const passwd* entry = getpwnam("nobody");
    if (entry == nullptr) {
        return false;
    }
    *nobody = Nobody{entry->pw_uid, entry->pw_gid};
    return true;
}

// Saves the font as nobody in a child process, with `extraGroup` as its one
// supplementary group when given; returns write_font's result.
bool save_as_nobody(qkFont* font, const std::string& path, const Nobody& nobody,
                    const gid_t* extraGroup = nullptr) {
    const pid_t child = fork();
    if (child == 0) {
        const int groups = extraGroup != nullptr ? 1 : 0;
        if (setgroups(static_cast<std::size_t>(groups), extraGroup) != 0 ||
            setresgid(nobody.group, nobody.group, nobody.group) != 0 ||
            setresuid(nobody.user, nobody.user, nobody.user) != 0) {
            _exit(2);
        }
        _exit(write_font(font, path.c_str()) ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "could not become nobody";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class QkfSaveByAnotherUserTest : public QkfSaveInPlaceTest {
  protected:
    void SetUp() override {
        if (geteuid() != 0 || !find_nobody(&nobody_)) {
            GTEST_SKIP() << "needs root to make another user's files, and the user nobody";
        }
        QkfSaveInPlaceTest::SetUp();
    }

    Nobody nobody_{};
};

TEST_F(QkfSaveByAnotherUserTest, RootOwnedFolderWithTheUsersWritableFileSavesInPlace) {
    const std::string path = place_old_file("font.qkf", 0644);
    ASSERT_EQ(chown(path.c_str(), nobody_.user, nobody_.group), 0);
    ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);  // root's, and nobody may not add files
    const FileIdentity before = identity_of(path);

    ASSERT_TRUE(save_as_nobody(&font_.font, path, nobody_));
    expect_written(path);
    const FileIdentity after = identity_of(path);
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.owner, nobody_.user);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"font.qkf"});
}

TEST_F(QkfSaveByAnotherUserTest, SomeoneElsesWritableFileKeepsItsOwnerAndGroup) {
    // The folder lets nobody add files, but a replacement would make the
    // file nobody's.
    const std::string path = place_old_file("shared.qkf", 0666);
    ASSERT_EQ(chown(folder_.c_str(), nobody_.user, nobody_.group), 0);
    const FileIdentity before = identity_of(path);
    ASSERT_EQ(before.owner, 0u);

    ASSERT_TRUE(save_as_nobody(&font_.font, path, nobody_));
    expect_written(path);
    const FileIdentity after = identity_of(path);
    EXPECT_EQ(after.owner, 0u);
    EXPECT_EQ(after.group, before.group);
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.mode, 0666u);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"shared.qkf"});
}

TEST_F(QkfSaveByAnotherUserTest, ReplacementKeepsAGroupTheUserBelongsTo) {
    const group* users = getgrnam("users");
    if (users == nullptr || users->gr_gid == nobody_.group) {
        GTEST_SKIP() << "needs a group 'users' other than nobody's own";
    }
    const gid_t extra = users->gr_gid;
    const std::string path = place_old_file("grouped.qkf", 0664);
    ASSERT_EQ(chown(path.c_str(), nobody_.user, extra), 0);
    ASSERT_EQ(chown(folder_.c_str(), nobody_.user, nobody_.group), 0);
    const FileIdentity before = identity_of(path);

    ASSERT_TRUE(save_as_nobody(&font_.font, path, nobody_, &extra));
    expect_written(path);
    const FileIdentity after = identity_of(path);
    EXPECT_NE(after.inode, before.inode) << "an ordinary save is a replacement";
    EXPECT_EQ(after.owner, nobody_.user);
    EXPECT_EQ(after.group, extra);
    EXPECT_EQ(after.mode, 0664u);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"grouped.qkf"});
}

TEST_F(QkfSaveByAnotherUserTest, SomeoneElsesReadOnlyFileIsLeftAlone) {
    const std::string path = place_old_file("theirs.qkf", 0644);
    ASSERT_EQ(chown(folder_.c_str(), nobody_.user, nobody_.group), 0);
    EXPECT_FALSE(save_as_nobody(&font_.font, path, nobody_));
    EXPECT_EQ(read_bytes(path), old_contents_);
    EXPECT_EQ(identity_of(path).owner, 0u);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"theirs.qkf"});
}

}  // namespace
