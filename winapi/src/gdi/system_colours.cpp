// The classic system colour scheme (grey 3-D faces, navy captions) and the
// system colour brushes that FillRect accepts as COLOR_x + 1.
#include <array>

#include "gdi/gdi_internal.h"
#include "gdi/gdi_objects.h"

namespace winapi {
namespace gdi {
namespace {

struct SystemColour {
    bool known;
    COLORREF colour;
};

constexpr SystemColour kClassicColours[] = {
    {true, RGB(192, 192, 192)},  // COLOR_SCROLLBAR
    {true, RGB(0, 128, 128)},    // COLOR_BACKGROUND
    {true, RGB(0, 0, 128)},      // COLOR_ACTIVECAPTION
    {true, RGB(128, 128, 128)},  // COLOR_INACTIVECAPTION
    {true, RGB(192, 192, 192)},  // COLOR_MENU
    {true, RGB(255, 255, 255)},  // COLOR_WINDOW
    {true, RGB(0, 0, 0)},        // COLOR_WINDOWFRAME
    {true, RGB(0, 0, 0)},        // COLOR_MENUTEXT
    {true, RGB(0, 0, 0)},        // COLOR_WINDOWTEXT
    {true, RGB(255, 255, 255)},  // COLOR_CAPTIONTEXT
    {true, RGB(192, 192, 192)},  // COLOR_ACTIVEBORDER
    {true, RGB(192, 192, 192)},  // COLOR_INACTIVEBORDER
    {true, RGB(128, 128, 128)},  // COLOR_APPWORKSPACE
    {true, RGB(0, 0, 128)},      // COLOR_HIGHLIGHT
    {true, RGB(255, 255, 255)},  // COLOR_HIGHLIGHTTEXT
    {true, RGB(192, 192, 192)},  // COLOR_BTNFACE
    {true, RGB(128, 128, 128)},  // COLOR_BTNSHADOW
    {true, RGB(128, 128, 128)},  // COLOR_GRAYTEXT
    {true, RGB(0, 0, 0)},        // COLOR_BTNTEXT
    {true, RGB(192, 192, 192)},  // COLOR_INACTIVECAPTIONTEXT
    {true, RGB(255, 255, 255)},  // COLOR_BTNHIGHLIGHT
    {true, RGB(0, 0, 0)},        // COLOR_3DDKSHADOW
    {true, RGB(192, 192, 192)},  // COLOR_3DLIGHT
    {true, RGB(0, 0, 0)},        // COLOR_INFOTEXT
    {true, RGB(255, 255, 225)},  // COLOR_INFOBK
    {false, 0},                  // 25 has no colour
    {true, RGB(0, 0, 128)},      // COLOR_HOTLIGHT
    {true, RGB(16, 132, 208)},   // COLOR_GRADIENTACTIVECAPTION
    {true, RGB(181, 181, 181)},  // COLOR_GRADIENTINACTIVECAPTION
    {true, RGB(0, 0, 128)},      // COLOR_MENUHILIGHT
    {true, RGB(192, 192, 192)},  // COLOR_MENUBAR
};

}  // namespace

COLORREF system_colour(int index, bool* known) {
    static_assert(sizeof kClassicColours / sizeof kClassicColours[0] == kSystemColourCount,
                  "one entry per system colour index");
    if (index < 0 || index >= kSystemColourCount || !kClassicColours[index].known) {
        *known = false;
        return 0;
    }
    *known = true;
    return kClassicColours[index].colour;
}

}  // namespace gdi

COLORREF gdi_system_colour(int index) {
    bool known = false;
    return gdi::system_colour(index, &known);
}

HBRUSH gdi_system_colour_brush(int index) {
    return gdi::system_brush(index);
}

}  // namespace winapi

DWORD WINAPI GetSysColor(int nIndex) {
    return winapi::gdi_system_colour(nIndex);
}

HBRUSH WINAPI GetSysColorBrush(int nIndex) {
    return winapi::gdi::system_brush(nIndex);
}
