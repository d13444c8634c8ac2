#pragma once
// Forms that stand in for the rest of the program in the screens' tests: the start-up form that
// hosts the three library controls, and plain stand-ins for the screens built elsewhere (the
// pattern menu, the supplies page, the lesson menu, the glossary ...). A stand-in records its
// load, activation and unload in a shared log as "<form>.Load" and the like, runs the test's hook
// for its name at each, and puts the mouse pointer back at activation as every screen does.

#include "app/message_box.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace screenfixtures {

// The start-up form's three library controls, never shown.
class StartupStandIn final : public forms::Form {
public:
    explicit StartupStandIn(forms::Application& application) : Form(application) {}
    const forms::FormDesign& Design() const override;
};

struct StandInScript {
    std::vector<std::string> log;
    // By form name; they hold across reloads.
    std::map<std::string, std::function<void(forms::Form&)>> onLoad, onActivate;
};

class StandInForm final : public forms::Form {
public:
    // script must outlive the form.
    StandInForm(forms::Application& application, StandInScript& script)
        : Form(application), m_script(script) {}
    const forms::FormDesign& Design() const override;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

private:
    void Note(const char* event, const std::map<std::string, std::function<void(forms::Form&)>>& hooks);

    StandInScript& m_script;
};

// The program's message box on the form host's, as start-up binds it: the text under the
// program's title with an OK button.
class FormsMessageBox final : public app::MessageBox {
public:
    explicit FormsMessageBox(forms::Application& application) : m_application(application) {}
    void Show(std::string_view text) override { (void)m_application.MsgBox(text); }

private:
    forms::Application& m_application;
};

} // namespace screenfixtures
