/*
 * Carries event arguments between the firer's variants and the handler's C++ types: InvokeHandler
 * calls ConvertArgument before the handler runs and WriteBack after it for by-reference
 * parameters. A conversion that fails on the way in is reported and stops the handler; one that
 * fails on the way out is passed over.
 */
#include "platform/forms/event_route.h"

namespace forms::detail {

namespace {

// `out` is written only on success.
template <class T> bool Take(base::Result<T> converted, T& out) {
    if (!converted)
        return false;
    out = *converted;
    return true;
}

// The new value in the type the firer gave the argument; a value that does not fit leaves the
// argument as it was.
void Store(com::Variant& argument, const com::Variant& value) {
    // A handler's int32_t 0 goes back into an I2 argument as an I2 0, so the firer finds the type
    // it sent.
    com::VariantType type = argument.Referenced().Type();
    // Empty and Null set no type to convert to, so the value goes in with its own.
    if (type == com::VariantType::Empty || type == com::VariantType::Null) {
        argument.SetReferenced(value);
        return;
    }
    if (base::Result<com::Variant> converted = value.ConvertTo(type))
        argument.SetReferenced(*converted);
}

} // namespace

bool ConvertArgument(const com::Variant& argument, int16_t& out) {
    return Take(argument.ToI2(), out);
}
bool ConvertArgument(const com::Variant& argument, int32_t& out) {
    return Take(argument.ToI4(), out);
}
bool ConvertArgument(const com::Variant& argument, float& out) {
    return Take(argument.ToR4(), out);
}
bool ConvertArgument(const com::Variant& argument, double& out) {
    return Take(argument.ToR8(), out);
}
bool ConvertArgument(const com::Variant& argument, bool& out) {
    return Take(argument.ToBool(), out);
}
bool ConvertArgument(const com::Variant& argument, std::string& out) {
    return Take(argument.ToString(), out);
}
// Takes any value as it is, so a com::Variant parameter never drops the event.
bool ConvertArgument(const com::Variant& argument, com::Variant& out) {
    out = argument;
    return true;
}

void WriteBack(com::Variant& argument, int16_t value) {
    Store(argument, com::Variant::FromI2(value));
}
void WriteBack(com::Variant& argument, int32_t value) {
    Store(argument, com::Variant::FromI4(value));
}
void WriteBack(com::Variant& argument, float value) {
    Store(argument, com::Variant::FromR4(value));
}
void WriteBack(com::Variant& argument, double value) {
    Store(argument, com::Variant::FromR8(value));
}
void WriteBack(com::Variant& argument, bool value) {
    Store(argument, com::Variant::FromBool(value));
}
void WriteBack(com::Variant& argument, const std::string& value) {
    Store(argument, com::Variant::FromString(value));
}
// Referenced() is used so that Store gets the value itself, even if the handler left a
// by-reference variant.
void WriteBack(com::Variant& argument, const com::Variant& value) {
    Store(argument, value.Referenced());
}

} // namespace forms::detail
