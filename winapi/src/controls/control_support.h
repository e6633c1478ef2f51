// What the standard controls share: the state record behind each control window,
// the font a control draws with, notifications to the parent, classic 3-D drawing
// through GDI and text measuring outside painting.
#pragma once

#include <cstddef>
#include <string>

#include "windows.h"
#include "windowsx.h"

namespace winapi::controls {

// Each control keeps a pointer to its state record in its first window bytes.
constexpr int kStateBytes = static_cast<int>(sizeof(void*));

template <typename State>
State* state_of(HWND control) {
    return reinterpret_cast<State*>(GetWindowLongPtrA(control, 0));
}
void attach_state(HWND control, void* state);

// A control's fresh state record; a control that reads its creation parameters
// gives stateful_proc its own maker instead.
template <typename State>
State* new_state(HWND /*control*/, const CREATESTRUCTA* /*create*/) {
    return new State;
}

// The window procedure of a control with a state record in its window bytes: the
// record is made at WM_NCCREATE and freed at WM_NCDESTROY, and every other message
// reaches `Handle` once the record exists (before it, the default procedure).
template <typename State, LRESULT (*Handle)(HWND, State&, UINT, WPARAM, LPARAM),
          State* (*Make)(HWND, const CREATESTRUCTA*) = new_state<State>>
LRESULT CALLBACK stateful_proc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    State* state = state_of<State>(control);
    if (message == WM_NCCREATE) {
        attach_state(control, Make(control, reinterpret_cast<const CREATESTRUCTA*>(lParam)));
    } else if (message == WM_NCDESTROY) {
        attach_state(control, nullptr);
        delete state;
    } else if (state != nullptr) {
        return Handle(control, *state, message, wParam, lParam);
    }
    return DefWindowProcA(control, message, wParam, lParam);
}

// Class procedures, in the built-in class table of control_classes.cpp.
LRESULT CALLBACK static_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK button_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK edit_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK combo_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK combo_list_proc(HWND, UINT, WPARAM, LPARAM);
constexpr const char* kComboListClassName = "ComboLBox";

// The font a control draws with: the one set through WM_SETFONT, else the GUI font.
HFONT effective_font(HFONT chosen);
// WM_COMMAND with the control's id and `code` to its parent.
void notify_parent(HWND control, WORD code);
bool is_enabled(HWND control);
std::string window_text(HWND window);
// Copies `text` into a caller's buffer of `size` bytes with the platform's rules:
// at most size - 1 bytes and a terminating zero; nothing at all for size 0.
LRESULT copy_text_out(const std::string& text, WPARAM size, char* buffer);

// --- Classic drawing through GDI; colours are system colour indices -------------------
void fill_colour(HDC dc, const RECT& area, int colourIndex);
// A 1-pixel edge: `topLeft` on the top and left lines, `bottomRight` on the others.
void draw_edge_lines(HDC dc, const RECT& area, int topLeft, int bottomRight);
void draw_raised_edge(HDC dc, const RECT& area);  // 2 pixels, a button's face
// A push button's edge, flat when `pressed` and raised otherwise; returns where its
// label or glyph goes, a pixel down and right while pressed.
RECT draw_push_edge(HDC dc, const RECT& face, bool pressed);
void draw_sunken_edge(HDC dc, const RECT& area);  // 2 pixels, a field's client edge
// A dotted rectangle, every other pixel, as keyboard focus is shown.
void draw_focus_dots(HDC dc, const RECT& area);
// Text drawn as disabled controls show it: grey with a white copy one pixel down-right.
void draw_etched_text(HDC dc, const std::string& text, RECT area, UINT format);
// A solid triangle pointing down, centred in `area`, `size` pixels wide at its top.
void draw_down_triangle(HDC dc, const RECT& area, int size, int colourIndex);

// Measures text in one font outside painting, through a memory device context.
class TextMeasure {
  public:
    explicit TextMeasure(HFONT font);
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    int width(const char* text, std::size_t length) const;
    int width(const std::string& text) const { return width(text.data(), text.size()); }
    int height() const { return height_; }  // the font's cell height
    HDC dc() const { return dc_; }

  private:
    HDC dc_ = nullptr;
    HGDIOBJ previousFont_ = nullptr;
    int height_ = 0;
};

// A DC's font, text colour and background mode for a paint, put back afterwards.
class TextSetup {
  public:
    TextSetup(HDC dc, HFONT font, COLORREF colour);
    ~TextSetup();
    TextSetup(const TextSetup&) = delete;
    TextSetup& operator=(const TextSetup&) = delete;

  private:
    HDC dc_;
    HGDIOBJ previousFont_;
    COLORREF previousColour_;
    int previousMode_;
};

}  // namespace winapi::controls
