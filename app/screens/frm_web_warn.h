#pragma once
// The web notice: a small modal window shown before the sources web page opens in the user's
// browser. It shows its picture for three seconds or until it is clicked, then hides itself,
// which ends the modal show; the options screen unloads it afterwards, so each use loads it
// afresh. Its picture "WEBW" comes from whatever group LibGeneral has when it loads (the
// options screen's "OPT").
//
// Interface thread only.

#include "app/program_state.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <span>

namespace app {

class frmWebWarn final : public forms::Form {
public:
    // state must outlive the form.
    frmWebWarn(forms::Application& application, ProgramState& state);

    const forms::FormDesign& Design() const override;
    std::span<const forms::EventRoute> EventRoutes() const override;

    void Form_Load() override;
    void Form_Click() override;
    void kbaBackdrop_Click();
    void kimImage_Click();
    void tmrWebWarn_Timer();

private:
    void BuildPage();
    void CloseNotice();

    ProgramState& m_state;
};

} // namespace app
