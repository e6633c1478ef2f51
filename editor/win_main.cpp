// The editor's entry: the document is prepared first, because the main window
// takes its size from the font, then the windows and the message loop.
#include <cstdio>
#include <cstring>

#include "editor_app.h"
#include "editor_globals.h"
#include "editor_rules.h"
#include "font_file_check.h"
#include "main_window_internal.h"

EditorState editorState;

namespace {

// The start values of every document field, also when a test runs the editor
// again in the same process.
void reset_document() {
    free_font(&editorState.font);
    editorState.currentGlyph = kStartGlyph;
    editorState.currentColour = kStartColour;
    editorState.tool = Tool::Pencil;
    editorState.eraserPressed = false;
    editorState.pencilPressed = false;
    editorState.fillPressed = false;
    editorState.changed = false;
    editorState.forgetHistory();
    editorState.cellSide = kCellSide;
}

void start_untitled() {
    std::memcpy(editorState.fileName, kUntitledName, sizeof kUntitledName);
    init_font(&editorState.font, 20, 25, 0);
}

}  // namespace

StartupNotice prepare_document(const char* commandLineTail) {
    reset_document();
    const std::optional<std::string> path = command_line_path(commandLineTail);
    if (!path) {
        start_untitled();
        return StartupNotice::None;
    }
    if (!path_fits(*path)) {
        start_untitled();
        return StartupNotice::PathTooLong;
    }
    // The desktop opens documents through the command line, so a file that is not a
    // font is refused as Open refuses it: a later Save would overwrite it. A path
    // that names nothing yet is kept, and Save makes the file.
    const FontFileCheck verdict = check_font_file(path->c_str());
    if (verdict == FontFileCheck::NotAFont) {
        start_untitled();
        return StartupNotice::NotAFont;
    }
    if (verdict == FontFileCheck::CannotRead && path_exists(path->c_str())) {
        start_untitled();
        return StartupNotice::CannotRead;
    }
    std::memcpy(editorState.fileName, path->c_str(), path->size() + 1);
    read_font(&editorState.font, editorState.fileName);
    return StartupNotice::None;
}

void show_startup_notice(StartupNotice notice, const char* commandLineTail) {
    std::string text;
    const std::string path = command_line_path(commandLineTail).value_or("");
    switch (notice) {
        case StartupNotice::None:
            return;
        case StartupNotice::PathTooLong:
            text =
                "The file path given on the command line is longer than 259 characters, so no "
                "file was opened. You are editing a new, untitled font.";
            break;
        case StartupNotice::NotAFont:
            text = "The file \"" + path +
                   "\" is not a qkFont font file (.qkf), so it was not opened. You are editing a "
                   "new, untitled font, and the file is left as it is.";
            break;
        case StartupNotice::CannotRead:
            text = "The file \"" + path +
                   "\" could not be read, so it was not opened. You are editing a new, untitled "
                   "font, and the file is left as it is.";
            break;
    }
    MessageBoxA(mainWindow, text.c_str(), "qkFont Editor", MB_OK | MB_ICONWARNING);
}

int run_message_loop() {
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    release_resources();
    return static_cast<int>(message.wParam);
}

void release_resources() {
    free_font(&editorState.font);
    HBITMAP* const bitmaps[] = {&eraserBitmap,        &eraserPressedBitmap, &pencilBitmap,
                                &pencilPressedBitmap, &fillBitmap,          &fillPressedBitmap,
                                &bannerBitmap};
    for (HBITMAP* bitmap : bitmaps) {
        if (*bitmap != nullptr) {
            DeleteObject(*bitmap);
            *bitmap = nullptr;
        }
    }
    release_conversion_fonts();
    release_about_fonts();
    release_offscreen_surface();
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLineTail, int) {
    const CommandLineRequest request = command_line_request(commandLineTail);
    if (request != CommandLineRequest::Document) {
        std::fputs(command_line_answer(request).c_str(), stdout);
        return 0;
    }
    const StartupNotice notice = prepare_document(commandLineTail);
    create_windows(GetModuleHandleA(nullptr));
    show_startup_notice(notice, commandLineTail);
    return run_message_loop();
}
