#pragma once
// What the library module needs of the text control: its class description, its interfaces, how
// to create one and its registration script.

#include "platform/base/result.h"
#include "platform/com/module.h"
#include "platform/com/registration_script.h"
#include "platform/com/type_info.h"

namespace hypertext {

const com::InterfaceInfo& KavroTextEventsInterface();
const com::CoclassInfo& KavroTextClass();
// A new control counted in `module`.
[[nodiscard]] base::Result<com::ComPtr<com::IUnknown>> CreateKavroText(com::Module& module);
// The keys registration writes for the control: Control, Programmable and Insertable, misc status
// 131473, toolbox bitmap 201, verb 1 "&Properties,0,2".
com::RegistrationScript KavroTextScript();

} // namespace hypertext
