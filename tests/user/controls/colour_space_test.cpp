// Hue, saturation and luminance on the chooser's scales of 240.
#include <gtest/gtest.h>

#include <random>

#include "platform/user/controls/colour_space.h"

namespace user {
namespace {

TEST(ColourSpaceTest, NamedColoursBothWays) {
    struct Case {
        const char* name;
        base::ColorRef rgb;
        Hsl hsl;
    };
    const Case cases[] = {
        {"red", base::Rgb(255, 0, 0), {0, 240, 120}},
        {"yellow", base::Rgb(255, 255, 0), {40, 240, 120}},
        {"green", base::Rgb(0, 255, 0), {80, 240, 120}},
        {"cyan", base::Rgb(0, 255, 255), {120, 240, 120}},
        {"blue", base::Rgb(0, 0, 255), {160, 240, 120}},
        {"magenta", base::Rgb(255, 0, 255), {200, 240, 120}},
        {"black", base::Rgb(0, 0, 0), {0, 0, 0}},
        {"white", base::Rgb(255, 255, 255), {0, 0, 240}},
        {"middle grey", base::Rgb(128, 128, 128), {0, 0, 120}},
        {"dark green", base::Rgb(0, 128, 0), {80, 240, 60}},
        {"pale blue", base::Rgb(128, 128, 255), {160, 240, 180}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HslFromRgb(row.rgb), row.hsl);
        EXPECT_EQ(RgbFromHsl(row.hsl), row.rgb);
    }
}

TEST(ColourSpaceTest, ValuesOffTheScalesAreBroughtOntoThem) {
    EXPECT_EQ(RgbFromHsl(Hsl{500, 999, 120}), RgbFromHsl(Hsl{kHueSteps - 1, kHslMaximum, 120}));
    EXPECT_EQ(RgbFromHsl(Hsl{-5, -5, -5}), base::Rgb(0, 0, 0));
    EXPECT_EQ(RgbFromHsl(Hsl{0, 240, 400}), base::Rgb(255, 255, 255));
}

TEST(ColourSpaceTest, ARoundTripStaysWithinTheScalesRounding) {
    // A hue step is 6.4 levels of the middle channel at full saturation, so rounding the hue moves
    // it by up to 3.2 levels, and the luminance and saturation steps add a little: never past 4.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> level(0, 255);
    for (int sample = 0; sample < 20000; ++sample) {
        base::ColorRef rgb =
            base::Rgb(static_cast<uint8_t>(level(random)), static_cast<uint8_t>(level(random)),
                      static_cast<uint8_t>(level(random)));
        Hsl hsl = HslFromRgb(rgb);
        ASSERT_GE(hsl.hue, 0);
        ASSERT_LT(hsl.hue, kHueSteps);
        base::ColorRef back = RgbFromHsl(hsl);
        ASSERT_LE(std::abs(base::RedOf(back) - base::RedOf(rgb)), 4) << std::hex << rgb;
        ASSERT_LE(std::abs(base::GreenOf(back) - base::GreenOf(rgb)), 4) << std::hex << rgb;
        ASSERT_LE(std::abs(base::BlueOf(back) - base::BlueOf(rgb)), 4) << std::hex << rgb;
    }
}

} // namespace
} // namespace user
