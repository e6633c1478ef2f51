// The store's size limit: whatever the reader accepts is written back within it and
// read back whole, also the deepest store the key limits allow (keys 512 levels deep
// with 255-byte names), and a change that would take the store past the limit is
// refused with the platform's quota error instead of making an unreadable store.
#include <gtest/gtest.h>
#include <windows.h>
#include <winreg.h>

#include <string>
#include <vector>

#include "registry/registry_file.h"
#include "registry/registry_store.h"
#include "registry_sandbox.h"
#include "shell/export_files.h"

namespace {

using qkwintest::Sandbox;
namespace reg = winapi::registry;

constexpr int kChains = 4;

// The name of every key of chain `chain`: 255 bytes, the longest a key name may be.
std::string chain_name(int chain) {
    return std::string(reg::kMaxKeyNameBytes, static_cast<char>('a' + chain));
}

// A store as earlier builds wrote it by hand or by program: four key lines, each a
// chain of keys 512 levels deep, with a value at the bottom of the first.
std::string deep_store() {
    std::string text = "qkwin-registry 1\n";
    for (int chain = 0; chain < kChains; ++chain) {
        text += "key HKEY_CURRENT_USER";
        for (std::size_t level = 0; level < reg::kMaxKeyDepth; ++level) {
            text += "\\" + chain_name(chain);
        }
        text += "\n";
        if (chain == 0) {
            text += "value :deepest sz :bottom%00\n";
        }
    }
    return text + "end\n";
}

// The subkey path of the key `levels` deep in chain `chain`.
std::string chain_path(int chain, std::size_t levels) {
    std::string path;
    for (std::size_t level = 0; level < levels; ++level) {
        path += (level == 0 ? "" : "\\") + chain_name(chain);
    }
    return path;
}

TEST(RegistryStoreLimits, TheDeepestStoreIsWrittenNoLargerAndReadBackWhole) {
    const std::string text = deep_store();
    ASSERT_GT(text.size(), 500u * 1000u);
    reg::Store store;
    reg::ParseError error;
    ASSERT_TRUE(reg::parse_store(text, &store, &error)) << error.reason;

    EXPECT_EQ(store.root(reg::Root::kCurrentUser).children.size(), std::size_t{kChains});
    const std::string written = reg::serialize_store(store);
    EXPECT_LE(written.size(), text.size());
    EXPECT_LE(written.size(), reg::kMaxStoreBytes);

    reg::Store again;
    ASSERT_TRUE(reg::parse_store(written, &again, &error))
        << "line " << error.line << ": " << error.reason;
    EXPECT_EQ(reg::serialize_store(again), written);
    for (int chain = 0; chain < kChains; ++chain) {
        const reg::Key* key = again.root(reg::Root::kCurrentUser).child(chain_name(chain));
        for (std::size_t level = 1; level < reg::kMaxKeyDepth && key != nullptr; ++level) {
            EXPECT_EQ(key->children.size(), 1u);
            key = key->child(chain_name(chain));
        }
        ASSERT_NE(key, nullptr) << "chain " << chain;
        EXPECT_TRUE(key->children.empty());
        EXPECT_EQ(key->values.size(), chain == 0 ? 1u : 0u);
    }
}

TEST(RegistryStoreLimits, AChangeToTheDeepestStoreKeepsEveryKey) {
    Sandbox sandbox;
    ASSERT_TRUE(winapi::shell::replace_file(sandbox.registry_file(), deep_store(), nullptr));

    // A program sets a value elsewhere; the store is read, changed and written back.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Settings", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    const char colour[] = "red";
    ASSERT_EQ(RegSetValueExA(key, "Colour", 0, REG_SZ, reinterpret_cast<const BYTE*>(colour),
                             sizeof colour),
              ERROR_SUCCESS);
    RegCloseKey(key);

    const std::string stored = qkwintest::read_text(sandbox.registry_file());
    EXPECT_LE(stored.size(), deep_store().size() + 64);
    EXPECT_TRUE(
        winapi::shell::list_files(sandbox.path() + "/config/qkwin", "registry.txt.damaged", "")
            .empty())
        << "the store was set aside as damaged";

    // Everything is still there: the new value, and the bottom of every chain.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Settings", 0, KEY_READ, &key), ERROR_SUCCESS);
    char data[16] = {};
    DWORD size = sizeof data;
    EXPECT_EQ(
        RegQueryValueExA(key, "Colour", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size),
        ERROR_SUCCESS);
    EXPECT_STREQ(data, "red");
    RegCloseKey(key);
    for (int chain = 0; chain < kChains; ++chain) {
        SCOPED_TRACE(chain);
        const std::string bottom = chain_path(chain, reg::kMaxKeyDepth);
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, bottom.c_str(), 0, KEY_READ, &key),
                  ERROR_SUCCESS);
        RegCloseKey(key);
        // One level more is beyond the platform's depth.
        const std::string below = bottom + "\\x";
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, below.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_INVALID_PARAMETER);
    }
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, chain_path(0, reg::kMaxKeyDepth).c_str(), 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    size = sizeof data;
    EXPECT_EQ(
        RegQueryValueExA(key, "deepest", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size),
        ERROR_SUCCESS);
    EXPECT_STREQ(data, "bottom");
    RegCloseKey(key);
}

TEST(RegistryStoreLimits, AChangeThatWouldPassTheLimitIsRefusedAndTheStoreKept) {
    // The same rule as for the 64 MiB store, on a store limited to 64 KiB: reading and
    // writing 64 MiB several times would take minutes under the sanitizers.
    constexpr std::size_t kLimit = 64 * 1024;
    Sandbox sandbox;
    ASSERT_TRUE(
        winapi::shell::replace_file(sandbox.registry_file(), "qkwin-registry 2\nend\n", nullptr));
    auto setValue = [&](const std::string& name, std::size_t bytes) {
        return reg::run_transaction(
            [&](reg::Store& store) {
                bool created = false;
                reg::Key* key = store.root(reg::Root::kCurrentUser).add_child("Big", &created);
                key->set_value(name, REG_BINARY, std::string(bytes, 'v'));
                return reg::Change{ERROR_SUCCESS, true};
            },
            kLimit);
    };
    // Filled to a little under the limit.
    for (int n = 0; n < 7; ++n) {
        ASSERT_EQ(setValue("part" + std::to_string(n), 9000), ERROR_SUCCESS);
    }
    const std::string full = qkwintest::read_text(sandbox.registry_file());
    ASSERT_GT(full.size(), kLimit - 9000);
    ASSERT_LE(full.size(), kLimit);

    EXPECT_EQ(setValue("one more", 9000), ERROR_NOT_ENOUGH_QUOTA);
    EXPECT_EQ(qkwintest::read_text(sandbox.registry_file()), full) << "the store changed";
    EXPECT_TRUE(
        winapi::shell::list_files(sandbox.path() + "/config/qkwin", "registry.txt.damaged", "")
            .empty());
    // A change that fits is still made, and the store reads back with it.
    EXPECT_EQ(setValue("small", 10), ERROR_SUCCESS);
    EXPECT_NE(qkwintest::read_text(sandbox.registry_file()).find("value :small binary"),
              std::string::npos);
}

}  // namespace
