// Undo and redo by exchange: a step keeps the document's former pixels, and each
// undo or redo swaps them with the present ones. Memory, not a step count, bounds
// the history: the oldest steps go when the kept ones outgrow the budget.
#include "edit_history.h"

#include <algorithm>
#include <utility>

namespace {

// Bytes of one glyph's pixels: width times height ints. With a 4-byte int, a 20 by 20 font gives
// 1600.
std::size_t glyph_bytes(const qkFont& font) {
    return static_cast<std::size_t>(font.width) * static_cast<std::size_t>(font.height) *
           sizeof(int);
}

// A whole font record counts one glyph's bytes for each of the kGlyphSlots slots. A record without
// a first glyph counts as 0.
std::size_t font_bytes(const qkFont& font) {
    return font.glyphs[0] != nullptr ? glyph_bytes(font) * kGlyphSlots : 0;
}

// True when the glyph still holds exactly the saved pixels, compared column by column in the order
// recordGlyph stored them. A missing glyph or a changed size counts as different, so the saved
// copy stays in the step.
bool glyph_equals(const qkFont& font, int glyph, const std::vector<int>& pixels) {
    if (font.glyphs[glyph] == nullptr ||
        pixels.size() != static_cast<std::size_t>(font.width) * font.height) {
        return false;
    }
    const int* saved = pixels.data();
    for (int x = 0; x < font.width; ++x) {
        if (!std::equal(font.glyphs[glyph][x], font.glyphs[glyph][x] + font.height, saved)) {
            return false;
        }
        saved += font.height;
    }
    return true;
}

}  // namespace

EditHistory::~EditHistory() {
    clear();
}

void EditHistory::begin(const qkFont& font) {
    // A stroke whose button went up outside the window ends with the next change.
    end(font);
    pending_ = Step{};
    open_ = true;
}

bool EditHistory::end(const qkFont& font) {
    if (!open_) {
        return false;
    }
    open_ = false;
    // The open step is moved out and pending_ reset before any filtering, so every path below
    // leaves no step open.
    Step step = std::move(pending_);
    pending_ = Step{};
    // Glyphs that ended as they began are dropped, so a stroke that changed nothing leaves no step
    // behind.
    step.glyphs.erase(std::remove_if(step.glyphs.begin(), step.glyphs.end(),
                                     [&font](const GlyphPixels& g) {
                                         return glyph_equals(font, g.glyph, g.pixels);
                                     }),
                      step.glyphs.end());
    // A transparent value that was set back to what it was is dropped the same way.
    if (step.hasTransparent && step.transparent == font.transparent) {
        step.hasTransparent = false;
    }
    if (step.glyphs.empty() && !step.hasTransparent && !step.hasFont) {
        return false;
    }
    // The step's cost against the budget: the record itself, its whole font if it holds one, and
    // every saved glyph. release later subtracts this same figure.
    step.bytes = sizeof(Step) + font_bytes(step.font);
    for (const GlyphPixels& g : step.glyphs) {
        step.bytes += sizeof(GlyphPixels) + g.pixels.size() * sizeof(int);
    }
    // A new step ends the redo chain: the undone steps no longer follow from this state, so they
    // are freed.
    step.serial = nextSerial_++;
    for (Step& old : undone_) {
        release(old);
    }
    undone_.clear();
    bytes_ += step.bytes;
    done_.push_back(std::move(step));
    trimToBudget();
    return true;
}

void EditHistory::recordGlyph(const qkFont& font, int glyph) {
    // This is ignored outside an open step, for a slot out of range, or for a slot with no glyph.
    if (!open_ || glyph < 0 || glyph >= kGlyphSlots || font.glyphs[glyph] == nullptr) {
        return;
    }
    // Only the first record of a glyph in a step is kept, so the step holds the pixels from before
    // the stroke's first change.
    for (const GlyphPixels& g : pending_.glyphs) {
        if (g.glyph == glyph) {
            return;
        }
    }
    GlyphPixels saved{glyph, {}};
    saved.pixels.reserve(static_cast<std::size_t>(font.width) * font.height);
    for (int x = 0; x < font.width; ++x) {
        saved.pixels.insert(saved.pixels.end(), font.glyphs[glyph][x],
                            font.glyphs[glyph][x] + font.height);
    }
    pending_.glyphs.push_back(std::move(saved));
}

void EditHistory::recordTransparent(int value) {
    if (open_ && !pending_.hasTransparent) {
        pending_.hasTransparent = true;
        pending_.transparent = value;
    }
}

void EditHistory::takeFont(qkFont& font) {
    // When no step is open, or this step already holds an older font, the font is freed instead.
    // The step keeps the record it must restore.
    if (!open_ || pending_.hasFont) {
        free_font(&font);
        return;
    }
    // Glyphs recorded before belong to the font that leaves, so they leave with it.
    pending_.glyphs.clear();
    pending_.hasTransparent = false;
    pending_.hasFont = true;
    // The record is copied into the step and the caller's record is cleared, so the step alone
    // holds the glyph storage.
    pending_.font = font;
    zero(&font);
}

void EditHistory::swapInto(Step& step, qkFont& font) {
    if (step.hasFont) {
        std::swap(step.font, font);
    }
    if (step.hasTransparent) {
        std::swap(step.transparent, font.transparent);
    }
    // Pixels are swapped column by column. Afterwards the step holds what the document had, and
    // the opposite operation puts that back with the same loop.
    for (GlyphPixels& g : step.glyphs) {
        if (font.glyphs[g.glyph] == nullptr ||
            g.pixels.size() != static_cast<std::size_t>(font.width) * font.height) {
            continue;  // cannot happen while steps are undone in order
        }
        int* saved = g.pixels.data();
        for (int x = 0; x < font.width; ++x) {
            std::swap_ranges(font.glyphs[g.glyph][x], font.glyphs[g.glyph][x] + font.height, saved);
            saved += font.height;
        }
    }
}

HistoryOutcome EditHistory::outcomeOf(const Step& step) {
    HistoryOutcome outcome;
    outcome.done = true;
    outcome.fontReplaced = step.hasFont;
    // Only a step with one glyph names it; several glyphs or a whole font leave glyph at -1.
    if (!step.hasFont && step.glyphs.size() == 1) {
        outcome.glyph = step.glyphs.front().glyph;
    }
    return outcome;
}

HistoryOutcome EditHistory::undo(qkFont& font) {
    // Any open step is closed first, so an unfinished stroke becomes the step that is undone.
    end(font);
    if (done_.empty()) {
        return HistoryOutcome{};
    }
    Step step = std::move(done_.back());
    done_.pop_back();
    swapInto(step, font);
    const HistoryOutcome outcome = outcomeOf(step);
    // The step moves to the redo stack holding the pixels it swapped out, ready to swap them back.
    undone_.push_back(std::move(step));
    return outcome;
}

HistoryOutcome EditHistory::redo(qkFont& font) {
    end(font);
    if (undone_.empty()) {
        return HistoryOutcome{};
    }
    Step step = std::move(undone_.back());
    undone_.pop_back();
    swapInto(step, font);
    const HistoryOutcome outcome = outcomeOf(step);
    done_.push_back(std::move(step));
    return outcome;
}

void EditHistory::release(Step& step) {
    if (step.hasFont) {
        free_font(&step.font);
    }
    // Subtracting is clamped at 0, so bytes_ cannot wrap below zero.
    bytes_ -= std::min(bytes_, step.bytes);
}

void EditHistory::clear() {
    for (Step& step : done_) {
        release(step);
    }
    for (Step& step : undone_) {
        release(step);
    }
    if (pending_.hasFont) {
        free_font(&pending_.font);
    }
    done_.clear();
    undone_.clear();
    pending_ = Step{};
    open_ = false;
    // base_ takes a fresh serial, so the position after clear matches no position reported before
    // it.
    base_ = nextSerial_++;
    bytes_ = 0;
}

void EditHistory::trimToBudget() {
    // The newest step stays whatever its size, so the last change can always be undone.
    std::size_t drop = 0;
    // Oldest steps are released from the front until the total fits. With a budget of 100 and
    // steps of 60, 50 and 30, the total of 140 drops the 60 and stops at 80. base_ takes the last
    // dropped serial: the state the oldest kept step undoes back to.
    while (bytes_ > budget_ && done_.size() - drop > 1) {
        release(done_[drop]);
        base_ = done_[drop].serial;
        ++drop;
    }
    done_.erase(done_.begin(), done_.begin() + static_cast<std::ptrdiff_t>(drop));
}
