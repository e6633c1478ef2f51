/*
 * Checks ScratchFolder against the real file system: where folders are made and how they are
 * named, that a missing parent gives no folder, that removal reaches into folders the test made
 * unreadable, and that the keep variable leaves the folder in place. EnvironmentValue sets TMPDIR
 * or the keep variable for one test and restores it when destroyed. Because objects are destroyed
 * in reverse order, a scratch folder declared after an EnvironmentValue is removed while the
 * changed value still holds.
 */
#include "scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using testsupport::ScratchFolder;

// Sets an environment variable for one test and puts the old value back.
class EnvironmentValue {
  public:
    // A value of nullopt removes the variable for the test instead of setting it.
    EnvironmentValue(std::string name, const std::optional<std::string>& value)
        : name_(std::move(name)) {
        // The old value is copied before setenv or unsetenv, since the pointer getenv returns may
        // not survive those calls.
        const char* old = std::getenv(name_.c_str());
        if (old != nullptr) {
            old_ = old;
        }
        if (value) {
            setenv(name_.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    ~EnvironmentValue() {
        // An empty old_ means the variable was absent, so it is removed again rather than left set
        // to an empty string.
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

  private:
    std::string name_;
    std::optional<std::string> old_;
};

TEST(ScratchFolderTest, EachFolderIsNewAndUnderTmpdir) {
    ScratchFolder root("root_");
    ASSERT_TRUE(root.made());
    // root is declared first, so it is removed last, after first and second and after TMPDIR is
    // put back.
    EnvironmentValue tmpdir("TMPDIR", root.path());
    ScratchFolder first("run_");
    ScratchFolder second("run_");
    ASSERT_TRUE(first.made());
    ASSERT_TRUE(second.made());
    EXPECT_NE(first.path(), second.path());
    EXPECT_EQ(fs::path(first.path()).parent_path(), fs::path(root.path()));
    // rfind with position 0 returns 0 only when the name starts with "run_".
    EXPECT_EQ(fs::path(first.path()).filename().string().rfind("run_", 0), 0u);
    EXPECT_TRUE(fs::is_empty(first.path()));
}

TEST(ScratchFolderTest, AGivenParentIsUsedAndAMissingOneMakesNoFolder) {
    ScratchFolder parent("parent_");
    ASSERT_TRUE(parent.made());
    std::string inside;
    {
        ScratchFolder folder("placed_", parent.path());
        ASSERT_TRUE(folder.made());
        inside = folder.path();
        EXPECT_EQ(fs::path(inside).parent_path(), fs::path(parent.path()));
    }
    EXPECT_FALSE(fs::exists(inside));
    // The parent folder does not exist, so mkdtemp fails and path() stays empty.
    ScratchFolder nowhere("placed_", parent / "missing");
    EXPECT_FALSE(nowhere.made());
    EXPECT_TRUE(nowhere.path().empty());
}

TEST(ScratchFolderTest, RemovesEverythingInsideEvenUnreadableFolders) {
    std::string path;
    {
        ScratchFolder folder;
        path = folder.path();
        ASSERT_TRUE(folder.make_folder("deep/er/still"));
        ASSERT_TRUE(folder.write_file("deep/er/still/file.txt", "content"));
        ASSERT_TRUE(folder.write_file("name with 'quotes' and blanks", "x"));
        // Mode 0 on "deep/er" stops its contents being listed; the destructor must give back the
        // rights before remove_all can reach "still/file.txt".
        ASSERT_EQ(chmod((folder / "deep/er").c_str(), 0), 0);
        EXPECT_EQ(testsupport::read_file(folder / "name with 'quotes' and blanks"), "x");
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(ScratchFolderTest, TheKeepSwitchLeavesTheFolderForALook) {
    std::string path;
    {
        EnvironmentValue keep(testsupport::kKeepScratchVariable, "1");
        ScratchFolder folder;
        path = folder.path();
        ASSERT_TRUE(folder.write_file("left.txt", "here"));
    }
    EXPECT_EQ(testsupport::read_file(path + "/left.txt"), "here");
    // The keep variable left the folder in place, so the test removes it itself.
    fs::remove_all(path);
}

TEST(ScratchFolderTest, AnImpossibleRootGivesNoFolder) {
    // mkdtemp cannot make a folder under a TMPDIR that does not exist.
    EnvironmentValue tmpdir("TMPDIR", "/nonexistent/qkf/root");
    ScratchFolder folder;
    EXPECT_FALSE(folder.made());
    EXPECT_EQ(folder.path(), "");
}

}  // namespace
