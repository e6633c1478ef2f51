// The registry functions as a program uses them: create/open dispositions, values,
// deleting trees, names without regard to case, any bytes, and checked handles.
#include <windows.h>
// <windows.h> before any other platform header, as the platform requires.
#include <gtest/gtest.h>
#include <shlwapi.h>
#include <winreg.h>

#include <string>

#include "registry_sandbox.h"

namespace {

using qkwintest::Sandbox;

// Creates, or opens if present, a path under parent. A failure becomes a non-fatal check naming
// the path. disposition is optional, and the caller closes the key returned.
HKEY create(HKEY parent, const char* path, DWORD* disposition = nullptr,
            REGSAM access = KEY_ALL_ACCESS) {
    HKEY key = nullptr;
    DWORD seen = 0;
    const LSTATUS status = RegCreateKeyExA(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           access, nullptr, &key, &seen);
    EXPECT_EQ(status, ERROR_SUCCESS) << path;
    if (disposition != nullptr) {
        *disposition = seen;
    }
    return key;
}

LSTATUS set_string(HKEY key, const char* name, const std::string& text) {
    // The size counts the terminator, so "first" is stored as 6 bytes.
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
}

// The value's bytes (terminator included, as stored); "<error N>" when absent.
std::string query(HKEY key, const char* name, DWORD* type = nullptr) {
    // The first call, with no buffer, asks only for the size. The second fetches into a string of
    // that size, and resize trims it to the size the second call reports.
    DWORD size = 0;
    LSTATUS status = RegQueryValueExA(key, name, nullptr, type, nullptr, &size);
    if (status != ERROR_SUCCESS) {
        // The error becomes text so a missing value compares as a string; ERROR_FILE_NOT_FOUND
        // gives "<error 2>".
        return "<error " + std::to_string(status) + ">";
    }
    std::string data(size, '\0');
    status = RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<BYTE*>(&data[0]), &size);
    EXPECT_EQ(status, ERROR_SUCCESS);
    data.resize(size);
    return data;
}

// Opens with KEY_READ and closes at once, keeping only the status. On failure the out handle must
// stay nullptr.
LSTATUS open_status(HKEY parent, const char* path) {
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExA(parent, path, 0, KEY_READ, &key);
    if (status == ERROR_SUCCESS) {
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    } else {
        EXPECT_EQ(key, nullptr);
    }
    return status;
}

TEST(RegistryKeys, CreateReportsNewKeysThenExistingOnesAndMakesTheWayThere) {
    Sandbox sandbox;
    DWORD disposition = 0;
    // One call builds three missing levels above command.
    HKEY command = create(HKEY_CLASSES_ROOT, "qkFont.Open\\shell\\open\\command", &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    EXPECT_EQ(RegCloseKey(command), ERROR_SUCCESS);

    // The keys on the way were made too, so each now opens as existing.
    for (const char* path : {"qkFont.Open", "qkFont.Open\\shell", "qkFont.Open\\shell\\open",
                             "qkFont.Open\\shell\\open\\command"}) {
        HKEY again = create(HKEY_CLASSES_ROOT, path, &disposition);
        EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY)) << path;
        RegCloseKey(again);
    }
    // Relative to an open key, like the editor's step by step creation.
    HKEY type = create(HKEY_CLASSES_ROOT, "qkFont.Open", &disposition);
    // The path is taken relative to the open key rather than to a root.
    HKEY icon = create(type, "DefaultIcon", &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    RegCloseKey(icon);
    RegCloseKey(type);
    EXPECT_EQ(open_status(HKEY_CLASSES_ROOT, "qkFont.Open\\DefaultIcon"), ERROR_SUCCESS);
    // Roots are separate trees.
    EXPECT_EQ(open_status(HKEY_CURRENT_USER, "qkFont.Open"), ERROR_FILE_NOT_FOUND);
}

TEST(RegistryKeys, NamesMatchWithoutCaseAndKeepTheCaseTheyWereMadeWith) {
    Sandbox sandbox;
    DWORD disposition = 0;
    RegCloseKey(create(HKEY_CLASSES_ROOT, "Mixed.Case\\Sub", &disposition));
    // Both parts differ in case from the path created just above, yet the key opens as existing.
    HKEY key = create(HKEY_CLASSES_ROOT, "MIXED.case\\sUB", &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    EXPECT_EQ(set_string(key, "Name", "first"), ERROR_SUCCESS);
    // "NAME" overwrites "Name" rather than adding a value, so "name" reads back "second" plus its
    // terminator, 7 bytes.
    EXPECT_EQ(set_string(key, "NAME", "second"), ERROR_SUCCESS);
    EXPECT_EQ(query(key, "name"), std::string("second", 7));
    RegCloseKey(key);

    // The store file keeps the case each name was first made with; the stored terminator appears
    // as %00.
    const std::string text = qkwintest::read_text(sandbox.registry_file());
    EXPECT_NE(text.find("key HKEY_CLASSES_ROOT\\Mixed.Case\\Sub\n"), std::string::npos) << text;
    EXPECT_NE(text.find("value :Name sz :second%00\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("MIXED"), std::string::npos) << text;
}

TEST(RegistryValues, DefaultValueStringsKeepTheirTerminatorAndSizesFollowThePlatform) {
    Sandbox sandbox;
    HKEY key = create(HKEY_CLASSES_ROOT, ".qkf");
    // The default value does not exist until it is set.
    EXPECT_EQ(query(key, nullptr), "<error 2>");
    ASSERT_EQ(set_string(key, nullptr, "qkFont.Open"), ERROR_SUCCESS);
    DWORD type = 0;
    // An empty name and nullptr both mean the default value: 11 characters plus the terminator
    // make 12 bytes.
    EXPECT_EQ(query(key, "", &type), std::string("qkFont.Open\0", 12));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));

    // Too small a buffer: ERROR_MORE_DATA with the size needed, the buffer untouched.
    char small[4] = {'x', 'x', 'x', 'x'};
    DWORD size = sizeof small;
    EXPECT_EQ(
        RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
        ERROR_MORE_DATA);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(std::string(small, 4), "xxxx");

    // Other types and an empty value are kept as given.
    const DWORD number = 0x01020304;
    // The DWORD reads back as its bytes in memory order, lowest first, under a name that differs
    // in case.
    EXPECT_EQ(RegSetValueExA(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                             sizeof number),
              ERROR_SUCCESS);
    EXPECT_EQ(query(key, "count", &type), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    // No data with size 0 makes an empty value; no data with size 3 is refused.
    EXPECT_EQ(RegSetValueExA(key, "Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    EXPECT_EQ(query(key, "Empty", &type), "");
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(RegSetValueExA(key, "Bad", 0, REG_BINARY, nullptr, 3), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST(RegistryValues, AnyBytesRoundTripInNamesAndData) {
    Sandbox sandbox;
    std::string keyName;
    // Every byte from 1 to 255 except the path separator, 254 in all, inside the 255 limit. Byte 0
    // is left out because it would end the C string.
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != '\\') {
            keyName.push_back(static_cast<char>(byte));
        }
    }
    ASSERT_LE(keyName.size(), 255u);
    // The value name is the same bytes reversed.
    std::string valueName(keyName.rbegin(), keyName.rend());
    std::string data;
    // 768 bytes of data, every byte value three times, zeros included.
    for (int round = 0; round < 3; ++round) {
        for (int byte = 0; byte < 256; ++byte) {
            data.push_back(static_cast<char>(byte));
        }
    }
    HKEY key = create(HKEY_CURRENT_USER, ("Software\\" + keyName).c_str());
    ASSERT_EQ(
        RegSetValueExA(key, valueName.c_str(), 0, REG_BINARY,
                       reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size())),
        ERROR_SUCCESS);
    RegCloseKey(key);

    // Every line of the store stays printable text.
    for (char c : qkwintest::read_text(sandbox.registry_file())) {
        // The cast keeps bytes above 0x7F from turning negative in the range check.
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(c == '\n' || (byte >= 0x20 && byte < 0x7F)) << int(byte);
    }
    HKEY reopened = nullptr;
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_CURRENT_USER, ("Software\\" + keyName).c_str(), 0, KEY_READ, &reopened),
        ERROR_SUCCESS);
    // The key reopens by the same name, and all 768 bytes come back unchanged.
    EXPECT_EQ(query(reopened, valueName.c_str()), data);
    RegCloseKey(reopened);
}

TEST(RegistryDelete, ShDeleteKeyRemovesTheWholeTreeAndOnlyIt) {
    Sandbox sandbox;
    RegCloseKey(create(HKEY_CLASSES_ROOT, "qkFont.Open\\shell\\open\\command"));
    RegCloseKey(create(HKEY_CLASSES_ROOT, "qkFont.Open\\DefaultIcon"));
    RegCloseKey(create(HKEY_CLASSES_ROOT, "qkFont.Opener"));
    RegCloseKey(create(HKEY_CLASSES_ROOT, ".qkf"));

    // A key with subkeys is refused by the plain delete.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "qkFont.Open"), ERROR_ACCESS_DENIED);
    // A different case and a trailing backslash still name the same key, and the whole tree under
    // it goes.
    EXPECT_EQ(SHDeleteKeyA(HKEY_CLASSES_ROOT, "QKFONT.OPEN\\"), ERROR_SUCCESS);
    EXPECT_EQ(open_status(HKEY_CLASSES_ROOT, "qkFont.Open"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(open_status(HKEY_CLASSES_ROOT, "qkFont.Open\\shell\\open"), ERROR_FILE_NOT_FOUND);
    // A sibling whose name merely starts with the deleted name survives.
    EXPECT_EQ(open_status(HKEY_CLASSES_ROOT, "qkFont.Opener"), ERROR_SUCCESS);
    EXPECT_EQ(open_status(HKEY_CLASSES_ROOT, ".qkf"), ERROR_SUCCESS);
    // The tree is gone, so a second delete finds nothing.
    EXPECT_EQ(SHDeleteKeyA(HKEY_CLASSES_ROOT, "qkFont.Open\\"), ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, ".qkf"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, ".qkf"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(SHDeleteKeyA(HKEY_CLASSES_ROOT, ""), ERROR_ACCESS_DENIED);  // roots stay
}

TEST(RegistryHandles, ClosedMadeUpAndDeletedKeysAreRefused) {
    Sandbox sandbox;
    HKEY key = create(HKEY_CLASSES_ROOT, "Temp");
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A handle already closed is refused, including by a second close.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(set_string(key, nullptr, "x"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(query(key, nullptr), "<error 6>");
    HKEY child = nullptr;
    EXPECT_EQ(
        RegCreateKeyExA(key, "Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
        ERROR_INVALID_HANDLE);
    EXPECT_EQ(child, nullptr);
    // A handle value that no registry call returned.
    const HKEY madeUp = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x17000001));
    EXPECT_EQ(RegCloseKey(madeUp), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SHDeleteKeyA(madeUp, "Temp"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_CLASSES_ROOT), ERROR_SUCCESS);  // the roots stay usable

    // A key deleted while open.
    HKEY open = create(HKEY_CLASSES_ROOT, "Doomed");
    ASSERT_EQ(SHDeleteKeyA(HKEY_CLASSES_ROOT, "Doomed"), ERROR_SUCCESS);
    // The open handle stays valid enough to close, but writes through it report the key as
    // deleted.
    EXPECT_EQ(set_string(open, nullptr, "x"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(open), ERROR_SUCCESS);

    // Rights asked for are rights given.
    RegCloseKey(create(HKEY_CLASSES_ROOT, "ReadOnly"));
    HKEY reader = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "ReadOnly", 0, KEY_READ, &reader), ERROR_SUCCESS);
    // A key opened with KEY_READ refuses both writes and the creation of subkeys.
    EXPECT_EQ(set_string(reader, nullptr, "x"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(
        RegCreateKeyExA(reader, "Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
        ERROR_ACCESS_DENIED);
    RegCloseKey(reader);
}

TEST(RegistryKeys, BadPathsAndOptionsAreRefusedWithThePlatformsCodes) {
    Sandbox sandbox;
    struct Case {
        std::string path;
        DWORD options;
        LSTATUS expected;
    };
    // A 256-byte name exceeds the 255 limit, while exactly 255 passes, trailing backslash and all.
    const Case cases[] = {
        {"\\Leading", REG_OPTION_NON_VOLATILE, ERROR_BAD_PATHNAME},
        {"Double\\\\Slash", REG_OPTION_NON_VOLATILE, ERROR_BAD_PATHNAME},
        {std::string(256, 'n'), REG_OPTION_NON_VOLATILE, ERROR_INVALID_PARAMETER},
        {"Volatile", REG_OPTION_VOLATILE, ERROR_INVALID_PARAMETER},
        {std::string(255, 'n') + "\\Trailing\\", REG_OPTION_NON_VOLATILE, ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, c.path.c_str(), 0, nullptr, c.options,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  c.expected)
            << c.path;
        // Each failure must leave the out handle nullptr, and each success must fill it.
        EXPECT_EQ(key != nullptr, c.expected == ERROR_SUCCESS);
        if (key != nullptr) {
            RegCloseKey(key);
        }
    }
    // With no place to return the key, the call is refused.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              nullptr, nullptr),
              ERROR_INVALID_PARAMETER);
}

}  // namespace
