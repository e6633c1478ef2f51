/*
 * Checks matches_reference against a 4 x 3 reference PNG that the fixture writes into a fresh
 * scratch folder: an identical picture passes and writes nothing, while a changed pixel, a changed
 * size or a missing file fails with a message naming the difference and the written pictures.
 * rgb565 precision forgives only the low bits a 16-bit screen drops. The update variable rewrites
 * only references marked updatable. The fixture clears that variable for each test and restores it
 * afterwards, so a run that updates references still tests the comparison.
 */
#include "reference_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "scratch_folder.h"

namespace {

using testsupport::Precision;
using testsupport::Reference;
using testsupport::RgbImage;

// Appends red, green and blue for each pixel, giving width * height * 3 bytes in RgbImage's row
// order.
RgbImage filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    RgbImage image{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        image.pixels.insert(image.pixels.end(), {r, g, b});
    }
    return image;
}

class ReferenceImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.made());
        // These check the comparison itself, also in a run that updates references.
        const char* update = std::getenv(testsupport::kUpdateReferencesVariable);
        if (update != nullptr) {
            update_ = update;
            unsetenv(testsupport::kUpdateReferencesVariable);
        }
        // Every pixel of the reference is (10, 20, 30).
        ASSERT_TRUE(testsupport::write_png(folder_ / "ref.png", filled(4, 3, 10, 20, 30)));
    }
    void TearDown() override {
        if (!update_.empty()) {
            setenv(testsupport::kUpdateReferencesVariable, update_.c_str(), 1);
        }
    }
    Reference reference(Precision precision = Precision::exact) const {
        // Results go into the same scratch folder under the name shot, so the tests can look for
        // shot.actual.png and shot.expected.png there.
        return Reference{folder_ / "ref.png", folder_.path(), "shot", precision};
    }
    testsupport::ScratchFolder folder_;
    std::string update_;
};

TEST_F(ReferenceImageTest, TheSamePicturePassesAndLeavesNothing) {
    EXPECT_TRUE(testsupport::matches_reference(filled(4, 3, 10, 20, 30), reference()));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "shot.actual.png"));
}

TEST_F(ReferenceImageTest, AMismatchWritesBothPicturesAndNamesThem) {
    RgbImage actual = filled(4, 3, 10, 20, 30);
    // Pixel 6 is (2, 1) in a 4-wide picture, and + 1 selects its green byte, which changes from 20
    // to 21.
    actual.pixels[3 * 6 + 1] = 21;  // (2, 1)
    const auto result = testsupport::matches_reference(actual, reference());
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("1 pixels differ, the first at (2, 1)"), std::string::npos) << message;
    EXPECT_NE(message.find(folder_ / "shot.actual.png"), std::string::npos) << message;
    EXPECT_NE(message.find(folder_ / "shot.expected.png"), std::string::npos) << message;
    RgbImage written;
    ASSERT_TRUE(testsupport::read_png(folder_ / "shot.actual.png", &written));
    EXPECT_EQ(written.pixels, actual.pixels);
    ASSERT_TRUE(testsupport::read_png(folder_ / "shot.expected.png", &written));
    EXPECT_EQ(written.pixels, filled(4, 3, 10, 20, 30).pixels);
}

TEST_F(ReferenceImageTest, ASizeChangeOrAMissingReferenceFails) {
    // A 3 x 4 picture has as many pixels as the 4 x 3 reference, so only the size check can catch
    // it.
    const auto resized = testsupport::matches_reference(filled(3, 4, 10, 20, 30), reference());
    ASSERT_FALSE(resized);
    EXPECT_NE(std::string(resized.message()).find("size 3x4 instead of 4x3"), std::string::npos);
    Reference missing = reference();
    missing.path = folder_ / "missing.png";
    const auto unread = testsupport::matches_reference(filled(4, 3, 10, 20, 30), missing);
    ASSERT_FALSE(unread);
    EXPECT_NE(std::string(unread.message()).find("reference unreadable"), std::string::npos);
}

TEST_F(ReferenceImageTest, A565ComparisonIgnoresOnlyTheBitsSuchAScreenDrops) {
    // 10,20,30 and 13,23,31 are one 5-6-5 colour; 18 is another green.
    EXPECT_TRUE(
        testsupport::matches_reference(filled(4, 3, 13, 23, 31), reference(Precision::rgb565)));
    EXPECT_FALSE(
        testsupport::matches_reference(filled(4, 3, 10, 18, 30), reference(Precision::rgb565)));
    EXPECT_FALSE(testsupport::matches_reference(filled(4, 3, 13, 23, 31), reference()));
}

// The borrowed reference is checked first, while ref.png is still 4 x 3, so it fails on size
// instead of being rewritten; the owned one then replaces ref.png with the 2 x 2 picture.
TEST_F(ReferenceImageTest, TheUpdateSwitchWritesTheReferenceUnlessItBelongsToAnother) {
    setenv(testsupport::kUpdateReferencesVariable, "1", 1);
    Reference borrowed = reference();
    borrowed.updatable = false;
    const bool borrowedPassed = testsupport::matches_reference(filled(2, 2, 1, 2, 3), borrowed);
    const bool updated = testsupport::matches_reference(filled(2, 2, 1, 2, 3), reference());
    // Cleared before the checks, so the final comparison reads the rewritten file rather than
    // writing it again.
    unsetenv(testsupport::kUpdateReferencesVariable);
    EXPECT_FALSE(borrowedPassed);
    EXPECT_TRUE(updated);
    EXPECT_TRUE(testsupport::matches_reference(filled(2, 2, 1, 2, 3), reference()));
}

}  // namespace
