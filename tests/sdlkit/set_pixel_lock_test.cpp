// setPixel's per-pixel locking, counted by the lock stand-ins of
// surface_lock_spy on surfaces marked as needing a lock by their flags or offset.
#include <gtest/gtest.h>

#include <cstring>

#include "qk_hwnd.h"
#include "surface_lock_spy.h"

using surface_lock_spy::lockCalls;
using surface_lock_spy::lockResult;
using surface_lock_spy::unlockCalls;

namespace {

constexpr Uint32 kValue = 0x00C0FFEEu;

// One row per surface kind: the flags and offset added to a plain software surface, and whether
// setPixel must lock it, matching SDL_MUSTLOCK, which is true for a non-zero offset or any of
// SDL_HWSURFACE, SDL_ASYNCBLIT or SDL_RLEACCEL.
struct LockCase {
    const char* name;
    Uint32 extraFlags;
    int offset;
    bool needsLock;
};

const LockCase kLockCases[] = {
    {"SoftwareSurface", 0, 0, false},
    {"HardwareSurface", SDL_HWSURFACE, 0, true},
    {"AsyncBlitSurface", SDL_ASYNCBLIT, 0, true},
    {"RleSurface", SDL_RLEACCEL, 0, true},
    {"OffsetSurface", 0, 4, true},
    {"OtherFlagsOnly", SDL_SRCCOLORKEY | SDL_SRCALPHA, 0, false},
};

class SetPixelLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        surface_lock_spy::reset();
        surface_ = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0xFF, 0xFF00, 0xFF0000, 0);
        ASSERT_NE(surface_, nullptr);
        savedFlags_ = surface_->flags;
    }
    // The created flags and a zero offset go back before freeing, so SDL_FreeSurface handles the
    // plain software surface that SetUp made.
    void TearDown() override {
        surface_->flags = savedFlags_;
        surface_->offset = 0;
        SDL_FreeSurface(surface_);
    }

    // Applies one case and zeroes the pixels and both counters, so each loop pass counts only its
    // own calls and checks only its own writes.
    void mark(const LockCase& lockCase) {
        surface_->flags = savedFlags_ | lockCase.extraFlags;
        surface_->offset = lockCase.offset;
        std::memset(surface_->pixels, 0, static_cast<size_t>(surface_->pitch) * 4);
        lockCalls = 0;
        unlockCalls = 0;
    }

    // The pitch is in bytes, so dividing by 4 gives Uint32s per row; with a pitch of 16, (1, 2)
    // reads index 2 * 16 / 4 + 1 = 9.
    Uint32 pixel(int x, int y) const {
        return static_cast<const Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x];
    }

    SDL_Surface* surface_ = nullptr;
    Uint32 savedFlags_ = 0;
};

TEST_F(SetPixelLockTest, LocksAndUnlocksOncePerPixelExactlyWhenTheSurfaceNeedsIt) {
    for (const LockCase& lockCase : kLockCases) {
        SCOPED_TRACE(lockCase.name);
        mark(lockCase);
        qkHwnd::setPixel(surface_, 1, 2, kValue);
        qkHwnd::setPixel(surface_, 3, 0, kValue);
        qkHwnd::setPixel(surface_, 0, 0, kValue);
        // Three setPixel calls, so a surface that needs a lock sees three locks and three unlocks,
        // one pair per pixel.
        const int expected = lockCase.needsLock ? 3 : 0;
        EXPECT_EQ(lockCalls, expected);
        EXPECT_EQ(unlockCalls, expected);
        EXPECT_EQ(pixel(1, 2), kValue);
        EXPECT_EQ(pixel(3, 0), kValue);
    }
}

TEST_F(SetPixelLockTest, AFailedLockWritesNothingAndUnlocksNothing) {
    // Set before mark, which resets only the counters; SetUp's reset puts the lock result back to
    // success for the next test.
    lockResult = -1;
    // Row 1 is the hardware-flagged surface, so a lock is attempted once, fails, is not undone,
    // and the pixel keeps the zero mark wrote.
    mark(kLockCases[1]);
    qkHwnd::setPixel(surface_, 1, 1, kValue);
    EXPECT_EQ(lockCalls, 1);
    EXPECT_EQ(unlockCalls, 0);
    EXPECT_EQ(pixel(1, 1), 0u);
}

}  // namespace
