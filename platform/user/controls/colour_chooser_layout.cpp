/*
 * Builds the chooser's dialog template and supplies two fixed tables beside it: the ids that come
 * and go with the full form, and the 48 basic colours. The template places every item whichever
 * form is asked for and only the width differs, so changing form later means resizing the dialog
 * and showing or hiding the items from FullFormItems. The colours are computed with RgbFromHsl on
 * first use and are shared afterwards.
 */
#include "platform/user/controls/colour_chooser_layout.h"

#include "platform/user/controls/colour_chooser.h"
#include "platform/user/controls/colour_chooser_parts.h"
#include "platform/user/controls/colour_space.h"

namespace user::controls {
namespace {

// Labels have ids of their own so the full form can show and hide them with their fields.
constexpr int kSampleLabel = 1130;
constexpr int kHueLabel = 1131;
constexpr int kSaturationLabel = 1132;
constexpr int kLuminanceLabel = 1133;
constexpr int kRedLabel = 1134;
constexpr int kGreenLabel = 1135;
constexpr int kBlueLabel = 1136;

// Holds the id of each template item placed at x 154 or beyond, labels included. An item added to
// that right-hand part needs its id here as well, or it is not shown and hidden with the others.
constexpr int kFullFormItems[] = {
    kChooserSpectrum, kChooserLuminance, kChooserSample,     kSampleLabel,    kHueLabel,
    kChooserHue,      kSaturationLabel,  kChooserSaturation, kLuminanceLabel, kChooserLuminanceField,
    kRedLabel,        kChooserRed,       kGreenLabel,        kChooserGreen,   kBlueLabel,
    kChooserBlue,     kChooserAddCustom,
};

// The class name decides which window procedure runs the item, so RegisterColourChooserParts has
// to succeed before a dialog is made from the template.
DialogItem Part(const char* className, int id, RECT rect, uint32_t style) {
    DialogItem item = MakeDialogItem(DialogItemKind::Custom, id, "", rect, style);
    item.className = className;
    return item;
}

// ES_NUMBER limits typing to digits but sets no upper bound, so a field can hold 999 and its
// reader has to apply the range.
DialogItem Field(int id, RECT rect) {
    return MakeDialogItem(DialogItemKind::Edit, id, "", rect, ES_NUMBER);
}

DialogItem Label(int id, const char* text, RECT rect) {
    return MakeDialogItem(DialogItemKind::Static, id, text, rect);
}

} // namespace

DialogTemplate ColourChooserTemplate(bool full) {
    DialogTemplate chooser;
    chooser.title = "Color";
    // The short width of 152 ends before the full form's items, which start at x 154. No item gets
    // a hidden style here.
    chooser.size = SIZE{full ? kChooserFullWidth : kChooserShortWidth, kChooserHeight};
    // In template order, which is the tab order.
    chooser.items = {
        Label(-1, "Basic colors:", RECT{4, 4, 148, 12}),
        Part(kSwatchesClass, kChooserBasicColours, RECT{4, 13, 148, 91}, WS_TABSTOP),
        Label(-1, "Custom colors:", RECT{4, 95, 148, 103}),
        Part(kSwatchesClass, kChooserCustomColours, RECT{4, 104, 148, 130}, WS_TABSTOP),
        MakeDialogItem(DialogItemKind::PushButton, kChooserDefineCustom, "Define Custom Colors >>",
                       RECT{4, 136, 148, 150}),
        Part(kSpectrumClass, kChooserSpectrum, RECT{154, 4, 270, 96}, 0),
        Part(kLuminanceClass, kChooserLuminance, RECT{274, 4, 294, 96}, 0),
        Part(kSwatchesClass, kChooserSample, RECT{154, 102, 196, 128}, kSwatchesSample),
        Label(kSampleLabel, "Color", RECT{154, 130, 196, 138}),
        Label(kHueLabel, "Hue:", RECT{200, 103, 222, 111}),
        Field(kChooserHue, RECT{222, 101, 244, 113}),
        Label(kSaturationLabel, "Sat:", RECT{200, 117, 222, 125}),
        Field(kChooserSaturation, RECT{222, 115, 244, 127}),
        Label(kLuminanceLabel, "Lum:", RECT{200, 131, 222, 139}),
        Field(kChooserLuminanceField, RECT{222, 129, 244, 141}),
        Label(kRedLabel, "Red:", RECT{248, 103, 272, 111}),
        Field(kChooserRed, RECT{272, 101, 294, 113}),
        Label(kGreenLabel, "Green:", RECT{248, 117, 272, 125}),
        Field(kChooserGreen, RECT{272, 115, 294, 127}),
        Label(kBlueLabel, "Blue:", RECT{248, 131, 272, 139}),
        Field(kChooserBlue, RECT{272, 129, 294, 141}),
        MakeDialogItem(DialogItemKind::PushButton, kChooserAddCustom, "Add to Custom Colors",
                       RECT{154, 148, 294, 162}),
        MakeDialogItem(DialogItemKind::DefaultPushButton, IDOK, "OK", RECT{4, 166, 48, 180}),
        MakeDialogItem(DialogItemKind::PushButton, IDCANCEL, "Cancel", RECT{52, 166, 96, 180}),
    };
    return chooser;
}

std::span<const int> FullFormItems() {
    return kFullFormItems;
}

// The table is filled by the first call and lives as long as the program, so callers may keep the
// reference.
const std::array<base::ColorRef, kBasicColourCount>& BasicColours() {
    static const std::array<base::ColorRef, kBasicColourCount> colours = [] {
        static constexpr int kHues[kSwatchColumns] = {0, 20, 40, 80, 120, 160, 180, 200};
        static constexpr int kLuminances[] = {200, 160, 120, 90, 60};
        std::array<base::ColorRef, kBasicColourCount> table{};
        size_t cell = 0;
        for (int luminance : kLuminances) {
            // Full saturation with luminance 120 gives the pure colours, so the third row starts
            // at cell 16 with red, 255, 0, 0.
            for (int hue : kHues)
                table[cell++] = RgbFromHsl(Hsl{hue, kHslMaximum, luminance});
        }
        // The greys fill cells 40 to 47. Dividing by 7, not 8, makes the last one full white: the
        // levels run 0, 36, 72, 109, 145, 182, 218, 255.
        for (int grey = 0; grey < kSwatchColumns; ++grey) {
            auto level = static_cast<uint8_t>(grey * 255 / (kSwatchColumns - 1));
            table[cell++] = base::Rgb(level, level, level);
        }
        return table;
    }();
    return colours;
}

} // namespace user::controls
