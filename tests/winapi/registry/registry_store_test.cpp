// The store file: its text form, damaged files set aside and replaced by an empty
// store, and programs adding keys at the same time without losing any.
#include "registry/registry_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>
#include <winreg.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "registry_sandbox.h"
#include "shell/export_files.h"

namespace {

using qkwintest::Sandbox;
namespace reg = winapi::registry;

constexpr const char* kEmptyStore = "qkwin-registry 2\nend\n";

// Creates or opens the key and, when `value` is not null, sets the key's unnamed value as REG_SZ,
// counting the terminating zero so that the store records it as a trailing %00. The ASSERT_EQs
// only leave this helper on failure; the calling test goes on.
void make_key(HKEY root, const std::string& path, const char* value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (value != nullptr) {
        ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                 static_cast<DWORD>(std::strlen(value) + 1)),
                  ERROR_SUCCESS);
    }
    RegCloseKey(key);
}

// Opening for reading is how the tests ask whether a key exists, since any failure to open counts
// as "no such key".
bool key_exists(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

// The store the editor's association leaves, as the file holds it: each key line goes
// up from the previous line's key and names the keys down from there.
const char* const kAssociationStore =
    "qkwin-registry 2\n"
    "key HKEY_CLASSES_ROOT\\.qkf\n"
    "value : sz :qkFont.Open%00\n"
    "key HKEY_CLASSES_ROOT\\qkFont.Open\\DefaultIcon\n"
    "value : sz :/opt/qk%20font/qkfont,0%00\n"
    "key 1\\shell\\open\\command\n"
    "value : sz :\"/opt/qk%20font/qkfont\"%00\n"
    "end\n";

// The same store as earlier builds wrote it, every key by its full path.
const char* const kAssociationStoreV1 =
    "qkwin-registry 1\n"
    "key HKEY_CLASSES_ROOT\\.qkf\n"
    "value : sz :qkFont.Open%00\n"
    "key HKEY_CLASSES_ROOT\\qkFont.Open\n"
    "key HKEY_CLASSES_ROOT\\qkFont.Open\\DefaultIcon\n"
    "value : sz :/opt/qk%20font/qkfont,0%00\n"
    "key HKEY_CLASSES_ROOT\\qkFont.Open\\shell\n"
    "key HKEY_CLASSES_ROOT\\qkFont.Open\\shell\\open\n"
    "key HKEY_CLASSES_ROOT\\qkFont.Open\\shell\\open\\command\n"
    "value : sz :\"/opt/qk%20font/qkfont\"%00\n"
    "end\n";

// The three calls also create the keys between them (qkFont.Open, shell, open), which hold no
// values and so get no line of their own. "key 1\\shell\\open\\command" goes up one level from
// DefaultIcon to qkFont.Open and then down. Spaces in the data are written as %20.
TEST(RegistryStore, WritesTheReadableTextFormOfItsKeys) {
    Sandbox sandbox;
    make_key(HKEY_CLASSES_ROOT, ".qkf", "qkFont.Open");
    make_key(HKEY_CLASSES_ROOT, "qkFont.Open\\DefaultIcon", "/opt/qk font/qkfont,0");
    make_key(HKEY_CLASSES_ROOT, "qkFont.Open\\shell\\open\\command", "\"/opt/qk font/qkfont\"");
    EXPECT_EQ(qkwintest::read_text(sandbox.registry_file()), kAssociationStore);
}

// Reading a store and writing it again must give back the accepted text byte for byte. A store
// that reads back differently would change on every write.
TEST(RegistryStore, ParseAndWriteAgreeOnEveryAcceptedForm) {
    reg::Store store;
    reg::ParseError error;
    ASSERT_TRUE(reg::parse_store(kAssociationStore, &store, &error)) << error.reason;
    EXPECT_EQ(reg::serialize_store(store), kAssociationStore);
    // A store written by earlier builds is read and written in today's form.
    ASSERT_TRUE(reg::parse_store(kAssociationStoreV1, &store, &error)) << error.reason;
    // The version 1 lines for keys without values (qkFont.Open, shell, open) are dropped, and the
    // remaining keys are written with levels.
    EXPECT_EQ(reg::serialize_store(store), kAssociationStore);

    // Version 1 is read loosely: lower-case escapes, repeated key lines, keys in any
    // order and a value on a root come back in the one written form.
    const std::string loose =
        "qkwin-registry 1\n"
        "key HKEY_CURRENT_USER\\Z\\deep\\er\n"
        "key HKEY_CURRENT_USER\n"
        "value :Top dword :%0a%0B%00%00\n"
        "key HKEY_CURRENT_USER\\A\n"
        "key HKEY_CURRENT_USER\\a\\B\n"
        "value :x 99 :\n"
        "key HKEY_CURRENT_USER\\z\\Deep\\sibling\n"
        "key HKEY_CURRENT_USER\\z\\other\n"
        "key HKEY_LOCAL_MACHINE\\m\n"
        "end\n";
    // Names match without regard to case and keep the spelling met first, so "Z" and "z", and "A"
    // and "a", each become one key. Keys are sorted, escapes are written in upper case, and the
    // unknown numeric type 99 is kept as it stands. The levels count up from the previous line's
    // key. From Z\deep\er, "1\sibling" goes up one level to Z\deep. From Z\deep\sibling, "2\other"
    // goes up two levels to Z.
    ASSERT_TRUE(reg::parse_store(loose, &store, &error)) << error.reason;
    const std::string written = reg::serialize_store(store);
    EXPECT_EQ(written,
              "qkwin-registry 2\n"
              "key HKEY_CURRENT_USER\n"
              "value :Top dword :%0A%0B%00%00\n"
              "key HKEY_CURRENT_USER\\A\\B\n"
              "value :x 99 :\n"
              "key HKEY_CURRENT_USER\\Z\\deep\\er\n"
              "key 1\\sibling\n"
              "key 2\\other\n"
              "key HKEY_LOCAL_MACHINE\\m\n"
              "end\n");
    // Merged keys and dropped lines make the written form no longer than the loose input.
    EXPECT_LE(written.size(), loose.size());
    reg::Store again;
    ASSERT_TRUE(reg::parse_store(written, &again, &error)) << error.reason;
    EXPECT_EQ(reg::serialize_store(again), written);
    // The lookup is also case-insensitive, so mixed spellings find the merged key.
    ASSERT_NE(again.find(reg::Root::kCurrentUser, {"z", "DEEP", "Sibling"}), nullptr);
    // "A" and "a\B" were merged into one key, so A has the single child B.
    EXPECT_EQ(again.find(reg::Root::kCurrentUser, {"A"})->children.size(), 1u);
}

// One damaged file: a label for the trace and the exact bytes written as the store.
struct DamagedCase {
    const char* label;
    std::string text;
};

// Each case must make the reader give up on the whole file. The binary case passes its length
// explicitly, because the leading zero byte would otherwise end the string.
std::vector<DamagedCase> damaged_cases() {
    const std::string good = kAssociationStore;
    std::vector<DamagedCase> cases = {
        {"garbage", "this is not a registry store\n"},
        {"empty file", ""},
        {"binary", std::string("\x00\xff\x13qkwin-registry 1\n\x00\x01", 21)},
        {"bad escape digit", "qkwin-registry 1\nkey HKEY_CLASSES_ROOT\\%G1\nend\n"},
        {"escape cut at the end", "qkwin-registry 1\nkey HKEY_CLASSES_ROOT\\.q%4\nend\n"},
        {"raw byte that must be escaped", "qkwin-registry 1\nkey HKEY_CLASSES_ROOT\\a\tb\nend\n"},
        {"unknown root", "qkwin-registry 1\nkey HKEY_USERS\\x\nend\n"},
        {"value before a key", "qkwin-registry 1\nvalue : sz :x%00\nend\n"},
        {"unknown type", "qkwin-registry 1\nkey HKEY_CLASSES_ROOT\\x\nvalue : text :x\nend\n"},
        {"value without its colon",
         "qkwin-registry 1\nkey HKEY_CLASSES_ROOT\\x\nvalue x sz :y\nend\n"},
        {"empty key name", "qkwin-registry 1\nkey HKEY_CLASSES_ROOT\\\\x\nend\n"},
        {"escaped backslash in a name", "qkwin-registry 1\nkey HKEY_CLASSES_ROOT\\a%5Cb\nend\n"},
        {"name too long",
         "qkwin-registry 1\nkey HKEY_CLASSES_ROOT\\" + std::string(256, 'k') + "\nend\n"},
        {"text after the end line", good + "key HKEY_CLASSES_ROOT\\late\nend\n"},
        {"windows line ends", "qkwin-registry 1\r\nend\r\n"},
        // Version 2 is read only in the form it is written in.
        {"going up before any key", "qkwin-registry 2\nkey 0\\a\nend\n"},
        {"going up past the root",
         "qkwin-registry 2\nkey HKEY_CLASSES_ROOT\\a\\b\nkey 3\\c\nend\n"},
        {"levels with a leading zero",
         "qkwin-registry 2\nkey HKEY_CLASSES_ROOT\\a\\b\nkey 01\\c\nend\n"},
        {"keys out of order",
         "qkwin-registry 2\nkey HKEY_CLASSES_ROOT\\b\nkey HKEY_CLASSES_ROOT\\a\nend\n"},
        {"a full path where the writer goes up",
         "qkwin-registry 2\nkey HKEY_CLASSES_ROOT\\a\\b\nkey HKEY_CLASSES_ROOT\\a\\c\nend\n"},
        {"a line for a key without values that has subkeys",
         "qkwin-registry 2\nkey HKEY_CLASSES_ROOT\\a\nkey 0\\b\nend\n"},
        {"a needless escape", "qkwin-registry 2\nkey HKEY_CLASSES_ROOT\\%61\nend\n"},
        {"levels in version 1", "qkwin-registry 1\nkey HKEY_CLASSES_ROOT\\a\\b\nkey 1\\c\nend\n"},
        {"a later version", "qkwin-registry 3\nend\n"},
    };
    // Cut in the middle: at several places, inside lines and at line boundaries.
    for (std::size_t cut :
         {std::size_t{5}, std::size_t{17}, good.find(".qkf") + 2, good.find("value : sz :\"") + 1,
          good.rfind("end\n"), good.size() - 1}) {
        // Each cut keeps only a prefix of a good store. Some prefixes end inside a name, inside a
        // value, or before the end line, so a store without its end line is never accepted.
        cases.push_back({"cut", good.substr(0, cut)});
    }
    return cases;
}

// Every case gets a fresh sandbox, so exactly one set-aside file is expected. The first registry
// call reads the store, finds it damaged and repairs it, and stderr is captured around that call
// only.
TEST(RegistryStore, DamagedStoresAreSetAsideReportedAndReplacedByAnEmptyOne) {
    for (const DamagedCase& c : damaged_cases()) {
        SCOPED_TRACE(std::string(c.label) + ": " + c.text.substr(0, 40));
        Sandbox sandbox;
        const std::string folder = sandbox.path() + "/config/qkwin";
        ASSERT_TRUE(winapi::shell::replace_file(sandbox.registry_file(), c.text, nullptr));

        testing::internal::CaptureStderr();
        // The repaired store is empty, so even a cut store that held .qkf before the cut has no
        // such key now.
        EXPECT_FALSE(key_exists(HKEY_CLASSES_ROOT, ".qkf"));
        const std::string report = testing::internal::GetCapturedStderr();

        const std::vector<std::string> aside =
            winapi::shell::list_files(folder, "registry.txt.damaged-", "");
        // The damaged file is moved aside under a name starting "registry.txt.damaged-" rather
        // than deleted, and its bytes are kept unchanged.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(qkwintest::read_text(folder + "/" + aside[0]), c.text);
        EXPECT_EQ(qkwintest::read_text(sandbox.registry_file()), kEmptyStore);
        // One line naming the store and where the damaged one went.
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
        // The report must name the store's path and the set-aside file's name. The line count
        // above checks that it is a single line.
        EXPECT_NE(report.find("registry store " + sandbox.registry_file() + " is damaged"),
                  std::string::npos)
            << report;
        EXPECT_NE(report.find(aside[0]), std::string::npos) << report;

        // The store works again at once.
        make_key(HKEY_CLASSES_ROOT, ".qkf", "qkFont.Open");
        // The upper-case lookup shows the fresh store matches names without regard to case, just
        // as the original did.
        EXPECT_TRUE(key_exists(HKEY_CLASSES_ROOT, ".QKF"));
    }
}

// Four forked processes each create 15 keys with a value, all writing the same store file. Every
// one of the 60 keys must survive, so no process may overwrite another's change.
TEST(RegistryStore, ProgramsAddingKeysAtTheSameTimeKeepEveryKey) {
    Sandbox sandbox;
    constexpr int kPrograms = 4;
    constexpr int kKeysEach = 15;
    std::vector<pid_t> children;
    for (int program = 0; program < kPrograms; ++program) {
        // A failed fork returns a negative value and ends the test. The child sees 0.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int failures = 0;
            for (int i = 0; i < kKeysEach; ++i) {
                const std::string path =
                    "Program" + std::to_string(program) + "\\Key" + std::to_string(i);
                HKEY key = nullptr;
                failures +=
                    RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                    nullptr, &key, nullptr) != ERROR_SUCCESS;
                const char value[] = "v";
                failures +=
                    RegSetValueExA(key, "V", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), 2) !=
                    ERROR_SUCCESS;
                RegCloseKey(key);
            }
            // _exit ends the child at once. It does not go back into the parent's loop, and it
            // skips the Sandbox's cleanup, which would remove the folder still shared with the
            // others.
            _exit(failures == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        // Each child must end normally with status 0, meaning each of its 30 calls succeeded.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The parent checks every key written by every child.
    for (int program = 0; program < kPrograms; ++program) {
        for (int i = 0; i < kKeysEach; ++i) {
            EXPECT_TRUE(key_exists(HKEY_CURRENT_USER, "Program" + std::to_string(program) +
                                                          "\\Key" + std::to_string(i)))
                << program << " " << i;
        }
    }
    // No temporary files are left behind.
    EXPECT_TRUE(winapi::shell::list_files(sandbox.path() + "/config/qkwin", "registry.txt.tmp", "")
                    .empty());
}

}  // namespace
