#pragma once
// The form host's shell executor over the shell layer: the "open" operation on a web address
// opens it in the user's browser (platform/shell/web_address.h): http and https addresses only,
// handed to the opener as one argument, in the request's working folder. An address that is
// empty or refused, or a browser that does not start, is told to the user and reported to the
// caller; nothing is opened then. No other operation or kind of file is opened.
//
// Interface thread only.

#include "app/shell_help_engine.h"
#include "platform/forms/shell_executor.h"
#include "platform/shell/launcher.h"

namespace app {

class ShellWebExecutor final : public forms::ShellExecutor {
public:
    // launcher must outlive the executor; `tell` as for ShellHelpEngine.
    explicit ShellWebExecutor(shell::Launcher& launcher, TellUser tell = {})
        : m_launcher(launcher), m_tell(std::move(tell)) {}
    void SetTellUser(TellUser tell) { m_tell = std::move(tell); }

    [[nodiscard]] base::Result<void> Execute(const forms::ShellRequest& request) override;

private:
    shell::Launcher& m_launcher;
    TellUser m_tell;
};

} // namespace app
