#pragma once
// The colour chooser's dialog: its template, the items only its full form shows, and the basic
// colours. Internal to the controls.

#include <array>
#include <span>

#include "platform/base/display.h"
#include "platform/user/controls/dialog.h"

namespace user::controls {

// Sizes in dialog units.
constexpr int kChooserShortWidth = 152;
constexpr int kChooserFullWidth = 298;
constexpr int kChooserHeight = 186;

constexpr int kBasicColourCount = 48;
constexpr int kSwatchColumns = 8;

// The template of the short form, or of the full form; both hold every item.
DialogTemplate ColourChooserTemplate(bool full);
// The items of the full form, hidden while the short form shows.
std::span<const int> FullFormItems();
// The basic colours, row by row: five rows of eight hues (red, orange, yellow, green, cyan, blue,
// violet, magenta) from light to dark, then eight greys from black to white.
const std::array<base::ColorRef, kBasicColourCount>& BasicColours();

} // namespace user::controls
