/*
 * Passes the form host's help requests to the shell layer and turns a failed opening into a
 * message for the user.
 */
#include "app/shell_help_engine.h"

#include "platform/shell/help_file.h"
#include "platform/shell/shell_errors.h"

namespace app {

void ShellHelpEngine::ShowHelp(uint32_t owner, std::string_view file, forms::HelpCommand command,
                               uint32_t data) {
    (void)owner;
    // Anything other than Finder is opened as a context topic.
    const shell::HelpCommand shellCommand =
        command == forms::HelpCommand::Finder ? shell::HelpCommand::Finder : shell::HelpCommand::Context;
    base::Result<void> opened = shell::OpenHelpFile(file, shellCommand, data, m_launcher);
    // m_tell may still be unset, and calling an empty std::function throws, so a failure then
    // stays silent.
    if (opened || !m_tell)
        return;
    if (opened.Error() == shell::kHelpFileMissing)
        m_tell(shell::HelpFileMessage(file));
    else
        m_tell("The help file " + std::string(file) + " could not be opened: the web browser did not start.");
}

} // namespace app
