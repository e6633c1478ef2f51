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

// Used both as the dialog window's title and as the caption of every message box that refuse
// shows.
constexpr const char* kDialogTitle = "Font";
// The font and style fields are limited to this many characters with EM_LIMITTEXT, so field_text's
// buffer of one more byte holds any text they accept, plus the terminator.
constexpr int kFieldTextLimit = 256;
constexpr int kGroupLabelIndent = 8;
constexpr int kGroupLabelPadding = 2;

// When set, ChooseFontA filters a copy of this catalog instead of asking fontconfig. The pointer
// is not owned, so the catalog must outlive every call made while it is set.
const FontCatalog* g_testCatalog = nullptr;

// Holds the state of one ChooseFontA call on its stack, reached from font_dialog_proc through
// DialogHost. choice.family and choice.style are used as unchecked indices into catalog and that
// family's styles, so every change must keep them in range.
struct FontDialog {
    CHOOSEFONTA* record = nullptr;
    FontCatalog catalog;
    // These are the offered point sizes inside range. The size list is filled from them in the
    // same order, so a list index is also an index here.
    std::vector<int> sizes;
    SizeRange range;
    // Mirrors CF_EFFECTS. It decides whether the strike-out, underline and colour controls and the
    // Effects group exist, and whether logfont_of applies underline and strike-out.
    bool effects = false;
    FontChoice choice;
    // This holds the record's starting colour when it is none of the named colours. It is then
    // offered as one extra combo entry after them, and hasCustomColour marks that the entry
    // exists.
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
    // Owned here. update_sample replaces it and WM_NCDESTROY deletes it.
    HFONT sampleFont = nullptr;
    bool settingText = false;  // our own field changes are not the user's typing

    // run_dialog is given the address of ended and runs until it turns true. chosen is set only by
    // on_ok, after the record was written, and decides the return value; Cancel sets ended alone.
    bool ended = false;
    bool chosen = false;
};

// GetWindowTextA returns 0 for an empty field or a failure, and any non-positive length gives an
// empty string.
std::string field_text(HWND field) {
    char buffer[kFieldTextLimit + 1] = "";
    const int length = GetWindowTextA(field, buffer, sizeof(buffer));
    return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

void set_field(FontDialog& fontDialog, HWND field, const std::string& text) {
    fontDialog.settingText = true;
    SetWindowTextA(field, text.c_str());
    fontDialog.settingText = false;
}

// No bounds check is made here; ChooseFontA refuses an empty catalog, and choice.family always
// comes from a catalog index.
const FontFamilyChoice& family_of(const FontDialog& fontDialog) {
    return fontDialog.catalog[static_cast<std::size_t>(fontDialog.choice.family)];
}

// The old font is deleted before the new one is created, so only one sample font exists at a time.
// Only the sample area is invalidated, without erasing, because paint_sample fills its own
// background.
void update_sample(FontDialog& fontDialog) {
    if (fontDialog.sampleFont != nullptr) {
        DeleteObject(fontDialog.sampleFont);
    }
    const LOGFONTA font = logfont_of(fontDialog.choice, fontDialog.catalog, fontDialog.effects);
    fontDialog.sampleFont = CreateFontIndirectA(&font);
    InvalidateRect(fontDialog.dialog, &kSampleArea, FALSE);
}

// Linear search that gives -1 for a size that is not offered. For example, a typed 13 matches no
// entry in the standard list.
int size_index(const FontDialog& fontDialog, int points) {
    for (std::size_t i = 0; i < fontDialog.sizes.size(); ++i) {
        if (fontDialog.sizes[i] == points) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// choice.style must already index the current family's styles. The field is written through
// set_field so the change is not taken for typing.
void show_style(FontDialog& fontDialog) {
    choice_list_select(fontDialog.styleList, fontDialog.choice.style);
    set_field(fontDialog, fontDialog.styleName,
              family_of(fontDialog).styles[static_cast<std::size_t>(fontDialog.choice.style)].name);
}

// Names keep catalog order, so an index returned by match_typed_name is directly a catalog index.
std::vector<std::string> family_names(const FontDialog& fontDialog) {
    std::vector<std::string> names;
    for (const FontFamilyChoice& family : fontDialog.catalog) {
        names.push_back(family.name);
    }
    return names;
}

// Names keep the family's style order, so a match index is directly a style index.
std::vector<std::string> style_names(const FontDialog& fontDialog) {
    std::vector<std::string> names;
    for (const FontStyleChoice& style : family_of(fontDialog).styles) {
        names.push_back(style.name);
    }
    return names;
}

// Must run after choice.family changes and before any style of the new family is selected, because
// the list otherwise still shows the old family's styles.
void fill_styles(FontDialog& fontDialog) {
    choice_list_set_items(fontDialog.styleList, style_names(fontDialog));
}

// A new family keeps the weight and slant chosen as far as the family has them.
void take_family(FontDialog& fontDialog, int family) {
    // The previous style has to be read before choice.family changes, since family_of looks it up
    // through choice.family.
    const FontStyleChoice previous =
        family_of(fontDialog).styles[static_cast<std::size_t>(fontDialog.choice.style)];
    fontDialog.choice.family = family;
    fill_styles(fontDialog);
    // families_for drops families without styles, so the new family always has at least one style
    // to land on.
    fontDialog.choice.style =
        closest_style(family_of(fontDialog), previous.weight, previous.italic);
    show_style(fontDialog);
}

// Pushes the whole choice into the controls once, after the lists are filled. The styles are
// filled before a style is selected in them.
void show_choice(FontDialog& fontDialog) {
    choice_list_select(fontDialog.fontList, fontDialog.choice.family);
    set_field(fontDialog, fontDialog.fontName, family_of(fontDialog).name);
    fill_styles(fontDialog);
    show_style(fontDialog);
    choice_list_select(fontDialog.sizeList, size_index(fontDialog, fontDialog.choice.points));
    set_field(fontDialog, fontDialog.sizeName, std::to_string(fontDialog.choice.points));
    update_sample(fontDialog);
}

// Runs on each keystroke. An exact name wins, else the first family the text starts, so typing
// "ar" picks the first family beginning with those letters. The user's text is left in the field;
// text that matches nothing keeps the previous family until on_ok checks it.
void font_typed(FontDialog& fontDialog) {
    const int family = match_typed_name(family_names(fontDialog), field_text(fontDialog.fontName));
    if (family >= 0 && family != fontDialog.choice.family) {
        choice_list_select(fontDialog.fontList, family);
        take_family(fontDialog, family);
        update_sample(fontDialog);
    }
}

// Same matching as font_typed, limited to the current family's styles; a non-matching text leaves
// the style as it was.
void style_typed(FontDialog& fontDialog) {
    const int style = match_typed_name(style_names(fontDialog), field_text(fontDialog.styleName));
    if (style >= 0 && style != fontDialog.choice.style) {
        fontDialog.choice.style = style;
        choice_list_select(fontDialog.styleList, style);
        update_sample(fontDialog);
    }
}

// Only a size that parses and lies in range changes the choice; anything else keeps the last valid
// size until on_ok reports it. parse_point_size turns anything above kMaxPointSize into
// kMaxPointSize + 1, so the range check decides.
void size_typed(FontDialog& fontDialog) {
    int points = 0;
    if (parse_point_size(field_text(fontDialog.sizeName), &points) &&
        fontDialog.range.contains(points)) {
        fontDialog.choice.points = points;
        choice_list_select(fontDialog.sizeList, size_index(fontDialog, points));
        update_sample(fontDialog);
    }
}

// Tells the user what is wrong with a field and puts the focus there, text selected.
void refuse(FontDialog& fontDialog, HWND field, const std::string& text) {
    MessageBoxA(fontDialog.dialog, text.c_str(), kDialogTitle, MB_OK | MB_ICONINFORMATION);
    SetFocus(field);
    // Selects the whole text so the user can type over the refused value at once.
    SendMessageA(field, EM_SETSEL, 0, -1);
}

// Checks all three fields from their text, because typing that matched nothing left the choice
// unchanged. The family is checked first, then the style, then the size. The first failure refuses
// and returns with ended still false, so the dialog stays open and the record is untouched.
void on_ok(FontDialog& fontDialog) {
    const int family = match_typed_name(family_names(fontDialog), field_text(fontDialog.fontName));
    if (family < 0) {
        refuse(fontDialog, fontDialog.fontName, kNoSuchFontText);
        return;
    }
    if (family != fontDialog.choice.family) {
        take_family(fontDialog, family);
    }
    // After a family change, take_family has just rewritten the style field with the closest style
    // it picked, so that style is what is matched here.
    const int style = match_typed_name(style_names(fontDialog), field_text(fontDialog.styleName));
    if (style < 0) {
        refuse(fontDialog, fontDialog.styleName, kNoSuchStyleText);
        return;
    }
    int points = 0;
    if (!parse_point_size(field_text(fontDialog.sizeName), &points)) {
        refuse(fontDialog, fontDialog.sizeName, kSizeNotNumberText);
        return;
    }
    if (!fontDialog.range.contains(points)) {
        refuse(fontDialog, fontDialog.sizeName,
               size_range_text(fontDialog.range.min, fontDialog.range.max));
        return;
    }
    fontDialog.choice.style = style;
    fontDialog.choice.points = points;
    // The record is written only after every check has passed.
    store_font_choice(*fontDialog.record, fontDialog.choice, fontDialog.catalog);
    fontDialog.chosen = true;
    fontDialog.ended = true;
}

// A list pick also writes the matching field through set_field, so the field's EN_CHANGE is not
// handled again as typing. The sample is redrawn even when nothing is selected.
void on_list(FontDialog& fontDialog, int id) {
    if (id == kFontListId) {
        const int family = choice_list_selected(fontDialog.fontList);
        if (family >= 0) {
            set_field(fontDialog, fontDialog.fontName,
                      fontDialog.catalog[static_cast<std::size_t>(family)].name);
            take_family(fontDialog, family);
        }
    } else if (id == kStyleListId) {
        const int style = choice_list_selected(fontDialog.styleList);
        if (style >= 0) {
            fontDialog.choice.style = style;
            show_style(fontDialog);
        }
    } else if (id == kSizeListId) {
        const int index = choice_list_selected(fontDialog.sizeList);
        if (index >= 0) {
            // The index is valid in sizes because sizeList was filled from sizes in order.
            fontDialog.choice.points = fontDialog.sizes[static_cast<std::size_t>(index)];
            set_field(fontDialog, fontDialog.sizeName, std::to_string(fontDialog.choice.points));
        }
    }
    update_sample(fontDialog);
}

// The control id is in the low word of wParam and the notification code in the high word; each
// branch needs both to match.
void on_command(FontDialog& fontDialog, WPARAM wParam) {
    const int id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (id == IDOK && code == BN_CLICKED) {
        on_ok(fontDialog);
    } else if (id == IDCANCEL && code == BN_CLICKED) {
        fontDialog.ended = true;
    } else if ((id == kFontListId || id == kStyleListId || id == kSizeListId) &&
               code == kChoiceListSelChange) {
        on_list(fontDialog, id);
    } else if (code == EN_CHANGE && !fontDialog.settingText) {
        if (id == kFontNameId) {
            font_typed(fontDialog);
        } else if (id == kStyleNameId) {
            style_typed(fontDialog);
        } else if (id == kSizeNameId) {
            size_typed(fontDialog);
        }
    } else if ((id == kStrikeoutId || id == kUnderlineId) && code == BN_CLICKED) {
        // An auto check box toggles itself before BN_CLICKED arrives, so BM_GETCHECK already gives
        // the new state.
        const bool checked =
            SendMessageA(GetDlgItem(fontDialog.dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
        if (id == kStrikeoutId) {
            fontDialog.choice.strikeOut = checked;
        } else {
            fontDialog.choice.underline = checked;
        }
        update_sample(fontDialog);
    } else if (id == kColourComboId && code == CBN_SELCHANGE) {
        // Indices below kEffectColourCount are the named colours. kEffectColourCount itself is the
        // custom entry, which exists only when hasCustomColour is set. CB_ERR is negative and
        // leaves the colour unchanged.
        const LRESULT index = SendMessageA(fontDialog.colours, CB_GETCURSEL, 0, 0);
        if (index >= 0 && index < kEffectColourCount) {
            fontDialog.choice.colour = kEffectColours[index].colour;
        } else if (index == kEffectColourCount && fontDialog.hasCustomColour) {
            fontDialog.choice.colour = fontDialog.customColour;
        }
        update_sample(fontDialog);
    }
}

void create_effects(FontDialog& fontDialog) {
    HWND strikeout =
        create_control(fontDialog.dialog, "Button", "Stri&keout",
                       BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0, kStrikeoutPlace, kStrikeoutId);
    HWND underline = create_control(fontDialog.dialog, "Button", "&Underline",
                                    BS_AUTOCHECKBOX | WS_TABSTOP, 0, kUnderlinePlace, kUnderlineId);
    SendMessageA(strikeout, BM_SETCHECK, fontDialog.choice.strikeOut ? BST_CHECKED : BST_UNCHECKED,
                 0);
    SendMessageA(underline, BM_SETCHECK, fontDialog.choice.underline ? BST_CHECKED : BST_UNCHECKED,
                 0);
    create_control(fontDialog.dialog, "Static", "&Color:", SS_LEFT | WS_GROUP, 0, kColourLabelPlace,
                   0);
    fontDialog.colours = create_control(fontDialog.dialog, "ComboBox", "",
                                        CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0,
                                        kColourComboPlace, kColourComboId);
    for (const NamedColour& colour : kEffectColours) {
        SendMessageA(fontDialog.colours, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(colour.name));
    }
    // For example, a starting colour found in no entry of kEffectColours gets an extra entry at
    // index kEffectColourCount, and that entry is selected.
    const int named = named_colour_index(fontDialog.choice.colour);
    if (named < 0) {
        fontDialog.hasCustomColour = true;
        fontDialog.customColour = fontDialog.choice.colour;
        SendMessageA(fontDialog.colours, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(kCustomColourName));
    }
    SendMessageA(fontDialog.colours, CB_SETCURSEL,
                 static_cast<WPARAM>(named >= 0 ? named : kEffectColourCount), 0);
}

// Creation order is the Tab order; each label starts the group of its field and list,
// so its mnemonic leads to the field.
void create_controls(FontDialog& fontDialog) {
    // The choice list class must be registered before the three lists below are created with it.
    register_choice_list_class();
    create_control(fontDialog.dialog, "Static", "&Font:", SS_LEFT | WS_GROUP, 0, kFontLabelPlace,
                   0);
    fontDialog.fontName = create_control(fontDialog.dialog, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP,
                                         WS_EX_CLIENTEDGE, kFontNamePlace, kFontNameId);
    fontDialog.fontList =
        create_control(fontDialog.dialog, kChoiceListClass, "", WS_VSCROLL | WS_TABSTOP,
                       WS_EX_CLIENTEDGE, kFontListPlace, kFontListId);
    create_control(fontDialog.dialog, "Static", "Font st&yle:", SS_LEFT | WS_GROUP, 0,
                   kStyleLabelPlace, 0);
    fontDialog.styleName =
        create_control(fontDialog.dialog, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE,
                       kStyleNamePlace, kStyleNameId);
    fontDialog.styleList =
        create_control(fontDialog.dialog, kChoiceListClass, "", WS_VSCROLL | WS_TABSTOP,
                       WS_EX_CLIENTEDGE, kStyleListPlace, kStyleListId);
    create_control(fontDialog.dialog, "Static", "&Size:", SS_LEFT | WS_GROUP, 0, kSizeLabelPlace,
                   0);
    fontDialog.sizeName = create_control(fontDialog.dialog, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP,
                                         WS_EX_CLIENTEDGE, kSizeNamePlace, kSizeNameId);
    fontDialog.sizeList =
        create_control(fontDialog.dialog, kChoiceListClass, "", WS_VSCROLL | WS_TABSTOP,
                       WS_EX_CLIENTEDGE, kSizeListPlace, kSizeListId);
    create_control(fontDialog.dialog, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0,
                   kFontOkPlace, IDOK);
    create_control(fontDialog.dialog, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 0,
                   kFontCancelPlace, IDCANCEL);
    if (fontDialog.effects) {
        create_effects(fontDialog);
    }
    for (HWND field : {fontDialog.fontName, fontDialog.styleName}) {
        SendMessageA(field, EM_LIMITTEXT, kFieldTextLimit, 0);
    }
    // Four characters leave room for a size up to 9999, which parse_point_size and the range check
    // then refuse as out of range.
    SendMessageA(fontDialog.sizeName, EM_LIMITTEXT, 4, 0);

    // Both lists must be filled before show_choice, which selects indices in them.
    choice_list_set_items(fontDialog.fontList, family_names(fontDialog));
    std::vector<std::string> sizes;
    for (const int points : fontDialog.sizes) {
        sizes.push_back(std::to_string(points));
    }
    choice_list_set_items(fontDialog.sizeList, std::move(sizes));
    show_choice(fontDialog);
    SetFocus(fontDialog.fontName);
    SendMessageA(fontDialog.fontName, EM_SETSEL, 0, -1);
}

// A classic group box: an etched frame whose top line is broken by the label.
void paint_group(HDC dc, const RECT& place, const char* label) {
    const controls::TextMeasure measure(default_gui_font());
    // The frame's top line sits at half the label's height, so the label is centred on the line.
    const int top = static_cast<int>(place.top) + measure.height() / 2;
    // A highlight frame one pixel down and right under a shadow frame gives the etched look.
    controls::draw_edge_lines(dc, RECT{place.left + 1, top + 1, place.right, place.bottom},
                              COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT);
    controls::draw_edge_lines(dc, RECT{place.left, top, place.right - 1, place.bottom - 1},
                              COLOR_BTNSHADOW, COLOR_BTNSHADOW);
    const int labelLeft = static_cast<int>(place.left) + kGroupLabelIndent;
    const int labelWidth = measure.width(label) + 2 * kGroupLabelPadding;
    // Filling the label's box with the face colour breaks the frame line behind the label, with
    // padding on each side.
    controls::fill_colour(
        dc, RECT{labelLeft, place.top, labelLeft + labelWidth, place.top + measure.height()},
        COLOR_BTNFACE);
    const controls::TextSetup setup(dc, default_gui_font(), GetSysColor(COLOR_BTNTEXT));
    TextOutA(dc, labelLeft + kGroupLabelPadding, place.top, label,
             static_cast<int>(std::char_traits<char>::length(label)));
}

// The sample goes through a bitmap of the sample's size, so a large font stays inside.
void paint_sample(FontDialog& fontDialog, HDC dc) {
    // Drawing into a bitmap the size of kSampleArea clips the text to it, so a 72-point sample
    // cannot paint over the neighbouring controls.
    const int width = kSampleArea.right - kSampleArea.left;
    const int height = kSampleArea.bottom - kSampleArea.top;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    const HGDIOBJ previousBitmap = SelectObject(memory, bitmap);
    RECT area{0, 0, width, height};
    controls::fill_colour(memory, area, COLOR_BTNFACE);
    {
        const controls::TextSetup setup(memory, fontDialog.sampleFont, fontDialog.choice.colour);
        DrawTextA(memory, kSampleText, -1, &area,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    BitBlt(dc, kSampleArea.left, kSampleArea.top, width, height, memory, 0, 0, SRCCOPY);
    // The old bitmap is selected back first, because GDI does not delete a bitmap that is still
    // selected into a DC.
    SelectObject(memory, previousBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

void paint(FontDialog& fontDialog) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(fontDialog.dialog, &paint);
    if (fontDialog.effects) {
        paint_group(dc, kEffectsGroupPlace, "Effects");
    }
    paint_group(dc, kSampleGroupPlace, "Sample");
    paint_sample(fontDialog, dc);
    EndPaint(fontDialog.dialog, &paint);
}

// state is the FontDialog that ChooseFontA put into DialogHost. It outlives the window, so only
// the sample font needs freeing at WM_NCDESTROY.
LRESULT font_dialog_proc(void* state, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    FontDialog& fontDialog = *static_cast<FontDialog*>(state);
    switch (message) {
        case WM_CREATE:
            // The handle is stored before the controls are created, because every helper creates
            // and draws through fontDialog.dialog.
            fontDialog.dialog = dialog;
            create_controls(fontDialog);
            return 0;
        case WM_NCDESTROY:
            if (fontDialog.sampleFont != nullptr) {
                DeleteObject(fontDialog.sampleFont);
                fontDialog.sampleFont = nullptr;
            }
            return 0;
        case WM_PAINT:
            paint(fontDialog);
            return 0;
        case WM_COMMAND:
            on_command(fontDialog, wParam);
            return 0;
        default:
            return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

}  // namespace

// For example, (8, 72) gives "Size must be between 8 and 72 points."
std::string size_range_text(int min, int max) {
    return "Size must be between " + std::to_string(min) + " and " + std::to_string(max) +
           " points.";
}

// Pass nullptr to go back to the fontconfig catalog.
void set_font_catalog_for_testing(const FontCatalog* catalog) {
    g_testCatalog = catalog;
}

}  // namespace winapi

// The steps run in order: check the record, build and filter the catalog, then derive range, sizes
// and starting choice. The window is created last, and the call blocks until the dialog ends. Both
// OK and Cancel clear the common dialog error, but only an accepted OK returns TRUE.
BOOL WINAPI ChooseFontA(LPCHOOSEFONTA lpcf) {
    using namespace winapi;
    const DWORD invalid = check_font_record(lpcf);
    if (invalid != 0) {
        set_common_dialog_error(invalid);
        return FALSE;
    }
    FontDialog fontDialog;
    fontDialog.record = lpcf;
    fontDialog.catalog =
        families_for(*lpcf, g_testCatalog != nullptr ? *g_testCatalog
                                                     : build_font_catalog(list_installed_faces()));
    // An empty catalog, whether nothing is installed or CF_FIXEDPITCHONLY removed every family,
    // fails the call before any index into it is used.
    if (fontDialog.catalog.empty()) {
        set_common_dialog_error(CFERR_NOFONTS);
        return FALSE;
    }
    fontDialog.effects = (lpcf->Flags & CF_EFFECTS) != 0;
    fontDialog.range = size_range(*lpcf);
    fontDialog.sizes = offered_sizes(fontDialog.range);
    fontDialog.choice = initial_choice(*lpcf, fontDialog.catalog);

    // An owner handle that is not a live window is dropped, and the dialog then has no owner.
    HWND owner =
        lpcf->hwndOwner != nullptr && IsWindow(lpcf->hwndOwner) ? lpcf->hwndOwner : nullptr;
    DialogHost host{font_dialog_proc, &fontDialog};
    HWND dialog =
        create_dialog_window(kDialogTitle, kFontDialogWidth, kFontDialogHeight, owner, &host);
    if (dialog == nullptr) {
        set_common_dialog_error(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    run_dialog(dialog, owner, &fontDialog.ended);
    set_common_dialog_error(0);
    return fontDialog.chosen ? TRUE : FALSE;
}
