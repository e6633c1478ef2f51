// qkHwnd::init and the frame loop: console lines, which callback gets which
// event, and when the loop stops.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "qk_hwnd.h"
#include "sdl_test_env.h"
#include "stdio_capture.h"

namespace {

// The window size init is asked for; the first test checks that the created screen has exactly
// these dimensions.
constexpr int kWidth = 32;
constexpr int kHeight = 24;
// Any non-zero value works: once record_frame has filled the screen with it, screen_is_cleared on
// the next frame passes only if the loop cleared the screen in between.
constexpr Uint32 kFrameMark = 0x1234;
char kCaption[] = "qkHwnd test";

// The callbacks are plain function pointers, so what they see goes here.
std::vector<std::string> calls;
// SetUp points this at the fixture's window so the plain-pointer render callback can reach its
// screen; the HwndInitTest cases never run the loop and leave it alone.
qkHwnd* loopWindow = nullptr;
int framesDrawn = 0;
// Zero means record_frame never pushes a quit, since framesDrawn is already 1 when it is first
// compared.
int quitOnFrame = 0;
// Folded with && across frames, so a single frame that starts with marked pixels keeps it false,
// and later frames then skip the scan.
bool everyFrameStartedCleared = true;

// Appends the number after a space; nesting builds longer lines, e.g. text(text("move",
// 10).c_str(), 300) gives "move 10 300".
std::string text(const char* name, int a) {
    return std::string(name) + " " + std::to_string(a);
}

void push_event(SDL_Event event) {
    // A failed ASSERT here only returns from this helper, so the calling test goes on; the failure
    // is still recorded.
    ASSERT_EQ(SDL_PushEvent(&event), 0) << SDL_GetError();
}

void push_quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    push_event(event);
}

bool screen_is_cleared(SDL_Surface* screen) {
    // Rows are stepped by pitch and only w * BytesPerPixel bytes of each are checked, so padding
    // past the visible pixels is ignored.
    for (int y = 0; y < screen->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
        for (int x = 0; x < screen->w * screen->format->BytesPerPixel; ++x) {
            if (row[x] != 0) {
                return false;
            }
        }
    }
    return true;
}

// Checks that the loop cleared the screen, marks it so the next frame's check
// means something, and ends the loop on the requested frame.
void record_frame(int param) {
    ++framesDrawn;
    calls.push_back(text("render", param));
    everyFrameStartedCleared = everyFrameStartedCleared && screen_is_cleared(loopWindow->screen);
    SDL_FillRect(loopWindow->screen, nullptr, kFrameMark);
    // With quitOnFrame 3 the quit is pushed during the third render, and the test expects no
    // fourth frame.
    if (framesDrawn == quitOnFrame) {
        push_quit();
    }
}

void record_key_down(int key) {
    calls.push_back(text("keydown", key));
}
void record_key_up(int key) {
    calls.push_back(text("keyup", key));
}
void record_mouse_move(int x, int y) {
    calls.push_back(text(text("move", x).c_str(), y));
}
void record_mouse_down(int button, int x, int y) {
    calls.push_back(text(text(text("mousedown", button).c_str(), x).c_str(), y));
}
void record_event(SDL_Event* event) {
    // Logs the raw numeric type, so the expected lists hold SDL 1.2 event numbers.
    calls.push_back(text("event", event->type));
}

SDL_Event key_event(Uint8 type, SDLKey key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event motion_event(Uint16 x, Uint16 y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event button_event(Uint8 type, Uint8 button, Uint16 x, Uint16 y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

class EventLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        use_dummy_video_driver();
        calls.clear();
        framesDrawn = 0;
        quitOnFrame = 0;
        everyFrameStartedCleared = true;
        // Assigned from a value-initialised qkHwnd before init runs; loopWindow is then pointed at
        // it for record_frame.
        window_ = qkHwnd{};
        loopWindow = &window_;
        // Captures only init's output; it is kept in initOutput_ for the first test to check.
        StdioCapture output(stdout);
        ASSERT_EQ(window_.init(kCaption, kWidth, kHeight, 32, false), 0);
        initOutput_ = output.finish();
    }
    void TearDown() override {
        // The loop tests end with SDL already shut down by initLoop, so SDL_Quit is called only
        // when video is still up.
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            SDL_Quit();
        }
    }

    // Runs the loop and returns what it wrote to standard output.
    std::string run_loop() {
        StdioCapture output(stdout);
        EXPECT_EQ(window_.initLoop(record_frame), 1);
        return output.finish();
    }

    qkHwnd window_;
    std::string initOutput_;
};

TEST_F(EventLoopTest, InitPrintsTheSurfaceAndResetsTheWindowFields) {
    char created[64];
    // The expected first line prints the screen pointer in hex via PRIxPTR.
    std::snprintf(created, sizeof created, "SDL Surface Created %" PRIxPTR "\n",
                  reinterpret_cast<std::uintptr_t>(window_.screen));
    EXPECT_EQ(initOutput_, std::string(created) + "Successfully initalized\n");
    ASSERT_NE(window_.screen, nullptr);
    EXPECT_EQ(window_.screen->w, kWidth);
    EXPECT_EQ(window_.screen->h, kHeight);
    EXPECT_EQ(window_.running, 1);
    EXPECT_EQ(window_.fullscreen, 0);

    char* title = nullptr;
    SDL_WM_GetCaption(&title, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title, kCaption);

    // A second init clears callbacks and the render parameter set in between.
    window_.onKeyDown = record_key_down;
    window_.onEvent = record_event;
    window_.renderParam = 9;
    StdioCapture output(stdout);
    ASSERT_EQ(window_.init(kCaption, kWidth, kHeight, 32, false), 0);
    output.finish();
    EXPECT_EQ(window_.onKeyDown, nullptr);
    EXPECT_EQ(window_.onEvent, nullptr);
    EXPECT_EQ(window_.renderParam, 0);
}

TEST_F(EventLoopTest, QuitStillDispatchesTheRestOfTheQueueAndEndsBeforeTheNextFrame) {
    window_.renderParam = 7;
    window_.onKeyDown = record_key_down;
    window_.onKeyUp = record_key_up;
    window_.onMouseMove = record_mouse_move;
    window_.onMouseDown = record_mouse_down;
    window_.onEvent = record_event;
    // Already waiting before the loop starts: the first frame is still drawn.
    push_event(key_event(SDL_KEYDOWN, SDLK_a));
    // y 300 lies below the 24-row window, yet the loop passes it to onMouseMove unchanged.
    push_event(motion_event(10, 300));
    push_event(button_event(SDL_MOUSEBUTTONDOWN, 3, 30, 20));
    push_quit();
    push_event(key_event(SDL_KEYUP, SDLK_b));
    push_event(button_event(SDL_MOUSEBUTTONUP, 1, 5, 6));
    SDL_Event active{};
    active.type = SDL_ACTIVEEVENT;
    push_event(active);

    EXPECT_EQ(run_loop(), "Quit called!\n");
    // Each event calls its own callback first and then onEvent; SDL_QUIT (12), button-up (6) and
    // SDL_ACTIVEEVENT (1) have no callback of their own here, so they log only the event line, and
    // events queued after the quit are still dispatched.
    const std::vector<std::string> expected = {
        "render 7", "keydown 97", "event 2",  "move 10 300", "event 4", "mousedown 3 30 20",
        "event 5",  "event 12",   "keyup 98", "event 3",     "event 6", "event 1",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(window_.running, 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the loop shuts SDL down";
}

TEST_F(EventLoopTest, WithoutCallbacksInputIsDrainedAndOnlyQuitEndsTheLoop) {
    // The four input events below have no callbacks to reach; the loop must keep running until
    // record_frame pushes a quit on frame 3.
    quitOnFrame = 3;
    push_event(key_event(SDL_KEYDOWN, SDLK_x));
    push_event(key_event(SDL_KEYUP, SDLK_x));
    push_event(motion_event(1, 2));
    push_event(button_event(SDL_MOUSEBUTTONDOWN, 1, 1, 2));

    EXPECT_EQ(run_loop(), "Quit called!\n");
    EXPECT_EQ(framesDrawn, 3);
    EXPECT_TRUE(everyFrameStartedCleared);
    // renderParam is 0 because init reset it, so each frame logs render 0.
    const std::vector<std::string> expected = {"render 0", "render 0", "render 0"};
    EXPECT_EQ(calls, expected);
}

TEST(HwndInitTest, FailingSdlStartIsReportedOnStandardError) {
    // An unknown driver name makes SDL's start fail; the variable outlives the test, so the dummy
    // driver is chosen again at the end.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    qkHwnd window{};
    StdioCapture error(stderr);
    StdioCapture output(stdout);
    EXPECT_EQ(window.init(kCaption, kWidth, kHeight, 16, false), -1);
    EXPECT_EQ(output.finish(), "");
    EXPECT_EQ(error.finish(), std::string("Could not initialize SDL: ") + SDL_GetError() + "\n");
    EXPECT_EQ(window.screen, nullptr);
    use_dummy_video_driver();
}

TEST(HwndInitTest, FailingVideoModeIsReportedWithSdlsReason) {
    use_dummy_video_driver();
    qkHwnd window{};
    StdioCapture error(stderr);
    StdioCapture output(stdout);
    // A width of -1 lets SDL start but makes the video mode fail, so video is left initialised;
    // this test has no fixture TearDown and calls SDL_Quit itself.
    EXPECT_EQ(window.init(kCaption, -1, kHeight, 16, false), -1);
    EXPECT_EQ(output.finish(), "");
    EXPECT_EQ(error.finish(), std::string("Couldn't create a surface: ") + SDL_GetError() + "\n");
    EXPECT_EQ(window.screen, nullptr);
    SDL_Quit();
}

}  // namespace
