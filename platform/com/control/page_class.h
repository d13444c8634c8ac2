#pragma once
// What a control library's class table needs of a property page class: its registration (the
// plain-class script under the class's ProgIDs and description) and an entry that creates it.
//
//   const com::CoclassInfo& KavroImagePropsClass();
//   const com::ClassEntry entry{&KavroImagePropsClass(), &CreateKavroImageProps,
//                               &com::PageClassScript<&KavroImagePropsClass>};

#include "platform/com/module.h"
#include "platform/com/registration_script.h"
#include "platform/com/type_info.h"

namespace com {

// ProgID and version-independent ProgID, each with the description, and the class key (removed
// and rewritten) with Programmable and InprocServer32 (Apartment); no toolbox bitmap, no misc
// status.
RegistrationScript PageRegistration(const CoclassInfo& coclass);

template <const CoclassInfo& (*Class)()> RegistrationScript PageClassScript() {
    return PageRegistration(Class());
}

} // namespace com
