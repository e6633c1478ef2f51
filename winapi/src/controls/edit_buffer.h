// The text of an edit control with its caret and selection, and the edits a user
// makes, all in whole UTF-8 characters (an invalid byte counts as one character and
// stays as it is). Positions are byte offsets, as the platform's ANSI edit messages
// count them.
#pragma once

#include <cstddef>
#include <string>

namespace winapi::controls {

class EditBuffer {
  public:
    const std::string& text() const { return text_; }
    std::size_t caret() const { return caret_; }
    std::size_t anchor() const { return anchor_; }
    std::size_t selection_start() const { return caret_ < anchor_ ? caret_ : anchor_; }
    std::size_t selection_end() const { return caret_ < anchor_ ? anchor_ : caret_; }
    bool has_selection() const { return caret_ != anchor_; }
    std::string selected_text() const;

    // Replaces the text; caret and selection go to the start.
    void set_text(std::string text);
    // Positions are clamped to the text and moved back to a character boundary.
    void set_selection(std::size_t anchor, std::size_t caret);
    void move_caret(std::size_t to, bool extend);
    std::size_t previous_position() const;  // one character before the caret
    std::size_t next_position() const;      // one character after the caret
    // Selects the word of the character starting at `position` (the last character
    // when it is the end): the run of characters other than blanks (space and tab)
    // that holds it, or the run of blanks when it is one; the caret goes to its end.
    void select_word_at(std::size_t position);

    // Edits return true when the text changed. An insertion keeps the text within
    // `limit` bytes by taking as many whole characters of `insertion` as fit.
    bool replace_selection(const std::string& insertion, std::size_t limit);
    bool delete_backward();  // the selection, else the character before the caret
    bool delete_forward();   // the selection, else the character after the caret

  private:
    bool erase_selection();

    std::string text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
};

}  // namespace winapi::controls
