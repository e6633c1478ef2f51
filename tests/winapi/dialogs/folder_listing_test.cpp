// Folder reading for the file dialogs' list.
#include "dialogs/folder_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "temp_folder.h"

namespace {

// Folders are shown in brackets, so one vector checks both the order and which entries are
// folders.
std::vector<std::string> names(const winapi::FolderListing& listing) {
    std::vector<std::string> result;
    for (const winapi::FolderEntry& entry : listing.entries) {
        result.push_back((entry.folder ? "[" : "") + entry.name + (entry.folder ? "]" : ""));
    }
    return result;
}

class FolderListingTest : public ::testing::Test {
  protected:
    FolderListingTest() {
        temp.folder("zeta");
        temp.folder("Alpha");
        temp.folder(".git");
        temp.file("b.qkf");
        temp.file("A.QKF");
        temp.file("c.bmp");
        temp.file(".hidden.qkf");
        temp.file("n\xFF\xFE.qkf");  // not UTF-8, still a name on this disk
        // The symlink to a folder is listed among the folders.
        symlink((temp / "zeta").c_str(), (temp / "link").c_str());
    }
    dialogtest::TempFolder temp;
};

// Folders come first, sorted without case (Alpha, link, zeta), then the files that match, sorted
// the same way; c.bmp fails the pattern, and the dot names .git and .hidden.qkf are left out.
TEST_F(FolderListingTest, FoldersComeFirstThenMatchingFilesEachSortedWithoutCase) {
    const winapi::FolderListing listing = winapi::list_folder(temp.path(), {"*.qkf"});
    EXPECT_TRUE(listing.readable);
    EXPECT_EQ((std::vector<std::string>{"[Alpha]", "[link]", "[zeta]", "A.QKF", "b.qkf",
                                        "n\xFF\xFE.qkf"}),
              names(listing));
}

TEST_F(FolderListingTest, SeveralPatternsAndNoPatternAtAll) {
    // A file is listed when any pattern matches it, and folders are listed whatever the patterns;
    // an empty list shows every file whose name does not start with a dot.
    EXPECT_EQ((std::vector<std::string>{"[Alpha]", "[link]", "[zeta]", "b.qkf", "c.bmp"}),
              names(winapi::list_folder(temp.path(), {"b*", "*.bmp"})));
    EXPECT_EQ((std::vector<std::string>{"[Alpha]", "[link]", "[zeta]", "A.QKF", "b.qkf", "c.bmp",
                                        "n\xFF\xFE.qkf"}),
              names(winapi::list_folder(temp.path(), {})));
}

TEST_F(FolderListingTest, HiddenNamesShowOnlyForAPatternStartingWithADot) {
    // With ".*" the dot names come in, folders and files alike, and .git sorts before Alpha.
    EXPECT_EQ((std::vector<std::string>{"[.git]", "[Alpha]", "[link]", "[zeta]", ".hidden.qkf"}),
              names(winapi::list_folder(temp.path(), {".*"})));
}

TEST_F(FolderListingTest, AFolderThatCannotBeReadGivesAnEmptyListAndAReason) {
    const winapi::FolderListing missing = winapi::list_folder(temp / "none", {});
    EXPECT_FALSE(missing.readable);
    EXPECT_TRUE(missing.entries.empty());
    // The error holds the system's own text for the failure.
    EXPECT_EQ("No such file or directory", missing.error);

    const winapi::FolderListing notFolder = winapi::list_folder(temp / "b.qkf", {});
    EXPECT_FALSE(notFolder.readable);
    EXPECT_EQ("Not a directory", notFolder.error);

    // The root user ignores permission bits, so the locked-folder case runs only for other users;
    // the mode is put back before the checks so the folder can still be removed when the test
    // ends.
    if (!dialogtest::running_as_root()) {
        chmod((temp / "zeta").c_str(), 0);
        const winapi::FolderListing locked = winapi::list_folder(temp / "zeta", {});
        chmod((temp / "zeta").c_str(), 0755);
        EXPECT_FALSE(locked.readable);
        EXPECT_EQ("Permission denied", locked.error);
    }
}

}  // namespace
