// A save removes the temporary files that killed saves of the same font left
// beside it, and nothing else: not a live save's temporary (it holds a lock),
// not a link, not another file's temporary, not a file that merely looks like one.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "font_test_support.h"

namespace {

namespace fs = std::filesystem;

// The first bytes of a save that was killed part way through the glyphs.
Bytes cut_save() {
    Bytes bytes = pattern_file(2, 1, 5, 3);
    bytes.resize(bytes.size() - 3);
    return bytes;
}

class QkfStaleTemporaryTest : public ScratchFolderTest {
  protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        init_font(&font_.font, 2, 1, 0);
        fill_pattern(&font_.font);
    }

    // Saves `name` and checks that the save itself left no temporary behind.
    void save(const std::string& name) {
        ASSERT_TRUE(write_font(&font_.font, path_of(name).c_str())) << name;
        OwnedFont read;
        read_font(&read.font, path_of(name).c_str());
        expect_allocated(read.font, 2, 1);
        expect_pattern(read.font, 0, 126);
    }

    OwnedFont font_;
};

TEST_F(QkfStaleTemporaryTest, LeftoversOfKilledSavesOfTheFileAreRemoved) {
    write_bytes(path_of("font.qkf"), pattern_file(2, 1, 7, 127));
    const Bytes magic = qkf_header(kQkfMagic, 0, 0, 0);
    write_bytes(path_of("font.qkf.saving-Ab12Cd"), cut_save());
    write_bytes(path_of("font.qkf.saving-000000"), Bytes{});  // killed before writing
    write_bytes(path_of("font.qkf.saving-zZ9zZ9"), Bytes(magic.begin(), magic.begin() + 3));
    write_bytes(path_of("font.qkf.saving-Whole1"), pattern_file(2, 1, 0, 127));
    save("font.qkf");
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"font.qkf"});
}

TEST_F(QkfStaleTemporaryTest, FileNotSavedBeforeAlsoClearsItsLeftovers) {
    write_bytes(path_of("new.qkf.saving-Ab12Cd"), cut_save());
    save("new.qkf");
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"new.qkf"});
}

TEST_F(QkfStaleTemporaryTest, EverythingElseIsLeftAsItWas) {
    const Bytes leftover = cut_save();
    const Bytes fontFile = pattern_file(2, 1, 7, 127);
    write_bytes(path_of("font.qkf"), fontFile);
    // Name -> why it must stay; every one holds bytes a leftover could hold.
    const std::map<std::string, std::string> files = {
        {"font.qkf.backup", "the user's own name"},
        {"font.qkf.2Nv1YU", "no marker: could be the user's"},
        {"font.qkf.saving-Ab12C", "random part too short"},
        {"font.qkf.saving-Ab12Cde", "random part too long"},
        {"font.qkf.saving-Ab_12C", "not a letter or digit"},
        {"font.qkf.saving-Ab12Cd.qkf", "more after the random part"},
        {"Font.qkf.saving-Ab12Cd", "another file's temporary"},
        {"other.qkf.saving-Ab12Cd", "another file's temporary"},
        {".qkf-saving-Ab12Cd", "only for names too long for the marker"},
    };
    for (const auto& [name, why] : files) {
        write_bytes(path_of(name), leftover);
    }
    write_bytes(path_of("font.qkf.saving-Text01"), Bytes{'n', 'o', 't', 'e', 's'});
    // A live save in another process holds the lock on its temporary.
    const std::string live = path_of("font.qkf.saving-Live01");
    write_bytes(live, leftover);
    const int locked = open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(locked, 0);
    ASSERT_EQ(flock(locked, LOCK_EX | LOCK_NB), 0);
    // A link is never followed, and its target is not this font's temporary.
    write_bytes(path_of("elsewhere"), leftover);
    fs::create_symlink("elsewhere", folder_ / "font.qkf.saving-Link01");
    fs::create_symlink("font.qkf", folder_ / "font.qkf.saving-Link02");
    // A file with a second name is more than a leftover.
    write_bytes(path_of("font.qkf.saving-Twice1"), leftover);
    ASSERT_EQ(link(path_of("font.qkf.saving-Twice1").c_str(), path_of("second name").c_str()), 0);
    fs::create_directory(folder_ / "font.qkf.saving-Folder");
    fs::create_directory(folder_ / "font.qkf.saving-Dir001");
    write_bytes(path_of("font.qkf.saving-Dir001/font.qkf.saving-Ab12Cd"), leftover);
    // Opening a pipe for reading could wait for a writer forever.
    ASSERT_EQ(mkfifo(path_of("font.qkf.saving-Pipe01").c_str(), 0600), 0);

    save("font.qkf");
    close(locked);

    for (const auto& [name, why] : files) {
        EXPECT_EQ(read_bytes(path_of(name)), leftover) << name << ": " << why;
    }
    EXPECT_EQ(read_bytes(path_of("font.qkf.saving-Text01")), (Bytes{'n', 'o', 't', 'e', 's'}));
    EXPECT_EQ(read_bytes(live), leftover);
    EXPECT_TRUE(fs::is_symlink(folder_ / "font.qkf.saving-Link01"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "font.qkf.saving-Link02"));
    EXPECT_EQ(read_bytes(path_of("elsewhere")), leftover);
    EXPECT_EQ(read_bytes(path_of("font.qkf.saving-Twice1")), leftover);
    EXPECT_EQ(read_bytes(path_of("font.qkf.saving-Dir001/font.qkf.saving-Ab12Cd")), leftover);
    EXPECT_TRUE(fs::is_fifo(folder_ / "font.qkf.saving-Pipe01"));
    EXPECT_EQ(folder_entries().size(), files.size() + 11);
}

TEST_F(QkfStaleTemporaryTest, AnotherUsersFileIsLeftAlone) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another owner";
    }
    const std::string theirs = path_of("font.qkf.saving-Their1");
    write_bytes(theirs, cut_save());
    ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
    save("font.qkf");
    EXPECT_EQ(read_bytes(theirs), cut_save());
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"font.qkf", "font.qkf.saving-Their1"}));
}

TEST_F(QkfStaleTemporaryTest, LeftoversAreLookedForBesideTheFileALinkNames) {
    fs::create_directory(folder_ / "fonts");
    write_bytes(path_of("fonts/real.qkf"), pattern_file(2, 1, 7, 127));
    fs::create_symlink("fonts/real.qkf", folder_ / "link.qkf");
    write_bytes(path_of("fonts/real.qkf.saving-Ab12Cd"), cut_save());
    // Saves of the link never make this name: it is not theirs to remove.
    write_bytes(path_of("link.qkf.saving-Ab12Cd"), cut_save());
    save("link.qkf");
    EXPECT_EQ(folder_entries(),
              (std::vector<std::string>{"fonts", "link.qkf", "link.qkf.saving-Ab12Cd"}));
    EXPECT_EQ(fs::directory_iterator(folder_ / "fonts")->path().filename(), "real.qkf");
}

TEST_F(QkfStaleTemporaryTest, NameTooLongForTheMarkerUsesTheSharedPrefix) {
    const std::string name = std::string(251, 'n') + ".qkf";
    write_bytes(path_of(".qkf-saving-Ab12Cd"), cut_save());
    save(name);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{name});
}

}  // namespace
