/*
 * Checks the display descriptions that the program can be made to run on, and the scoped override
 * that makes one current. CurrentDisplay hands out a shared pointer, so a description taken
 * earlier stays usable after another display has taken over. Overrides nest, and each one shown
 * here brings back its predecessor when its scope ends.
 */
#include "platform/base/display.h"

#include <gtest/gtest.h>

using namespace base;

TEST(Display, DefaultIsTwentyFourBitsAtNinetySixDpi) {
    DisplayDescription display;
    EXPECT_EQ(display.bitsPerPixel, 24);
    EXPECT_FALSE(display.paletteDevice);
    EXPECT_EQ(display.dotsPerInch, 96);
    // No override is in force here, so the current display is expected to have the default depth.
    EXPECT_EQ(CurrentDisplay()->bitsPerPixel, 24);
    EXPECT_EQ(display.systemColours[COLOR_BTNFACE], Rgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(display.systemColours[COLOR_WINDOW], Rgb(0xFF, 0xFF, 0xFF));
}

TEST(Display, PaletteAndHighColourDisplays) {
    DisplayDescription palette = DisplayDescription::PaletteDisplay();
    EXPECT_EQ(palette.bitsPerPixel, 8);
    EXPECT_TRUE(palette.paletteDevice);
    // The static colours at both ends of the system palette.
    EXPECT_EQ(palette.systemPalette[0], (PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(palette.systemPalette[1], (PaletteEntry{0x80, 0, 0, 0}));
    EXPECT_EQ(palette.systemPalette[9], (PaletteEntry{0xA6, 0xCA, 0xF0, 0}));
    EXPECT_EQ(palette.systemPalette[246], (PaletteEntry{0xFF, 0xFB, 0xF0, 0}));
    EXPECT_EQ(palette.systemPalette[255], (PaletteEntry{0xFF, 0xFF, 0xFF, 0}));
    // The flag chooses between two pixel layouts: true gives 5-6-5 bits for red, green and blue,
    // false 5-5-5. Neither sets up a palette.
    DisplayDescription fiveSixFive = DisplayDescription::HighColourDisplay(true);
    DisplayDescription fiveFiveFive = DisplayDescription::HighColourDisplay(false);
    EXPECT_EQ(fiveSixFive.bitsPerPixel, 16);
    EXPECT_TRUE(fiveSixFive.is565);
    EXPECT_FALSE(fiveFiveFive.is565);
    EXPECT_FALSE(fiveFiveFive.paletteDevice);
}

TEST(Display, ScopedDisplaysNestAndASnapshotStaysValid) {
    std::shared_ptr<const DisplayDescription> before = CurrentDisplay();
    {
        ScopedDisplay eight(DisplayDescription::PaletteDisplay());
        std::shared_ptr<const DisplayDescription> snapshot = CurrentDisplay();
        {
            DisplayDescription large;
            large.dotsPerInch = 120;
            ScopedDisplay inner(large);
            EXPECT_EQ(CurrentDisplay()->dotsPerInch, 120);
            // The snapshot keeps its 8 bits while the current display is already another one, so a
            // caller can work with one description from start to end.
            EXPECT_EQ(snapshot->bitsPerPixel, 8);
        }
        // Pointers are compared: the very same description object is current again, not a copy
        // with equal values.
        EXPECT_EQ(CurrentDisplay(), snapshot);
    }
    EXPECT_EQ(CurrentDisplay(), before);
}
