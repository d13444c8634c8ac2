#pragma once
// The design values of the screens' picture buttons, as control-table text. Every picture
// button is an image control with three frames (0 up, 1 pointer over, 2 down) whose art is keyed
// on red 198, green 109, blue 212; it sizes itself to its picture, dithers, takes clicks and
// shows its background only where the picture is opaque, and neither highlights nor animates.
// Its tool tip and its place in the stacking order are its own.
//
//   constexpr app::DesignText kPatternsDesign = app::PictureButtonDesign("Patterns", 130);
//   {"KAVRO200LibCtl.KavroImage", "kimButton", 102, forms::DesignPixels(429, 192, 20, 20),
//    kPatternsDesign.View()},
//
// Everything here is evaluated at compile time, so the tables stay constant data.

#include "app/joined_table.h"
#include "platform/forms/control_declaration.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace app {

inline constexpr std::string_view kImageKind = "KAVRO200LibCtl.KavroImage";
inline constexpr std::string_view kBackdropKind = "KAVRO200LibCtl.KavroBackdrop";

// The colour key of all button art, as an OLE colour.
inline constexpr int32_t kButtonKeyColour = 0x00D46DC6;
inline constexpr int16_t kButtonFrameCount = 3;

// Design text built at compile time; View() refers into the object, so keep it in static storage.
struct DesignText {
    static constexpr size_t kCapacity = 320;
    char text[kCapacity] = {};
    size_t length = 0;

    constexpr std::string_view View() const { return std::string_view(text, length); }
    constexpr DesignText& Append(std::string_view piece) {
        for (char character : piece) {
            if (length < kCapacity)
                text[length++] = character;
        }
        return *this;
    }
    constexpr DesignText& AppendNumber(int64_t value) {
        if (value < 0) {
            Append("-");
            value = -value;
        }
        char digits[20] = {};
        size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0);
        while (count > 0) {
            const char digit[1] = {digits[--count]};
            Append(std::string_view(digit, 1));
        }
        return *this;
    }
};

// The shared values, then the tool tip (none when empty) and the ZLevel.
constexpr DesignText PictureButtonDesign(std::string_view toolTip, int32_t zLevel) {
    DesignText design;
    design.Append("MaxFrames = I2 ").AppendNumber(kButtonFrameCount);
    design.Append("\nTransparentColor = I4 ").AppendNumber(kButtonKeyColour);
    // ClickStyle and BackStyle 1: transparent.
    design.Append("\nAutoSize = Bool True\nDither = Bool True\nClickStyle = I4 1\nBackStyle = I4 1"
                  "\nHiLite = Bool False\nAnimEnabled = Bool False");
    design.Append("\nZLevel = I4 ").AppendNumber(zLevel);
    if (!toolTip.empty())
        design.Append("\nToolTipText = String \"").Append(toolTip).Append("\"");
    return design;
}

} // namespace app
