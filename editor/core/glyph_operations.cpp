// The document's undo steps and the operations on a whole glyph: copy and paste,
// clear, flips, one-pixel shifts and inversion. Each change is one undo step, and
// the save-changes mark follows the history: undoing back to the state last saved
// clears it again.
#include <algorithm>
#include <utility>

#include "editor_state.h"

// Records the current history position as the saved one, but only while `changed` is clear. Undo,
// redo and endChange later compare the position with it: saved at 3, one stroke makes 4 and sets
// `changed`, and undo back to 3 clears it.
void EditorState::syncSavedPosition() {
    if (!changed) {
        savedPosition_ = history.position();
    }
}

void EditorState::noteChange(int glyph) {
    if (!history.isOpen()) {
        // A change outside a step cannot be undone, so no undo reaches the saved state.
        syncSavedPosition();
        // No history position can hold the saved state any longer, so `changed` stays set through
        // every undo and redo.
        savedPosition_ = kNoSavedPosition;
    }
    // A negative glyph only sets `changed`, without giving the history a glyph to keep.
    if (glyph >= 0) {
        history.recordGlyph(font, glyph);
    }
    changed = true;
}

void EditorState::beginChange() {
    // Closing any step still open first keeps steps from nesting. The saved position is then taken
    // before the new step moves the history.
    endChange();
    syncSavedPosition();
    history.begin(font);
}

bool EditorState::endChange() {
    if (!history.isOpen()) {
        return false;
    }
    const bool kept = history.end(font);
    // Compares positions rather than reading the step's result, so a step that was not kept leaves
    // `changed` as the position says.
    changed = history.position() != savedPosition_;
    return kept;
}

HistoryOutcome EditorState::undo() {
    // An open step is closed before undoing, so a stroke in progress is undone as a whole.
    endChange();
    syncSavedPosition();
    const HistoryOutcome outcome = history.undo(font);
    changed = history.position() != savedPosition_;
    return outcome;
}

HistoryOutcome EditorState::redo() {
    endChange();
    syncSavedPosition();
    const HistoryOutcome outcome = history.redo(font);
    changed = history.position() != savedPosition_;
    return outcome;
}

void EditorState::startNewFont(int width, int height) {
    // The step is opened on the old font before init_font replaces it, so undo can bring the old
    // font back.
    beginChange();
    history.takeFont(font);
    init_font(&font, width, height, 0);
    endChange();
}

void EditorState::forgetHistory() {
    history.clear();
    // An unsaved document has no position matching its file. A saved one takes the cleared
    // history's position as its saved point.
    savedPosition_ = changed ? kNoSavedPosition : history.position();
}

bool EditorState::copyGlyph() {
    if (currentGlyph < 0 || currentGlyph >= kStoredGlyphs ||
        font.glyphs[currentGlyph] == nullptr) {
        return false;
    }
    // Column-major layout, height values per column: for a font 8 wide and 12 high, pixel (x, y)
    // is at x * 12 + y, 96 values in all.
    copiedGlyph.clear();
    for (int x = 0; x < font.width; ++x) {
        copiedGlyph.insert(copiedGlyph.end(), font.glyphs[currentGlyph][x],
                           font.glyphs[currentGlyph][x] + font.height);
    }
    copiedWidth = font.width;
    copiedHeight = font.height;
    return true;
}

namespace {

// The glyph's pixels after `operation`, column after column; `from(x, y)` reads the
// glyph as it is, and out-of-range reads give `blank`.
template <typename Read>
std::vector<int> transformed(GlyphOperation operation, int width, int height, int blank,
                             int ink, const std::vector<int>& copied, int copiedWidth,
                             int copiedHeight, Read from) {
    // Results go into a new vector, and `from` reads the untouched glyph. A flip on a glyph 8 wide
    // therefore still reads column 7 for column 0 after column 0 has been computed.
    std::vector<int> result(static_cast<std::size_t>(width) * height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            int value = from(x, y);
            switch (operation) {
                case GlyphOperation::Clear:
                    value = blank;
                    break;
                case GlyphOperation::FlipHorizontal:
                    value = from(width - 1 - x, y);
                    break;
                case GlyphOperation::FlipVertical:
                    value = from(x, height - 1 - y);
                    break;
                case GlyphOperation::ShiftLeft:
                    value = x + 1 < width ? from(x + 1, y) : blank;
                    break;
                case GlyphOperation::ShiftRight:
                    value = x > 0 ? from(x - 1, y) : blank;
                    break;
                case GlyphOperation::ShiftUp:
                    value = y + 1 < height ? from(x, y + 1) : blank;
                    break;
                case GlyphOperation::ShiftDown:
                    value = y > 0 ? from(x, y - 1) : blank;
                    break;
                case GlyphOperation::Invert:
                    // Any colour other than `blank` counts as ink and becomes transparent.
                    value = value == blank ? ink : blank;
                    break;
                case GlyphOperation::Paste:
                    // Pixels beyond the copied size keep their present value, so pasting a 6 x 6
                    // copy into 8 x 8 leaves the last two rows and columns as they were.
                    if (x < copiedWidth && y < copiedHeight) {
                        value = copied[static_cast<std::size_t>(x) * copiedHeight + y];
                    }
                    break;
            }
            result[static_cast<std::size_t>(x) * height + y] = value;
        }
    }
    return result;
}

}  // namespace

bool EditorState::applyGlyphOperation(GlyphOperation operation) {
    if (currentGlyph < 0 || currentGlyph >= kStoredGlyphs ||
        font.glyphs[currentGlyph] == nullptr ||
        (operation == GlyphOperation::Paste && copiedGlyph.empty())) {
        return false;
    }
    int** glyph = font.glyphs[currentGlyph];
    // The result is computed before the step opens, so a glyph that comes out identical records no
    // pixel changes.
    const std::vector<int> result = transformed(
        operation, font.width, font.height, font.transparent, currentColour, copiedGlyph,
        copiedWidth, copiedHeight, [glyph](int x, int y) { return glyph[x][y]; });
    beginChange();
    for (int x = 0; x < font.width; ++x) {
        for (int y = 0; y < font.height; ++y) {
            const int value = result[static_cast<std::size_t>(x) * font.height + y];
            // Only pixels that differ are written, and each calls noteChange first, so the history
            // sees the glyph before it changes.
            if (glyph[x][y] != value) {
                noteChange(currentGlyph);
                glyph[x][y] = value;
            }
        }
    }
    return endChange();
}
