// A small program on the layer that paints the way the font editor does: a window
// whose class names menu 101, a bordered child window, a grid of 10 x 10 cells
// composed off-screen with a 2-pixel pen per cell, a swatch and two stretched
// pictures. The tests drive it headless; sample_program runs it on a real display.
#pragma once

#include <vector>

#include "windows.h"

namespace sample {

constexpr int kGridColumns = 20;
constexpr int kGridRows = 25;
constexpr int kMainWidth = 10 * kGridColumns + 150;  // 350
constexpr int kMainHeight = 10 * kGridRows + 100;    // 350
constexpr int kGridRight = 10 * kGridColumns + 10;   // grid block (0, 0) .. (210, 270)
constexpr int kGridBottom = 10 * kGridRows + 20;
constexpr int kSwatchLeft = 10 * kGridColumns + 20;  // swatch (220, 181) .. (320, 191)
constexpr int kEnlargedLeft = kSwatchLeft;           // 4 x 4 picture stretched to 16 x 16 at y 225
constexpr int kShrunkLeft = kSwatchLeft + 30;        // 8 x 2 picture shrunk to 4 x 1 at y 225
constexpr int kPictureTop = 225;
constexpr int kChildLeft = kSwatchLeft;
constexpr int kChildTop = 250;
constexpr int kChildWidth = 100;
constexpr int kChildHeight = 30;
constexpr int kChildId = 7;
constexpr COLORREF kSwatchColour = RGB(255, 0, 0);
constexpr COLORREF kChildColour = RGB(0, 128, 0);

struct LoggedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
};

struct State {
    HWND main = nullptr;
    HWND child = nullptr;
    HDC offscreen = nullptr;
    HBITMAP offscreenBitmap = nullptr;
    HBITMAP enlargeSource = nullptr;
    HBITMAP shrinkSource = nullptr;
    COLORREF cells[kGridColumns][kGridRows] = {};
    COLORREF paintColour = RGB(255, 0, 0);
    std::vector<LoggedMessage> log;
    std::vector<UINT> commands;
    int mainPaints = 0;
    int childPaints = 0;
    bool closeWhenStarted = false;  // WM_APP posts WM_CLOSE: the unattended run
};

State& state();
COLORREF initial_cell_colour(int x, int y);
RECT cell_rect(int x, int y);
// Registers both classes; a second call in the same process changes nothing.
void register_classes(HINSTANCE instance);
// Makes the main window (hidden) with its child; the state is reset first.
HWND create_main_window(HINSTANCE instance);
// Deletes the long-lived drawing objects, as the editor does after its loop.
void release_objects();
std::size_t count_messages(HWND window, UINT message);

}  // namespace sample
