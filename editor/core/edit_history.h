// The document's undo and redo history, free of any window system. A step holds
// what the document had before one change (the pixels of the glyphs it touched,
// the transparent value, or a whole font record); undoing a step swaps that with
// what the document has now, so the same record redoes it afterwards.
#pragma once

#include <cstddef>
#include <vector>

#include "qkfont.h"

// What an undo or redo changed, so the window code repaints what it must.
struct HistoryOutcome {
    bool done = false;          // false when there was nothing to undo or redo
    int glyph = -1;             // the one glyph the step changed, or -1
    bool fontReplaced = false;  // a whole font came back: its size may differ
};

class EditHistory {
  public:
    static constexpr std::size_t kDefaultBudgetBytes = 64u * 1024u * 1024u;

    explicit EditHistory(std::size_t budgetBytes = kDefaultBudgetBytes) : budget_(budgetBytes) {}
    ~EditHistory();
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    // Opens a step, closing one still open on `font`; the records below go into it.
    void begin(const qkFont& font);
    // Closes the open step. Glyphs and values that came out as they were are left
    // out; a step with nothing left is dropped. True when a step was kept.
    bool end(const qkFont& font);
    bool isOpen() const { return open_; }

    // Before glyph `glyph` of `font` changes (once per glyph and step is enough).
    void recordGlyph(const qkFont& font, int glyph);
    // Before `transparent` changes.
    void recordTransparent(int value);
    // Takes the whole font record into the step, leaving `font` empty for the new one.
    void takeFont(qkFont& font);

    HistoryOutcome undo(qkFont& font);
    HistoryOutcome redo(qkFont& font);
    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    // Forgets every step (a font was opened).
    void clear();

    // Names the state the document is in: the serial of the last step done, 0 for
    // none. Serials are never reused, so a state left behind is never named again.
    unsigned long position() const { return done_.empty() ? base_ : done_.back().serial; }
    std::size_t bytes() const { return bytes_; }
    void setBudget(std::size_t budgetBytes) { budget_ = budgetBytes; }

  private:
    struct GlyphPixels {
        int glyph;
        std::vector<int> pixels;  // column after column, as the font keeps them
    };
    struct Step {
        std::vector<GlyphPixels> glyphs;
        bool hasTransparent = false;
        int transparent = 0;
        bool hasFont = false;
        qkFont font{};
        unsigned long serial = 0;
        std::size_t bytes = 0;
    };

    static void swapInto(Step& step, qkFont& font);
    static HistoryOutcome outcomeOf(const Step& step);
    void release(Step& step);
    void trimToBudget();

    std::vector<Step> done_;
    std::vector<Step> undone_;
    Step pending_;
    bool open_ = false;
    unsigned long nextSerial_ = 1;
    unsigned long base_ = 0;  // the position before the oldest step kept
    std::size_t bytes_ = 0;
    std::size_t budget_;
};
