#pragma once
// The form host's help engine over the shell layer: a help file is a folder of pages opened in
// the user's browser (platform/shell/help_file.h), the topic's page for a context and the
// contents page for the finder. A help file that cannot be found is told to the user once per
// request, naming it; nothing is opened then.
//
// Interface thread only.

#include "platform/forms/help_engine.h"
#include "platform/shell/launcher.h"

#include <functional>
#include <string>
#include <string_view>

namespace app {

// How the glue tells the user something: a plain message box of the program.
using TellUser = std::function<void(std::string_view text)>;

class ShellHelpEngine final : public forms::HelpEngine {
public:
    // launcher must outlive the engine. `tell` may be set later (the message boxes come with
    // the application, which takes the engine when it is made).
    explicit ShellHelpEngine(shell::Launcher& launcher, TellUser tell = {})
        : m_launcher(launcher), m_tell(std::move(tell)) {}
    void SetTellUser(TellUser tell) { m_tell = std::move(tell); }

    void ShowHelp(uint32_t owner, std::string_view file, forms::HelpCommand command, uint32_t data) override;

private:
    shell::Launcher& m_launcher;
    TellUser m_tell;
};

} // namespace app
