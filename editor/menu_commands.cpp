// The commands of the main window's menu bar: New, Open, Save, Save As and Exit,
// the windows behind About and Options, and Set Transparent Color; Insert Bitmap and
// Convert Font are handed to their own files.
//
// Open refuses a file that is not a font, so the document (and the file it came
// from) stays as it was; Save and Save As say when the font could not be written,
// why, and whether the old file survived, and a failed Save As keeps the previous
// file name. confirm_discard_changes asks
// before Exit, Open, closing the main window or Create of a new font throws away
// changes that are not saved.
#include <algorithm>
#include <cstring>
#include <string>

#include "editor_app.h"
#include "editor_globals.h"
#include "editor_rules.h"
#include "file_saving.h"
#include "font_file_check.h"
#include "main_window_internal.h"
#include "resource.h"
#include "save_failure_text.h"

namespace {

void copy_path(char (&target)[kMaxPathChars + 1], const char* source) {
    const std::size_t length =
        std::min(std::strlen(source), static_cast<std::size_t>(kMaxPathChars));
    std::memcpy(target, source, length);
    target[length] = '\0';
}

void new_font(HWND window) {
    if (MessageBoxA(window, "Are you sure you wish to create a new Font?", "New Font",
                    MB_YESNO | MB_ICONQUESTION) == IDYES) {
        ShowWindow(newFontWindow, SW_SHOW);
    }
}

void refuse_open(HWND window, const char* path, FontFileCheck verdict) {
    const std::string reason = verdict == FontFileCheck::CannotRead
                                   ? "could not be read"
                                   : "is not a qkFont font file (.qkf)";
    const std::string text = "The file \"" + std::string(path) + "\" " + reason +
                             ", so it was not opened. The font you are editing is unchanged.";
    MessageBoxA(window, text.c_str(), "Open Qk Font", MB_OK | MB_ICONERROR);
}

void open_font(HWND window) {
    if (!confirm_discard_changes(window)) {
        return;
    }
    char path[MAX_PATH];
    if (!choose_open_file(path)) {
        return;
    }
    const FontFileCheck verdict = check_font_file(path);
    if (verdict != FontFileCheck::Valid) {
        refuse_open(window, path, verdict);
        return;
    }
    // Read beside the document, so a file that vanished since the check leaves the
    // document as it was.
    qkFont loaded;
    zero(&loaded);
    read_font(&loaded, path);
    if (loaded.glyphs[0] == nullptr) {
        free_font(&loaded);
        refuse_open(window, path, FontFileCheck::CannotRead);
        return;
    }
    const int previousWidth = editorState.font.width;
    const int previousHeight = editorState.font.height;
    free_font(&editorState.font);
    editorState.font = loaded;
    copy_path(editorState.fileName, path);
    editorState.changed = false;
    editorState.forgetHistory();
    update_title();
    invalidate_full_repaint(window);
    // A new layout moves the side panel and activates the window: only when it must.
    if (loaded.width != previousWidth || loaded.height != previousHeight) {
        relayout_main_window();
    }
    select_character(0);
}

void report_save_failure(HWND window, const char* path, const qkf_saving::SaveFailure& failure) {
    const std::string text = save_failure_text(path, failure);
    MessageBoxA(window, text.c_str(), "Save Qk Font", MB_OK | MB_ICONERROR);
}

void save_font(HWND window) {
    if (is_untitled(editorState.fileName)) {
        SendMessageA(window, WM_COMMAND, ID_FILE_SAVE_AS, 0);
        return;
    }
    qkf_saving::SaveFailure failure;
    if (!qkf_saving::write_font_reporting(&editorState.font, editorState.fileName, &failure)) {
        report_save_failure(window, editorState.fileName, failure);
        return;
    }
    editorState.changed = false;
}

void save_font_as(HWND window) {
    char path[MAX_PATH];
    if (!choose_save_file(path)) {
        return;
    }
    char previous[kMaxPathChars + 1];
    copy_path(previous, editorState.fileName);
    copy_path(editorState.fileName, path);
    qkf_saving::SaveFailure failure;
    if (!qkf_saving::write_font_reporting(&editorState.font, editorState.fileName, &failure)) {
        copy_path(editorState.fileName, previous);
        report_save_failure(window, path, failure);
        return;
    }
    editorState.changed = false;
    update_title();
}

void set_transparent_colour(HWND window) {
    const std::string text = transparent_message(editorState.currentColour);
    editorState.setTransparent(editorState.currentColour);
    MessageBoxA(window, text.c_str(), "Set Color", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

bool confirm_discard_changes(HWND owner) {
    if (!editorState.changed) {
        return true;
    }
    const std::string question = save_changes_question(editorState.fileName);
    const int answer =
        MessageBoxA(owner, question.c_str(), "qkFont Editor", MB_YESNOCANCEL | MB_ICONWARNING);
    switch (answer) {
        case IDYES:
            // Save goes through Save As for an untitled font; either clears the mark
            // only when the font reached its file.
            save_font(mainWindow);
            return !editorState.changed;
        case IDNO:
            return true;
        default:  // Cancel, Escape, or a box that could not be shown
            return false;
    }
}

bool run_menu_command(HWND window, WPARAM id) {
    switch (id) {
        case ID_FILE_EXIT:
            if (confirm_discard_changes(window)) {
                PostQuitMessage(0);
            }
            return true;
        case ID_HELP_ABOUT:
            ShowWindow(aboutWindow, SW_SHOW);
            return true;
        case ID_FILE_NEW:
            new_font(window);
            return true;
        case ID_FILE_OPEN:
            open_font(window);
            return true;
        case ID_FILE_SAVE:
            save_font(window);
            return true;
        case ID_FILE_SAVE_AS:
            save_font_as(window);
            return true;
        case ID_EDIT_OPTIONS:
            ShowWindow(optionsWindow, SW_SHOW);
            return true;
        case ID_EDIT_SET_TRANSPARENT:
            set_transparent_colour(window);
            return true;
        case ID_EDIT_INSERT_BITMAP:
            insert_bitmap_command();
            return true;
        case ID_EDIT_CONVERT_FONT:
            convert_font_command();
            return true;
        default:
            return false;
    }
}
