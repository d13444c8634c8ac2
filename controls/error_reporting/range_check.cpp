/*
 * Sorts a put into store, ignore or report. Callers must test apply rather than result, since an
 * ignored value also carries S_OK.
 */
#include "controls/error_reporting/range_check.h"

namespace controls {

PutCheck CheckPutRange(bool inRange, bool userMode, RangeRule rule, const ErrorReporter& reporter, int code) {
    if (inRange)
        return {true, base::S_OK};
    if (!userMode && rule == RangeRule::RunModeOnly)
        return {false, base::S_OK};
    return {false, reporter.Report(code)};
}

} // namespace controls
