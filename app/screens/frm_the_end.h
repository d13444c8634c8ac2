#pragma once
// The end screen: the program's way out. It presents the main menu's background, brings its
// closing picture in with an iris transition, and ends the program five seconds later or at the
// first click on it, whichever comes first.
//
// Interface thread only.

#include "app/program_state.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <span>

namespace app {

class frmTheEnd final : public forms::Form {
public:
    // state must outlive the form.
    frmTheEnd(forms::Application& application, ProgramState& state);

    const forms::FormDesign& Design() const override;
    std::span<const forms::EventRoute> EventRoutes() const override;

    void Form_Load() override;
    void Form_Click() override;
    void kbaBackdrop_Click();
    void kimImage_Click();
    void tmrTheEnd_Timer();

private:
    void BuildPage();
    // Ends the program at once: no further event of any screen runs.
    void EndProgram();

    ProgramState& m_state;
};

} // namespace app
