// Font matching: families through fontconfig, files by path, fallbacks that name
// the face really used, and clean refusals for what cannot be opened.
#include <font_engine.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine_test_support.h"
#include "scratch_folder.h"

namespace {

using enginetest::kLiberationSansPath;
using enginetest::open_or_fail;
using enginetest::spec_for;
using fontengine::Font;

// Each family must open and report exactly the name asked for, so a silent fallback to some other
// installed face fails here even though a font was returned.
TEST(FontMatching, InstalledFamiliesOpenUnderTheirOwnName) {
    for (const char* family : {"Liberation Sans", "DejaVu Sans", "Liberation Mono"}) {
        auto font = open_or_fail(spec_for(family, -20));
        // open_or_fail only records a failure and may return null; this assert stops the test
        // before faceName() is called on a null font, and the same pattern recurs below.
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->faceName(), family);
    }
}

// A path in the face field opens that file, and the reported face name is the family stored inside
// it, not the path.
TEST(FontMatching, AFontFilePathOpensThatFile) {
    auto font = open_or_fail(spec_for(kLiberationSansPath, -20));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->faceName(), "Liberation Sans");
    // The same face by family gives the same glyphs.
    auto byFamily = open_or_fail(spec_for("Liberation Sans", -20));
    ASSERT_NE(byFamily, nullptr);
    // Equal 'g' coverage ties the path and the family name to the same outlines rendered at the
    // same size.
    EXPECT_EQ(font->glyph('g').coverage, byFamily->glyph('g').coverage);
}

// The requested name must not be echoed back; the fallback must be whatever the generic
// "sans-serif" resolves to, checked by name and by the bitmap of 'A'.
TEST(FontMatching, AnUninstalledFamilyFallsBackAndNamesTheFaceUsed) {
    auto fallback = open_or_fail(spec_for("Qkf Nonexistent Family", -20));
    auto sans = open_or_fail(spec_for("sans-serif", -20));
    ASSERT_NE(fallback, nullptr);
    ASSERT_NE(sans, nullptr);
    EXPECT_NE(fallback->faceName(), "Qkf Nonexistent Family");
    EXPECT_FALSE(fallback->faceName().empty());
    EXPECT_EQ(fallback->faceName(), sans->faceName());
    EXPECT_EQ(fallback->glyph('A').coverage, sans->glyph('A').coverage);
}

// An empty face with height 0 still opens and reports a real face name.
TEST(FontMatching, AnEmptyFaceGivesTheDefaultFace) {
    auto font = open_or_fail(spec_for("", 0));
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->faceName().empty());
}

// folder_ is declared after scratch_, so it is initialised from an already constructed scratch
// folder; swapping the two members would read the path before the folder exists.
class UnopenableFont : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(scratch_.made()); }
    // Writes in binary mode. A failed open is recorded, but the path is still returned and pushed
    // to created_, so callers' case lists keep their shape.
    std::string makeFile(const std::string& name, const std::string& content) {
        const std::string path = folder_ + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        if (file != nullptr) {
            std::fwrite(content.data(), 1, content.size(), file);
            std::fclose(file);
        }
        created_.push_back(path);
        return path;
    }
    testsupport::ScratchFolder scratch_{"qkf_engine_"};
    const std::string folder_ = scratch_.path();
    std::vector<std::string> created_;
};

TEST_F(UnopenableFont, IsRefusedWithAOneLineReason) {
    // Each entry must give null: a missing file, plain text, an empty file, a short byte header
    // and a folder.
    const std::string cases[] = {
        folder_ + "/missing.ttf",
        makeFile("text.ttf", "this is not a font\n"),
        makeFile("empty.ttf", ""),
        makeFile("truncated.ttf", std::string("\x00\x01\x00\x00\x00\x10", 6)),
        folder_,  // a folder named by path
    };
    for (const std::string& path : cases) {
        std::string error;
        EXPECT_EQ(Font::open(spec_for(path, -20), &error), nullptr) << path;
        // The reason must be present and fit on one line, so the test rejects both an empty
        // message and one holding a newline.
        EXPECT_FALSE(error.empty()) << path;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // A null error pointer is allowed.
    EXPECT_EQ(Font::open(spec_for(folder_ + "/missing.ttf", -20), nullptr), nullptr);
}

// Bare names resolve against the working folder, so this test moves into the scratch folder first.
TEST_F(UnopenableFont, ANameIsAFileOnlyByPathOrByAnExistingFontExtension) {
    const std::string here = makeFile("Here.otf", "");
    makeFile("Liberation Sans", "");
    const std::string folder = folder_;
    ASSERT_EQ(chdir(folder.c_str()), 0);
    struct Case {
        const char* face;
        bool isFile;
    };
    // A name counts as a file when it has a path part ("./", "/") or when it exists with a font
    // extension: "Liberation Sans" exists but has no extension, and "/abs/path" counts without
    // existing.
    const Case cases[] = {
        {"Here.otf", true},          {"HERE.OTF", false},  // names are case-sensitive files
        {"Missing.ttf", false},      {"./Missing.ttf", true}, {"Liberation Sans", false},
        {"./Liberation Sans", true}, {"DejaVu Sans", false},  {"/abs/path", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fontengine::names_font_file(c.face), c.isFile) << c.face;
    // After moving to "/", the same bare name no longer exists there, while the full path still
    // names the file.
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_FALSE(fontengine::names_font_file("Here.otf")) << "relative to the working folder";
    EXPECT_TRUE(fontengine::names_font_file(here));
    // A family of that name still opens as the family, not as the empty file.
    auto font = open_or_fail(spec_for("Liberation Sans", -20));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->faceName(), "Liberation Sans");
}

// Matching ignores case and blanks ("liberationsans") and knows generic aliases, but a prefix, an
// extra word or the empty name is not available.
TEST(FontMatching, FamilyAvailabilityIgnoresCaseAndBlanksAndKnowsGenericNames) {
    for (const char* family : {"Liberation Sans", "liberationsans", "DEJAVU SANS MONO",
                               "DejaVu Sans Condensed", "sans-serif", "Monospace", "serif"}) {
        EXPECT_TRUE(fontengine::family_available(family)) << family;
    }
    for (const char* family : {"Qkf Nonexistent Family", "Liberation", "", "Liberation Sans X"})
        EXPECT_FALSE(fontengine::family_available(family)) << family;
}

// Weight 700 and the italic flag pick installed style faces, whose face name stays the family's.
TEST(FontStyles, RealBoldAndItalicFacesAreChosenWhenInstalled) {
    fontengine::FontSpec regular = spec_for("Liberation Sans", -30);
    fontengine::FontSpec bold = regular;
    bold.weight = 700;
    fontengine::FontSpec italic = regular;
    italic.italic = true;
    auto plainFont = open_or_fail(regular);
    auto boldFont = open_or_fail(bold);
    auto italicFont = open_or_fail(italic);
    ASSERT_TRUE(plainFont && boldFont && italicFont);
    EXPECT_EQ(boldFont->faceName(), "Liberation Sans");
    EXPECT_EQ(italicFont->faceName(), "Liberation Sans");
    // The real bold 'l' is a wider stroke; the real italic 'l' leans right.
    const auto plainL = enginetest::ink_of(plainFont->glyph('l'));
    const auto boldL = enginetest::ink_of(boldFont->glyph('l'));
    EXPECT_GT(boldL.right - boldL.left, plainL.right - plainL.left);
    const fontengine::Glyph& slanted = italicFont->glyph('l');
    const auto box = enginetest::ink_of(slanted);
    // box.top and box.bottom - 1 both hold ink by how ink_of builds the box, so both minima get
    // replaced; box.right is only an upper starting value.
    int topLeftmost = box.right, bottomLeftmost = box.right;
    for (int x = box.left; x < box.right; ++x) {
        if (enginetest::coverage_at(slanted, x, box.top) != 0)
            topLeftmost = std::min(topLeftmost, x);
        if (enginetest::coverage_at(slanted, x, box.bottom - 1) != 0) {
            bottomLeftmost = std::min(bottomLeftmost, x);
        }
    }
    // Leaning right means the top ink row starts further right than the bottom one.
    EXPECT_GT(topLeftmost, bottomLeftmost);
}

// A file path has no sibling style faces, so weight and slant must be applied to the regular
// outlines.
TEST(FontStyles, BoldAndItalicAreSynthesisedForARegularFile) {
    fontengine::FontSpec regular = spec_for(kLiberationSansPath, -30);
    fontengine::FontSpec both = regular;
    both.weight = 700;
    both.italic = true;
    auto plainFont = open_or_fail(regular);
    auto styledFont = open_or_fail(both);
    ASSERT_TRUE(plainFont && styledFont);
    const auto plainI = enginetest::ink_of(plainFont->glyph('I'));
    const auto styledI = enginetest::ink_of(styledFont->glyph('I'));
    // Emboldened and slanted: more ink, spread over more columns.
    EXPECT_GT(styledI.count, plainI.count);
    // Slant alone must spread the 'I' by more than two columns beyond the plain width.
    EXPECT_GT(styledI.right - styledI.left, plainI.right - plainI.left + 2);
    EXPECT_GE(styledFont->glyph('I').advance, plainFont->glyph('I').advance);
}

}  // namespace
