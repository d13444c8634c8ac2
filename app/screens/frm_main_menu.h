#pragma once
// The main menu: the hub of the tutorial. Four large picture buttons (patterns, supplies,
// options, lesson menu), the navigation bar with the program's only active Quit button, and a
// decorative overlay. A large button and the navigation button to the same screen light up
// together. Each time it becomes the active form it unloads the content screens, so that every
// screen reached from it starts from a fresh load.
//
// Interface thread only.

#include "app/procedure.h"
#include "app/program_state.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <cstdint>
#include <span>

namespace app {

class frmMainMenu final : public forms::Form {
public:
    // state must outlive the form.
    frmMainMenu(forms::Application& application, ProgramState& state);

    const forms::FormDesign& Design() const override;
    std::span<const forms::EventRoute> EventRoutes() const override;

    void Form_Load() override;
    void Form_Activate() override;
    void kimButton_Click(int16_t Index);
    void kimButton_MouseEnter(int16_t Index);
    void kimButton_MouseLeave(int16_t Index);

private:
    void BuildPage();
    // The frame on the button and on its pair partner; failures are a step of `procedure`
    // when there is one.
    void SetPairFrame(int16_t Index, int16_t frame, Procedure* procedure);

    ProgramState& m_state;
};

} // namespace app
