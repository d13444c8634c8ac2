#pragma once
// The rule for range checks of property puts: an out-of-range value is an error in run mode
// (the container's ambient UserMode true) and is ignored in design mode, where the put returns
// success and leaves the value as it was. A few checks (the scroll control's ThumbPosition) hold
// in both modes.

#include "controls/error_reporting/report_error.h"
#include "imaging/kavro_error.h"
#include "platform/base/hresult.h"

namespace controls {

enum class RangeRule { RunModeOnly, BothModes };

struct PutCheck {
    // Go on and store the value.
    bool apply;
    // What the put returns when apply is false.
    base::HRESULT result;
};

// Judges a put whose value passed (inRange) or failed its range check. A failure that counts is
// reported through the reporter with code (1005 unless the property says otherwise).
[[nodiscard]] PutCheck CheckPutRange(bool inRange, bool userMode, RangeRule rule,
                                     const ErrorReporter& reporter, int code = imaging::ErrIndexOutOfRange);

} // namespace controls
