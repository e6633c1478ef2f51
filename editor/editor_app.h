// The editor's window code as steps and procedures, so the program's entry and the
// tests that drive the editor through real windows call the same functions.
#pragma once

#include <windows.h>

// --- Start-up and window set -----------------------------------------------------------
enum class StartupNotice { None, PathTooLong, NotAFont, CannotRead };

// Fills the document from the command-line tail: the named file, or the blank font
// and "Untitled.qkf". A path too long for the file-name buffer is refused, and so is
// an existing file that is not a font or cannot be read, so Save cannot destroy it.
StartupNotice prepare_document(const char* commandLineTail);
// Registers the five classes, loads the bitmaps, creates the windows, sets the
// title and shows the main window.
void create_windows(HINSTANCE instance);
void load_bitmaps(HINSTANCE instance);
// Tells the user why the path of `commandLineTail` was not opened.
void show_startup_notice(StartupNotice notice, const char* commandLineTail);
// Pumps messages until the quit message, releases the resources and returns its code.
int run_message_loop();
void release_resources();
void update_title();

// --- Window procedures ----------------------------------------------------------------
LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK about_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK new_font_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK options_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK convert_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// --- Main window ------------------------------------------------------------------------
// Gives the main window the size of the current font and moves its side panel.
void relayout_main_window();
// Selects a character code in the list and makes it the current glyph.
void select_character(int code);
// The character list, to which font conversion gives its font.
HWND character_list();

// --- Keys and the preview -------------------------------------------------------------
// Escape in `control` closes its (auxiliary) parent window; returns `control`.
HWND close_parent_on_escape(HWND control);
// For an auxiliary window's procedure: Escape closes it as its close box does.
// True when the message was that key and has been handled.
bool close_on_escape(HWND window, UINT message, WPARAM wParam);
// The preview window: sample text drawn with the current font at 1x and 2x. Made
// hidden with the other windows, owned by the main window.
void create_preview_window(HWND owner);
// Goes with the main window (where the platform has not already destroyed it).
void destroy_preview_window();
void show_preview_window();
// The font changed: the preview, when it is shown, draws the text again.
void refresh_preview();
// The preview window.
HWND preview_window();

// --- Menu commands and file dialogs -----------------------------------------------------
// Runs menu command `id` (40001 to 40010); false for any other value.
bool run_menu_command(HWND window, WPARAM id);
// Before the document is thrown away: true at once when it has no unsaved changes,
// else asks in a box owned by `owner` whether to save them. True when the changes
// were saved or the user chose not to save; false when the user cancelled or the
// save did not succeed, and the command must stop.
bool confirm_discard_changes(HWND owner);
// Each runs its dialog; true with the chosen full path in `path` (MAX_PATH bytes),
// false with `path` unchanged.
bool choose_open_file(char* path);
bool choose_save_file(char* path);

// --- Font conversion --------------------------------------------------------------------
// Menu command "Convert Font": the font dialog, then the Convert window with the face.
void convert_font_command();
// Runs the font dialog preset with *colour; on confirmation writes the chosen colour
// back and returns a font made from the choice (none when cancelled or not creatable).
HFONT choose_conversion_font(int* colour);
// Draws codes 0 to 126 with the conversion font into the glyphs of those codes.
void rasterise_glyphs();
// The Convert window's Create button: rasterise, select 97, hide, font to the list.
void convert_create_clicked();
// The Convert window's face-name box, which shows the chosen face in its own font.
HWND face_name_box();
// Releases every conversion font still held (also those the controls still use).
void release_conversion_fonts();

// --- Bitmap import ----------------------------------------------------------------------
// Menu command "Insert Bitmap": a bitmap file into the current glyph, scaled if agreed.
void insert_bitmap_command();
// The open-bitmap dialog; true with the full path in `path` (MAX_PATH bytes).
bool choose_bitmap_file(char* path);
// Scales `picture` (width x height pixels) to the font's glyph size into currentGlyph.
void capture_bitmap(HBITMAP picture, int width, int height);

// --- File-type association --------------------------------------------------------------
// Registers the running program as the opener of .qkf files, never overwriting a value.
void register_file_type();
// Removes the .qkf registration, whoever wrote it.
void unregister_file_type();

// --- About window -----------------------------------------------------------------------
// The link's two fonts, made when the About window is created.
void release_about_fonts();
