/*
 * Turns a page's class information into its plain-class registration script, copying the ProgIDs
 * and description into strings.
 */
#include "platform/com/control/page_class.h"

namespace com {

RegistrationScript PageRegistration(const CoclassInfo& coclass) {
    return PlainClassScript(coclass.clsid.ToString(), std::string(coclass.progId),
                            std::string(coclass.versionIndependentProgId), std::string(coclass.description));
}

} // namespace com
