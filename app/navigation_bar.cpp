#include "app/navigation_bar.h"

#include "app/procedure.h"
#include "app/screen_procedures.h"

#include <algorithm>
#include <string>

namespace app {

void LoadNavigationBar(ProgramState& state, forms::Form& form, std::initializer_list<int16_t> inactive) {
    Procedure procedure(state);
    if (!LibrariesBound(procedure))
        return;
    for (const NavigationButton& button : kNavigationBar) {
        forms::Control& control = form.Item(kButtonArray, button.index);
        const std::string code(button.code);
        if (std::find(inactive.begin(), inactive.end(), button.index) != inactive.end()) {
            const std::string picture = code + "IN";
            LoadButtonFrames(state, control, *state.LibMCom, picture, picture, picture,
                             ButtonLoad{.Tag = "", .Visible = true, .Enabled = false});
        } else {
            LoadButtonFrames(state, control, *state.LibMCom, code + "UP", code + "OV", code + "DO");
        }
        if (state.ErrorHappened)
            return;
    }
}

} // namespace app
