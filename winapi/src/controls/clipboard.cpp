// Hands clipboard text to the display in use, which owns the system clipboard.
#include "controls/clipboard.h"

#include "display/display.h"

namespace winapi {

void clipboard_set_text(const std::string& text) {
    current_display().setClipboardText(text);
}

std::string clipboard_text() {
    return current_display().clipboardText();
}

}  // namespace winapi
