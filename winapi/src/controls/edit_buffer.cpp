// Caret, selection and editing over UTF-8 text, kept apart from the window so the
// rules are the same for typing, pasting and the edit messages.
#include "controls/edit_buffer.h"

#include "controls/utf8_steps.h"

namespace winapi::controls {

std::string EditBuffer::selected_text() const {
    return text_.substr(selection_start(), selection_end() - selection_start());
}

void EditBuffer::set_text(std::string text) {
    text_ = std::move(text);
    caret_ = anchor_ = 0;
}

void EditBuffer::set_selection(std::size_t anchor, std::size_t caret) {
    anchor_ = utf8_floor(text_, anchor);
    caret_ = utf8_floor(text_, caret);
}

void EditBuffer::move_caret(std::size_t to, bool extend) {
    caret_ = utf8_floor(text_, to);
    if (!extend) {
        anchor_ = caret_;
    }
}

std::size_t EditBuffer::previous_position() const {
    return utf8_previous(text_, caret_);
}

std::size_t EditBuffer::next_position() const {
    return utf8_next(text_, caret_);
}

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

// Blanks are single bytes, so the runs end on character boundaries.
void EditBuffer::select_word_at(std::size_t position) {
    position = utf8_floor(text_, position);
    if (text_.empty()) {
        caret_ = anchor_ = 0;
        return;
    }
    // Past the end of the text is the last character.
    const std::size_t probe = position < text_.size() ? position : text_.size() - 1;
    const bool blank = is_blank(text_[probe]);
    std::size_t start = probe;
    while (start > 0 && is_blank(text_[start - 1]) == blank) {
        --start;
    }
    std::size_t end = probe;
    while (end < text_.size() && is_blank(text_[end]) == blank) {
        ++end;
    }
    anchor_ = start;
    caret_ = end;
}

bool EditBuffer::erase_selection() {
    if (!has_selection()) {
        return false;
    }
    const std::size_t start = selection_start();
    text_.erase(start, selection_end() - start);
    caret_ = anchor_ = start;
    return true;
}

bool EditBuffer::replace_selection(const std::string& insertion, std::size_t limit) {
    const std::size_t kept = text_.size() - (selection_end() - selection_start());
    const std::size_t room = kept < limit ? limit - kept : 0;
    std::size_t take = insertion.size();
    if (take > room) {
        take = utf8_floor(insertion, room);
    }
    if (take == 0) {
        return false;  // nothing fits: the text stays as it was
    }
    erase_selection();
    text_.insert(caret_, insertion, 0, take);
    caret_ += take;
    anchor_ = caret_;
    return true;
}

bool EditBuffer::delete_backward() {
    if (erase_selection()) {
        return true;
    }
    if (caret_ == 0) {
        return false;
    }
    const std::size_t start = utf8_previous(text_, caret_);
    text_.erase(start, caret_ - start);
    caret_ = anchor_ = start;
    return true;
}

bool EditBuffer::delete_forward() {
    if (erase_selection()) {
        return true;
    }
    if (caret_ >= text_.size()) {
        return false;
    }
    const std::size_t end = utf8_next(text_, caret_);
    text_.erase(caret_, end - caret_);
    return true;
}

}  // namespace winapi::controls
