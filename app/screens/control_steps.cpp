/*
 * Reads, writes and calls a control's members by name and turns each outcome into a step of the
 * caller's procedure. The typed reads go through Converted, so a failed fetch and a failed
 * conversion both end in an empty optional. LongValue stands apart: it takes no procedure, so its
 * failure shows only in the empty answer. The puts return nothing, which leaves the error
 * convention as the caller's one way to learn that a put failed.
 */
#include "app/screens/control_steps.h"

#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <string>
#include <vector>

namespace app {

namespace {

// The fetch is checked before the conversion, so a value that was never had is not converted and
// one fault makes one failing step.
std::optional<com::Variant> Converted(Procedure& procedure, base::Result<com::Variant> value,
                                      com::VariantType type) {
    std::optional<com::Variant> got = procedure.Check(std::move(value));
    if (!got)
        return std::nullopt;
    return procedure.Check(got->ConvertTo(type));
}

} // namespace

std::optional<int32_t> LongValue(forms::Control& control, std::string_view name) {
    base::Result<com::Variant> value = control.Get(name);
    if (!value)
        return std::nullopt;
    // The conversion lets a control answer in another type, such as I2, and still be read with
    // AsI4.
    base::Result<com::Variant> number = value->ConvertTo(com::VariantType::I4);
    if (!number)
        return std::nullopt;
    return number->AsI4();
}

std::optional<int32_t> GetLong(Procedure& procedure, forms::Control& control, std::string_view name) {
    std::optional<com::Variant> value = Converted(procedure, control.Get(name), com::VariantType::I4);
    if (!value)
        return std::nullopt;
    return value->AsI4();
}

std::optional<std::string> GetString(Procedure& procedure, forms::Control& control, std::string_view name,
                                     std::initializer_list<com::Variant> arguments) {
    std::vector<com::Variant> indexes(arguments);
    std::optional<com::Variant> value =
        Converted(procedure, control.Get(name, indexes), com::VariantType::String);
    if (!value)
        return std::nullopt;
    return value->AsString();
}

void PutLong(Procedure& procedure, forms::Control& control, std::string_view name, int32_t value) {
    procedure.Check(control.Put(name, com::Variant::FromI4(value)));
}

void PutInteger(Procedure& procedure, forms::Control& control, std::string_view name, int16_t value) {
    procedure.Check(control.Put(name, com::Variant::FromI2(value)));
}

void PutBoolean(Procedure& procedure, forms::Control& control, std::string_view name, bool value) {
    procedure.Check(control.Put(name, com::Variant::FromBool(value)));
}

std::optional<com::Variant> CallStep(Procedure& procedure, forms::Control& control, std::string_view method,
                                     std::initializer_list<com::Variant> arguments) {
    // An initializer list gives only const elements; the vector is a mutable copy that lives until
    // the call has returned.
    std::vector<com::Variant> values(arguments);
    return procedure.Check(control.Call(method, values));
}

void MoveToPixels(Procedure& procedure, forms::Control& control, int32_t x, int32_t y) {
    // Each axis has its own factor: at 15 twips per pixel across, x = 40 moves the control to 600.
    const forms::Screen& screen = control.Owner().App().Screen();
    procedure.Check(control.Move(x * screen.TwipsPerPixelX(), y * screen.TwipsPerPixelY()));
}

} // namespace app
