// Font objects' records and the engine fonts behind them, shared by GDI's text
// files (font objects, text out, text in rectangles).
#pragma once

#include <font_engine.h>

#include <cstddef>
#include <memory>

#include "gdi/gdi_objects.h"
#include "windows.h"

namespace winapi::gdi {

struct FontRecord {
    LOGFONTA request{};                        // as created, for GetObjectA
    fontengine::FontSpec spec;                 // what the engine font was opened with
    std::shared_ptr<fontengine::Font> engine;  // nullptr only when no font opens at all
    int emHeight = 0;                          // character height: cell minus internal leading
};

// The record that draws `font`: its own, or the default GUI font's for the stock fonts.
const FontRecord& font_record(const GdiObject& font);
// The stock fonts' record, opened on first use.
const FontRecord& default_font_record();
// An engine font for `spec`, shared with every font object asking the same;
// nullptr when nothing can be opened.
std::shared_ptr<fontengine::Font> engine_font(const fontengine::FontSpec& spec);

// Puts a face name into a LOGFONTA, cut to LF_FACESIZE - 1 bytes.
void copy_face(const char* face, LOGFONTA* request);

// The engine font a DC draws with (its selected font), or nullptr.
inline fontengine::Font* dc_font(const DeviceContext& dc) {
    if (dc.fontObject == nullptr) {
        return default_font_record().engine.get();
    }
    return font_record(*dc.fontObject).engine.get();
}

// Sum of the advances of a UTF-8 text (invalid bytes measured as U+FFFD).
long long text_width(fontengine::Font& font, const char* text, std::size_t length);

// Draws a UTF-8 run with its first cell's top-left at logical (x, y), clipped to
// `clip` (surface coordinates) within the DC's drawable area, in the DC's colours.
void draw_run(DeviceContext& dc, const RECT& clip, long long x, long long y, const char* text,
              std::size_t length, fontengine::Font& font, bool opaque);
// Fills logical [left, right) x [top, bottom) with the DC's background colour,
// clipped like draw_run.
void fill_background(DeviceContext& dc, const RECT& clip, long long left, long long top,
                     long long right, long long bottom);

}  // namespace winapi::gdi
