#pragma once
// A stand-in for a text control (kind "KavroText") on a form, for the rows of the screens'
// procedures that treat text controls by their kind: it keeps its placement like any control and
// records the FontScale it is given. It belongs to the form it is made for, and lives no longer.

#include "platform/forms/control.h"

#include <optional>

namespace screenfixtures {

class StandInTextControl final : public forms::Control {
public:
    StandInTextControl(forms::Form& form, const forms::TwipsRect& rect)
        : Control(
              form,
              forms::ControlDeclaration{"KAVROTEXTLibCtl.KavroText", "ktxText", forms::kNotInArray, rect, {}},
              "KavroText", forms::kFeaturePlacement | forms::kFeatureVisible) {}

    std::optional<float> fontScale;

private:
    base::Result<void> OwnPut(std::string_view name, std::span<com::Variant> arguments) override;
};

} // namespace screenfixtures
