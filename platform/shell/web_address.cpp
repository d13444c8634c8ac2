/*
 * Checks a web address and passes it to the desktop's opener as a single argument. A refused
 * address never reaches the launcher, and an accepted one begins with its scheme, so the opener
 * cannot take it for an option.
 */
#include "platform/shell/web_address.h"

#include "platform/base/path_resolver.h"
#include "platform/shell/shell_errors.h"

#include <string>

namespace shell {

namespace {

bool StartsWithScheme(std::string_view address, std::string_view scheme) {
    if (address.size() <= scheme.size())
        return false;
    for (size_t index = 0; index < scheme.size(); ++index) {
        char character = address[index];
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
        if (character != scheme[index])
            return false;
    }
    return true;
}

} // namespace

base::Result<void> CheckWebAddress(std::string_view address) {
    if (address.empty())
        return base::Failure{kNoWebAddress};
    if (!StartsWithScheme(address, "http://") && !StartsWithScheme(address, "https://"))
        return base::Failure{kWebAddressRefused};
    for (char character : address) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte < 0x20 || byte == 0x7F)
            return base::Failure{kWebAddressRefused};
    }
    return {};
}

base::Result<void> OpenWebAddress(std::string_view address, std::string_view workingFolder,
                                  Launcher& launcher) {
    if (base::Result<void> checked = CheckWebAddress(address); !checked.Ok())
        return checked;
    // A working folder that is empty or cannot be resolved leaves this empty, and the address
    // still opens from the current folder.
    std::string folder;
    if (!workingFolder.empty()) {
        if (base::Result<std::string> resolved = base::ResolvePath(workingFolder); resolved.Ok())
            folder = *resolved;
    }
    return launcher.Launch({kOpenerProgram, std::string(address)}, folder);
}

} // namespace shell
