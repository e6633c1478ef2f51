// ChooseColorA: a modal colour dialog with the basic colours, the caller's 16 custom
// colours, a hue/saturation spectrum with a luminance bar, a preview and red, green
// and blue fields.
#include <algorithm>
#include <string>
#include <vector>

#include "commdlg.h"
#include "controls/control_support.h"
#include "dialogs/colour_dialog_internal.h"
#include "dialogs/colour_model.h"
#include "dialogs/dialog_navigation.h"
#include "dialogs/file_dialog_record.h"
#include "dialogs/modal_dialog.h"

namespace winapi {
namespace {

// Used at two depths per swatch: the outer ring is the selection frame and the next ring is the
// sunken edge, so a 26 x 22 cell leaves an 18 x 14 colour patch.
constexpr int kEdge = 2;  // the sunken edge round swatches, spectrum and preview
// The read buffer holds 16 characters plus the terminator; GetWindowTextA cuts anything longer.
constexpr int kFieldTextLimit = 16;
// The pointer's size in pixels: the triangle is five columns wide, and its widest column is 2 * 4
// + 1 = 9 pixels tall.
constexpr int kLuminanceMarker = 4;

// Which area a held left button is tracking. button_down sets it, and WM_CAPTURECHANGED clears it,
// so a lost capture also ends a drag.
enum class Drag { kNone, kSpectrum, kLuminance };

// The state the window procedure and ChooseColorA share; it lives on ChooseColorA's stack for the
// length of run_dialog.
struct ColourDialog {
    CHOOSECOLORA* record = nullptr;
    // The caller's custom colours, worked on here and copied back only when the dialog ends.
    COLORREF custom[kCustomColourCount] = {};
    COLORREF current = RGB(0, 0, 0);
    // Kept beside `current` so spectrum and bar drags keep their exact position instead of
    // reconverting from rounded RGB.
    Hsl hsl;
    // The index of the framed swatch, or -1 when none is framed.
    int selectedBasic = -1;
    int selectedCustom = -1;
    // The custom slot that Add to Custom Colors fills next; clicking a custom swatch also moves it
    // there.
    int nextCustom = 0;
    bool full = false;
    // True while this code writes the fields itself, so read_fields ignores the resulting changes.
    bool updatingFields = false;
    Drag drag = Drag::kNone;

    HWND dialog = nullptr;
    HWND fields[3] = {};
    std::vector<HWND> fullOnly;  // the right half's controls, hidden in the short dialog
    HBITMAP spectrum = nullptr;  // drawn once, copied at every paint

    // `ended` is the flag run_dialog is given; `chosen` is set only by OK.
    bool ended = false;
    bool chosen = false;
};

// Shrinks a rectangle on all four sides; for example, kSpectrumPlace {228,8,412,162} by 2 gives
// {230,10,410,160}, the 180 x 150 spectrum.
RECT inner(const RECT& r, int by) {
    return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

RECT spectrum_area() {
    return inner(kSpectrumPlace, kEdge);
}

RECT luminance_area() {
    return inner(kLuminancePlace, kEdge);
}

// Each call creates and deletes its own brush, so no GDI object outlives the fill.
void fill_solid(HDC dc, const RECT& area, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

// x and y are relative to the spectrum area. Hue runs across and saturation runs down. With a
// width of 180, x = 90 gives hue 180, and x is clamped to 179, so the hue stays below 360. With a
// height of 150, y = 0 gives saturation 1 and y = 149 gives 0.
Hsl spectrum_hsl(int x, int y, double luminance) {
    const RECT area = spectrum_area();
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    Hsl hsl;
    hsl.hue = 360.0 * std::clamp(x, 0, width - 1) / width;
    hsl.saturation = 1.0 - static_cast<double>(std::clamp(y, 0, height - 1)) / (height - 1);
    hsl.luminance = luminance;
    return hsl;
}

// Renders the spectrum once at luminance 0.5, pixel by pixel, into a bitmap compatible with the
// dialog's DC. It needs `dialog` to be set already. The old bitmap is selected back before the DC
// is deleted, and WM_NCDESTROY frees the bitmap.
void make_spectrum(ColourDialog& colourDialog) {
    const RECT area = spectrum_area();
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    HDC screen = GetDC(colourDialog.dialog);
    HDC memory = CreateCompatibleDC(screen);
    colourDialog.spectrum = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ previous = SelectObject(memory, colourDialog.spectrum);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            SetPixel(memory, x, y, hsl_to_rgb(spectrum_hsl(x, y, 0.5)));
        }
    }
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(colourDialog.dialog, screen);
}

// The guard covers every SetWindowTextA here. Without it, an EN_CHANGE from red would be read back
// while green and blue still hold old text, and `current` would be overwritten.
void set_fields(ColourDialog& colourDialog) {
    colourDialog.updatingFields = true;
    const int values[3] = {GetRValue(colourDialog.current), GetGValue(colourDialog.current),
                           GetBValue(colourDialog.current)};
    for (int i = 0; i < 3; ++i) {
        SetWindowTextA(colourDialog.fields[i], std::to_string(values[i]).c_str());
    }
    colourDialog.updatingFields = false;
}

// Repaints the whole client without erasing; paint covers each part it draws.
void invalidate_colour_parts(ColourDialog& colourDialog) {
    InvalidateRect(colourDialog.dialog, nullptr, FALSE);
}

// A new current colour; swatches stay marked only while they show it.
void set_current(ColourDialog& colourDialog, COLORREF colour, bool fromFields,
                 bool keepHsl = false) {
    colourDialog.current = colour;
    // track passes keepHsl, because grey, black and white lose their hue when converted back from
    // RGB.
    if (!keepHsl) {
        colourDialog.hsl = rgb_to_hsl(colour);
    }
    // A swatch keeps its frame only while it still shows the current colour.
    if (colourDialog.selectedBasic >= 0 && basic_colour(colourDialog.selectedBasic) != colour) {
        colourDialog.selectedBasic = -1;
    }
    if (colourDialog.selectedCustom >= 0 &&
        colourDialog.custom[colourDialog.selectedCustom] != colour) {
        colourDialog.selectedCustom = -1;
    }
    // Text the user typed is left as it is, so the caret and any partial entry survive.
    if (!fromFields) {
        set_fields(colourDialog);
    }
    invalidate_colour_parts(colourDialog);
}

// Every change to any field rereads all three. Leading digits count, and an empty field gives 0.
void read_fields(ColourDialog& colourDialog) {
    if (colourDialog.updatingFields) {
        return;
    }
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        char text[kFieldTextLimit + 1] = "";
        GetWindowTextA(colourDialog.fields[i], text, sizeof(text));
        bool clamped = false;
        values[i] = parse_component(text, &clamped);
        // For example, "300" parses as 255. The field is rewritten to "255", and the caret goes
        // after the third character.
        if (clamped) {
            // Out of range: the field shows the largest value instead.
            colourDialog.updatingFields = true;
            SetWindowTextA(colourDialog.fields[i], "255");
            SendMessageA(colourDialog.fields[i], EM_SETSEL, 3, 3);
            colourDialog.updatingFields = false;
        }
    }
    set_current(colourDialog, RGB(values[0], values[1], values[2]), true);
}

// From outside in: a 2-pixel frame that is black when selected and button face otherwise, then the
// sunken edge, then the colour.
void paint_swatch(HDC dc, const RECT& cell, COLORREF colour, bool selected) {
    // The chosen swatch sits in a black frame.
    if (selected) {
        fill_solid(dc, cell, RGB(0, 0, 0));
    } else {
        controls::fill_colour(dc, cell, COLOR_BTNFACE);
    }
    const RECT swatch = inner(cell, kEdge);
    controls::draw_sunken_edge(dc, swatch);
    fill_solid(dc, inner(swatch, kEdge), colour);
}

// Swatches are always drawn; the spectrum, luminance bar and preview only in the full dialog.
void paint(ColourDialog& colourDialog) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(colourDialog.dialog, &paint);
    for (int i = 0; i < kBasicColourCount; ++i) {
        paint_swatch(dc, basic_swatch_cell(i), basic_colour(i), i == colourDialog.selectedBasic);
    }
    for (int i = 0; i < kCustomColourCount; ++i) {
        paint_swatch(dc, custom_swatch_cell(i), colourDialog.custom[i],
                     i == colourDialog.selectedCustom);
    }
    if (colourDialog.full) {
        controls::draw_sunken_edge(dc, kSpectrumPlace);
        const RECT area = spectrum_area();
        HDC memory = CreateCompatibleDC(dc);
        const HGDIOBJ previous = SelectObject(memory, colourDialog.spectrum);
        // Copies the cached spectrum instead of recomputing it.
        BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, memory, 0,
               0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
        // A cross marks the hue and saturation in use.
        const int markX =
            area.left + static_cast<int>(colourDialog.hsl.hue / 360.0 * (area.right - area.left));
        const int markY = area.top + static_cast<int>((1.0 - colourDialog.hsl.saturation) *
                                                      (area.bottom - area.top - 1));
        // Each arm is 11 pixels long, centred on the mark and clipped to the area.
        const RECT across{std::max<LONG>(area.left, markX - 5), markY,
                          std::min<LONG>(area.right, markX + 6), markY + 1};
        const RECT down{markX, std::max<LONG>(area.top, markY - 5), markX + 1,
                        std::min<LONG>(area.bottom, markY + 6)};
        fill_solid(dc, across, RGB(0, 0, 0));
        fill_solid(dc, down, RGB(0, 0, 0));

        controls::draw_sunken_edge(dc, kLuminancePlace);
        const RECT bar = luminance_area();
        const int height = bar.bottom - bar.top;
        // One row per pixel in the current hue and saturation, from luminance 1 at the top to 0 at
        // the bottom; with a height of 150, row 149 is luminance 0.
        for (int y = 0; y < height; ++y) {
            Hsl shade = colourDialog.hsl;
            shade.luminance = 1.0 - static_cast<double>(y) / (height - 1);
            fill_solid(dc, RECT{bar.left, bar.top + y, bar.right, bar.top + y + 1},
                       hsl_to_rgb(shade));
        }
        // A small black triangle beside the bar points at the luminance in use.
        const int markerY =
            bar.top + static_cast<int>((1.0 - colourDialog.hsl.luminance) * (height - 1));
        // The strip beside the bar is cleared first, because invalidation does not erase and the
        // old pointer would otherwise remain.
        controls::fill_colour(dc,
                              RECT{kLuminancePlace.right, kLuminancePlace.top - kLuminanceMarker,
                                   kLuminancePlace.right + kLuminanceMarker + 3,
                                   kLuminancePlace.bottom + kLuminanceMarker},
                              COLOR_BTNFACE);
        // Column `step` is 2 * step + 1 pixels tall, so the point touches the bar and the triangle
        // widens outwards.
        for (int step = 0; step <= kLuminanceMarker; ++step) {
            const int x = kLuminancePlace.right + 1 + step;
            fill_solid(dc, RECT{x, markerY - step, x + 1, markerY + step + 1}, RGB(0, 0, 0));
        }

        controls::draw_sunken_edge(dc, kPreviewPlace);
        fill_solid(dc, inner(kPreviewPlace, kEdge), colourDialog.current);
    }
    EndPaint(colourDialog.dialog, &paint);
}

// Returns the first cell that contains the point, or -1. PtInRect excludes right and bottom edges,
// so neighbours sharing an edge never both match.
int swatch_at(POINT point, RECT (*cell)(int), int count) {
    for (int i = 0; i < count; ++i) {
        const RECT r = cell(i);
        if (PtInRect(&r, point)) {
            return i;
        }
    }
    return -1;
}

// The point is in client coordinates and may lie outside the area while dragging; spectrum_hsl and
// the clamp keep it on the nearest edge.
void track(ColourDialog& colourDialog, POINT point) {
    if (colourDialog.drag == Drag::kSpectrum) {
        const RECT area = spectrum_area();
        double luminance = colourDialog.hsl.luminance;
        // For example, dragging onto the spectrum from black (luminance 0) would show only black,
        // so luminance 0.5 is used instead.
        if (luminance <= 0.0 || luminance >= 1.0) {
            luminance = 0.5;  // black and white have no hue to show
        }
        colourDialog.hsl = spectrum_hsl(point.x - area.left, point.y - area.top, luminance);
        set_current(colourDialog, hsl_to_rgb(colourDialog.hsl), false, true);
    } else if (colourDialog.drag == Drag::kLuminance) {
        const RECT bar = luminance_area();
        const int y = std::clamp(static_cast<int>(point.y - bar.top), 0,
                                 static_cast<int>(bar.bottom - bar.top - 1));
        // y = 0 gives luminance 1 and the last row gives 0.
        colourDialog.hsl.luminance = 1.0 - static_cast<double>(y) / (bar.bottom - bar.top - 1);
        set_current(colourDialog, hsl_to_rgb(colourDialog.hsl), false, true);
    }
}

// Basic swatches are tested before custom ones, and both before the full-only areas. The selection
// is set before set_current, which keeps it because the colours match.
void button_down(ColourDialog& colourDialog, POINT point) {
    const int basic = swatch_at(point, basic_swatch_cell, kBasicColourCount);
    const int custom = swatch_at(point, custom_swatch_cell, kCustomColourCount);
    if (basic >= 0) {
        colourDialog.selectedBasic = basic;
        colourDialog.selectedCustom = -1;
        set_current(colourDialog, basic_colour(basic), false);
        return;
    }
    if (custom >= 0) {
        colourDialog.selectedCustom = custom;
        colourDialog.selectedBasic = -1;
        colourDialog.nextCustom = custom;
        set_current(colourDialog, colourDialog.custom[custom], false);
        return;
    }
    if (!colourDialog.full) {
        return;
    }
    if (PtInRect(&kSpectrumPlace, point)) {
        colourDialog.drag = Drag::kSpectrum;
    } else if (PtInRect(&kLuminancePlace, point)) {
        colourDialog.drag = Drag::kLuminance;
    }
    if (colourDialog.drag != Drag::kNone) {
        // Capture keeps the drag following the mouse beyond the dialog. track runs at once, so a
        // plain click picks a colour too.
        SetCapture(colourDialog.dialog);
        track(colourDialog, point);
    }
}

// Runs only once, since the dialog never shrinks again.
void expand(ColourDialog& colourDialog) {
    if (colourDialog.full) {
        return;
    }
    colourDialog.full = true;
    RECT outer{0, 0, kColourDialogFullWidth, kColourDialogHeight};
    // Turns the full client size into the outer window size for the dialog's own styles; the
    // position is kept.
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongA(colourDialog.dialog, GWL_STYLE)),
                       FALSE, static_cast<DWORD>(GetWindowLongA(colourDialog.dialog, GWL_EXSTYLE)));
    SetWindowPos(colourDialog.dialog, nullptr, 0, 0, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
    for (HWND control : colourDialog.fullOnly) {
        ShowWindow(control, SW_SHOW);
    }
    const HWND define = GetDlgItem(colourDialog.dialog, kDefineCustomId);
    // The Define button is disabled below; if it had the focus, the focus moves to the red field
    // instead of staying on a disabled window.
    const bool hadFocus = GetFocus() == define;
    EnableWindow(define, FALSE);
    if (hadFocus) {
        focus_by_keyboard(colourDialog.fields[0]);
    }
    // Erases this time, so the newly exposed right half gets its background.
    InvalidateRect(colourDialog.dialog, nullptr, TRUE);
}

// Fills slots round-robin: after slot 15, nextCustom wraps to 0. The new slot becomes the framed
// one.
void add_custom(ColourDialog& colourDialog) {
    const int slot = colourDialog.nextCustom;
    colourDialog.custom[slot] = colourDialog.current;
    colourDialog.selectedCustom = slot;
    colourDialog.selectedBasic = -1;
    colourDialog.nextCustom = (slot + 1) % kCustomColourCount;
    invalidate_colour_parts(colourDialog);
}

// Creation order is the Tab order; each field comes right after its label, whose
// mnemonic leads to it. The swatches and the spectrum are the mouse's.
void create_controls(ColourDialog& colourDialog) {
    // WS_GROUP on each stop bounds the arrow-key groups.
    constexpr DWORD kStop = WS_TABSTOP | WS_GROUP;
    create_control(colourDialog.dialog, "Static", "Basic colors:", SS_LEFT, 0, kBasicLabelPlace, 0);
    create_control(colourDialog.dialog, "Static", "Custom colors:", SS_LEFT, 0, kCustomLabelPlace,
                   0);
    HWND define = create_control(colourDialog.dialog, "Button", "&Define Custom Colors >>",
                                 BS_PUSHBUTTON | kStop, 0, kDefineCustomPlace, kDefineCustomId);
    create_control(colourDialog.dialog, "Button", "OK", BS_DEFPUSHBUTTON | kStop, 0, kColourOkPlace,
                   IDOK);
    create_control(colourDialog.dialog, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 0,
                   kColourCancelPlace, IDCANCEL);
    colourDialog.fullOnly.push_back(create_control(colourDialog.dialog, "Static", "Color",
                                                   SS_CENTER | WS_GROUP, 0, kPreviewLabelPlace, 0));
    const char* labels[3] = {"&Red:", "&Green:", "Bl&ue:"};
    const RECT labelPlaces[3] = {kRedLabelPlace, kGreenLabelPlace, kBlueLabelPlace};
    const RECT places[3] = {kRedFieldPlace, kGreenFieldPlace, kBlueFieldPlace};
    const int ids[3] = {kRedFieldId, kGreenFieldId, kBlueFieldId};
    for (int i = 0; i < 3; ++i) {
        colourDialog.fullOnly.push_back(create_control(colourDialog.dialog, "Static", labels[i],
                                                       SS_LEFT | WS_GROUP, 0, labelPlaces[i], 0));
        colourDialog.fields[i] =
            create_control(colourDialog.dialog, "Edit", "0", ES_AUTOHSCROLL | WS_TABSTOP,
                           WS_EX_CLIENTEDGE, places[i], ids[i]);
        colourDialog.fullOnly.push_back(colourDialog.fields[i]);
        // Three digits still allow values such as 999, which read_fields clamps to 255.
        SendMessageA(colourDialog.fields[i], EM_LIMITTEXT, 3, 0);
    }
    colourDialog.fullOnly.push_back(create_control(colourDialog.dialog, "Button",
                                                   "&Add to Custom Colors", BS_PUSHBUTTON | kStop,
                                                   0, kAddCustomPlace, kAddCustomId));
    if (!colourDialog.full) {
        // Out of sight they must be out of the Tab order and the mnemonics too.
        for (HWND control : colourDialog.fullOnly) {
            ShowWindow(control, SW_HIDE);
        }
    }
    // Define is disabled when there is nothing left to open, or when the caller forbids it.
    if (colourDialog.full || (colourDialog.record->Flags & CC_PREVENTFULLOPEN) != 0) {
        EnableWindow(define, FALSE);
    }
    // Runs during WM_CREATE, once `dialog` is known.
    make_spectrum(colourDialog);
    // Fills the fields and HSL from the initial colour.
    set_current(colourDialog, colourDialog.current, false);
}

// `state` is the ColourDialog that ChooseColorA handed over through DialogHost.
LRESULT colour_dialog_proc(void* state, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    ColourDialog& colourDialog = *static_cast<ColourDialog*>(state);
    switch (message) {
        case WM_CREATE:
            colourDialog.dialog = dialog;
            create_controls(colourDialog);
            return 0;
        case WM_NCDESTROY:
            if (colourDialog.spectrum != nullptr) {
                DeleteObject(colourDialog.spectrum);
                colourDialog.spectrum = nullptr;
            }
            return 0;
        case WM_PAINT:
            paint(colourDialog);
            return 0;
        case WM_LBUTTONDOWN:
            button_down(colourDialog, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_MOUSEMOVE:
            if (colourDialog.drag != Drag::kNone) {
                track(colourDialog, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            }
            return 0;
        case WM_LBUTTONUP:
            // drag is cleared in WM_CAPTURECHANGED, which also covers a capture taken away
            // elsewhere.
            if (colourDialog.drag != Drag::kNone) {
                ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            colourDialog.drag = Drag::kNone;
            return 0;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const WORD code = HIWORD(wParam);
            if ((id == kRedFieldId || id == kGreenFieldId || id == kBlueFieldId) &&
                code == EN_CHANGE) {
                read_fields(colourDialog);
            } else if (code == BN_CLICKED && id == IDOK) {
                colourDialog.chosen = true;
                colourDialog.ended = true;
            } else if (code == BN_CLICKED && id == IDCANCEL) {
                colourDialog.ended = true;
            } else if (code == BN_CLICKED && id == kAddCustomId) {
                add_custom(colourDialog);
            } else if (code == BN_CLICKED && id == kDefineCustomId) {
                expand(colourDialog);
            }
            return 0;
        }
        default:
            return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

}  // namespace

// Index 9 is column 1, row 1, giving the cell {34,44,60,66}.
RECT basic_swatch_cell(int index) {
    const int x = static_cast<int>(kBasicOrigin.x) + (index % kBasicColumns) * kSwatchPitchX;
    const int y = static_cast<int>(kBasicOrigin.y) + (index / kBasicColumns) * kSwatchPitchY;
    return RECT{x, y, x + kSwatchPitchX, y + kSwatchPitchY};
}

// Uses the basic grid's column count, so custom index 15 is column 7, row 1, giving the cell
// {190,200,216,222}.
RECT custom_swatch_cell(int index) {
    const int x = static_cast<int>(kCustomOrigin.x) + (index % kBasicColumns) * kSwatchPitchX;
    const int y = static_cast<int>(kCustomOrigin.y) + (index / kBasicColumns) * kSwatchPitchY;
    return RECT{x, y, x + kSwatchPitchX, y + kSwatchPitchY};
}

}  // namespace winapi

BOOL WINAPI ChooseColorA(LPCHOOSECOLORA lpcc) {
    using namespace winapi;
    if (lpcc == nullptr) {
        set_common_dialog_error(CDERR_INITIALIZATION);
        return FALSE;
    }
    // The size must match exactly.
    if (lpcc->lStructSize != sizeof(CHOOSECOLORA)) {
        set_common_dialog_error(CDERR_STRUCTSIZE);
        return FALSE;
    }
    ColourDialog colourDialog;
    colourDialog.record = lpcc;
    if (lpcc->lpCustColors != nullptr) {
        // The buffer is read as exactly 16 colours.
        std::copy(lpcc->lpCustColors, lpcc->lpCustColors + kCustomColourCount, colourDialog.custom);
    }
    for (COLORREF& colour : colourDialog.custom) {
        // Only the low 24 bits are kept, matching the swatches' comparisons.
        colour &= 0x00FFFFFF;
    }
    if ((lpcc->Flags & CC_RGBINIT) != 0) {
        colourDialog.current = lpcc->rgbResult & 0x00FFFFFF;
        // Stops at the first basic colour equal to the initial one; until then each miss leaves
        // -1.
        for (int i = 0; i < kBasicColourCount && colourDialog.selectedBasic < 0; ++i) {
            colourDialog.selectedBasic = basic_colour(i) == colourDialog.current ? i : -1;
        }
    }
    // CC_PREVENTFULLOPEN wins over CC_FULLOPEN.
    colourDialog.full = (lpcc->Flags & CC_FULLOPEN) != 0 && (lpcc->Flags & CC_PREVENTFULLOPEN) == 0;

    // An owner handle that is no longer a window is dropped rather than passed on.
    HWND owner =
        lpcc->hwndOwner != nullptr && IsWindow(lpcc->hwndOwner) ? lpcc->hwndOwner : nullptr;
    DialogHost host{colour_dialog_proc, &colourDialog};
    HWND dialog = create_dialog_window(
        "Color", colourDialog.full ? kColourDialogFullWidth : kColourDialogShortWidth,
        kColourDialogHeight, owner, &host);
    if (dialog == nullptr) {
        set_common_dialog_error(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    // Blocks until `ended` is set.
    run_dialog(dialog, owner, &colourDialog.ended);
    // The custom colours are the user's palette: kept whether or not a colour was chosen.
    if (lpcc->lpCustColors != nullptr) {
        std::copy(colourDialog.custom, colourDialog.custom + kCustomColourCount,
                  lpcc->lpCustColors);
    }
    // The error code is reset on both OK and Cancel, so a cancel returns FALSE with code 0.
    set_common_dialog_error(0);
    if (!colourDialog.chosen) {
        return FALSE;
    }
    // rgbResult is written only when OK was pressed.
    lpcc->rgbResult = colourDialog.current;
    return TRUE;
}
