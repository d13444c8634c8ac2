#pragma once
// The navigation bar: the six picture buttons at the bottom of every menu and reference screen,
// elements 0 to 5 of the screen's kimButton array, loaded from the common menu art (LibMCom,
// group "MCOM"). Each leads to a screen; the current screen's own button, and Quit everywhere
// but on the main menu, are shown inactive: their code + "IN" in all three frames, visible and
// disabled. A screen names only its inactive buttons.
//
// Interface thread only.

#include "app/picture_button_design.h"
#include "app/program_state.h"
#include "platform/forms/form.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace app {

struct NavigationButton {
    int16_t index;
    std::string_view code;
    std::string_view toolTip;
    // Design position in pixels.
    int32_t left;
    int32_t top;
    // The form it leads to.
    std::string_view target;
};

inline constexpr std::array<NavigationButton, 6> kNavigationBar = {{
    {0, "QU", "Quit", 4, 410, "frmTheEnd"},
    {1, "MM", "Main Menu", 108, 410, "frmMainMenu"},
    {2, "PA", "Patterns", 232, 410, "frmPatMenu"},
    {3, "SU", "Supplies", 336, 410, "frmSupplies"},
    {4, "OP", "Options", 458, 410, "frmOptions"},
    {5, "LE", "Lesson Menu", 569, 410, "frmLessMenu"},
}};

inline constexpr std::string_view kButtonArray = "kimButton";

namespace detail {
inline constexpr std::array<DesignText, 6> kNavigationDesigns = [] {
    std::array<DesignText, 6> designs{};
    for (size_t index = 0; index < kNavigationBar.size(); ++index)
        designs[index] = PictureButtonDesign(kNavigationBar[index].toolTip, 0);
    return designs;
}();
} // namespace detail

// The bar's six controls for a screen's control table (placeholders of 20 by 20 pixels, which
// the pictures' own size replaces).
constexpr std::array<forms::ControlDeclaration, 6> NavigationBarControls() {
    std::array<forms::ControlDeclaration, 6> controls{};
    for (size_t index = 0; index < kNavigationBar.size(); ++index) {
        const NavigationButton& button = kNavigationBar[index];
        controls[index] = forms::ControlDeclaration{kImageKind, kButtonArray, button.index,
                                                    forms::DesignPixels(button.left, button.top, 20, 20),
                                                    detail::kNavigationDesigns[index].View()};
    }
    return controls;
}

// Whether `index` is a button of the bar (0 to 5).
constexpr bool IsNavigationIndex(int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(kNavigationBar.size());
}

// The form that navigation button `index` (0 to 5) leads to.
constexpr std::string_view NavigationTarget(int16_t index) {
    return IsNavigationIndex(index) ? kNavigationBar[static_cast<size_t>(index)].target : std::string_view();
}

// Loads the bar's buttons from LibMCom in index order, the `inactive` ones with their inactive
// picture; follows the error convention and stops at the first button that fails.
void LoadNavigationBar(ProgramState& state, forms::Form& form, std::initializer_list<int16_t> inactive);

} // namespace app
