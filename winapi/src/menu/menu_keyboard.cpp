// Menus from the keyboard: SC_KEYMENU enters menu mode (Alt or F10 alone selects the
// first title, Alt+letter opens the title answering the letter, Alt+Space the system
// menu), and while the mode lasts the arrows, Enter, Escape and letters move and
// choose. Mnemonics are underlined only in a menu entered from the keyboard.
#include <algorithm>

#include "menu/menu_tracking_internal.h"

namespace winapi {
namespace {

std::vector<std::string> title_texts(const Window& owner, const std::vector<int>& titles) {
    std::vector<std::string> texts;
    const std::vector<resources::MenuItem>* menu = window_menu(owner);
    for (int title : titles) {
        // The system menu answers only to the space bar.
        texts.push_back(title == kSystemMenuTitle || menu == nullptr
                            ? std::string()
                            : (*menu)[static_cast<std::size_t>(title)].text);
    }
    return texts;
}

// The title that answers `character`, or kNoMenuTitle.
int title_answering(const Window& owner, char character) {
    const std::vector<int> titles = menu_titles(owner);
    if (character == ' ') {
        return !titles.empty() && titles.front() == kSystemMenuTitle ? kSystemMenuTitle
                                                                     : kNoMenuTitle;
    }
    const std::vector<int> matches = entries_answering(title_texts(owner, titles), character);
    return matches.empty() ? kNoMenuTitle : titles[static_cast<std::size_t>(matches.front())];
}

void step_title(int direction) {
    MenuTracking& state = menu_state();
    Window* owner = find_window(state.owner);
    if (owner == nullptr) {
        return;
    }
    const std::vector<int> titles = menu_titles(*owner);
    if (titles.size() < 2) {
        return;
    }
    const auto current = std::find(titles.begin(), titles.end(), state.title);
    const int count = static_cast<int>(titles.size());
    const int index = current == titles.end() ? 0 : static_cast<int>(current - titles.begin());
    const int next = titles[static_cast<std::size_t>((index + direction + count) % count)];
    // The system menu has no title of its own to show selected: it opens at once.
    if (state.popup != nullptr || next == kSystemMenuTitle) {
        menu_open_popup(next, true);
    } else {
        menu_select_title(state.owner, next, true);
    }
}

void step_highlight(int direction) {
    MenuTracking& state = menu_state();
    const int count = static_cast<int>(state.entries.size());
    int index = state.highlighted;
    for (int tries = 0; tries < count; ++tries) {
        index = index < 0 ? (direction > 0 ? 0 : count - 1) : (index + direction + count) % count;
        if (menu_entry_selectable(state.entries[static_cast<std::size_t>(index)])) {
            menu_set_highlight(index);
            return;
        }
    }
}

// A letter in an open popup: the only entry answering it is chosen; several take
// the highlight in turn.
void popup_mnemonic(char character) {
    MenuTracking& state = menu_state();
    std::vector<std::string> texts;
    for (const MenuEntry& entry : state.entries) {
        texts.push_back(entry.separator ? std::string() : entry.text);
    }
    std::vector<int> matches = entries_answering(texts, character);
    matches.erase(std::remove_if(matches.begin(), matches.end(),
                                 [&](int i) {
                                     return !menu_entry_selectable(
                                         state.entries[static_cast<std::size_t>(i)]);
                                 }),
                  matches.end());
    if (matches.empty()) {
        MessageBeep(0);
    } else if (matches.size() == 1) {
        menu_choose(matches.front(), 0);
    } else {
        const auto next = std::upper_bound(matches.begin(), matches.end(), state.highlighted);
        menu_set_highlight(next != matches.end() ? *next : matches.front());
    }
}

void title_mnemonic(char character) {
    Window* owner = find_window(menu_state().owner);
    const int title = owner != nullptr ? title_answering(*owner, character) : kNoMenuTitle;
    if (title == kNoMenuTitle) {
        MessageBeep(0);  // and the mode ends, so that a stray Alt costs one keystroke
        menu_end();
        return;
    }
    menu_open_popup(title, true);
}

// The character a key stands for as a mnemonic, or 0.
char key_character(UINT key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == VK_SPACE) {
        return static_cast<char>(key);
    }
    return '\0';
}

}  // namespace

bool menu_filter_key(const InputEvent& event) {
    MenuTracking& state = menu_state();
    if (event.kind != InputEvent::Kind::kKeyDown) {
        return true;  // characters and releases belong to the keys handled below
    }
    const bool popupOpen = state.popup != nullptr;
    switch (event.virtualKey) {
        case VK_MENU:
        case VK_F10:
            menu_end();
            break;
        case VK_ESCAPE:
            // A title of the bar stays selected; the system menu has no title to keep.
            if (popupOpen && state.title != kSystemMenuTitle) {
                menu_close_popup();
            } else {
                menu_end();
            }
            break;
        case VK_LEFT:
            step_title(-1);
            break;
        case VK_RIGHT:
            step_title(1);
            break;
        case VK_UP:
        case VK_DOWN:
            if (popupOpen) {
                step_highlight(event.virtualKey == VK_DOWN ? 1 : -1);
            } else {
                menu_open_popup(state.title, true);
            }
            break;
        case VK_RETURN:
            if (popupOpen) {
                menu_choose(state.highlighted, 0);
            } else {
                menu_open_popup(state.title, true);
            }
            break;
        default:
            if (const char character = key_character(event.virtualKey)) {
                if (popupOpen) {
                    popup_mnemonic(character);
                } else {
                    title_mnemonic(character);
                }
            }
            break;
    }
    return true;
}

void menu_key_command(HWND topLevel, UINT character) {
    Window* window = find_window(topLevel);
    if (window == nullptr) {
        return;
    }
    if (character == 0) {
        // Alt or F10 alone: the first title, which for a window without a bar is its
        // system menu, selected without showing anything until Down, Enter or Space.
        const std::vector<int> titles = menu_titles(*window);
        if (!titles.empty()) {
            const bool hasBar = titles.back() != kSystemMenuTitle;
            menu_select_title(topLevel, hasBar ? 0 : kSystemMenuTitle, true);
        }
        return;
    }
    if (character > 0x7F) {
        MessageBeep(0);
        return;
    }
    const int title = title_answering(*window, static_cast<char>(character));
    if (title == kNoMenuTitle) {
        MessageBeep(0);
        return;
    }
    menu_select_title(topLevel, title, true);
    menu_open_popup(title, true);
}

}  // namespace winapi
