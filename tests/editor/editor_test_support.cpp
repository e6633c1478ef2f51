// The editor test fixture and its helpers for modal loops, files and pixels.
#include "editor_test_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "qkfont.h"
#include "window_reference.h"

namespace editor_testing {

void run_with_steps(const std::function<void()>& action, std::vector<Step> steps) {
    auto pending = std::make_shared<std::deque<Step>>(steps.begin(), steps.end());
    wt::set_idle_step([pending] {
        if (pending->empty()) {
            // Without a step the next wait aborts the test program with a message
            // instead of hanging in a loop nobody answers.
            ADD_FAILURE() << "a message loop waited after the last scripted step";
            wt::clear_idle_step();
            return;
        }
        Step next = std::move(pending->front());
        pending->pop_front();
        next();
    });
    action();
    wt::clear_idle_step();
    EXPECT_TRUE(pending->empty()) << pending->size() << " scripted steps were not used";
}

std::string window_text(HWND window) {
    char text[1024] = {};
    SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

RECT window_rect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

RECT child_rect(HWND child) {
    RECT r = window_rect(child);
    POINT topLeft{r.left, r.top};
    POINT bottomRight{r.right, r.bottom};
    ScreenToClient(GetParent(child), &topLeft);
    ScreenToClient(GetParent(child), &bottomRight);
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void write_test_font(const std::string& path, int width, int height) {
    qkFont font;
    zero(&font);
    init_font(&font, width, height, 0);
    for (int c = 0; c < kGlyphSlots; ++c) {
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                font.glyphs[c][x][y] = c * 0x010203;
            }
        }
    }
    font.glyphs[0][1][2] = 0x00ABCDEF;
    font.transparent = 0x00123456;
    ASSERT_TRUE(write_font(&font, path.c_str()));
    free_font(&font);
}

std::vector<unsigned char> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

HWND active_popup() {
    return GetActiveWindow();
}

void press_button(HWND popup, int id) {
    HWND button = GetDlgItem(popup, id);
    ASSERT_NE(nullptr, button) << "no button " << id << " in the active window";
    RECT client{};
    GetClientRect(button, &client);
    wt::mouse_move(button, client.right / 2, client.bottom / 2);
    wt::mouse_down(button, client.right / 2, client.bottom / 2);
    wt::mouse_up(button, client.right / 2, client.bottom / 2);
}

void answer_file_dialog(const std::string& path) {
    HWND field = GetFocus();
    ASSERT_NE(nullptr, field) << "the file dialog has no focused name field";
    SendMessageA(field, EM_SETSEL, 0, -1);
    wt::type_text(path);
    wt::press_key(VK_RETURN);
}

void cancel_dialog() {
    wt::press_key(VK_ESCAPE);
}

void EditorTest::SetUp() {
    wt::use_headless_display();
    wt::clear_idle_step();
    scratch_.emplace("qkf_editor_");
    ASSERT_TRUE(scratch_->made());
    folder_ = scratch_->path();
}

void EditorTest::TearDown() {
    wt::clear_idle_step();
    end_program();
    scratch_.reset();
}

void EditorTest::end_program() {
    for (HWND* window :
         {&convertWindow, &optionsWindow, &newFontWindow, &aboutWindow, &mainWindow}) {
        if (*window != nullptr && IsWindow(*window)) {
            DestroyWindow(*window);
        }
        *window = nullptr;
    }
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    release_resources();
}

void EditorTest::start(const char* commandLineTail) {
    notice_ = prepare_document(commandLineTail);
    create_windows(GetModuleHandleA(nullptr));
    wt::run_until_idle();
}

COLORREF EditorTest::client_pixel(int x, int y) const {
    const wt::Image image = wt::client_pixels(mainWindow);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        ADD_FAILURE() << "(" << x << ", " << y << ") lies outside the client area";
        return CLR_INVALID;
    }
    return image.at(x, y);
}

void EditorTest::click(int x, int y) {
    wt::mouse_move(mainWindow, x, y);
    wt::click(mainWindow, x, y);
}

void EditorTest::press(int x, int y) {
    wt::mouse_move(mainWindow, x, y);
    wt::mouse_down(mainWindow, x, y);
    wt::run_until_idle();
}

void EditorTest::release(int x, int y) {
    wt::mouse_move(mainWindow, x, y);
    wt::mouse_up(mainWindow, x, y);
    wt::run_until_idle();
}

void EditorTest::drag_to(int x, int y) {
    wt::mouse_move(mainWindow, x, y);
    wt::run_until_idle();
}

void EditorTest::menu_command(int id) {
    SendMessageA(mainWindow, WM_COMMAND, static_cast<WPARAM>(id), 0);
    wt::run_until_idle();
}

void EditorTest::expect_reference(const wt::Image& image, const std::string& name) {
    EXPECT_TRUE(
        testsupport::matches_reference(image, QKF_EDITOR_TEST_DATA, QKF_EDITOR_TEST_OUTPUT, name));
}

}  // namespace editor_testing

namespace editor_testing {

BoxText message_box_text(HWND box) {
    return BoxText{window_text(box), window_text(GetDlgItem(box, 0))};
}

Step expect_box_and_press(std::string caption, std::string message, int id) {
    return [caption, message, id] {
        HWND box = active_popup();
        ASSERT_NE(nullptr, box);
        const BoxText text = message_box_text(box);
        EXPECT_EQ(caption, text.caption);
        EXPECT_EQ(message, text.message);
        press_button(box, id);
    };
}

void save_screenshot(const wt::Image& image, const std::string& name) {
    std::string error;
    EXPECT_TRUE(
        wt::save_png(image, std::string(QKF_EDITOR_TEST_OUTPUT) + "/" + name + ".png", &error))
        << error;
}

POINT cell_middle(int x, int y) {
    const Rect cell = editorState.cellRect(GridCell{x, y});
    return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
}

HWND child_at(HWND parent, int x, int y) {
    HWND child = ChildWindowFromPoint(parent, POINT{x, y});
    return child == parent ? nullptr : child;
}

void type_over(HWND field, const std::string& text) {
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
    wt::press_key(VK_DELETE);
    wt::type_text(text);
}

}  // namespace editor_testing
