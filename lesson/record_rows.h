#pragma once
// Records from the current row of a recordset variable, field by field as steps of the error
// convention: a null or missing field fails its step and leaves that field of the record at its
// default, and the remaining fields are still read. The step-chain walk and the event loader
// build RCChain and VideoEventList with these.

#include "app/procedure.h"
#include "lesson/records.h"

namespace lesson {

// From a RepeatContinues row.
RepeatContinue RepeatContinueFromRow(app::Procedure& procedure, const app::RecordsetVariable& row);

// From a VideoEvents row; EventTime is stored absolute (the row's time plus inTime, the clip's
// InTime) and Fired is false.
VideoEvent VideoEventFromRow(app::Procedure& procedure, const app::RecordsetVariable& row, double inTime);

} // namespace lesson
