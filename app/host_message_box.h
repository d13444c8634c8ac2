#pragma once
// The application's plain message box on the form host: the text under the program's title
// with an OK button, modal to the active form. ProgramState shows its messages through it.
//
// Interface thread only.

#include "app/message_box.h"
#include "platform/forms/application.h"

namespace app {

class HostMessageBox final : public MessageBox {
public:
    // application must outlive the box.
    explicit HostMessageBox(forms::Application& application) : m_application(application) {}
    void Show(std::string_view text) override { m_application.MsgBox(text); }

private:
    forms::Application& m_application;
};

} // namespace app
