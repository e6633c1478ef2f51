// Paths, typed names, default extensions and the existence checks of the file dialogs.
#include "dialogs/file_paths.h"

#include "windows.h"
// <windows.h> before any other platform header, as the platform requires.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "commdlg.h"
#include "temp_folder.h"

namespace {

using winapi::ChoiceCheck;
using winapi::TypedName;

TEST(FilePathsTest, PathsAreNormalisedLexically) {
    // Normalisation works on the text alone: repeated slashes collapse, "." parts vanish, ".."
    // drops the part before it but never climbs above the root ("/a/../../b" gives "/b"), a
    // trailing slash goes except on the root itself, and bytes that are not UTF-8 pass unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"/", "/"},   {"//a//b/", "/a/b"},  {"/a/./b/.", "/a/b"}, {"/a/b/../c", "/a/c"},
        {"/..", "/"}, {"/a/../../b", "/b"}, {"/a/b/..", "/a"},    {"/a b/\xFF", "/a b/\xFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, winapi::normalise_path(c.first)) << c.first;
    }
}

TEST(FilePathsTest, PartsOfAPath) {
    EXPECT_EQ("/a", winapi::parent_folder("/a/b.qkf"));
    // The parent of a name directly under the root, and of the root itself, is "/".
    EXPECT_EQ("/", winapi::parent_folder("/b.qkf"));
    EXPECT_EQ("/", winapi::parent_folder("/"));
    EXPECT_EQ("b.qkf", winapi::file_name_of("/a/b.qkf"));
    EXPECT_EQ("/a/b", winapi::join_path("/a", "b"));
    // Joining onto the root adds no second slash.
    EXPECT_EQ("/b", winapi::join_path("/", "b"));
    // The chain lists each folder from the root down to the path itself.
    EXPECT_EQ((std::vector<std::string>{"/", "/home", "/home/me"}),
              winapi::folder_chain("/home/me"));
    EXPECT_EQ((std::vector<std::string>{"/"}), winapi::folder_chain("/"));
}

TEST(FilePathsTest, ExtensionsAndTheDefaultExtension) {
    // The offset is the index just after the last dot, 2 for "a.qkf"; a name without a dot, or
    // whose only dot leads it as in ".profile", has none.
    EXPECT_EQ(2u, winapi::extension_offset("a.qkf"));
    EXPECT_EQ(std::string::npos, winapi::extension_offset("README"));
    EXPECT_EQ(std::string::npos, winapi::extension_offset(".profile"));
    // The extension is added with a single dot whether or not it is given with one, and only when
    // the file name has no extension; a dot in a folder name ("/d.x") does not count, and a null
    // or empty extension leaves the path unchanged.
    const struct {
        const char* path;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"/d/font", "qkf", "/d/font.qkf"},
        {"/d/font", ".qkf", "/d/font.qkf"},
        {"/d/font.bin", "qkf", "/d/font.bin"},
        {"/d/font", nullptr, "/d/font"},
        {"/d/font", "", "/d/font"},
        {"/d.x/font", "qkf", "/d.x/font.qkf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, winapi::with_default_extension(c.path, c.extension)) << c.path;
    }
}

TEST(FilePathsTest, TypedNamesAreResolvedAgainstTheCurrentFolder) {
    dialogtest::TempFolder temp;
    temp.folder("sub");
    temp.file("a.qkf");
    // HOME points at the temporary folder, so "~" resolves there.
    setenv("HOME", temp.path().c_str(), 1);
    const std::string here = temp / "sub";
    // Relative names resolve against here, which is temp/sub; a name holding a wildcard splits
    // into its folder and the pattern; a folder that does not exist gives kMissingFolder only when
    // the name ends in a slash or a pattern, while "nowhere/x.qkf" is still a kFile.
    const struct {
        std::string typed;
        TypedName::Kind kind;
        std::string path;
        std::string pattern;
    } cases[] = {
        {"", TypedName::Kind::kNothing, "", ""},
        {"..", TypedName::Kind::kFolder, temp.path(), ""},
        {"../a.qkf", TypedName::Kind::kFile, temp / "a.qkf", ""},
        {"new.qkf", TypedName::Kind::kFile, here + "/new.qkf", ""},
        {temp.path() + "/sub/", TypedName::Kind::kFolder, here, ""},
        {"~", TypedName::Kind::kFolder, temp.path(), ""},
        {"~/a.qkf", TypedName::Kind::kFile, temp / "a.qkf", ""},
        {"*.qkf", TypedName::Kind::kPattern, here, "*.qkf"},
        {"../*.b?p", TypedName::Kind::kPattern, temp.path(), "*.b?p"},
        {"nowhere/*.qkf", TypedName::Kind::kMissingFolder, here + "/nowhere", "*.qkf"},
        {"nowhere/", TypedName::Kind::kMissingFolder, here + "/nowhere", ""},
        {"nowhere/x.qkf", TypedName::Kind::kFile, here + "/nowhere/x.qkf", ""},
        {"n\xFFme", TypedName::Kind::kFile, here + "/n\xFFme", ""},
    };
    for (const auto& c : cases) {
        const TypedName result = winapi::resolve_typed_name(here, c.typed);
        EXPECT_EQ(c.kind, result.kind) << c.typed;
        EXPECT_EQ(c.path, result.path) << c.typed;
        EXPECT_EQ(c.pattern, result.pattern) << c.typed;
    }
}

TEST(FilePathsTest, TheInitialFolderComesFromInitialDirThenTheBufferThenTheWorkingFolder) {
    dialogtest::TempFolder temp;
    temp.folder("sub");
    // The working folder is read first, as the value expected when no other source gives a folder.
    const std::string working = winapi::working_folder();
    // The order is the start folder when it exists, else the file buffer's folder (the buffer
    // itself if it is a folder, else the parent of its path), else the working folder;
    // "/no/such/folder" is passed over and a bare pattern names no folder.
    EXPECT_EQ(temp / "sub", winapi::initial_folder((temp / "sub").c_str(), "*.qkf"));
    EXPECT_EQ(temp / "sub", winapi::initial_folder(nullptr, (temp / "sub/x.qkf").c_str()));
    EXPECT_EQ(temp / "sub", winapi::initial_folder("/no/such/folder", (temp / "sub").c_str()));
    EXPECT_EQ(working, winapi::initial_folder(nullptr, "*.qkf"));
    EXPECT_EQ(working, winapi::initial_folder("", nullptr));
    // The remembered folder counts only when no start folder is given, and only while
    // it exists; it wins over a path in the file buffer.
    const std::string gone = temp / "gone";
    EXPECT_EQ(temp / "sub", winapi::initial_folder(nullptr, "*.qkf", temp / "sub"));
    EXPECT_EQ(temp / "sub", winapi::initial_folder("", (temp / "x.qkf").c_str(), temp / "sub"));
    // The given start folder wins over the remembered one and is normalised, so "sub/.." gives the
    // temporary folder itself.
    EXPECT_EQ(temp.path(), winapi::initial_folder((temp / "sub/..").c_str(), "", temp / "sub"));
    EXPECT_EQ(working, winapi::initial_folder(nullptr, "*.qkf", gone));
    // The remembered folder is gone, so the folder of the path in the buffer is used.
    EXPECT_EQ(temp / "sub", winapi::initial_folder(nullptr, (temp / "sub/x.qkf").c_str(), gone));
}

TEST(FilePathsTest, ChoicesAreCheckedAsTheFlagsAsk) {
    dialogtest::TempFolder temp;
    temp.file("there.qkf");
    const std::string there = temp / "there.qkf";
    const std::string missing = temp / "missing.qkf";
    const std::string noFolder = temp / "none/x.qkf";
    // Open dialogs in these cases ask for both the folder and the file to exist.
    const DWORD open = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    // A missing file is refused only with OFN_FILEMUSTEXIST on an open dialog; a missing folder is
    // refused whenever OFN_PATHMUSTEXIST is set; with flags 0 nothing is checked;
    // OFN_OVERWRITEPROMPT on an existing file gives kAsk; each message starts with the path and
    // splits its lines with '\n'.
    const struct {
        std::string path;
        bool saving;
        DWORD flags;
        ChoiceCheck::Verdict verdict;
        std::string message;
    } cases[] = {
        {there, false, open, ChoiceCheck::Verdict::kAccept, ""},
        {missing, false, open, ChoiceCheck::Verdict::kRefuse,
         missing + "\nThis file cannot be found.\nCheck the file name and try again."},
        {missing, false, OFN_PATHMUSTEXIST, ChoiceCheck::Verdict::kAccept, ""},
        {noFolder, false, OFN_PATHMUSTEXIST, ChoiceCheck::Verdict::kRefuse,
         noFolder + "\nThe folder of this file cannot be found.\nCheck the path and try again."},
        {noFolder, false, 0, ChoiceCheck::Verdict::kAccept, ""},
        // A save dialog ignores OFN_FILEMUSTEXIST.
        {missing, true, open, ChoiceCheck::Verdict::kAccept, ""},
        {noFolder, true, open, ChoiceCheck::Verdict::kRefuse,
         noFolder + "\nThe folder of this file cannot be found.\nCheck the path and try again."},
        {there, true, open, ChoiceCheck::Verdict::kAccept, ""},
        {there, true, OFN_OVERWRITEPROMPT, ChoiceCheck::Verdict::kAsk,
         there + " already exists.\nDo you want to replace it?"},
        {missing, true, OFN_OVERWRITEPROMPT, ChoiceCheck::Verdict::kAccept, ""},
    };
    for (const auto& c : cases) {
        const ChoiceCheck check = winapi::check_choice(c.path, c.saving, c.flags);
        EXPECT_EQ(c.verdict, check.verdict) << c.path << " saving " << c.saving;
        EXPECT_EQ(c.message, check.message) << c.path << " saving " << c.saving;
    }
}

}  // namespace
