#pragma once
// The options screen: the glossary and the index (the glossary screen in its two modes), the
// help file at its topic on frequent questions or at its finder, and the sources web page, which
// opens in the user's web browser after the web notice (frmWebWarn) has been shown. Its own
// activation unloads the glossary, so that the glossary opens in the mode chosen next.
//
// Interface thread only.

#include "app/procedure.h"
#include "app/program_state.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <cstdint>
#include <span>

namespace app {

class frmOptions final : public forms::Form {
public:
    // state must outlive the form.
    frmOptions(forms::Application& application, ProgramState& state);

    const forms::FormDesign& Design() const override;
    std::span<const forms::EventRoute> EventRoutes() const override;

    void Form_Load() override;
    void Form_Activate() override;
    void kimButton_Click(int16_t Index);
    void kimButton_MouseDown(int16_t Index);
    void kimButton_MouseEnter(int16_t Index);
    void kimButton_MouseLeave(int16_t Index);

private:
    void BuildPage();
    void ShowGlossary(Procedure& procedure, const char* mode);
    // The notice, then the sources page in the browser.
    void ShowSources(Procedure& procedure, forms::Control& button);
    void OpenSourcesPage();

    ProgramState& m_state;
};

} // namespace app
