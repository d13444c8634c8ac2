/*
 * Runs control puts, gets and calls, and number rounding, as checked steps of a Procedure. The
 * typed PutStep overloads wrap their value in a Variant and end in the Variant overload, which
 * does the put and the check; the typed gets share GetConverted. A failed get, call or rounding
 * comes back as an empty optional or false, while PutStep returns nothing. TagNumber stands apart,
 * parsing text with no procedure and no failure result.
 */
#include "lesson/control_steps.h"

#include <limits>
#include <vector>

namespace lesson {

void PutStep(app::Procedure& procedure, forms::Control& control, std::string_view name,
             const com::Variant& value) {
    procedure.Check(control.Put(name, value));
}

void PutStep(app::Procedure& procedure, forms::Control& control, std::string_view name, bool value) {
    PutStep(procedure, control, name, com::Variant::FromBool(value));
}

void PutStep(app::Procedure& procedure, forms::Control& control, std::string_view name, int16_t value) {
    PutStep(procedure, control, name, com::Variant::FromI2(value));
}

void PutStep(app::Procedure& procedure, forms::Control& control, std::string_view name, int32_t value) {
    PutStep(procedure, control, name, com::Variant::FromI4(value));
}

void PutStep(app::Procedure& procedure, forms::Control& control, std::string_view name, double value) {
    PutStep(procedure, control, name, com::Variant::FromR8(value));
}

// Without this overload a string literal would pick the bool one, because pointer to bool is a
// standard conversion and ranks above building a std::string.
void PutStep(app::Procedure& procedure, forms::Control& control, std::string_view name, const char* value) {
    PutStep(procedure, control, name, com::Variant::FromString(value));
}

void PutStep(app::Procedure& procedure, forms::Control& control, std::string_view name,
             const std::string& value) {
    PutStep(procedure, control, name, com::Variant::FromString(value));
}

namespace {

template <class T, class Convert>
std::optional<T> GetConverted(app::Procedure& procedure, forms::Control& control, std::string_view name,
                              Convert convert) {
    // A failed read returns before the conversion is tried, so one get fails at most one step.
    std::optional<com::Variant> value = procedure.Check(control.Get(name));
    if (!value)
        return std::nullopt;
    return procedure.Check(convert(*value));
}

} // namespace

std::optional<int32_t> GetI4Step(app::Procedure& procedure, forms::Control& control, std::string_view name) {
    return GetConverted<int32_t>(procedure, control, name, [](const com::Variant& v) { return v.ToI4(); });
}

std::optional<bool> GetBoolStep(app::Procedure& procedure, forms::Control& control, std::string_view name) {
    return GetConverted<bool>(procedure, control, name, [](const com::Variant& v) { return v.ToBool(); });
}

std::optional<std::string> GetTextStep(app::Procedure& procedure, forms::Control& control,
                                       std::string_view name) {
    return GetConverted<std::string>(procedure, control, name,
                                     [](const com::Variant& v) { return v.ToString(); });
}

bool CallStep(app::Procedure& procedure, forms::Control& control, std::string_view method,
              std::span<const com::Variant> arguments) {
    // The call may write back into by-reference arguments, so it gets copies of its own.
    std::vector<com::Variant> copies(arguments.begin(), arguments.end());
    return procedure.Check(control.Call(method, copies)).has_value();
}

std::optional<int16_t> RoundI2Step(app::Procedure& procedure, double value) {
    // The variant conversion does the rounding and the range check: 2.5 gives 2, 3.5 gives 4, and
    // 40000 is above 32767, so the step fails.
    return procedure.Check(com::Variant::FromR8(value).ToI2());
}

std::optional<int32_t> RoundI4Step(app::Procedure& procedure, double value) {
    return procedure.Check(com::Variant::FromR8(value).ToI4());
}

// For example, "  -12a3" skips two blanks, takes the sign, stops at the letter and gives -12; a
// sign without digits gives 0.
int64_t TagNumber(std::string_view tag) {
    size_t at = 0;
    while (at < tag.size() && (tag[at] == ' ' || tag[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < tag.size() && (tag[at] == '-' || tag[at] == '+')) {
        negative = tag[at] == '-';
        ++at;
    }
    // Far more digits than any id has are held at the largest value rather than wrapped.
    constexpr int64_t kLargest = std::numeric_limits<int64_t>::max() / 10 - 9;
    int64_t number = 0;
    for (; at < tag.size() && tag[at] >= '0' && tag[at] <= '9'; ++at) {
        // Tested before multiplying: number is then at most kLargest - 1, and ten times that plus
        // 9 still fits in 64 bits. Once the limit is reached, later digits are read past without
        // changing the number.
        if (number < kLargest)
            number = number * 10 + (tag[at] - '0');
    }
    return negative ? -number : number;
}

} // namespace lesson
