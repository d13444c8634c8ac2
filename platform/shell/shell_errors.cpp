/*
 * Builds the messages for help files and web addresses that could not be opened.
 */
#include "platform/shell/shell_errors.h"

namespace shell {

std::string HelpFileMessage(std::string_view helpFile) {
    return "The help file " + std::string(helpFile) + " cannot be found.";
}

std::string WebAddressMessage(base::Code failure, std::string_view address) {
    if (failure == kNoWebAddress)
        return "There is no web address to open.";
    // Control characters are replaced one for one, so a line break in the address cannot split the
    // message.
    std::string shown;
    for (char character : address) {
        const auto byte = static_cast<unsigned char>(character);
        shown += byte < 0x20 || byte == 0x7F ? '?' : character;
    }
    if (failure == kWebAddressRefused)
        return "This web address cannot be opened: " + shown;
    // Any code other than the two tested above ends here.
    return "The web browser could not be started for " + shown;
}

} // namespace shell
