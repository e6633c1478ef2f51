// Runs the editor's real windows on the headless display for the tests: start-up
// with a command line, scripted steps for modal loops (message boxes, dialogs),
// font files made on the spot, and pixels compared with reference pictures.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor_app.h"
#include "editor_globals.h"
#include "main_window_internal.h"
#include "scratch_folder.h"
#include "winapi_testing.h"

namespace editor_testing {

namespace wt = winapi_testing;

using Step = std::function<void()>;

// Feeds `steps`, one each time a message loop would wait with nothing to do, then
// runs `action` (which opens the modal loops the steps answer). Every step must
// have been used when `action` returns.
void run_with_steps(const std::function<void()>& action, std::vector<Step> steps);

// The text of a window (caption or control text).
std::string window_text(HWND window);
// Position of a window: outer rectangle on the screen, or a child's place in its
// parent's client area.
RECT window_rect(HWND window);
RECT child_rect(HWND child);

// A font of `width` x `height` whose glyph c has every pixel `c * 0x010203`, with
// pixel (1, 2) of glyph 0 set to 0x00ABCDEF, written to `path`.
void write_test_font(const std::string& path, int width, int height);
std::vector<unsigned char> file_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::vector<unsigned char>& bytes);

// The message box or dialog that is active now (the window that input goes to).
HWND active_popup();
// Presses a button of the active message box by its id (IDOK, IDYES, IDNO).
void press_button(HWND popup, int id);
// Answers a file dialog: types `path` into its name field and confirms.
void answer_file_dialog(const std::string& path);
void cancel_dialog();
// The text of a message box: its caption and message.
struct BoxText {
    std::string caption;
    std::string message;
};
BoxText message_box_text(HWND box);
// Checks the active message box's caption and text, then presses button `id`.
Step expect_box_and_press(std::string caption, std::string message, int id);

class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // prepare_document and create_windows, as WinMain does before its loop.
    void start(const char* commandLineTail = "");
    // What is left when the program's loop ends and the process exits: no editor
    // window, no message waiting, the font and drawing objects released.
    void end_program();
    std::string temp_path(const std::string& name) const { return folder_ + "/" + name; }
    const std::string& folder() const { return folder_; }

    COLORREF client_pixel(int x, int y) const;
    void click(int x, int y);
    void press(int x, int y);
    void release(int x, int y);
    void drag_to(int x, int y);
    void menu_command(int id);
    // Compares the main window with data/<name>.png (QKF_UPDATE_REFERENCES=1 writes it).
    void expect_reference(const wt::Image& image, const std::string& name);

    StartupNotice notice_ = StartupNotice::None;

  private:
    std::optional<testsupport::ScratchFolder> scratch_;
    std::string folder_;
};

}  // namespace editor_testing

namespace editor_testing {

// Writes `image` to the test output folder as <name>.png, for looking at.
void save_screenshot(const wt::Image& image, const std::string& name);
// The middle of grid cell (x, y) in the main window's client area, at the cell
// side the editor chose for the screen.
POINT cell_middle(int x, int y);
// The child of `parent` at a client point (the New-font window's fields have no ids).
HWND child_at(HWND parent, int x, int y);
// Focuses `field`, selects its text and types `text` over it; a step of its own,
// since the typed characters arrive after the focus change.
void type_over(HWND field, const std::string& text);

}  // namespace editor_testing
