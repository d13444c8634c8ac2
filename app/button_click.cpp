/*
 * Guards a click with the program-wide Busy flag, held by an object for as long as it lives, and
 * switches between screens under the hourglass pointer.
 */
#include "app/button_click.h"

#include "platform/forms/application.h"

namespace app {

std::optional<ButtonClick> ButtonClick::Begin(ProgramState& state, DuringFormLoading formLoading) {
    if (state.Busy || (formLoading == DuringFormLoading::Refuse && state.FormLoading))
        return std::nullopt;
    state.Busy = true;
    return ButtonClick(state);
}

// A moved-from click has a null m_state, so handing the hold on does not clear Busy early.
ButtonClick::~ButtonClick() {
    if (m_state)
        m_state->Busy = false;
}

void ShowInstead(Procedure& procedure, forms::Form& current, std::string_view target, Hourglass hourglass) {
    if (hourglass == Hourglass::Yes)
        ShowHourglass(current);
    // The target is shown before the current screen hides; on failure only the pointer is put
    // back.
    if (!procedure.Check(current.App().Forms(target).Show())) {
        ShowDefaultPointer(current);
        return;
    }
    current.Hide();
}

void ShowHourglass(forms::Form& form) {
    form.App().Screen().SetMousePointer(forms::kPointerHourglass);
}

void ShowDefaultPointer(forms::Form& form) {
    form.App().Screen().SetMousePointer(forms::kPointerDefault);
}

} // namespace app
