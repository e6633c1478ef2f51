// Small drawing helpers for the parts the window system paints itself (frames,
// captions, menus) straight into a window surface, without device contexts.
#pragma once

#include <cstdint>
#include <string>

#include "core/surface.h"
#include "windows.h"

namespace winapi {

// Classic colours of the frame and menus.
constexpr COLORREF kFaceColour = 0x00C0C0C0;
constexpr COLORREF kShadowColour = 0x00808080;
constexpr COLORREF kDarkShadowColour = 0x00000000;
constexpr COLORREF kHighlightColour = 0x00FFFFFF;
constexpr COLORREF kActiveCaptionColour = 0x00800000;  // blue 128
constexpr COLORREF kInactiveCaptionColour = 0x00808080;
constexpr COLORREF kCaptionTextColour = 0x00FFFFFF;
constexpr COLORREF kInactiveCaptionTextColour = 0x00C0C0C0;
constexpr COLORREF kMenuTextColour = 0x00000000;
constexpr COLORREF kMenuHighlightColour = 0x00800000;
constexpr COLORREF kMenuHighlightTextColour = 0x00FFFFFF;

enum class UiFont { kNormal, kBold };

// Every helper clips to `clip` and to the surface.
void fill_rect(Surface& surface, const RECT& clip, const RECT& area, COLORREF colour);
// A 3-D edge: `topLeft` on the top and left lines, `bottomRight` on the others.
void draw_edge(Surface& surface, const RECT& clip, const RECT& area, COLORREF topLeft,
               COLORREF bottomRight);
void draw_raised_border(Surface& surface, const RECT& clip, const RECT& area);  // 2 pixels
void draw_sunken_border(Surface& surface, const RECT& clip, const RECT& area);  // 2 pixels

// Text in the layer's interface font; (x, y) is the top-left corner of the first cell.
int text_width(const std::string& text, UiFont font);
int text_height(UiFont font);
int text_ascent(UiFont font);  // from the top of the cell to the baseline
void draw_text(Surface& surface, const RECT& clip, int x, int y, const std::string& text,
               COLORREF colour, UiFont font);

// A menu text as shown: "&&" becomes "&", a single "&" is dropped, and the part after
// a tab (the accelerator text) goes to `accelerator`.
std::string menu_label(const std::string& raw, std::string* accelerator);

// Pixels of an icon (colour in bits 0-23, opacity in 24-31) drawn scaled to `area`.
void draw_icon(Surface& surface, const RECT& clip, const RECT& area, int width, int height,
               const std::uint32_t* pixels);

}  // namespace winapi
