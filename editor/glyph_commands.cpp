// The editor's keys and the commands of the grid's context menu: undo and redo,
// copy and paste of a glyph, the glyph operations, the next and previous glyph, and
// the keys for New, Open, Save and Save As.
#include "editor_app.h"
#include "editor_globals.h"
#include "main_window_internal.h"
#include "resource.h"

namespace {

// The high bit of GetKeyState is set while the key is down, as of the message being handled.
bool key_held(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// Repaints only when the operation reports a change.
void run_operation(HWND window, GlyphOperation operation) {
    if (editorState.applyGlyphOperation(operation)) {
        invalidate_grid(window);
    }
}

// The operation a glyph command runs; false for the commands that are not one.
bool operation_of(int id, GlyphOperation* operation) {
    // Nine commands map to operations; copy, undo, redo and preview are not operations and fall
    // through to run_glyph_command's switch.
    switch (id) {
        case kPasteGlyphCommand:
            *operation = GlyphOperation::Paste;
            return true;
        case kClearGlyphCommand:
            *operation = GlyphOperation::Clear;
            return true;
        case kFlipHorizontalCommand:
            *operation = GlyphOperation::FlipHorizontal;
            return true;
        case kFlipVerticalCommand:
            *operation = GlyphOperation::FlipVertical;
            return true;
        case kShiftLeftCommand:
            *operation = GlyphOperation::ShiftLeft;
            return true;
        case kShiftRightCommand:
            *operation = GlyphOperation::ShiftRight;
            return true;
        case kShiftUpCommand:
            *operation = GlyphOperation::ShiftUp;
            return true;
        case kShiftDownCommand:
            *operation = GlyphOperation::ShiftDown;
            return true;
        case kInvertGlyphCommand:
            *operation = GlyphOperation::Invert;
            return true;
        default:
            return false;
    }
}

// The glyph command of a key pressed with Ctrl, or 0.
int control_key_command(UINT key, bool shift) {
    // Ctrl+Shift+Z and Ctrl+Y both give redo.
    switch (key) {
        case 'Z':
            return shift ? kRedoCommand : kUndoCommand;
        case 'Y':
            return kRedoCommand;
        case 'C':
            return kCopyGlyphCommand;
        case 'V':
            return kPasteGlyphCommand;
        case VK_LEFT:
            return kShiftLeftCommand;
        case VK_RIGHT:
            return kShiftRightCommand;
        case VK_UP:
            return kShiftUpCommand;
        case VK_DOWN:
            return kShiftDownCommand;
        default:
            return 0;
    }
}

// The glyph command of a key pressed alone, or 0.
int plain_key_command(UINT key) {
    // V alone flips vertically while Ctrl+V pastes; main_window_key tries the Ctrl tables first,
    // so the two never clash.
    switch (key) {
        case VK_DELETE:
            return kClearGlyphCommand;
        case 'H':
            return kFlipHorizontalCommand;
        case 'V':
            return kFlipVerticalCommand;
        case 'I':
            return kInvertGlyphCommand;
        default:
            return 0;
    }
}

// The menu-bar command of a key pressed with Ctrl, or 0.
int menu_key_command(UINT key, bool shift) {
    switch (key) {
        case 'N':
            return ID_FILE_NEW;
        case 'O':
            return ID_FILE_OPEN;
        case 'S':
            return shift ? ID_FILE_SAVE_AS : ID_FILE_SAVE;
        default:
            return 0;
    }
}

}  // namespace

// The size is read before undoing because an undo or redo can replace the whole font. The layout
// is redone only when the replacement changes the size, say 8 x 8 to 16 x 16. A change on another
// glyph selects that glyph and returns; otherwise a replaced font gets a full repaint and a
// single-glyph change only the grid.
void undo_change(HWND window, bool redo) {
    const int width = editorState.font.width;
    const int height = editorState.font.height;
    const HistoryOutcome outcome = redo ? editorState.redo() : editorState.undo();
    if (!outcome.done) {
        return;
    }
    if (outcome.fontReplaced &&
        (editorState.font.width != width || editorState.font.height != height)) {
        relayout_main_window();
    }
    // A change to another glyph is shown where it happened.
    if (outcome.glyph >= 0 && outcome.glyph <= kLastCharacterCode &&
        outcome.glyph != editorState.currentGlyph) {
        select_character(outcome.glyph);
        return;
    }
    if (outcome.fontReplaced) {
        invalidate_full_repaint(window);
        return;
    }
    invalidate_grid(window);
}

// True when id is one of these commands, even if the operation changed nothing; false leaves the
// id to the caller. The initial Clear is only a placeholder that operation_of overwrites.
bool run_glyph_command(HWND window, int id) {
    GlyphOperation operation = GlyphOperation::Clear;
    if (operation_of(id, &operation)) {
        run_operation(window, operation);
        return true;
    }
    switch (id) {
        case kCopyGlyphCommand:
            editorState.copyGlyph();
            return true;
        case kUndoCommand:
            undo_change(window, false);
            return true;
        case kRedoCommand:
            undo_change(window, true);
            return true;
        case kPreviewCommand:
            show_preview_window();
            return true;
        default:
            return false;
    }
}

// With Ctrl held, the file commands go through WM_COMMAND to this same window, so they take the
// menu-bar path, and only then are the glyph keys tried. Page Up and Page Down are always reported
// handled.
bool main_window_key(HWND window, UINT key) {
    const bool control = key_held(VK_CONTROL);
    const bool shift = key_held(VK_SHIFT);
    if (control) {
        // Checked before the glyph table, so a key present in both tables would run the file
        // command.
        if (const int command = menu_key_command(key, shift)) {
            SendMessageA(window, WM_COMMAND, static_cast<WPARAM>(command), 0);
            return true;
        }
        if (const int command = control_key_command(key, shift)) {
            // Any Ctrl combination in neither table returns false below.
            return run_glyph_command(window, command);
        }
        return false;
    }
    if (key == VK_PRIOR || key == VK_NEXT) {
        const int step = key == VK_PRIOR ? -1 : 1;
        // At glyph 0 Page Up gives -1, which is out of range: nothing is selected, yet the key
        // still counts as handled.
        const int code = editorState.currentGlyph + step;
        if (code >= 0 && code <= kLastCharacterCode) {
            select_character(code);
        }
        return true;
    }
    // Shift turns off the plain keys, so Shift+H or Shift+Delete does nothing here.
    if (const int command = shift ? 0 : plain_key_command(key)) {
        return run_glyph_command(window, command);
    }
    return false;
}
