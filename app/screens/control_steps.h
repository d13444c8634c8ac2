#pragma once
// Late-bound members of a screen's controls as steps of the error convention (procedure.h): a
// get that fails, or whose value does not convert, is a failing step and answers nothing; a put
// or call that fails is a failing step. The screens reach the text and scroll controls this way.
//
// Interface thread only.

#include "app/procedure.h"
#include "platform/com/variant.h"
#include "platform/forms/control.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace app {

// The value as a 32-bit number, outside the error convention: nothing when it cannot be had.
std::optional<int32_t> LongValue(forms::Control& control, std::string_view name);

std::optional<int32_t> GetLong(Procedure& procedure, forms::Control& control, std::string_view name);
std::optional<std::string> GetString(Procedure& procedure, forms::Control& control, std::string_view name,
                                     std::initializer_list<com::Variant> arguments);
void PutLong(Procedure& procedure, forms::Control& control, std::string_view name, int32_t value);
void PutInteger(Procedure& procedure, forms::Control& control, std::string_view name, int16_t value);
void PutBoolean(Procedure& procedure, forms::Control& control, std::string_view name, bool value);
// A method; its answer, when it has one.
std::optional<com::Variant> CallStep(Procedure& procedure, forms::Control& control, std::string_view method,
                                     std::initializer_list<com::Variant> arguments = {});

// Moves a control to a place given in pixels of the screen's design, in the form's twips.
void MoveToPixels(Procedure& procedure, forms::Control& control, int32_t x, int32_t y);

} // namespace app
