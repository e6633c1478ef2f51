// The export of file associations to a temporary desktop data folder: the files appear
// and go again with the registry keys, their Exec line parses back by the desktop
// entry rules to exactly [program, %f] whatever the program path holds, the user's
// other mimeapps.list lines stay (a list too large to read whole is not touched, a
// linked one is written through the link), the icon is this program's own and
// another program's notification keeps it, and a command that runs this program but
// cannot be exported is reported to it.
#include <windows.h>
// <windows.h> before any other platform header, as the platform requires.
#include <gtest/gtest.h>
#include <png.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <sys/stat.h>
#include <winreg.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "probe_run.h"
#include "registry_sandbox.h"
#include "resources/resources.h"
#include "shell/desktop_entry.h"
#include "shell/export_files.h"

namespace {

using qkwintest::Sandbox;

// --- The desktop entry rules, stated again independently of the writer ---------------

// The value of `key` in the text of a desktop entry, string escapes undone.
std::string entry_value(const std::string& entry, const std::string& key) {
    const std::size_t at = entry.find("\n" + key + "=");
    if (at == std::string::npos) {
        return "<absent>";
    }
    const std::size_t start = at + key.size() + 2;
    const std::string raw = entry.substr(start, entry.find('\n', start) - start);
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            const char next = raw[++i];
            value.push_back(next == 's'   ? ' '
                            : next == 'n' ? '\n'
                            : next == 't' ? '\t'
                            : next == 'r' ? '\r'
                                          : next);
        } else {
            value.push_back(raw[i]);
        }
    }
    return value;
}

// Splits an Exec value into arguments: blanks separate, double quotes group with '"',
// '`', '$' and '\' escaped by a backslash inside them; "%%" is a literal '%' and field
// codes stay as written. Returns {"<reserved unquoted>"} when a reserved character
// stands outside quotes, which the rules forbid.
std::vector<std::string> parse_exec(const std::string& exec) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == ' ') {
            if (inArgument) {
                arguments.push_back(current);
            }
            current.clear();
            inArgument = false;
        } else if (c == '"') {
            inArgument = true;
            for (++i; i < exec.size() && exec[i] != '"'; ++i) {
                if (exec[i] == '\\' && i + 1 < exec.size() &&
                    std::strchr("\"`$\\", exec[i + 1]) != nullptr) {
                    ++i;
                }
                current.push_back(exec[i]);
            }
        } else if (std::strchr("\t\n'\\><~|&;$*?#()`", c) != nullptr) {
            return {"<reserved unquoted>"};
        } else {
            inArgument = true;
            current.push_back(c);
        }
    }
    if (inArgument) {
        arguments.push_back(current);
    }
    for (std::string& argument : arguments) {
        std::string literal;
        for (std::size_t i = 0; i < argument.size(); ++i) {
            literal.push_back(argument[i]);
            if (argument[i] == '%' && i + 1 < argument.size() && argument[i + 1] == '%') {
                ++i;
            }
        }
        argument = literal;
    }
    return arguments;
}

// --- Registry set-up as the editor writes it -----------------------------------------

void set_default(const std::string& path, const std::string& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void set_named(const std::string& path, const char* name, const std::string& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

std::string this_program() {
    char path[4096];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string(path, length);
}

// A program file (its content does not matter) at a path full of characters that a
// careless Exec line would let loose.
std::string awkward_program(const Sandbox& sandbox) {
    const std::string folder = sandbox.path() + "/my progs \"q\" $HOME `id` back\\slash 100% ;&|";
    mkdir(folder.c_str(), 0755);
    const std::string program = folder + "/qk font$(id)";
    qkwintest::write_text(program, "#!/bin/sh\n");
    chmod(program.c_str(), 0755);
    return program;
}

void associate(const std::string& program, const std::string& icon) {
    set_default(".qkf", "qkFont.Open");
    set_default("qkFont.Open\\DefaultIcon", icon);
    set_default("qkFont.Open\\shell\\open\\command", "\"" + program + "\"");
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

// Reads a PNG file into colour references with opacity in bits 24-31.
bool read_png(const std::string& path, int* width, int* height, std::vector<std::uint32_t>* out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        return false;
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    out->clear();
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        out->push_back(static_cast<std::uint32_t>(rgba[i]) |
                       (static_cast<std::uint32_t>(rgba[i + 1]) << 8) |
                       (static_cast<std::uint32_t>(rgba[i + 2]) << 16) |
                       (static_cast<std::uint32_t>(rgba[i + 3]) << 24));
    }
    return true;
}

TEST(AssociationExport, ExecLinesParseBackToTheCommandsArguments) {
    Sandbox sandbox;
    const std::string program = awkward_program(sandbox);
    struct Case {
        std::string command;
        std::vector<std::string> argv;
    };
    const Case cases[] = {
        {"\"" + program + "\"", {program, "%f"}},
        {"/usr/bin/qkfont", {"/usr/bin/qkfont", "%f"}},
        {"\"/opt/my app/run\" --open \"%1\"", {"/opt/my app/run", "--open", "%f"}},
        {"\"" + program + "\" \"a b\" 50% %L %*", {program, "a b", "50%", "%f"}},
        {"run \"say \\\"hi\\\"\" back\\\\slash", {"run", "say \"hi\"", "back\\\\slash", "%f"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::string exec;
        ASSERT_TRUE(winapi::shell::exec_from_command(c.command, &exec));
        const std::string line = "\nExec=" + winapi::shell::escape_desktop_value(exec) + "\n";
        EXPECT_EQ(parse_exec(entry_value(line, "Exec")), c.argv) << line;
    }
    // Commands that cannot be expressed safely are not exported at all.
    for (const std::string& command :
         {std::string(""), std::string("%1"), std::string("run --file=%1"),
          std::string("run --file=%l"), std::string("run \"x %L\""),
          std::string("run \"line\nbreak\""), std::string("run \xff\xfe")}) {
        std::string exec;
        EXPECT_FALSE(winapi::shell::exec_from_command(command, &exec)) << command;
    }
}

TEST(AssociationExport, FilesAppearWithTheKeysAndGoWithThem) {
    Sandbox sandbox;
    const std::string data = sandbox.data_home();
    const std::string mimeappsPath = data + "/applications/mimeapps.list";
    const std::string usersLines =
        "[Default Applications]\n"
        "text/plain=editor.desktop\n"
        "application/x-qkwin-gone=qkwin-gone.desktop;\n"
        "\n"
        "[Added Associations]\n"
        "image/png=viewer.desktop;\n";
    mkdir(data.c_str(), 0755);
    mkdir((data + "/applications").c_str(), 0755);
    qkwintest::write_text(mimeappsPath, usersLines);
    qkwintest::write_text(data + "/applications/editor.desktop", "[Desktop Entry]\n");

    const std::string program = awkward_program(sandbox);
    associate(program, this_program() + ",0");

    const std::string entryPath = data + "/applications/qkwin-qkfont.open.desktop";
    const std::string packagePath = data + "/mime/packages/qkwin-qkfont.open.xml";
    const std::string iconPath = data + "/icons/hicolor/32x32/apps/qkwin-qkfont.open.png";
    const std::string entry = qkwintest::read_text(entryPath);
    ASSERT_FALSE(entry.empty());
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    EXPECT_EQ(parse_exec(entry_value(entry, "Exec")), (std::vector<std::string>{program, "%f"}))
        << entry;
    EXPECT_EQ(entry_value(entry, "MimeType"), "application/x-qkwin-qkfont.open;");
    EXPECT_EQ(entry_value(entry, "Type"), "Application");
    EXPECT_EQ(entry_value(entry, "Icon"), "qkwin-qkfont.open");

    const std::string package = qkwintest::read_text(packagePath);
    EXPECT_NE(package.find("<mime-type type=\"application/x-qkwin-qkfont.open\">"),
              std::string::npos)
        << package;
    EXPECT_NE(package.find("<glob pattern=\"*.qkf\"/>"), std::string::npos) << package;

    // The user's lines stay; ours replace a stale one of ours in the same group.
    EXPECT_EQ(qkwintest::read_text(mimeappsPath),
              "[Default Applications]\n"
              "text/plain=editor.desktop\n"
              "\n"
              "application/x-qkwin-qkfont.open=qkwin-qkfont.open.desktop;\n"
              "[Added Associations]\n"
              "image/png=viewer.desktop;\n");

    // The icon is this program's icon 102, the first one.
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> written;
    std::vector<std::uint32_t> resource;
    int resourceWidth = 0;
    int resourceHeight = 0;
    ASSERT_TRUE(read_png(iconPath, &width, &height, &written));
    ASSERT_TRUE(
        winapi::resources::find_icon_pixels(102, &resourceWidth, &resourceHeight, &resource));
    ASSERT_EQ(resourceWidth, 32);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(written, resource);

    // With the desktop's MIME tool installed, the type is really known to the desktop.
    if (qkwintest::file_exists("/usr/bin/update-mime-database")) {
        EXPECT_NE(qkwintest::read_text(data + "/mime/globs2")
                      .find("application/x-qkwin-qkfont.open:*.qkf"),
                  std::string::npos);
    }

    // Unassociated: every file of ours goes, nobody else's.
    ASSERT_EQ(SHDeleteKeyA(HKEY_CLASSES_ROOT, "qkFont.Open\\"), ERROR_SUCCESS);
    ASSERT_EQ(SHDeleteKeyA(HKEY_CLASSES_ROOT, ".qkf\\"), ERROR_SUCCESS);
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    EXPECT_FALSE(qkwintest::file_exists(entryPath));
    EXPECT_FALSE(qkwintest::file_exists(packagePath));
    EXPECT_FALSE(qkwintest::file_exists(iconPath));
    EXPECT_TRUE(qkwintest::file_exists(data + "/applications/editor.desktop"));
    EXPECT_EQ(qkwintest::read_text(mimeappsPath),
              "[Default Applications]\n"
              "text/plain=editor.desktop\n"
              "\n"
              "[Added Associations]\n"
              "image/png=viewer.desktop;\n");
    if (qkwintest::file_exists("/usr/bin/update-mime-database")) {
        EXPECT_EQ(qkwintest::read_text(data + "/mime/globs2").find("qkwin"), std::string::npos);
    }
}

// An extension's "Content Type" names the MIME type, so a type a system package also
// declares is the same type to the desktop; a name that is not a MIME type is ignored.
TEST(AssociationExport, AnExtensionsContentTypeNamesTheExportedType) {
    struct Case {
        const char* content_type;
        const char* exported;
    };
    const Case cases[] = {
        {"application/x-qkfont", "application/x-qkfont"},
        {"font/x-qk+bitmap", "font/x-qk+bitmap"},
        {"not a type", "application/x-qkwin-qkfont.open"},
        {"application/", "application/x-qkwin-qkfont.open"},
        {"a/b/c", "application/x-qkwin-qkfont.open"},
        {"text/\"x\"", "application/x-qkwin-qkfont.open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content_type);
        Sandbox sandbox;
        const std::string data = sandbox.data_home();
        const std::string mimeappsPath = data + "/applications/mimeapps.list";
        mkdir(data.c_str(), 0755);
        mkdir((data + "/applications").c_str(), 0755);
        // The user had chosen another program for the type; associating is choosing ours.
        qkwintest::write_text(mimeappsPath,
                              "[Default Applications]\n" + std::string(c.exported) +
                                  "=other.desktop;\ntext/plain=editor.desktop\n");
        set_named(".qkf", "Content Type", c.content_type);
        associate(this_program(), this_program() + ",0");

        const std::string entry =
            qkwintest::read_text(data + "/applications/qkwin-qkfont.open.desktop");
        EXPECT_EQ(entry_value(entry, "MimeType"), std::string(c.exported) + ";");
        EXPECT_NE(qkwintest::read_text(data + "/mime/packages/qkwin-qkfont.open.xml")
                      .find("<mime-type type=\"" + std::string(c.exported) + "\">"),
                  std::string::npos);
        const std::string ours = std::string(c.exported) + "=qkwin-qkfont.open.desktop;\n";
        EXPECT_EQ(qkwintest::read_text(mimeappsPath),
                  "[Default Applications]\ntext/plain=editor.desktop\n" + ours);

        // Unassociated: our line goes, the user's other lines stay.
        ASSERT_EQ(SHDeleteKeyA(HKEY_CLASSES_ROOT, "qkFont.Open\\"), ERROR_SUCCESS);
        ASSERT_EQ(SHDeleteKeyA(HKEY_CLASSES_ROOT, ".qkf\\"), ERROR_SUCCESS);
        SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
        EXPECT_EQ(qkwintest::read_text(mimeappsPath),
                  "[Default Applications]\ntext/plain=editor.desktop\n");
    }
}

TEST(AssociationExport, OnlyCompleteFileTypesAreExported) {
    Sandbox sandbox;
    const std::string data = sandbox.data_home();
    // An extension without a type, a type without an open command, another program's
    // icon (not exported) and an extension naming its type in another case.
    set_default(".lonely", "");
    set_default(".half", "Half.Type");
    set_default("Half.Type\\shell\\open", "no command here");
    set_default(".Two", "Two.File");
    set_default("two.file\\shell\\open\\command", "/usr/bin/two \"%1\"");
    set_default("Two.File\\DefaultIcon", "/usr/bin/env,0");
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);

    EXPECT_FALSE(qkwintest::file_exists(data + "/applications/qkwin-half.type.desktop"));
    const std::string entry = qkwintest::read_text(data + "/applications/qkwin-two.file.desktop");
    EXPECT_EQ(parse_exec(entry_value(entry, "Exec")),
              (std::vector<std::string>{"/usr/bin/two", "%f"}));
    EXPECT_EQ(entry_value(entry, "Icon"), "<absent>");
    EXPECT_NE(qkwintest::read_text(data + "/mime/packages/qkwin-two.file.xml")
                  .find("<glob pattern=\"*.two\"/>"),
              std::string::npos);
    EXPECT_FALSE(qkwintest::file_exists(data + "/icons/hicolor/32x32/apps/qkwin-two.file.png"));
    // No mimeapps.list existed: one is made holding only our choice.
    EXPECT_EQ(qkwintest::read_text(data + "/applications/mimeapps.list"),
              "[Default Applications]\napplication/x-qkwin-two.file=qkwin-two.file.desktop;\n");
}

constexpr const char* kEntry = "/applications/qkwin-qkfont.open.desktop";
constexpr const char* kPackage = "/mime/packages/qkwin-qkfont.open.xml";
constexpr const char* kIcon = "/icons/hicolor/32x32/apps/qkwin-qkfont.open.png";
constexpr const char* kOurDefault = "application/x-qkwin-qkfont.open=qkwin-qkfont.open.desktop;";

// A file's bytes, or "<folder>" for a folder, which cannot be read as a file.
std::string contents_of(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return "<folder>";
    }
    return qkwintest::read_text(path);
}

// A user's mimeapps.list of `bytes` bytes: our old line and many of the user's in the
// default group, then another group that must survive.
std::string large_mimeapps(std::size_t bytes) {
    std::string text =
        "[Default Applications]\n"
        "application/x-qkwin-old=qkwin-old.desktop;\n";
    for (int n = 0; text.size() < bytes - 64; ++n) {
        text += "x-user/type-" + std::to_string(n) + "=app.desktop;\n";
    }
    text += "\n[Added Associations]\nimage/png=viewer.desktop;\n";
    return text;
}

TEST(AssociationExport, AMimeappsListThatCannotBeReadWholeIsLeftAsItIs) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* reason;
    };
    const std::string large = large_mimeapps(1200 * 1000);
    ASSERT_GT(large.size(), std::size_t{1} << 20);
    const Case cases[] = {
        {"1.2 MB, over the 1 MiB limit",
         [&large](const std::string& path) { qkwintest::write_text(path, large); },
         "is larger than 1048576 bytes"},
        {"a folder", [](const std::string& path) { mkdir(path.c_str(), 0755); }, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        const std::string data = sandbox.data_home();
        const std::string mimeappsPath = data + "/applications/mimeapps.list";
        mkdir(data.c_str(), 0755);
        mkdir((data + "/applications").c_str(), 0755);
        c.make(mimeappsPath);
        const std::string before = contents_of(mimeappsPath);

        testing::internal::CaptureStderr();
        associate(this_program(), this_program() + ",0");
        const std::string report = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(contents_of(mimeappsPath) == before) << "the list was changed";
        EXPECT_NE(report.find("qkwin: " + mimeappsPath + " " + c.reason), std::string::npos)
            << report;
        // The rest of the export is made all the same.
        EXPECT_TRUE(qkwintest::file_exists(data + kEntry));
        EXPECT_TRUE(qkwintest::file_exists(data + kIcon));
    }
    // Just under the limit the list is read, and only our line changes.
    Sandbox sandbox;
    const std::string data = sandbox.data_home();
    mkdir(data.c_str(), 0755);
    mkdir((data + "/applications").c_str(), 0755);
    const std::string fitting = large_mimeapps((std::size_t{1} << 20) - 100);
    qkwintest::write_text(data + "/applications/mimeapps.list", fitting);
    associate(this_program(), this_program() + ",0");
    std::string expected = fitting;
    expected.replace(expected.find("application/x-qkwin-old=qkwin-old.desktop;\n"),
                     std::strlen("application/x-qkwin-old=qkwin-old.desktop;\n"), "");
    expected.insert(expected.find("[Added Associations]"), std::string(kOurDefault) + "\n");
    // Compared as a truth value: a failing comparison of a megabyte text is unreadable.
    const std::string updated = qkwintest::read_text(data + "/applications/mimeapps.list");
    EXPECT_TRUE(updated == expected) << "sizes " << updated.size() << " and " << expected.size()
                                     << "; ends: ..." << updated.substr(updated.size() - 120);
}

TEST(AssociationExport, ALinkedMimeappsListIsWrittenThroughTheLink) {
    const std::string usersLines = "[Added Associations]\nimage/png=viewer.desktop;\n";
    const std::string expected =
        usersLines + "\n[Default Applications]\n" + std::string(kOurDefault) + "\n";
    struct Case {
        const char* name;
        const char* link;    // what mimeapps.list links to
        const char* second;  // what <sandbox>/dotfiles/second links to, if anything
        bool target_exists;
    };
    const Case cases[] = {
        {"absolute link", "@/dotfiles/mimeapps.list", nullptr, true},
        {"relative link", "../../dotfiles/mimeapps.list", nullptr, true},
        {"link to a link", "@/dotfiles/second", "mimeapps.list", true},
        {"link to nothing yet", "@/dotfiles/mimeapps.list", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        const std::string data = sandbox.data_home();
        const std::string mimeappsPath = data + "/applications/mimeapps.list";
        const std::string dotfiles = sandbox.path() + "/dotfiles";
        const std::string target = dotfiles + "/mimeapps.list";
        mkdir(data.c_str(), 0755);
        mkdir((data + "/applications").c_str(), 0755);
        mkdir(dotfiles.c_str(), 0755);
        if (c.target_exists) {
            qkwintest::write_text(target, usersLines);
            chmod(target.c_str(), 0600);
        }
        std::string link = c.link;
        if (link[0] == '@') {
            link = sandbox.path() + link.substr(1);
        }
        ASSERT_EQ(symlink(link.c_str(), mimeappsPath.c_str()), 0);
        if (c.second != nullptr) {
            ASSERT_EQ(symlink(c.second, (dotfiles + "/second").c_str()), 0);
        }

        associate(this_program(), this_program() + ",0");

        struct stat info {};
        ASSERT_EQ(lstat(mimeappsPath.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
        char held[4096] = {};
        ASSERT_GT(readlink(mimeappsPath.c_str(), held, sizeof held - 1), 0);
        EXPECT_EQ(std::string(held), link);
        EXPECT_EQ(qkwintest::read_text(target),
                  c.target_exists ? expected
                                  : "[Default Applications]\n" + std::string(kOurDefault) + "\n");
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.target_exists ? 0600u : 0644u);
        if (c.second != nullptr) {
            ASSERT_EQ(lstat((dotfiles + "/second").c_str(), &info), 0);
            EXPECT_TRUE(S_ISLNK(info.st_mode));
        }
        // No temporary file is left beside the link or the file.
        EXPECT_TRUE(winapi::shell::list_files(dotfiles, "mimeapps.list.tmp", "").empty());
        EXPECT_TRUE(
            winapi::shell::list_files(data + "/applications", "mimeapps.list.tmp", "").empty());
    }
}

TEST(AssociationExport, AnotherProgramsNotificationKeepsTheIconItCannotMake) {
    Sandbox sandbox;
    const std::string data = sandbox.data_home();
    // This program registers the type with its own icon, as the editor does.
    associate(awkward_program(sandbox), this_program() + ",0");
    const std::string icon = qkwintest::read_text(data + kIcon);
    ASSERT_FALSE(icon.empty());
    const std::string package = qkwintest::read_text(data + kPackage);
    const std::string entry = qkwintest::read_text(data + kEntry);
    ASSERT_NE(package.find("<icon name=\"qkwin-qkfont.open\"/>"), std::string::npos) << package;
    ASSERT_EQ(entry_value(entry, "Icon"), "qkwin-qkfont.open");

    // Another program on the layer, or a second copy of the editor elsewhere, tells the
    // shell that associations changed: it cannot make that icon, and must not drop it.
    const std::string other = sandbox.path() + "/other program";
    ASSERT_TRUE(qkwintest::copy_probe(other));
    const qkwintest::ProbeRun run = qkwintest::run_program({other, "notify"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "0");
    EXPECT_EQ(qkwintest::read_text(data + kIcon), icon);
    EXPECT_EQ(qkwintest::read_text(data + kPackage), package);
    EXPECT_EQ(qkwintest::read_text(data + kEntry), entry);

    // The program the icon belongs to removes it once the value names no icon of it.
    set_default("qkFont.Open\\DefaultIcon", this_program() + ",57");
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    EXPECT_FALSE(qkwintest::file_exists(data + kIcon));
    EXPECT_EQ(qkwintest::read_text(data + kPackage).find("<icon"), std::string::npos);
    EXPECT_EQ(entry_value(qkwintest::read_text(data + kEntry), "Icon"), "<absent>");

    // A type no longer in the registry loses its files, whoever notices.
    set_default("qkFont.Open\\DefaultIcon", this_program() + ",0");
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    ASSERT_TRUE(qkwintest::file_exists(data + kIcon));
    ASSERT_EQ(SHDeleteKeyA(HKEY_CLASSES_ROOT, ".qkf\\"), ERROR_SUCCESS);
    EXPECT_EQ(qkwintest::run_program({other, "notify"}).output, "0");
    EXPECT_FALSE(qkwintest::file_exists(data + kIcon));
    EXPECT_FALSE(qkwintest::file_exists(data + kPackage));
    EXPECT_FALSE(qkwintest::file_exists(data + kEntry));
}

TEST(AssociationExport, ACommandOfThisProgramThatCannotBeExportedIsReported) {
    Sandbox sandbox;
    const std::string data = sandbox.data_home();
    // This very program under a name that is not valid UTF-8.
    const std::string latin1Link = sandbox.path() + "/qk\xe9\xff font";
    ASSERT_EQ(symlink(this_program().c_str(), latin1Link.c_str()), 0);
    struct Case {
        const char* name;
        std::string command;
        DWORD error;
        bool exported;
    };
    const Case cases[] = {
        {"this program, not UTF-8", "\"" + latin1Link + "\"", ERROR_NO_UNICODE_TRANSLATION, false},
        {"another program, not UTF-8", "\"/opt/qk\xe9/run\"", ERROR_SUCCESS, false},
        {"this program, plain text", "\"" + this_program() + "\"", ERROR_SUCCESS, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_default(".qkf", "qkFont.Open");
        set_default("qkFont.Open\\shell\\open\\command", c.command);
        SetLastError(12345);
        SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(qkwintest::file_exists(data + kEntry), c.exported);
    }
}

}  // namespace
