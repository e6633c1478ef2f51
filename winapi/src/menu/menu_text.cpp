// Menu texts as keys and pictures: which character chooses an entry, and the text
// drawn with its mnemonic underlined or embossed when the entry is greyed.
#include <cctype>

#include "menu/menu_layout.h"

namespace winapi {
namespace {

// The cast to unsigned char keeps std::tolower away from negative char values, which it does not
// accept.
char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The label as shown and the byte offset of the mnemonic in it (npos for none).
std::string label_with_mnemonic(const std::string& text, std::size_t* mnemonic) {
    // The scan stops at the first tab, so accelerator text is dropped. "&&" yields a literal '&',
    // and only the first single "&" records an offset. "Save &As\tCtrl+S" gives "Save As" with the
    // mnemonic at 5; "A&&B" gives "A&B" with none.
    std::string label;
    *mnemonic = std::string::npos;
    for (std::size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                label += '&';
                ++i;
            } else if (i + 1 < text.size() && text[i + 1] != '\t' &&
                       *mnemonic == std::string::npos) {
                *mnemonic = label.size();
            }
            // The '&' itself never enters the label. An '&' at the end or before the tab marks
            // nothing.
            continue;
        }
        label += text[i];
    }
    return label;
}

}  // namespace

char explicit_mnemonic(const std::string& text) {
    std::size_t mnemonic = 0;
    const std::string label = label_with_mnemonic(text, &mnemonic);
    // The character is returned in its own case; callers compare through lower().
    return mnemonic != std::string::npos ? label[mnemonic] : '\0';
}

// Matching takes two passes. Explicit mnemonics win outright; only when none matches do texts
// without a mnemonic answer to their first character. With "&File" and "Format", 'f' matches only
// index 0; with "Edit" and "Exit", 'e' matches both.
std::vector<int> entries_answering(const std::vector<std::string>& texts, char character) {
    std::vector<int> matches;
    // A zero character matches nothing, so callers can pass key_character's 0 straight through.
    if (character == '\0') {
        return matches;
    }
    const char wanted = lower(character);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const char mnemonic = explicit_mnemonic(texts[i]);
        if (mnemonic != '\0' && lower(mnemonic) == wanted) {
            matches.push_back(static_cast<int>(i));
        }
    }
    if (!matches.empty()) {
        return matches;
    }
    // Texts without a mnemonic answer to their first character.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string label = menu_label(texts[i], nullptr);
        // Empty texts, such as those callers pass for separators, give an empty label and so never
        // match here.
        if (explicit_mnemonic(texts[i]) == '\0' && !label.empty() && lower(label[0]) == wanted) {
            matches.push_back(static_cast<int>(i));
        }
    }
    return matches;
}

void draw_menu_text(Surface& surface, const RECT& clip, int x, int y, const std::string& text,
                    COLORREF colour, bool underline, bool greyed, bool highlighted) {
    std::size_t mnemonic = 0;
    const std::string label = label_with_mnemonic(text, &mnemonic);
    // The underline is one pixel tall, one pixel below the ascent. It starts after the width of
    // the text before the mnemonic and is as wide as that one character.
    auto draw = [&](int left, int top, COLORREF ink) {
        draw_text(surface, clip, left, top, label, ink, UiFont::kNormal);
        if (underline && mnemonic != std::string::npos) {
            const int start = left + text_width(label.substr(0, mnemonic), UiFont::kNormal);
            const int width = text_width(label.substr(mnemonic, 1), UiFont::kNormal);
            const int line = top + text_ascent(UiFont::kNormal) + 1;
            fill_rect(surface, clip, RECT{start, line, start + width, line + 1}, ink);
        }
    };
    // A greyed entry that is not highlighted is embossed: a highlight-coloured copy one pixel down
    // and right, with the shadow-coloured text over it. A greyed entry that is highlighted is
    // drawn flat in shadow colour, and `colour` is ignored.
    if (greyed && !highlighted) {
        draw(x + 1, y + 1, kHighlightColour);
        draw(x, y, kShadowColour);
    } else {
        draw(x, y, greyed ? kShadowColour : colour);
    }
}

}  // namespace winapi
