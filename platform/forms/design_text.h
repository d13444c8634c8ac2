#pragma once
// The design values of a control, in the property-bag text form, split into the lines the host
// takes itself (its extender's properties, or every property of the host's own kinds) and the
// lines the control loads through its property-bag persistence. Blank lines and comments go
// nowhere; the order of the lines is kept on each side.

#include "platform/base/result.h"

#include <span>
#include <string>
#include <string_view>

namespace forms {

struct DesignSplit {
    std::string host;
    std::string control;
};

// Lines whose property name is one of `hostNames` (any case) go to the host.
DesignSplit SplitDesignText(std::string_view text, std::span<const std::string_view> hostNames);

class Control;

// Puts each value of a design text (the host's lines) on the control by name, in order; the
// first that does not parse or is refused ends it with its code.
[[nodiscard]] base::Result<void> ApplyDesignValues(Control& control, std::string_view text);

} // namespace forms
