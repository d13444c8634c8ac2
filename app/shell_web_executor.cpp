#include "app/shell_web_executor.h"

#include "platform/base/hresult.h"
#include "platform/shell/shell_errors.h"
#include "platform/shell/web_address.h"

namespace app {

base::Result<void> ShellWebExecutor::Execute(const forms::ShellRequest& request) {
    // The program opens nothing but web pages; an empty operation is "open", as the shell has it.
    if (!request.operation.empty() && request.operation != "open")
        return base::Failure{base::E_INVALIDARG};
    base::Result<void> opened = shell::OpenWebAddress(request.file, request.folder, m_launcher);
    if (!opened && m_tell)
        m_tell(shell::WebAddressMessage(opened.Error(), request.file));
    return opened;
}

} // namespace app
