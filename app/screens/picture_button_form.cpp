/*
 * Switches the frames of a button array as the pointer moves and wraps a click in a guard.
 * HandleClick takes the guard, shows the pressed frame, runs the action the derived form passes in
 * and puts the final frame; Navigate can serve as that action for the navigation buttons.
 */
#include "app/screens/picture_button_form.h"

#include "app/navigation_bar.h"
#include "app/screen_procedures.h"

#include <algorithm>
#include <optional>

namespace app {

void PictureButtonForm::kimButton_MouseDown(int16_t Index) {
    (void)PutCurrentFrame(Item(kButtonArray, Index), kFrameDown);
}

void PictureButtonForm::kimButton_MouseEnter(int16_t Index) {
    (void)PutCurrentFrame(Item(kButtonArray, Index), kFrameOver);
}

void PictureButtonForm::kimButton_MouseLeave(int16_t Index) {
    (void)PutCurrentFrame(Item(kButtonArray, Index), kFrameUp);
}

void PictureButtonForm::HandleClick(ProgramState& state, int16_t Index,
                                    const std::function<bool(Procedure&)>& act, ClickRules rules) {
    // Kept in a local until the method returns, so the guard also covers the message and the last
    // frame change.
    std::optional<ButtonClick> click = ButtonClick::Begin(state, rules.formLoading);
    if (!click)
        return;
    Procedure procedure(state);
    forms::Control& button = Item(kButtonArray, Index);
    procedure.Check(PutCurrentFrame(button, kFrameDown));
    // False means that the index has no action, not that the action failed; Navigate answers true
    // even when showing the screen went wrong.
    if (!act(procedure))
        state.Messages->Show(kNotYetAvailableMessage);
    procedure.Check(PutCurrentFrame(button, rules.frameAfter));
}

bool PictureButtonForm::Navigate(Procedure& procedure, int16_t Index,
                                 std::initializer_list<int16_t> inactive) {
    constexpr int16_t kQuit = 0;
    // Index 0 is turned down even when the caller does not list it, so quitting has to be handled
    // by the form itself.
    if (!IsNavigationIndex(Index) || Index == kQuit ||
        std::find(inactive.begin(), inactive.end(), Index) != inactive.end())
        return false;
    ShowInstead(procedure, *this, NavigationTarget(Index));
    return true;
}

} // namespace app
