// The About window: the banner, a link to the maker's web site that underlines itself
// and shows a hand pointer while the mouse is over it, and the notice with credits.
// Created hidden at start-up; closing it only hides it.
#include <windows.h>
// <windows.h> before any other platform header, as the platform requires.
#include <shellapi.h>

#include <string>

#include "editor_app.h"
#include "editor_globals.h"
#include "editor_rules.h"
#include "web_address.h"

namespace {

// The link zone, both bounds inclusive, and the rectangle repainted when it changes.
constexpr int kLinkLeft = 20;
constexpr int kLinkRight = 175;
constexpr int kLinkTop = 125;
constexpr int kLinkBottom = 150;
constexpr RECT kLinkRepaint{kLinkLeft, kLinkTop, kLinkRight, kLinkBottom};
constexpr COLORREF kLinkBackground = 0x00B1ACA8;
constexpr COLORREF kLinkColour = 0x00FF0000;

// The banner: its full width widened, its rows copied one to one.
constexpr RECT kBannerTarget{5, 5, 5 + 385, 5 + 114};
constexpr int kBannerSourceWidth = 339;
constexpr int kBannerSourceHeight = 114;

constexpr int kLinkFontHeight = 17;

constexpr char kNotice[] =
    "qkFont Editor\r\n"
    "\r\n"
    "This program is free. You may use it, copy it and give it to others, at home, at "
    "school or at work, without paying anything and without asking anyone.\r\n"
    "\r\n"
    "It comes as it is, without any promise that it works or suits your purpose. Keep "
    "copies of the fonts you care about.\r\n"
    "\r\n"
    "Fonts made with it are yours, to use as you like.\r\n"
    "\r\n"
    "Credits\r\n"
    "\r\n"
    "Design and programming: the qkFont team.\r\n"
    "Thanks to everyone who tried the early versions, reported faults and asked for the "
    "features that made it into this one.\r\n";

HFONT linkFont = nullptr;
HFONT linkFontUnderlined = nullptr;
bool linkHovered = false;
HCURSOR savedCursor = nullptr;
HCURSOR handCursor = nullptr;

// The text must lie inside the link zone, which is what the pointer reacts to: the
// address alone is too wide for it, so the text names the address's host.
std::string link_text(HDC dc) {
    return fit_link_text(kWebAddress, kLinkRight - kLinkLeft + 1, [dc](const std::string& text) {
        SIZE extent{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        return static_cast<int>(extent.cx);
    });
}

HFONT create_link_font(bool underline) {
    return CreateFontA(kLinkFontHeight, 0, 0, 0, FW_NORMAL, FALSE, underline ? TRUE : FALSE, FALSE,
                       ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       NONANTIALIASED_QUALITY, VARIABLE_PITCH, "Arial");
}

void create_contents(HWND window) {
    release_about_fonts();
    linkHovered = false;
    savedCursor = nullptr;
    linkFontUnderlined = create_link_font(true);
    linkFont = create_link_font(false);
    CreateWindowExA(WS_EX_STATICEDGE, "Edit", kNotice,
                    WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_READONLY | ES_MULTILINE, 10, 160, 380,
                    186, window, nullptr, GetModuleHandleA(nullptr), nullptr);
}

void paint(HWND window) {
    PAINTSTRUCT paintInfo;
    HDC dc = BeginPaint(window, &paintInfo);
    if (dc == nullptr) {
        return;
    }
    HDC banner = CreateCompatibleDC(dc);
    HGDIOBJ originalBitmap = SelectObject(banner, bannerBitmap);
    // Rows below the 91-row picture lie outside it and leave the background there.
    StretchBlt(dc, kBannerTarget.left, kBannerTarget.top, kBannerTarget.right - kBannerTarget.left,
               kBannerTarget.bottom - kBannerTarget.top, banner, 0, 0, kBannerSourceWidth,
               kBannerSourceHeight, SRCCOPY);
    HGDIOBJ originalFont = SelectObject(dc, linkHovered ? linkFontUnderlined : linkFont);
    SetBkColor(dc, kLinkBackground);
    SetTextColor(dc, kLinkColour);
    const std::string text = link_text(dc);
    TextOutA(dc, kLinkLeft, kLinkTop, text.c_str(), static_cast<int>(text.size()));
    if (originalFont != nullptr) {
        SelectObject(dc, originalFont);
    }
    if (originalBitmap != nullptr) {
        SelectObject(banner, originalBitmap);
    }
    EndPaint(window, &paintInfo);
    DeleteDC(banner);
}

bool in_link_zone(LPARAM lParam) {
    const int x = static_cast<int>(LOWORD(lParam));
    const int y = static_cast<int>(HIWORD(lParam));
    return x >= kLinkLeft && x <= kLinkRight && y >= kLinkTop && y <= kLinkBottom;
}

void mouse_moved(HWND window, LPARAM lParam) {
    if (in_link_zone(lParam)) {
        linkHovered = true;
        // The class cursor (the arrow) is back before every move, so that is kept.
        savedCursor = SetCursor(handCursor);
        InvalidateRect(window, &kLinkRepaint, TRUE);
    } else if (linkHovered) {
        linkHovered = false;
        InvalidateRect(window, &kLinkRepaint, TRUE);
        SetCursor(savedCursor);
    }
}

}  // namespace

void release_about_fonts() {
    for (HFONT* font : {&linkFont, &linkFontUnderlined}) {
        if (*font != nullptr) {
            DeleteObject(*font);
            *font = nullptr;
        }
    }
}

LRESULT CALLBACK about_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (handCursor == nullptr) {
        handCursor = LoadCursorA(nullptr, IDC_HAND);
    }
    switch (message) {
        case WM_CREATE:
            create_contents(window);
            return 0;
        case WM_PAINT:
            paint(window);
            return 0;
        case WM_KEYDOWN:
            return close_on_escape(window, message, wParam)
                       ? 0
                       : DefWindowProcA(window, message, wParam, lParam);
        case WM_CLOSE:
            ShowWindow(window, SW_HIDE);
            return 0;
        case WM_MOUSEMOVE:
            mouse_moved(window, lParam);
            return 0;
        case WM_LBUTTONDOWN:
            if (in_link_zone(lParam)) {
                ShellExecuteA(nullptr, "open", kWebAddress, nullptr, nullptr, SW_SHOW);
            }
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}
