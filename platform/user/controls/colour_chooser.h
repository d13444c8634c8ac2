#pragma once
// The colour chooser: a modal dialog in which the user picks a colour. Its short form offers 48
// basic colours and 16 custom colours; its full form adds a spectrum of hue and saturation, a
// luminance bar, a sample of the colour, fields for hue, saturation and luminance (0 to 240,
// colour_space.h) and for red, green and blue (0 to 255), and "Add to Custom Colors", which puts
// the colour into the selected custom cell and selects the next. The custom colours live in the
// caller's array, read when the chooser opens and written as the user adds to them, so a set
// shared by several callers stays the same for all of them (a colour added stays even when the
// chooser is cancelled). OK answers the colour shown; Cancel, Escape and closing the dialog
// leave rgbResult as it was. Interface thread only.

#include <array>
#include <cstdint>

#include "platform/base/display.h"
#include "platform/user/types.h"

namespace user {

constexpr uint32_t CC_RGBINIT = 0x00000001;         // start at rgbResult (else at black)
constexpr uint32_t CC_FULLOPEN = 0x00000002;        // open in the full form
constexpr uint32_t CC_PREVENTFULLOPEN = 0x00000004; // the short form only

using CustomColours = std::array<base::ColorRef, 16>;

struct CHOOSECOLOR {
    HWND hwndOwner = 0;
    // In, with CC_RGBINIT: the starting colour (its top byte is ignored). Out: the colour chosen.
    base::ColorRef rgbResult = 0;
    // The caller's custom colours, lent for the call. Null: the chooser starts with 16 white
    // cells that nobody else sees.
    CustomColours* lpCustColors = nullptr;
    uint32_t Flags = 0;
};

enum class ColourChoice : uint8_t {
    Chosen,    // OK: rgbResult holds the colour
    Cancelled, // rgbResult is unchanged
    Failed,    // the dialog could not be made; nothing changed
};

[[nodiscard]] ColourChoice ChooseColor(CHOOSECOLOR& choose);

// The chooser's items, for callers and tests that look inside it.
enum ColourChooserItem : int {
    kChooserBasicColours = 1101,
    kChooserCustomColours = 1102,
    kChooserDefineCustom = 1103,
    kChooserSpectrum = 1104,
    kChooserLuminance = 1105,
    kChooserSample = 1106,
    kChooserHue = 1111,
    kChooserSaturation = 1112,
    kChooserLuminanceField = 1113,
    kChooserRed = 1114,
    kChooserGreen = 1115,
    kChooserBlue = 1116,
    kChooserAddCustom = 1120,
};

} // namespace user
