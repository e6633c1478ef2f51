// The font dialog's catalog and record handling, without windows: families and
// styles from fontconfig's faces, name matching, size arithmetic, and the checks and
// answers of the CHOOSEFONTA record.
#include "dialogs/font_catalog.h"

#include "windows.h"
// <windows.h> before any other platform header, as the platform requires.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "commdlg.h"
#include "dialogs/font_dialog_choice.h"

namespace {

using winapi::FontCatalog;
using winapi::InstalledFace;

// Collects the family names in catalog order, so a test can compare the whole order and the
// merging in one expectation.
std::vector<std::string> family_names(const FontCatalog& catalog) {
    std::vector<std::string> names;
    for (const auto& family : catalog) {
        names.push_back(family.name);
    }
    return names;
}

// "Name:weight[i]" for each style, to compare a family's styles in one line.
std::vector<std::string> style_summary(const winapi::FontFamilyChoice& family) {
    // One entry per style in the family's own order, so the vectors below also check how the
    // styles are sorted.
    std::vector<std::string> styles;
    for (const auto& style : family.styles) {
        styles.push_back(style.name + ":" + std::to_string(style.weight) +
                         (style.italic ? "i" : ""));
    }
    return styles;
}

// Lowercases byte by byte. The cast to unsigned char matters because std::tolower on a negative
// char, such as a UTF-8 byte on a signed-char platform, is undefined.
std::string folded(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Six faces become four families. The two spellings of "beta mono" merge into one family, and the
// face with an empty family name is dropped. Sorting ignores case, so "Alpha" comes before "Alpha
// Narrow" because a prefix sorts first.
TEST(FontCatalogTest, FamiliesAreMergedIgnoringCaseAndSortedIgnoringCase) {
    const std::vector<InstalledFace> faces = {
        {"zeta Sans", "Regular", 400, false, 100, false},
        {"Alpha", "Regular", 400, false, 100, false},
        {"beta Mono", "Regular", 400, false, 100, true},
        {"Beta mono", "Bold", 700, false, 100, true},
        {"", "Regular", 400, false, 100, false},  // no family name: left out
        {"Alpha Narrow", "Regular", 400, false, 100, false},
    };
    // The fifth value of each face follows fontconfig's width scale (100 normal, 75 condensed, 125
    // wide), and the last value marks a fixed-pitch face.
    const FontCatalog catalog = winapi::build_font_catalog(faces);
    // The byte order puts "Beta mono" first, and it names the merged family.
    EXPECT_EQ((std::vector<std::string>{"Alpha", "Alpha Narrow", "Beta mono", "zeta Sans"}),
              family_names(catalog));
    // Index 2 is the merged beta family, and both of its faces are fixed-pitch. Alpha's only face
    // is not.
    EXPECT_TRUE(catalog[2].fixedPitch);
    EXPECT_FALSE(catalog[0].fixedPitch);
}

// The three families sort as Lonely, Mixed, Sample. The four usual styles are added only where no
// face already has that weight and slant. Lonely's single unnamed 500 face therefore gets all
// four, while Sample gets only "Bold Italic". Weights are rounded before they are compared, which
// is why Book at 380 shows as 400.
TEST(FontCatalogTest, StylesAreOrderedByWeightThenSlantAndTheUsualFourAlwaysOffered) {
    const std::vector<InstalledFace> faces = {
        // A family as fontconfig lists a condensed cut beside the normal one.
        {"Sample", "Bold", 700, false, 100, false},
        {"Sample", "Condensed", 380, false, 75, false},
        {"Sample", "Book", 380, false, 100, false},
        {"Sample", "Oblique", 400, true, 100, false},
        {"Sample", "ExtraLight", 200, false, 100, false},
        {"Sample", "Condensed Heavy", 900, false, 75, false},
        {"Lonely", "", 500, false, 100, false},
        {"Mixed", "Mono", 400, false, 100, true},
        {"Mixed", "Wide", 400, false, 125, false},
    };
    // Lonely, Mixed and Sample, in that order.
    const FontCatalog catalog = winapi::build_font_catalog(faces);
    ASSERT_EQ(3u, catalog.size());
    EXPECT_EQ((std::vector<std::string>{"Regular:400", "Italic:400i", "Weight 500:500", "Bold:700",
                                        "Bold Italic:700i"}),
              style_summary(catalog[0]));
    // Mixed has one fixed face and one proportional face, and the family counts as fixed-pitch
    // only when all of its faces are.
    EXPECT_FALSE(catalog[1].fixedPitch);  // only some faces are fixed
    // The condensed 380 face does not appear, because Book already fills the upright 400 slot.
    // "Condensed Heavy" stays, since nothing else sits at 900.
    EXPECT_EQ((std::vector<std::string>{"ExtraLight:200", "Book:400", "Oblique:400i", "Bold:700",
                                        "Bold Italic:700i", "Condensed Heavy:900"}),
              style_summary(catalog[2]));
}

// Depends on the machine's real fontconfig faces, so Liberation Sans and DejaVu Sans must be
// installed where the tests run.
TEST(FontCatalogTest, InstalledFamiliesIncludeTheProjectFontsWithTheirStyles) {
    const FontCatalog catalog = winapi::build_font_catalog(winapi::list_installed_faces());
    const std::vector<std::string> names = family_names(catalog);
    for (const char* family : {"Liberation Sans", "DejaVu Sans"}) {
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), family)) << family;
    }
    // Strictly increasing folded names prove both the case-insensitive order and that no two
    // families differ only in case.
    for (std::size_t i = 1; i < names.size(); ++i) {
        EXPECT_LT(folded(names[i - 1]), folded(names[i])) << "sorted and without duplicates";
    }
    // The lowercase query shows that the lookup ignores case. A negative result means not found,
    // so it is checked before it is used as an index.
    const int liberation = winapi::find_family(catalog, "liberation sans");
    ASSERT_GE(liberation, 0);
    EXPECT_EQ(
        (std::vector<std::string>{"Regular:400", "Italic:400i", "Bold:700", "Bold Italic:700i"}),
        style_summary(catalog[static_cast<std::size_t>(liberation)]));
}

// Rounds to the nearest hundred, with the half going up (449 gives 400, 450 gives 500), then
// clamps to 100..900. That is why 0 and 50 give 100 and 1000 gives 900.
TEST(FontCatalogTest, LogfontWeightsAreRoundedToHundreds) {
    const std::vector<std::pair<int, int>> cases = {{400, 400}, {380, 400}, {449, 400},
                                                    {450, 500}, {700, 700}, {50, 100},
                                                    {0, 100},   {1000, 900}};
    for (const auto& [openType, expected] : cases) {
        EXPECT_EQ(expected, winapi::logfont_weight(openType)) << openType;
    }
}

// An exact match, ignoring case, beats an earlier prefix match. "liberation sans" is a prefix of
// entry 3 but names entry 4 exactly. Without an exact match, the first entry in list order that
// starts with the text wins. Empty text, or text longer than every name, gives -1.
TEST(FontCatalogTest, TypedNamesPickTheExactEntryElseTheFirstStartedOne) {
    const std::vector<std::string> names = {"DejaVu Math TeX Gyre", "DejaVu Sans",
                                            "DejaVu Sans Mono", "Liberation Sans Narrow",
                                            "Liberation Sans"};
    const std::vector<std::pair<std::string, int>> cases = {
        {"DejaVu", 0},
        {"dejavu s", 1},
        {"DEJAVU SANS M", 2},
        {"liberation sans", 4},
        {"Liberation Sans N", 3},
        {"", -1},
        {"Nosuchfont", -1},
        {"DejaVu Sans Mono X", -1},
    };
    for (const auto& [typed, expected] : cases) {
        EXPECT_EQ(expected, winapi::match_typed_name(names, typed)) << typed;
    }
}

// Only styles with the asked slant compete on weight. For (300, italic) the only italic style is
// Bold Italic, so it wins even though Light matches the weight exactly. For (800, upright), Black
// is 100 away while Light is 500 away.
TEST(FontCatalogTest, TheClosestStyleKeepsTheSlantBeforeTheWeight) {
    winapi::FontFamilyChoice family;
    family.styles = {{"Light", 300, false}, {"Bold Italic", 700, true}, {"Black", 900, false}};
    EXPECT_EQ(0, winapi::closest_style(family, 400, false));
    EXPECT_EQ(1, winapi::closest_style(family, 300, true));
    EXPECT_EQ(2, winapi::closest_style(family, 800, false));
    EXPECT_EQ(-1, winapi::closest_style(winapi::FontFamilyChoice{}, 400, false));
}

// Height is -(points × 96 / 72), rounded half away from zero. For example, 11 pt gives 14.67, so
// -15. Going back, 15 × 72 / 96 = 11.25, so 11. A positive height converts the same way. A huge
// height is capped, and a zero divisor makes mul_div return -1.
TEST(FontCatalogTest, PointSizesBecomeNegativeHeightsAt96Dpi) {
    const std::vector<std::pair<int, int>> cases = {{8, -11},  {9, -12},  {10, -13},
                                                    {11, -15}, {12, -16}, {72, -96}};
    for (const auto& [points, height] : cases) {
        EXPECT_EQ(height, winapi::height_of_points(points)) << points;
        EXPECT_EQ(points, winapi::points_of_height(height)) << height;
    }
    EXPECT_EQ(12, winapi::points_of_height(16));
    EXPECT_EQ(winapi::kMaxPointSize, winapi::points_of_height(-2000000000));
    EXPECT_EQ(-1, winapi::mul_div(5, 5, 0));
    EXPECT_EQ(-3, winapi::mul_div(-5, 1, 2));  // half away from zero
}

// Spaces around the digits are trimmed. A sign, a dot, a letter or an inner space makes the text
// invalid. An overlong run of digits clamps to 1000 rather than failing.
TEST(FontCatalogTest, TypedSizesAreDigitsOnly) {
    struct Case {
        const char* text;
        bool valid;
        int points;
    };
    const Case cases[] = {{"12", true, 12},
                          {" 14 ", true, 14},
                          {"0", true, 0},
                          {"999", true, 999},
                          {"99999999999999999999", true, 1000},
                          {"", false, 0},
                          {"  ", false, 0},
                          {"1a", false, 0},
                          {"-3", false, 0},
                          {"1 2", false, 0},
                          {"12.5", false, 0}};
    for (const Case& c : cases) {
        // The -7 sentinel shows that a failed parse leaves the output untouched.
        int points = -7;
        EXPECT_EQ(c.valid, winapi::parse_point_size(c.text, &points)) << c.text;
        EXPECT_EQ(c.valid ? c.points : -7, points) << c.text;
    }
}

// The size counts the terminator, so at most size - 1 bytes are kept. For example, 40 'a' keep 31.
// A multibyte character that would not fit whole is dropped entirely: 30 + 2 = 32 bytes is more
// than 31, so the cut falls at 30.
TEST(FontCatalogTest, FaceNamesAreCutWithoutSplittingACharacter) {
    const std::string ascii(40, 'a');
    EXPECT_EQ(31u, winapi::utf8_prefix_length(ascii, 32));
    EXPECT_EQ(5u, winapi::utf8_prefix_length("short", 32));
    // 30 ASCII bytes then a 2-byte character: only 1 byte of it would fit.
    const std::string accented = std::string(30, 'b') + "\xC3\xA9" + "c";
    EXPECT_EQ(30u, winapi::utf8_prefix_length(accented, 32));
    EXPECT_EQ(0u, winapi::utf8_prefix_length(accented, 0));
}

// --- The record -----------------------------------------------------------------------

FontCatalog two_families() {
    // Sorted as Alpha 0, DejaVu Sans 1, Mono Family 2. DejaVu Sans has only Book and Bold faces,
    // and only Mono Family is fixed-pitch.
    return winapi::build_font_catalog({
        {"Alpha", "Regular", 400, false, 100, false},
        {"DejaVu Sans", "Book", 380, false, 100, false},
        {"DejaVu Sans", "Bold", 700, false, 100, false},
        {"Mono Family", "Regular", 400, false, 100, true},
    });
}

// A null record and a missing LOGFONT both give CDERR_INITIALIZATION. A structure size smaller
// than the record gives CDERR_STRUCTSIZE. Limits with the minimum above the maximum give
// CFERR_MAXLESSTHANMIN. A valid record gives 0.
TEST(FontRecordTest, BadRecordsAreRefusedWithTheirReason) {
    LOGFONTA font{};
    CHOOSEFONTA good{};
    good.lStructSize = sizeof(good);
    good.lpLogFont = &font;
    EXPECT_EQ(0u, winapi::check_font_record(&good));
    EXPECT_EQ(static_cast<DWORD>(CDERR_INITIALIZATION), winapi::check_font_record(nullptr));
    // Each case starts again from the valid record, so exactly one field is wrong at a time.
    CHOOSEFONTA record = good;
    record.lStructSize = sizeof(good) - 4;
    EXPECT_EQ(static_cast<DWORD>(CDERR_STRUCTSIZE), winapi::check_font_record(&record));
    record = good;
    record.lpLogFont = nullptr;
    EXPECT_EQ(static_cast<DWORD>(CDERR_INITIALIZATION), winapi::check_font_record(&record));
    record = good;
    record.Flags = CF_LIMITSIZE;
    record.nSizeMin = 20;
    record.nSizeMax = 10;
    EXPECT_EQ(static_cast<DWORD>(CFERR_MAXLESSTHANMIN), winapi::check_font_record(&record));
    record.Flags = 0;  // the limits count only with the flag
    EXPECT_EQ(0u, winapi::check_font_record(&record));
}

// Without CF_INITTOLOGFONTSTRUCT the caller's LOGFONT is ignored. The start is DejaVu Sans, its
// Book style and the default size, and only the colour is taken from the record. With the flag,
// "alpha" matches Alpha whatever its case, FW_BOLD picks Alpha's added Bold style, and height -32
// gives 32 × 72 / 96 = 24 pt.
TEST(FontRecordTest, TheStartIsTheDialogsOwnUnlessAskedToStartFromTheRecord) {
    const FontCatalog catalog = two_families();
    LOGFONTA font{};
    font.lfHeight = -32;
    font.lfWeight = FW_BOLD;
    font.lfUnderline = 1;
    std::strcpy(font.lfFaceName, "alpha");
    CHOOSEFONTA record{};
    record.lStructSize = sizeof(record);
    record.lpLogFont = &font;
    record.Flags = CF_SCREENFONTS | CF_EFFECTS;
    record.rgbColors = 0xFF0000FF;  // the top byte is no part of the colour

    // RGB(255,0,0) is 0x0000FF, the low three bytes of rgbColors.
    winapi::FontChoice start = winapi::initial_choice(record, catalog);
    EXPECT_EQ(1, start.family);  // the preferred family
    EXPECT_EQ("Book", catalog[1].styles[static_cast<std::size_t>(start.style)].name);
    EXPECT_EQ(winapi::kDefaultPointSize, start.points);
    EXPECT_FALSE(start.underline);
    EXPECT_EQ(RGB(255, 0, 0), start.colour);

    record.Flags |= CF_INITTOLOGFONTSTRUCT;
    start = winapi::initial_choice(record, catalog);
    EXPECT_EQ(0, start.family);
    EXPECT_EQ("Bold", catalog[0].styles[static_cast<std::size_t>(start.style)].name);
    EXPECT_EQ(24, start.points);
    EXPECT_TRUE(start.underline);

    // With the limits 8..14, the 24 pt start is clamped to 14. The offered sizes keep only the
    // standard sizes inside the range, and both ends are included.
    record.Flags |= CF_LIMITSIZE;
    record.nSizeMin = 8;
    record.nSizeMax = 14;
    EXPECT_EQ(14, winapi::initial_choice(record, catalog).points);
    EXPECT_EQ((std::vector<int>{8, 9, 10, 11, 12, 14}),
              winapi::offered_sizes(winapi::size_range(record)));
    // Assigning the flag alone drops the earlier flags. Only the families whose every face is
    // fixed-pitch remain.
    record.Flags = CF_FIXEDPITCHONLY;
    EXPECT_EQ((std::vector<std::string>{"Mono Family"}),
              family_names(winapi::families_for(record, catalog)));
}

// The face name is 30 'L', a 2-byte é and " Sans". It does not fit in LF_FACESIZE, and since é
// would be split, the cut lands at 30 bytes. The first run has no CF_EFFECTS, so underline and
// colour are not written.
TEST(FontRecordTest, TheAnswerFillsTheLogfontSizeTypeStyleAndColour) {
    const std::string longName = std::string(30, 'L') + "\xC3\xA9" + " Sans";
    const FontCatalog catalog = winapi::build_font_catalog({
        {longName, "Bold Italic", 700, true, 100, false},
        {"Mono Family", "Regular", 400, false, 100, true},
    });
    LOGFONTA font{};
    // The 0xAB fill makes any field that the store leaves unwritten fail its expectation.
    std::memset(&font, 0xAB, sizeof(font));
    char style[LF_FACESIZE] = "";
    CHOOSEFONTA record{};
    record.lStructSize = sizeof(record);
    record.lpLogFont = &font;
    record.lpszStyle = style;
    record.Flags = CF_SCREENFONTS | CF_USESTYLE;
    record.rgbColors = RGB(1, 2, 3);
    winapi::FontChoice choice;
    choice.family = 0;
    choice.style = winapi::closest_style(catalog[0], 700, true);
    choice.points = 12;
    choice.underline = true;
    choice.colour = RGB(0, 0, 128);
    winapi::store_font_choice(record, choice, catalog);

    EXPECT_EQ(-16, font.lfHeight);
    EXPECT_EQ(0, font.lfWidth);
    EXPECT_EQ(0, font.lfEscapement);
    EXPECT_EQ(0, font.lfOrientation);
    EXPECT_EQ(700, font.lfWeight);
    EXPECT_EQ(1, font.lfItalic);
    EXPECT_EQ(0, font.lfUnderline);  // effects were not asked for
    EXPECT_EQ(0, font.lfStrikeOut);
    EXPECT_EQ(DEFAULT_CHARSET, font.lfCharSet);
    EXPECT_EQ(OUT_DEFAULT_PRECIS, font.lfOutPrecision);
    EXPECT_EQ(CLIP_DEFAULT_PRECIS, font.lfClipPrecision);
    EXPECT_EQ(DEFAULT_QUALITY, font.lfQuality);
    EXPECT_EQ(VARIABLE_PITCH | FF_DONTCARE, font.lfPitchAndFamily);
    EXPECT_EQ(std::string(30, 'L'), font.lfFaceName);  // the cut character is left out
    // iPointSize is in tenths of a point: 12 pt is stored as 120.
    EXPECT_EQ(120, record.iPointSize);
    EXPECT_EQ(SCREEN_FONTTYPE | BOLD_FONTTYPE | ITALIC_FONTTYPE, record.nFontType);
    EXPECT_STREQ("Bold Italic", style);
    EXPECT_EQ(RGB(1, 2, 3), record.rgbColors);

    // The second run has CF_EFFECTS but no CF_USESTYLE. Underline and colour are now written, the
    // style buffer is left alone, and the fixed-pitch family gets FIXED_PITCH | FF_MODERN.
    record.Flags = CF_SCREENFONTS | CF_EFFECTS;
    choice.family = 1;
    choice.style = 0;
    std::strcpy(style, "kept");
    winapi::store_font_choice(record, choice, catalog);
    EXPECT_EQ(1, font.lfUnderline);
    EXPECT_EQ(FIXED_PITCH | FF_MODERN, font.lfPitchAndFamily);
    EXPECT_STREQ("Mono Family", font.lfFaceName);
    EXPECT_EQ(SCREEN_FONTTYPE | REGULAR_FONTTYPE, record.nFontType);
    EXPECT_STREQ("kept", style);
    EXPECT_EQ(RGB(0, 0, 128), record.rgbColors);
}

// Only the low three bytes are looked up. 0x7FFFFFFF therefore reads as white, index 15. Black is
// 0 and red is 9, and a colour outside the sixteen gives -1.
TEST(FontRecordTest, OnlyTheSixteenColoursHaveNames) {
    EXPECT_EQ(16, winapi::kEffectColourCount);
    EXPECT_EQ(0, winapi::named_colour_index(RGB(0, 0, 0)));
    EXPECT_EQ(9, winapi::named_colour_index(RGB(255, 0, 0)));
    EXPECT_EQ(15, winapi::named_colour_index(0x7FFFFFFF));
    EXPECT_EQ(-1, winapi::named_colour_index(RGB(1, 2, 3)));
}

}  // namespace
