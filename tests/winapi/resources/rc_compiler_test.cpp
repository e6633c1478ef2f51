// The resource compiler on its own: what it reads from good scripts, the exact
// "file:line: reason" of each malformed script, and the program's exit codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "rc_script.h"
#include "run_process.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using qkrc::MenuNode;

// A scratch folder of its own for each test, removed afterwards.
class ScriptFolder {
  public:
    // Writes the file into this test's scratch folder and returns its full path, so the same
    // string can be given to compile_script and compared with error prefixes and dependency lists.
    std::string write(const std::string& name, const std::string& contents) const {
        scratch_.write_file(name, contents);
        return path(name);
    }
    // path("") serves as the folder prefix of error messages, with the file name joined straight
    // onto it (see the check in MalformedScriptsFailWithFileLineAndReason).
    std::string path(const std::string& name) const { return scratch_ / name; }

  private:
    // Each ScriptFolder owns its own folder, so tests never see one another's files.
    testsupport::ScratchFolder scratch_{"qkrc_test_"};
};

// Binary mode keeps picture bytes exact, so the comparisons with the embedded data are byte for
// byte.
std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Copies a fixture from the test data directory into the scratch folder under the same name and
// returns the copy's path.
std::string copy_fixture(const ScriptFolder& folder, const std::string& name) {
    return folder.write(name, read_text(std::string(QKWIN_RESOURCES_TEST_DATA) + "/" + name));
}

TEST(ResourceCompiler, ReadsMenusWithDefinedIdsAndEscapes) {
    ScriptFolder folder;
    folder.write("ids.h",
                 "#ifndef IDS_H\n#define IDS_H\n"
                 "#define IDR_MENU   (101)\n#define ID_NEW 40003\n#define ID_ALIAS ID_NEW\n"
                 "#define ID_HEX 0x9C45 // comment\n#endif\n");
    const std::string script = folder.write(
        "app.rc",
        "// comment\n#include \"ids.h\"\n#include <windows.h>\n#pragma code_page(1252)\n"
        "IDR_MENU MENU DISCARDABLE\nBEGIN\n"
        "  POPUP \"&File\"\n  BEGIN\n"
        "    MENUITEM \"New\\tCtrl+N\", ID_NEW\n"
        "    MENUITEM SEPARATOR\n"
        "    MENUITEM \"Say \"\"hi\"\" and \\\"bye\\\"\", ID_ALIAS /* same id */\n"
        "    POPUP \"More\" { MENUITEM \"Salt && Pepper\", ID_HEX }\n"
        "  END\n"
        "  MENUITEM \"Help\", 7L\n"
        "END\n"
        "#ifdef NOT_DEFINED\nthis is never read\n#else\n#endif\n");

    qkrc::Script result;
    std::string error;
    ASSERT_TRUE(qkrc::compile_script(script, &result, &error)) << error;
    ASSERT_EQ(result.resources.size(), 1u);
    const qkrc::Resource& menu = result.resources[0];
    EXPECT_EQ(menu.type, qkrc::kTypeMenu);
    // The id 101 comes from the bracketed definition "(101)", so the brackets are read through.
    EXPECT_EQ(menu.id, 101);
    ASSERT_EQ(menu.menu.size(), 2u);
    const MenuNode& file = menu.menu[0];
    EXPECT_EQ(file.kind, MenuNode::Kind::kPopup);
    EXPECT_EQ(file.text, "&File");
    // The four children are New, the separator, the quoted item and the nested More popup.
    ASSERT_EQ(file.children.size(), 4u);
    EXPECT_EQ(file.children[0].text, "New\tCtrl+N");
    EXPECT_EQ(file.children[0].id, 40003u);
    EXPECT_EQ(file.children[1].kind, MenuNode::Kind::kSeparator);
    EXPECT_EQ(file.children[2].text, "Say \"hi\" and \"bye\"");
    // ID_ALIAS is defined as ID_NEW, so it resolves in two steps to 40003.
    EXPECT_EQ(file.children[2].id, 40003u);
    ASSERT_EQ(file.children[3].children.size(), 1u);
    // "&&" keeps both characters; the compiler does not collapse it.
    EXPECT_EQ(file.children[3].children[0].text, "Salt && Pepper");
    EXPECT_EQ(file.children[3].children[0].id, 0x9C45u);
    EXPECT_EQ(menu.menu[1].kind, MenuNode::Kind::kItem);
    EXPECT_EQ(menu.menu[1].text, "Help");
    EXPECT_EQ(menu.menu[1].id, 7u);
    // Only files that were actually read are listed: the script first, then ids.h. The
    // angle-bracket <windows.h> does not appear.
    EXPECT_EQ(result.dependencies, (std::vector<std::string>{script, folder.path("ids.h")}));
}

TEST(ResourceCompiler, EmbedsPicturesByteForByte) {
    ScriptFolder folder;
    copy_fixture(folder, "bmp24.bmp");
    copy_fixture(folder, "qk.ico");
    fs::create_directories(folder.path("res"));
    copy_fixture(folder, "bmp4.bmp");
    // The picture is moved under res/ so that it can only be found if the script's backslash path
    // is resolved to a path with a forward slash, as the dependency list below expects.
    fs::rename(folder.path("bmp4.bmp"), folder.path("res/bmp4.bmp"));
    const std::string script = folder.write(
        "app.rc",
        "103 BITMAP \"bmp24.bmp\"\n104 BITMAP \"res\\\\bmp4.bmp\"\n102 ICON \"qk.ico\"\n");

    qkrc::Script result;
    std::string error;
    ASSERT_TRUE(qkrc::compile_script(script, &result, &error)) << error;
    // Resources keep script order (103, 104, 102) and are not sorted by id.
    ASSERT_EQ(result.resources.size(), 3u);
    EXPECT_EQ(result.resources[0].type, qkrc::kTypeBitmap);
    EXPECT_EQ(result.resources[0].data, read_text(folder.path("bmp24.bmp")));
    EXPECT_EQ(result.resources[1].id, 104);
    EXPECT_EQ(result.resources[1].data, read_text(folder.path("res/bmp4.bmp")));
    // An ICON statement gives an icon-group resource holding the whole .ico file.
    EXPECT_EQ(result.resources[2].type, qkrc::kTypeIconGroup);
    EXPECT_EQ(result.resources[2].data, read_text(folder.path("qk.ico")));
    EXPECT_EQ(result.dependencies,
              (std::vector<std::string>{script, folder.path("bmp24.bmp"),
                                        folder.path("res/bmp4.bmp"), folder.path("qk.ico")}));

    const std::string depfile = qkrc::generate_depfile(result, "/out dir/gen.cpp");
    // rfind(..., 0) == 0 checks a prefix. The space in the target path is escaped with a
    // backslash, and each dependency goes on its own continuation line.
    EXPECT_EQ(depfile.rfind("/out\\ dir/gen.cpp: \\\n  " + script + " \\\n", 0), 0u) << depfile;
}

struct BadScript {
    const char* what;
    const char* script;  // written as bad.rc
    const char* header;  // written as ids.h when not null
    // The expected message with the folder prefix left off; the test prepends the folder path at
    // run time.
    const char* error;   // after "<folder>/"
};

// Line numbers count every line from 1, comments and blank lines included. An unclosed block is
// reported at its opening BEGIN or '{' rather than at end of file. An error inside an included
// file names that file and its own line, as in "ids.h:2".
const BadScript kBadScripts[] = {
    {"unknown keyword", "1 FOO \"x\"\n", nullptr, "bad.rc:1: unknown keyword 'FOO'"},
    {"language statement", "// x\nLANGUAGE 9, 1\n", nullptr,
     "bad.rc:2: LANGUAGE statements are not supported"},
    {"unsupported type", "#define IDD 5\n\nIDD DIALOG 0, 0, 10, 10\n", nullptr,
     "bad.rc:3: DIALOG resources are not supported"},
    {"missing END", "101 MENU\nBEGIN\n  POPUP \"File\"\n  BEGIN\n    MENUITEM \"New\", 1\n  END\n",
     nullptr, "bad.rc:2: BEGIN without a matching END"},
    {"missing brace", "101 MENU\n{\n  POPUP \"File\" {\n  }\n", nullptr,
     "bad.rc:2: '{' without a matching '}'"},
    {"unterminated string", "101 MENU\nBEGIN\n  MENUITEM \"New, 1\nEND\n", nullptr,
     "bad.rc:3: unterminated string"},
    {"unknown name", "#include \"ids.h\"\n101 MENU\nBEGIN\n  MENUITEM \"New\", ID_NEW\nEND\n",
     "#define ID_OPEN 2\n", "bad.rc:4: unknown name 'ID_NEW'"},
    {"unknown resource name", "IDR_MENU1 MENU\nBEGIN\nEND\n", nullptr,
     "bad.rc:1: unknown name 'IDR_MENU1'"},
    {"name without value", "#define ID_X\n101 MENU BEGIN MENUITEM \"a\", ID_X END\n", nullptr,
     "bad.rc:2: 'ID_X' is defined without a value"},
    {"missing file", "\n103 BITMAP \"missing.bmp\"\n", nullptr,
     "bad.rc:2: cannot open 'missing.bmp'"},
    {"not a bitmap", "103 BITMAP \"ids.h\"\n", "#define A 1\n",
     "bad.rc:1: 'ids.h' is not a BMP file"},
    {"not an icon", "102 ICON \"ids.h\"\n", "#define A 1\n",
     "bad.rc:1: 'ids.h' is not an icon file"},
    {"unquoted file name", "103 BITMAP bmp24.bmp\n", nullptr,
     "bad.rc:1: expected a quoted file name after BITMAP, found 'bmp24'"},
    {"unterminated comment", "101 MENU\n/* start\nBEGIN\nEND\n", nullptr,
     "bad.rc:2: unterminated comment"},
    {"item option", "101 MENU\nBEGIN\n  MENUITEM \"New\", 1, GRAYED\nEND\n", nullptr,
     "bad.rc:3: menu option GRAYED is not supported"},
    {"missing comma", "101 MENU\nBEGIN\n  MENUITEM \"New\" 1\nEND\n", nullptr,
     "bad.rc:3: expected ',' and a command id after the item text, found '1'"},
    {"popup without BEGIN", "101 MENU\nBEGIN\n  POPUP \"File\"\n  MENUITEM \"New\", 1\nEND\n",
     nullptr, "bad.rc:4: expected BEGIN after POPUP \"File\", found 'MENUITEM'"},
    {"misspelt keyword", "101 MENU\nBEGIN\n  MENUITM \"New\", 1\nEND\n", nullptr,
     "bad.rc:3: unknown keyword 'MENUITM' in a menu (expected MENUITEM, POPUP or END)"},
    {"stray character", "101 MENU\nBEGIN\n  MENUITEM \"New\"; 1\nEND\n", nullptr,
     "bad.rc:3: unexpected character ';'"},
    {"malformed number", "12ab BITMAP \"x.bmp\"\n", nullptr, "bad.rc:1: malformed number '12ab'"},
    {"resource id too large", "70000 MENU BEGIN END\n", nullptr,
     "bad.rc:1: resource id 70000 is out of range (at most 65535)"},
    {"resource id zero", "0 MENU BEGIN END\n", nullptr,
     "bad.rc:1: resource id 0 is out of range (1 to 65535)"},
    {"command id too large", "1 MENU BEGIN MENUITEM \"a\", 65536 END\n", nullptr,
     "bad.rc:1: command id 65536 is out of range (at most 65535)"},
    {"duplicate", "101 MENU BEGIN END\n\n101 MENU BEGIN END\n", nullptr,
     "bad.rc:3: duplicate MENU resource 101 (first defined on line 1)"},
    {"#if", "#if 1\n#endif\n", nullptr, "bad.rc:1: #if is not supported (use #ifdef or #ifndef)"},
    {"#ifdef without #endif", "\n#ifdef X\n101 MENU BEGIN END\n", nullptr,
     "bad.rc:2: #ifdef without #endif"},
    {"#endif alone", "#endif\n", nullptr, "bad.rc:1: #endif without #ifdef"},
    {"#else twice", "#ifdef A\n#else\n#else\n#endif\n", nullptr, "bad.rc:3: #else after #else"},
    {"unknown directive", "#warning careful\n", nullptr, "bad.rc:1: unknown directive '#warning'"},
    {"macro with arguments", "#define F(x) x\n", nullptr,
     "bad.rc:1: macros with arguments are not supported"},
    {"missing include", "#include \"nothere.h\"\n", nullptr,
     "bad.rc:1: cannot open include file 'nothere.h'"},
    {"code in a header", "#include \"ids.h\"\n", "#define A 1\nint x;\n",
     "ids.h:2: only preprocessor lines are read from an included file"},
    {"error in a header", "#include \"ids.h\"\n", "#ifdef RC_INVOKED\n#error no rc here\n#endif\n",
     "ids.h:2: #error no rc here"},
    {"missing resource type", "101 \"x\"\n", nullptr,
     "bad.rc:1: expected a resource type after the id, found \"x\""},
    {"missing id", "\"x\" BITMAP\n", nullptr, "bad.rc:1: expected a resource id, found \"x\""},
};

// Each case gets a fresh folder, so an ids.h written for one case cannot be picked up by the next.
TEST(ResourceCompiler, MalformedScriptsFailWithFileLineAndReason) {
    for (const BadScript& bad : kBadScripts) {
        SCOPED_TRACE(bad.what);
        ScriptFolder folder;
        if (bad.header != nullptr) {
            folder.write("ids.h", bad.header);
        }
        const std::string script = folder.write("bad.rc", bad.script);
        qkrc::Script result;
        std::string error;
        EXPECT_FALSE(qkrc::compile_script(script, &result, &error));
        // The whole message must match: the script's folder, the file name, the line and the
        // reason.
        EXPECT_EQ(error, folder.path("") + bad.error);
    }
}

// A menu of `popups` POPUP blocks nested in one another, one per line from line 2.
std::string nested_menu(int popups) {
    std::string script = "1 MENU BEGIN\n";
    for (int i = 0; i < popups; ++i) {
        script += "POPUP \"level " + std::to_string(i + 1) + "\" BEGIN\n";
    }
    script += "MENUITEM \"deepest\", 7\n";
    // The loop writes one END more than there are popups, to close the menu's own BEGIN.
    for (int i = 0; i <= popups; ++i) {
        script += "END\n";
    }
    return script;
}

TEST(ResourceCompiler, MenusHaveAtMostTheirLimitOfLevels) {
    ScriptFolder folder;
    qkrc::Script result;
    std::string error;
    // kMaxMenuDepth counts the menu's top level, so one fewer POPUP can be nested. If the limit
    // were 4, three nested popups would pass.
    const int deepestPopups = qkrc::kMaxMenuDepth - 1;  // the menu itself is a level
    ASSERT_TRUE(qkrc::compile_script(folder.write("deep.rc", nested_menu(deepestPopups)),
                                     &result, &error))
        << error;
    // Walks down one popup per level, checking each popup's text on the way.
    const std::vector<MenuNode>* level = &result.resources.at(0).menu;
    for (int i = 0; i < deepestPopups; ++i) {
        ASSERT_EQ(level->size(), 1u);
        EXPECT_EQ(level->at(0).text, "level " + std::to_string(i + 1));
        level = &level->at(0).children;
    }
    // Below the last popup sits the single item.
    ASSERT_EQ(level->size(), 1u);
    EXPECT_EQ(level->at(0).text, "deepest");

    const std::string tooDeep = folder.write("too_deep.rc", nested_menu(deepestPopups + 1));
    EXPECT_FALSE(qkrc::compile_script(tooDeep, &result, &error));
    EXPECT_EQ(error, tooDeep + ":" + std::to_string(deepestPopups + 2) +
                         ": POPUP blocks nested too deeply");
}

// The script, its headers and its pictures are all read through the caller's reader:
// nothing else is opened, and a name the reader does not know cannot be opened.
TEST(ResourceCompiler, ReadsEveryFileThroughTheGivenReader) {
    // Paths in the scripts use backslashes and are relative to the including file, yet the reader
    // must be asked for /mem/sub/ids.h and /mem/res/pen.bmp. bad.rc names a path that is not in
    // the map.
    const std::map<std::string, std::string> files = {
        {"/mem/app.rc", "#include \"sub\\ids.h\"\nID_PEN BITMAP \"res\\pen.bmp\"\n"},
        {"/mem/sub/ids.h", "#define ID_PEN 3\n"},
        {"/mem/res/pen.bmp", "BM" + std::string(24, 'x')},
        {"/mem/bad.rc", "#include \"/etc/hostname\"\n"}};
    std::vector<std::string> asked;
    // The reader records every path it is asked for and reports no file as too large. A path
    // missing from the map returns false, which the compiler must turn into a "cannot open" error.
    const qkrc::FileReader reader = [&](const std::string& path, std::string* contents,
                                        bool* tooLarge) {
        asked.push_back(path);
        *tooLarge = false;
        const auto found = files.find(path);
        if (found == files.end()) {
            return false;
        }
        *contents = found->second;
        return true;
    };
    qkrc::Script result;
    std::string error;
    ASSERT_TRUE(qkrc::compile_script("/mem/app.rc", reader, &result, &error)) << error;
    ASSERT_EQ(result.resources.size(), 1u);
    // ID_PEN got its value 3 from the header read through the reader.
    EXPECT_EQ(result.resources[0].id, 3);
    EXPECT_EQ(result.resources[0].data, files.at("/mem/res/pen.bmp"));
    const std::vector<std::string> read = {"/mem/app.rc", "/mem/sub/ids.h", "/mem/res/pen.bmp"};
    // The reader is asked for exactly these three files, each once and in the order they are
    // needed.
    EXPECT_EQ(asked, read);
    EXPECT_EQ(result.dependencies, read);

    EXPECT_FALSE(qkrc::compile_script("/mem/bad.rc", reader, &result, &error));
    // An absolute include path is passed to the reader unchanged, and the reader's refusal becomes
    // the compiler's error.
    EXPECT_EQ(error, "/mem/bad.rc:1: cannot open include file '/etc/hostname'");
}

// Runs qkrc, returning its exit status with its standard error in `errors`.
int run_compiler(std::vector<std::string> arguments, std::string* errors) {
    // QKRC_PATH is placed first so that it is run as the program, with the caller's arguments
    // after it.
    arguments.insert(arguments.begin(), QKRC_PATH);
    const testsupport::ProcessResult result = testsupport::run_process(arguments);
    *errors = result.err;
    return result.exitCode;
}

TEST(ResourceCompilerProgram, WritesSourceAndDepfileOrFailsTheBuild) {
    ScriptFolder folder;
    copy_fixture(folder, "bmp1.bmp");
    const std::string good = folder.write("good.rc", "5 BITMAP \"bmp1.bmp\"\n6 MENU { }\n");
    const std::string output = folder.path("out.cpp");
    const std::string depfile = folder.path("out.d");
    std::string errors;

    // On success the exit code is 0 and nothing is written to standard error.
    EXPECT_EQ(run_compiler({good, "-o", output, "--depfile", depfile}, &errors), 0);
    EXPECT_EQ(errors, "");
    const std::string source = read_text(output);
    EXPECT_NE(source.find("register_resources"), std::string::npos);
    // The embedded bytes appear as hex literals; a BMP starts with "BM", which is 0x42, 0x4d.
    EXPECT_NE(source.find("0x42, 0x4d,"), std::string::npos);  // "BM"
    // The depfile is exact: the target, then each dependency on a continuation line, with the last
    // ending in a newline.
    EXPECT_EQ(read_text(depfile),
              output + ": \\\n  " + good + " \\\n  " + folder.path("bmp1.bmp") + "\n");

    const std::string bad = folder.write("bad.rc", "5 BITMAP \"bmp1.bmp\"\n6 MENU\nBEGIN\n");
    // The output from the good run is removed first, so the check below shows that a failed run
    // writes no output file.
    fs::remove(output);
    EXPECT_EQ(run_compiler({bad, "-o", output}, &errors), 1);
    EXPECT_EQ(errors, bad + ":3: BEGIN without a matching END\n");
    EXPECT_FALSE(fs::exists(output));

    EXPECT_EQ(run_compiler({folder.path("none.rc"), "-o", output}, &errors), 1);
    // A script that cannot be opened is reported without a line number.
    EXPECT_EQ(errors, folder.path("none.rc") + ": cannot open the script\n");

    // Without -o the program prints its usage and exits with 2, which is distinct from the 1 used
    // for script errors.
    EXPECT_EQ(run_compiler({good}, &errors), 2);
    EXPECT_EQ(errors, "usage: qkrc SCRIPT.rc -o OUTPUT.cpp [--depfile DEPFILE]\n");
}

}  // namespace
