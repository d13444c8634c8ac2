#pragma once
// The lesson screen reaches its controls late-bound, by member name, as steps of the error
// convention (app/procedure.h): a put, get or method call that fails is a failing step of the
// procedure it runs in, and the procedure goes on. Numbers bound for 16- and 32-bit members are
// rounded the run time's way (halves to even) as steps too: a value that does not fit fails and
// nothing is put.
//
// Interface thread only.

#include "app/procedure.h"
#include "platform/com/variant.h"
#include "platform/forms/control.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lesson {

// control.name := value.
void PutStep(app::Procedure& procedure, forms::Control& control, std::string_view name,
             const com::Variant& value);
void PutStep(app::Procedure& procedure, forms::Control& control, std::string_view name, bool value);
void PutStep(app::Procedure& procedure, forms::Control& control, std::string_view name, int16_t value);
void PutStep(app::Procedure& procedure, forms::Control& control, std::string_view name, int32_t value);
void PutStep(app::Procedure& procedure, forms::Control& control, std::string_view name, double value);
void PutStep(app::Procedure& procedure, forms::Control& control, std::string_view name, const char* value);
void PutStep(app::Procedure& procedure, forms::Control& control, std::string_view name,
             const std::string& value);

// control.name, converted; empty after a failed step.
std::optional<int32_t> GetI4Step(app::Procedure& procedure, forms::Control& control, std::string_view name);
std::optional<bool> GetBoolStep(app::Procedure& procedure, forms::Control& control, std::string_view name);
std::optional<std::string> GetTextStep(app::Procedure& procedure, forms::Control& control,
                                       std::string_view name);

// control.method(arguments); false after a failed step.
bool CallStep(app::Procedure& procedure, forms::Control& control, std::string_view method,
              std::span<const com::Variant> arguments = {});

// A number rounded to a 16- or 32-bit whole number, halves to even; empty (the step failed) when
// it does not fit.
std::optional<int16_t> RoundI2Step(app::Procedure& procedure, double value);
std::optional<int32_t> RoundI4Step(app::Procedure& procedure, double value);

// A Tag read as a number the run time's way: leading blanks skipped, an optional sign, then the
// digits up to the first other character. "" and text that is no number read 0.
int64_t TagNumber(std::string_view tag);

} // namespace lesson
