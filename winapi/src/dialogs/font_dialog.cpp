// ChooseFontA: a modal font dialog with the installed families, their styles and the
// sizes, each a field over a list, the effects (strike-out, underline, colour) and a
// sample drawn in the font as chosen so far.
#include <string>
#include <vector>

#include "commdlg.h"
#include "controls/control_support.h"
#include "dialogs/file_dialog_record.h"
#include "dialogs/font_dialog_choice.h"
#include "dialogs/font_dialog_internal.h"
#include "dialogs/font_dialog_list.h"
#include "dialogs/modal_dialog.h"
#include "gdi/text_internal.h"

namespace winapi {
namespace {

constexpr const char* kDialogTitle = "Font";
constexpr int kFieldTextLimit = 256;
constexpr int kGroupLabelIndent = 8;
constexpr int kGroupLabelPadding = 2;

const FontCatalog* g_testCatalog = nullptr;

struct FontDialog {
    CHOOSEFONTA* record = nullptr;
    FontCatalog catalog;
    std::vector<int> sizes;
    SizeRange range;
    bool effects = false;
    FontChoice choice;
    COLORREF customColour = RGB(0, 0, 0);
    bool hasCustomColour = false;

    HWND dialog = nullptr;
    HWND fontName = nullptr;
    HWND fontList = nullptr;
    HWND styleName = nullptr;
    HWND styleList = nullptr;
    HWND sizeName = nullptr;
    HWND sizeList = nullptr;
    HWND colours = nullptr;
    HFONT sampleFont = nullptr;
    bool settingText = false;  // our own field changes are not the user's typing

    bool ended = false;
    bool chosen = false;
};

std::string field_text(HWND field) {
    char buffer[kFieldTextLimit + 1] = "";
    const int length = GetWindowTextA(field, buffer, sizeof(buffer));
    return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

void set_field(FontDialog& d, HWND field, const std::string& text) {
    d.settingText = true;
    SetWindowTextA(field, text.c_str());
    d.settingText = false;
}

const FontFamilyChoice& family_of(const FontDialog& d) {
    return d.catalog[static_cast<std::size_t>(d.choice.family)];
}

void update_sample(FontDialog& d) {
    if (d.sampleFont != nullptr) {
        DeleteObject(d.sampleFont);
    }
    const LOGFONTA font = logfont_of(d.choice, d.catalog, d.effects);
    d.sampleFont = CreateFontIndirectA(&font);
    InvalidateRect(d.dialog, &kSampleArea, FALSE);
}

int size_index(const FontDialog& d, int points) {
    for (std::size_t i = 0; i < d.sizes.size(); ++i) {
        if (d.sizes[i] == points) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void show_style(FontDialog& d) {
    choice_list_select(d.styleList, d.choice.style);
    set_field(d, d.styleName, family_of(d).styles[static_cast<std::size_t>(d.choice.style)].name);
}

std::vector<std::string> family_names(const FontDialog& d) {
    std::vector<std::string> names;
    for (const FontFamilyChoice& family : d.catalog) {
        names.push_back(family.name);
    }
    return names;
}

std::vector<std::string> style_names(const FontDialog& d) {
    std::vector<std::string> names;
    for (const FontStyleChoice& style : family_of(d).styles) {
        names.push_back(style.name);
    }
    return names;
}

void fill_styles(FontDialog& d) {
    choice_list_set_items(d.styleList, style_names(d));
}

// A new family keeps the weight and slant chosen as far as the family has them.
void take_family(FontDialog& d, int family) {
    const FontStyleChoice previous = family_of(d).styles[static_cast<std::size_t>(d.choice.style)];
    d.choice.family = family;
    fill_styles(d);
    d.choice.style = closest_style(family_of(d), previous.weight, previous.italic);
    show_style(d);
}

void show_choice(FontDialog& d) {
    choice_list_select(d.fontList, d.choice.family);
    set_field(d, d.fontName, family_of(d).name);
    fill_styles(d);
    show_style(d);
    choice_list_select(d.sizeList, size_index(d, d.choice.points));
    set_field(d, d.sizeName, std::to_string(d.choice.points));
    update_sample(d);
}

void font_typed(FontDialog& d) {
    const int family = match_typed_name(family_names(d), field_text(d.fontName));
    if (family >= 0 && family != d.choice.family) {
        choice_list_select(d.fontList, family);
        take_family(d, family);
        update_sample(d);
    }
}

void style_typed(FontDialog& d) {
    const int style = match_typed_name(style_names(d), field_text(d.styleName));
    if (style >= 0 && style != d.choice.style) {
        d.choice.style = style;
        choice_list_select(d.styleList, style);
        update_sample(d);
    }
}

void size_typed(FontDialog& d) {
    int points = 0;
    if (parse_point_size(field_text(d.sizeName), &points) && d.range.contains(points)) {
        d.choice.points = points;
        choice_list_select(d.sizeList, size_index(d, points));
        update_sample(d);
    }
}

// Tells the user what is wrong with a field and puts the focus there, text selected.
void refuse(FontDialog& d, HWND field, const std::string& text) {
    MessageBoxA(d.dialog, text.c_str(), kDialogTitle, MB_OK | MB_ICONINFORMATION);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
}

void on_ok(FontDialog& d) {
    const int family = match_typed_name(family_names(d), field_text(d.fontName));
    if (family < 0) {
        refuse(d, d.fontName, kNoSuchFontText);
        return;
    }
    if (family != d.choice.family) {
        take_family(d, family);
    }
    const int style = match_typed_name(style_names(d), field_text(d.styleName));
    if (style < 0) {
        refuse(d, d.styleName, kNoSuchStyleText);
        return;
    }
    int points = 0;
    if (!parse_point_size(field_text(d.sizeName), &points)) {
        refuse(d, d.sizeName, kSizeNotNumberText);
        return;
    }
    if (!d.range.contains(points)) {
        refuse(d, d.sizeName, size_range_text(d.range.min, d.range.max));
        return;
    }
    d.choice.style = style;
    d.choice.points = points;
    store_font_choice(*d.record, d.choice, d.catalog);
    d.chosen = true;
    d.ended = true;
}

void on_list(FontDialog& d, int id) {
    if (id == kFontListId) {
        const int family = choice_list_selected(d.fontList);
        if (family >= 0) {
            set_field(d, d.fontName, d.catalog[static_cast<std::size_t>(family)].name);
            take_family(d, family);
        }
    } else if (id == kStyleListId) {
        const int style = choice_list_selected(d.styleList);
        if (style >= 0) {
            d.choice.style = style;
            show_style(d);
        }
    } else if (id == kSizeListId) {
        const int index = choice_list_selected(d.sizeList);
        if (index >= 0) {
            d.choice.points = d.sizes[static_cast<std::size_t>(index)];
            set_field(d, d.sizeName, std::to_string(d.choice.points));
        }
    }
    update_sample(d);
}

void on_command(FontDialog& d, WPARAM wParam) {
    const int id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (id == IDOK && code == BN_CLICKED) {
        on_ok(d);
    } else if (id == IDCANCEL && code == BN_CLICKED) {
        d.ended = true;
    } else if ((id == kFontListId || id == kStyleListId || id == kSizeListId) &&
               code == kChoiceListSelChange) {
        on_list(d, id);
    } else if (code == EN_CHANGE && !d.settingText) {
        if (id == kFontNameId) {
            font_typed(d);
        } else if (id == kStyleNameId) {
            style_typed(d);
        } else if (id == kSizeNameId) {
            size_typed(d);
        }
    } else if ((id == kStrikeoutId || id == kUnderlineId) && code == BN_CLICKED) {
        const bool checked =
            SendMessageA(GetDlgItem(d.dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
        if (id == kStrikeoutId) {
            d.choice.strikeOut = checked;
        } else {
            d.choice.underline = checked;
        }
        update_sample(d);
    } else if (id == kColourComboId && code == CBN_SELCHANGE) {
        const LRESULT index = SendMessageA(d.colours, CB_GETCURSEL, 0, 0);
        if (index >= 0 && index < kEffectColourCount) {
            d.choice.colour = kEffectColours[index].colour;
        } else if (index == kEffectColourCount && d.hasCustomColour) {
            d.choice.colour = d.customColour;
        }
        update_sample(d);
    }
}

void create_effects(FontDialog& d) {
    HWND strikeout =
        create_control(d.dialog, "Button", "Stri&keout", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0,
                       kStrikeoutPlace, kStrikeoutId);
    HWND underline = create_control(d.dialog, "Button", "&Underline", BS_AUTOCHECKBOX | WS_TABSTOP,
                                    0, kUnderlinePlace, kUnderlineId);
    SendMessageA(strikeout, BM_SETCHECK, d.choice.strikeOut ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageA(underline, BM_SETCHECK, d.choice.underline ? BST_CHECKED : BST_UNCHECKED, 0);
    create_control(d.dialog, "Static", "&Color:", SS_LEFT | WS_GROUP, 0, kColourLabelPlace, 0);
    d.colours = create_control(d.dialog, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                               0, kColourComboPlace, kColourComboId);
    for (const NamedColour& colour : kEffectColours) {
        SendMessageA(d.colours, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(colour.name));
    }
    const int named = named_colour_index(d.choice.colour);
    if (named < 0) {
        d.hasCustomColour = true;
        d.customColour = d.choice.colour;
        SendMessageA(d.colours, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kCustomColourName));
    }
    SendMessageA(d.colours, CB_SETCURSEL,
                 static_cast<WPARAM>(named >= 0 ? named : kEffectColourCount), 0);
}

// Creation order is the Tab order; each label starts the group of its field and list,
// so its mnemonic leads to the field.
void create_controls(FontDialog& d) {
    register_choice_list_class();
    create_control(d.dialog, "Static", "&Font:", SS_LEFT | WS_GROUP, 0, kFontLabelPlace, 0);
    d.fontName = create_control(d.dialog, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE,
                                kFontNamePlace, kFontNameId);
    d.fontList = create_control(d.dialog, kChoiceListClass, "", WS_VSCROLL | WS_TABSTOP,
                                WS_EX_CLIENTEDGE, kFontListPlace, kFontListId);
    create_control(d.dialog, "Static", "Font st&yle:", SS_LEFT | WS_GROUP, 0, kStyleLabelPlace, 0);
    d.styleName = create_control(d.dialog, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP,
                                 WS_EX_CLIENTEDGE, kStyleNamePlace, kStyleNameId);
    d.styleList = create_control(d.dialog, kChoiceListClass, "", WS_VSCROLL | WS_TABSTOP,
                                 WS_EX_CLIENTEDGE, kStyleListPlace, kStyleListId);
    create_control(d.dialog, "Static", "&Size:", SS_LEFT | WS_GROUP, 0, kSizeLabelPlace, 0);
    d.sizeName = create_control(d.dialog, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE,
                                kSizeNamePlace, kSizeNameId);
    d.sizeList = create_control(d.dialog, kChoiceListClass, "", WS_VSCROLL | WS_TABSTOP,
                                WS_EX_CLIENTEDGE, kSizeListPlace, kSizeListId);
    create_control(d.dialog, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0,
                   kFontOkPlace, IDOK);
    create_control(d.dialog, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 0, kFontCancelPlace,
                   IDCANCEL);
    if (d.effects) {
        create_effects(d);
    }
    for (HWND field : {d.fontName, d.styleName}) {
        SendMessageA(field, EM_LIMITTEXT, kFieldTextLimit, 0);
    }
    SendMessageA(d.sizeName, EM_LIMITTEXT, 4, 0);

    choice_list_set_items(d.fontList, family_names(d));
    std::vector<std::string> sizes;
    for (const int points : d.sizes) {
        sizes.push_back(std::to_string(points));
    }
    choice_list_set_items(d.sizeList, std::move(sizes));
    show_choice(d);
    SetFocus(d.fontName);
    SendMessageA(d.fontName, EM_SETSEL, 0, -1);
}

// A classic group box: an etched frame whose top line is broken by the label.
void paint_group(HDC dc, const RECT& place, const char* label) {
    const controls::TextMeasure measure(default_gui_font());
    const int top = static_cast<int>(place.top) + measure.height() / 2;
    controls::draw_edge_lines(dc, RECT{place.left + 1, top + 1, place.right, place.bottom},
                              COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT);
    controls::draw_edge_lines(dc, RECT{place.left, top, place.right - 1, place.bottom - 1},
                              COLOR_BTNSHADOW, COLOR_BTNSHADOW);
    const int labelLeft = static_cast<int>(place.left) + kGroupLabelIndent;
    const int labelWidth = measure.width(label) + 2 * kGroupLabelPadding;
    controls::fill_colour(
        dc, RECT{labelLeft, place.top, labelLeft + labelWidth, place.top + measure.height()},
        COLOR_BTNFACE);
    const controls::TextSetup setup(dc, default_gui_font(), GetSysColor(COLOR_BTNTEXT));
    TextOutA(dc, labelLeft + kGroupLabelPadding, place.top, label,
             static_cast<int>(std::char_traits<char>::length(label)));
}

// The sample goes through a bitmap of the sample's size, so a large font stays inside.
void paint_sample(FontDialog& d, HDC dc) {
    const int width = kSampleArea.right - kSampleArea.left;
    const int height = kSampleArea.bottom - kSampleArea.top;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    const HGDIOBJ previousBitmap = SelectObject(memory, bitmap);
    RECT area{0, 0, width, height};
    controls::fill_colour(memory, area, COLOR_BTNFACE);
    {
        const controls::TextSetup setup(memory, d.sampleFont, d.choice.colour);
        DrawTextA(memory, kSampleText, -1, &area,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    BitBlt(dc, kSampleArea.left, kSampleArea.top, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previousBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

void paint(FontDialog& d) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(d.dialog, &paint);
    if (d.effects) {
        paint_group(dc, kEffectsGroupPlace, "Effects");
    }
    paint_group(dc, kSampleGroupPlace, "Sample");
    paint_sample(d, dc);
    EndPaint(d.dialog, &paint);
}

LRESULT font_dialog_proc(void* state, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    FontDialog& d = *static_cast<FontDialog*>(state);
    switch (message) {
        case WM_CREATE:
            d.dialog = dialog;
            create_controls(d);
            return 0;
        case WM_NCDESTROY:
            if (d.sampleFont != nullptr) {
                DeleteObject(d.sampleFont);
                d.sampleFont = nullptr;
            }
            return 0;
        case WM_PAINT:
            paint(d);
            return 0;
        case WM_COMMAND:
            on_command(d, wParam);
            return 0;
        default:
            return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

}  // namespace

std::string size_range_text(int min, int max) {
    return "Size must be between " + std::to_string(min) + " and " + std::to_string(max) +
           " points.";
}

void set_font_catalog_for_testing(const FontCatalog* catalog) {
    g_testCatalog = catalog;
}

}  // namespace winapi

BOOL WINAPI ChooseFontA(LPCHOOSEFONTA lpcf) {
    using namespace winapi;
    const DWORD invalid = check_font_record(lpcf);
    if (invalid != 0) {
        set_common_dialog_error(invalid);
        return FALSE;
    }
    FontDialog d;
    d.record = lpcf;
    d.catalog =
        families_for(*lpcf, g_testCatalog != nullptr ? *g_testCatalog
                                                     : build_font_catalog(list_installed_faces()));
    if (d.catalog.empty()) {
        set_common_dialog_error(CFERR_NOFONTS);
        return FALSE;
    }
    d.effects = (lpcf->Flags & CF_EFFECTS) != 0;
    d.range = size_range(*lpcf);
    d.sizes = offered_sizes(d.range);
    d.choice = initial_choice(*lpcf, d.catalog);

    HWND owner =
        lpcf->hwndOwner != nullptr && IsWindow(lpcf->hwndOwner) ? lpcf->hwndOwner : nullptr;
    DialogHost host{font_dialog_proc, &d};
    HWND dialog =
        create_dialog_window(kDialogTitle, kFontDialogWidth, kFontDialogHeight, owner, &host);
    if (dialog == nullptr) {
        set_common_dialog_error(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    run_dialog(dialog, owner, &d.ended);
    set_common_dialog_error(0);
    return d.chosen ? TRUE : FALSE;
}
