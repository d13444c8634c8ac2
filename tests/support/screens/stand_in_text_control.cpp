/*
 * Stores a put of FontScale with exactly one argument as a float; a wrong name, argument count or
 * unconvertible value returns an error and leaves fontScale unchanged.
 */
#include "tests/support/screens/stand_in_text_control.h"

#include "platform/com/names.h"

namespace screenfixtures {

base::Result<void> StandInTextControl::OwnPut(std::string_view name, std::span<com::Variant> arguments) {
    if (!com::SameName(name, "FontScale") || arguments.size() != 1)
        return base::Failure{base::DISP_E_MEMBERNOTFOUND};
    base::Result<com::Variant> value = arguments[0].ConvertTo(com::VariantType::R4);
    if (!value)
        return base::Failure{value.Error()};
    fontScale = value->AsR4();
    return {};
}

} // namespace screenfixtures
