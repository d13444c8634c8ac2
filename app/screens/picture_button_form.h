#pragma once
// The reference screens' picture buttons, shared by their forms: the unguarded pointer handlers
// that switch a button's frame (1 while the pointer is over it, 0 when it leaves, 2 when it is
// pressed), and the click template every guarded button array follows:
//
//   void frmPatMenu::kimButton_Click(int16_t Index) {
//       HandleClick(m_state, Index, [&](Procedure& procedure) {
//           return Navigate(procedure, Index, {kQuit, kPatterns});  // false: "Not yet available"
//       });
//   }
//
// A form derives from PictureButtonForm and joins kPointerRoutes (and kPressRoute where the
// screen shows the pressed frame on the press) to its own routes.
//
// Interface thread only.

#include "app/button_click.h"
#include "app/joined_table.h"
#include "app/procedure.h"
#include "app/program_state.h"
#include "platform/forms/event_route.h"
#include "platform/forms/form.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>

namespace app {

// How a click of a button array goes.
struct ClickRules {
    // Whether a click is refused while a screen's load runs too.
    DuringFormLoading formLoading = DuringFormLoading::Proceed;
    // The frame the button is left on: 1, the pointer is still over it.
    int16_t frameAfter = 1;
};

class PictureButtonForm : public forms::Form {
public:
    using Form::Form;

    void kimButton_MouseDown(int16_t Index);
    void kimButton_MouseEnter(int16_t Index);
    void kimButton_MouseLeave(int16_t Index);

protected:
    // Ignored while Busy is set. Otherwise Busy is held and ErrorHappened cleared for the whole
    // click, the button shows its pressed frame, `act` does what the index does and answers
    // whether it had anything to do ("Not yet available" when not), and the button is left on
    // rules.frameAfter.
    void HandleClick(ProgramState& state, int16_t Index, const std::function<bool(Procedure&)>& act,
                     ClickRules rules = ClickRules());
    // A navigation button (1 to 5) that is not among `inactive` leads to its screen: the
    // hourglass, the screen shown, this form hidden. False for any other index.
    bool Navigate(Procedure& procedure, int16_t Index, std::initializer_list<int16_t> inactive);
};

inline constexpr std::array<forms::EventRoute, 2> kPointerRoutes = {{
    forms::On<&PictureButtonForm::kimButton_MouseEnter>("kimButton", "MouseEnter"),
    forms::On<&PictureButtonForm::kimButton_MouseLeave>("kimButton", "MouseLeave"),
}};
inline constexpr std::array<forms::EventRoute, 1> kPressRoute = {{
    forms::On<&PictureButtonForm::kimButton_MouseDown>("kimButton", "MouseDown"),
}};

} // namespace app
