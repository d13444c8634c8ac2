/*
 * Walks the fixed button table and loads each button's pictures into the form's control of the
 * same index, inactive or active by the caller's list.
 */
#include "app/navigation_bar.h"

#include "app/procedure.h"
#include "app/screen_procedures.h"

#include <algorithm>
#include <string>

namespace app {

void LoadNavigationBar(ProgramState& state, forms::Form& form, std::initializer_list<int16_t> inactive) {
    Procedure procedure(state);
    // Has to come before the loop, which dereferences LibMCom.
    if (!LibrariesBound(procedure))
        return;
    for (const NavigationButton& button : kNavigationBar) {
        forms::Control& control = form.Item(kButtonArray, button.index);
        if (std::find(inactive.begin(), inactive.end(), button.index) != inactive.end()) {
            // For Quit, "QU" becomes "QUIN".
            const std::string picture = std::string(button.code) + "IN";
            LoadButtonFrames(state, control, *state.LibMCom, picture, picture, picture,
                             ButtonLoad{.Tag = "", .Visible = true, .Enabled = false});
        } else {
            LoadButtonCode(state, control, *state.LibMCom, button.code);
        }
        // No result is taken from the loaders; a failure shows in ErrorHappened, so it is read
        // after each button.
        if (state.ErrorHappened)
            return;
    }
}

} // namespace app
