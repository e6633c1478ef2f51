// The Options window's association buttons against a registry store and a desktop
// data folder of the test's own: the keys written once and never overwritten, the
// removal with its two error boxes, the box when nothing could be written, the
// exported desktop entry running the program even from a path with blanks and quotes,
// and the box when a path that is not UTF-8 keeps the desktop from being told.
#include <windows.h>
// <windows.h> before any other platform header, as the platform requires.
#include <unistd.h>
#include <winreg.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor_test_support.h"
#include "resource.h"
#include "run_process.h"

namespace editor_testing {
namespace {

namespace fs = std::filesystem;

constexpr int kAssociateId = 1;
constexpr int kUnassociateId = 2;
// The two success texts end in a line feed, which a message box does not show as a
// line of its own: its text control holds them without it.
constexpr const char* kAssociated = "Successfully Associated this application with .qkf files.";
constexpr const char* kUnassociated = "Successfully UnAssociated this application with .qkf files.";
constexpr const char* kTypeKeyFailed = "Error Couldnt Delete Registry Entry";
constexpr const char* kExtensionKeyFailed = "Error: Could not delete file extension registry entry";
constexpr const char* kNotWritten =
    "Error: Could not write the .qkf file association to the registry";
constexpr const char* kNoDesktopAssociation =
    "Error: Could not make the desktop association for .qkf files: the path of this "
    "application is not valid UTF-8 text. The registry association was written.";
constexpr const char* kDesktopEntry = "/applications/qkwin-qkfont.open.desktop";
constexpr const char* kMimePackage = "/mime/packages/qkwin-qkfont.open.xml";
constexpr const char* kExportedIcon = "/icons/hicolor/32x32/apps/qkwin-qkfont.open.png";

std::string this_program() {
    return fs::read_symlink("/proc/self/exe").string();
}

// The key's value `name` as stored, with its terminating zero; nullopt when the key
// or the value is absent.
std::optional<std::string> stored_value(const std::string& path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    char data[1024];
    DWORD size = sizeof data;
    DWORD type = 0;
    const LSTATUS status =
        RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) {
        return std::nullopt;
    }
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type) << path;
    return std::string(data, size);
}

std::optional<std::string> stored_default(const std::string& path) {
    return stored_value(path, nullptr);
}

std::string with_zero(const std::string& text) {
    return text + std::string(1, '\0');
}

bool key_exists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

void set_default(const std::string& path, const std::string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &key, nullptr));
    ASSERT_EQ(ERROR_SUCCESS,
              RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1)));
    RegCloseKey(key);
}

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The Exec value of a desktop entry split into arguments by the entry format's rules:
// string escapes first, then blanks between arguments, double quotes with '"', '`',
// '$' and '\' escaped inside them, and "%%" for a percent sign.
std::vector<std::string> exec_arguments(const std::string& entry) {
    std::istringstream lines(entry);
    std::string line;
    std::string value;
    while (std::getline(lines, line)) {
        if (line.rfind("Exec=", 0) == 0) {
            value = line.substr(5);
        }
    }
    std::string exec;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            exec += next == 's'   ? ' '
                    : next == 'n' ? '\n'
                    : next == 't' ? '\t'
                    : next == 'r' ? '\r'
                                  : next;
        } else {
            exec += value[i];
        }
    }
    std::vector<std::string> arguments;
    std::string current;
    bool started = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        const bool percent = c == '%' && i + 1 < exec.size() && exec[i + 1] == '%';
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size() &&
                std::string("\"`$\\").find(exec[i + 1]) != std::string::npos) {
                current += exec[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                i += percent ? 1 : 0;
                current += c;
            }
        } else if (c == '"') {
            quoted = true;
            started = true;
        } else if (c == ' ') {
            if (started) {
                arguments.push_back(current);
            }
            current.clear();
            started = false;
        } else {
            i += percent ? 1 : 0;
            current += c;
            started = true;
        }
    }
    if (started) {
        arguments.push_back(current);
    }
    return arguments;
}

// Runs `arguments` without a shell, standard output into `output`; the exit status.
int run_program(const std::vector<std::string>& arguments, const std::string& output) {
    const testsupport::ProcessResult result = testsupport::run_process(arguments);
    std::ofstream(output, std::ios::binary) << result.out;
    return result.exitCode;
}

class FileAssociationTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        keep_environment("QKWIN_REGISTRY_FILE", temp_path("config/registry.txt"));
        keep_environment("XDG_DATA_HOME", data_home());
        keep_environment("QKWIN_DATA_HOME", std::nullopt);
        start();
    }
    void TearDown() override {
        EditorTest::TearDown();
        for (auto saved = saved_.rbegin(); saved != saved_.rend(); ++saved) {
            if (saved->had) {
                setenv(saved->name.c_str(), saved->value.c_str(), 1);
            } else {
                unsetenv(saved->name.c_str());
            }
        }
    }

    void keep_environment(const std::string& name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name.c_str());
        saved_.push_back(Saved{name, old != nullptr ? old : "", old != nullptr});
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

    std::string data_home() const { return temp_path("data"); }

    // Shows the Options window and clicks a button; `boxes` answer what follows.
    void press_option(int id, std::vector<Step> boxes) {
        menu_command(ID_EDIT_OPTIONS);
        ASSERT_TRUE(IsWindowVisible(optionsWindow));
        HWND button = GetDlgItem(optionsWindow, id);
        ASSERT_NE(nullptr, button);
        run_with_steps(
            [button] {
                wt::mouse_move(button, 20, 10);
                wt::click(button, 20, 10);
            },
            std::move(boxes));
        EXPECT_FALSE(IsWindowVisible(optionsWindow));
    }
    void associate() {
        press_option(kAssociateId, {expect_box_and_press("Worked", kAssociated, IDOK)});
    }

    void expect_registered(const std::string& program) {
        EXPECT_EQ(with_zero("qkFont.Open"), stored_default(".qkf"));
        EXPECT_TRUE(key_exists("qkFont.Open"));
        EXPECT_EQ(std::nullopt, stored_default("qkFont.Open"));
        EXPECT_EQ(with_zero(program + ",0"), stored_default("qkFont.Open\\DefaultIcon"));
        EXPECT_EQ(std::nullopt, stored_default("qkFont.Open\\shell"));
        EXPECT_EQ(std::nullopt, stored_default("qkFont.Open\\shell\\open"));
        // The command passes the document, so opening a .qkf file opens that file.
        EXPECT_EQ(with_zero("\"" + program + "\" \"%1\""),
                  stored_default("qkFont.Open\\shell\\open\\command"));
    }

  private:
    struct Saved {
        std::string name;
        std::string value;
        bool had;
    };
    std::vector<Saved> saved_;
};

TEST_F(FileAssociationTest, AssociatingWritesEveryKeyAndTheDesktopFilesOnce) {
    associate();
    const std::string program = this_program();
    expect_registered(program);
    const std::string entry = file_text(data_home() + kDesktopEntry);
    EXPECT_EQ((std::vector<std::string>{program, "%f"}), exec_arguments(entry)) << entry;
    EXPECT_NE(std::string::npos, file_text(data_home() + kMimePackage).find("*.qkf"));
    EXPECT_TRUE(fs::exists(data_home() + kExportedIcon));
    EXPECT_NE(std::string::npos,
              file_text(data_home() + "/applications/mimeapps.list")
                  .find("application/x-qkfont=qkwin-qkfont.open.desktop"));
    // The type is the one the installed package declares.
    EXPECT_NE(std::string::npos, entry.find("\nMimeType=application/x-qkfont;\n")) << entry;
    EXPECT_EQ(with_zero("application/x-qkfont"), stored_value(".qkf", "Content Type"));

    // A second run finds every key and writes nothing, not even over changed values.
    set_default("qkFont.Open\\DefaultIcon", "/elsewhere/editor,3");
    set_default("qkFont.Open\\shell\\open\\command", "\"/elsewhere/editor\"");
    associate();
    EXPECT_EQ(with_zero("/elsewhere/editor,3"), stored_default("qkFont.Open\\DefaultIcon"));
    EXPECT_EQ(with_zero("\"/elsewhere/editor\""),
              stored_default("qkFont.Open\\shell\\open\\command"));
    EXPECT_EQ(with_zero("qkFont.Open"), stored_default(".qkf"));
}

TEST_F(FileAssociationTest, AnExistingExtensionKeyKeepsItsFileType) {
    set_default(".qkf", "Other.Type");
    associate();
    EXPECT_EQ(with_zero("Other.Type"), stored_default(".qkf"));
    EXPECT_EQ(with_zero("\"" + this_program() + "\" \"%1\""),
              stored_default("qkFont.Open\\shell\\open\\command"));
    EXPECT_FALSE(fs::exists(data_home() + kDesktopEntry)) << ".qkf does not name the type";
}

TEST_F(FileAssociationTest, UnassociatingReportsEachMissingKey) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::vector<Step> boxes;
    };
    const Case cases[] = {
        {"nothing registered",
         [] {},
         {expect_box_and_press("Error...", kTypeKeyFailed, IDOK),
          expect_box_and_press("Error...", kExtensionKeyFailed, IDOK)}},
        {"only .qkf",
         [] { set_default(".qkf", "qkFont.Open"); },
         {expect_box_and_press("Error...", kTypeKeyFailed, IDOK),
          expect_box_and_press("Worked", kUnassociated, IDOK)}},
        {"only the file type",
         [] { set_default("qkFont.Open\\shell\\open\\command", "x"); },
         {expect_box_and_press("Error...", kExtensionKeyFailed, IDOK)}},
        {"registered by another program",
         [] {
             set_default(".qkf", "qkFont.Open");
             set_default("qkFont.Open\\shell\\open\\command", "\"/other/program\"");
             set_default("qkFont.Open\\shell\\edit\\command", "\"/other/program\" -e");
         },
         {expect_box_and_press("Worked", kUnassociated, IDOK)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        press_option(kUnassociateId, c.boxes);
        EXPECT_FALSE(key_exists(".qkf"));
        EXPECT_FALSE(key_exists("qkFont.Open"));
    }
}

TEST_F(FileAssociationTest, UnassociatingRemovesTheExportedDesktopFiles) {
    associate();
    ASSERT_TRUE(fs::exists(data_home() + kDesktopEntry));
    press_option(kUnassociateId, {expect_box_and_press("Worked", kUnassociated, IDOK)});
    EXPECT_FALSE(key_exists(".qkf"));
    EXPECT_FALSE(key_exists("qkFont.Open"));
    EXPECT_FALSE(fs::exists(data_home() + kDesktopEntry));
    EXPECT_FALSE(fs::exists(data_home() + kMimePackage));
    EXPECT_FALSE(fs::exists(data_home() + kExportedIcon));
}

TEST_F(FileAssociationTest, OtherCommandsLeaveTheOptionsWindowShown) {
    menu_command(ID_EDIT_OPTIONS);
    SendMessageA(optionsWindow, WM_COMMAND, 3, 0);
    SendMessageA(optionsWindow, WM_COMMAND, MAKEWPARAM(kAssociateId, 1), 0);
    wt::run_until_idle();  // a box here would find no step and fail
    EXPECT_TRUE(IsWindowVisible(optionsWindow));
    EXPECT_FALSE(key_exists(".qkf"));
    EXPECT_EQ("Assosciate .qkf", window_text(GetDlgItem(optionsWindow, kAssociateId)));
    EXPECT_EQ("Unassociate .qkf", window_text(GetDlgItem(optionsWindow, kUnassociateId)));
    const RECT associateRect = child_rect(GetDlgItem(optionsWindow, kAssociateId));
    const RECT unassociateRect = child_rect(GetDlgItem(optionsWindow, kUnassociateId));
    EXPECT_EQ((std::vector<LONG>{10, 10, 160, 35}),
              (std::vector<LONG>{associateRect.left, associateRect.top, associateRect.right,
                                 associateRect.bottom}));
    EXPECT_EQ((std::vector<LONG>{10, 35, 160, 60}),
              (std::vector<LONG>{unassociateRect.left, unassociateRect.top, unassociateRect.right,
                                 unassociateRect.bottom}));
}

TEST_F(FileAssociationTest, AStoreThatCannotBeWrittenIsReportedInsteadOfSuccess) {
    write_bytes(temp_path("plain.txt"), {'x'});
    setenv("QKWIN_REGISTRY_FILE", temp_path("plain.txt/registry.txt").c_str(), 1);
    press_option(kAssociateId, {expect_box_and_press("Error...", kNotWritten, IDOK)});
    EXPECT_FALSE(fs::exists(data_home() + kDesktopEntry));
    EXPECT_EQ(std::vector<unsigned char>{'x'}, file_bytes(temp_path("plain.txt")));
}

TEST_F(FileAssociationTest, TheDesktopCommandRunsTheProgramFromAPathWithBlanksAndQuotes) {
    const std::string folder = temp_path("it's a \"new\" folder");
    fs::create_directories(folder);
    const std::string program = folder + "/qk font `x` $HOME 100%.bin";
    fs::copy_file(QKF_ASSOCIATION_PROBE, program);
    fs::permissions(program, fs::perms::owner_all);
    // Under the sanitizers a child would hand this path to the symbolizer, whose
    // line protocol cannot carry a double quote; the child reports unsymbolized.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    keep_environment("ASAN_OPTIONS",
                     std::string(sanitizer != nullptr ? sanitizer : "") + ":symbolize=0");
    ASSERT_EQ(0, run_program({program}, temp_path("probe.out")));
    EXPECT_EQ(kAssociated, file_text(temp_path("probe.out")));
    expect_registered(program);

    std::vector<std::string> command = exec_arguments(file_text(data_home() + kDesktopEntry));
    ASSERT_EQ((std::vector<std::string>{program, "%f"}), command);
    const std::string document = temp_path("my \"best\" font's file.qkf");
    command[1] = document;
    keep_environment("QKF_PROBE_RECORD", temp_path("opened.txt"));
    ASSERT_EQ(0, run_program(command, temp_path("open.out")));
    EXPECT_EQ(document, file_text(temp_path("opened.txt")));
}

TEST_F(FileAssociationTest, AProgramPathThatIsNotUtf8IsRegisteredButReportedForTheDesktop) {
    // A folder name in an 8-bit code page, as older systems made them.
    const std::string folder = temp_path(
        "Schriftgr\xf6\xdf"
        "e");
    fs::create_directories(folder);
    const std::string program = folder + "/qkfont";
    fs::copy_file(QKF_ASSOCIATION_PROBE, program);
    fs::permissions(program, fs::perms::owner_all);
    ASSERT_EQ(0, run_program({program}, temp_path("probe.out")));
    EXPECT_EQ(kNoDesktopAssociation, file_text(temp_path("probe.out")));
    // The registry part is made as always; only the desktop's files are missing.
    expect_registered(program);
    EXPECT_FALSE(fs::exists(data_home() + kDesktopEntry));
    EXPECT_FALSE(fs::exists(data_home() + kMimePackage));
}

}  // namespace
}  // namespace editor_testing
