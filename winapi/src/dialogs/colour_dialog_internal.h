// The colour dialog's palette, controls and places, for the dialog and for tests
// that drive it with input.
#pragma once

#include "dialog_control_ids.h"
#include "windows.h"

namespace winapi {

constexpr int kBasicColourCount = 48;
constexpr int kBasicColumns = 8;
constexpr int kCustomColourCount = 16;

// The basic colours: eight hues in five shades, light to dark, and a row of greys.
COLORREF basic_colour(int index);

// The controls' ids are the published ones programs and tests find them by.
using dialog_ids::kAddCustomId;
using dialog_ids::kBlueFieldId;
using dialog_ids::kDefineCustomId;
using dialog_ids::kGreenFieldId;
using dialog_ids::kRedFieldId;

// Client sizes: the short dialog shows the left half only.
constexpr int kColourDialogHeight = 296;
constexpr int kColourDialogShortWidth = 224;
constexpr int kColourDialogFullWidth = 448;

constexpr int kSwatchPitchX = 26;
constexpr int kSwatchPitchY = 22;
constexpr POINT kBasicOrigin{8, 22};
constexpr POINT kCustomOrigin{8, 178};
constexpr RECT kBasicLabelPlace{8, 6, 216, 20};
constexpr RECT kCustomLabelPlace{8, 162, 216, 176};
constexpr RECT kDefineCustomPlace{8, 230, 216, 254};
constexpr RECT kColourOkPlace{8, 264, 80, 288};
constexpr RECT kColourCancelPlace{88, 264, 160, 288};

constexpr RECT kSpectrumPlace{228, 8, 412, 162};   // 2-pixel edge round 180 x 150
constexpr RECT kLuminancePlace{418, 8, 432, 162};  // its pointer to the right of it
constexpr RECT kPreviewPlace{228, 172, 304, 226};
constexpr RECT kPreviewLabelPlace{228, 230, 304, 244};
constexpr RECT kRedLabelPlace{316, 175, 356, 189};
constexpr RECT kGreenLabelPlace{316, 201, 356, 215};
constexpr RECT kBlueLabelPlace{316, 227, 356, 241};
constexpr RECT kRedFieldPlace{360, 172, 408, 192};
constexpr RECT kGreenFieldPlace{360, 198, 408, 218};
constexpr RECT kBlueFieldPlace{360, 224, 408, 244};
constexpr RECT kAddCustomPlace{228, 264, 440, 288};

// A swatch's cell (its selection frame included), in client coordinates.
RECT basic_swatch_cell(int index);
RECT custom_swatch_cell(int index);

}  // namespace winapi
