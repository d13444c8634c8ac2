#pragma once
// ReadSystemTable: fills the settings from the System table of the lesson database.
//
// Every setting first takes its default and LessonDebug turns on. Then each row, in stored
// order: its TextFieldName, upper-cased (not trimmed), is looked up among the text keys, else its
// NumericFieldName among the numeric keys; a row that names neither shows
// "System Table record not handled: '" followed by both names (null adds nothing), whatever
// LessonDebug says. A null name matches nothing. When a key occurs twice the later row wins. A
// null value of a folder, VERSION, SOURCESURL, CDVOLUMELABEL or numeric row fails that one step
// (the error convention) and the setting keeps its value; a null LESSONDEBUG gives false. An
// empty table fails moving to the first row and leaves the defaults. Follows the error
// convention; the recordset rsSystem is closed at the end.

#include "app/program_state.h"

namespace app {

inline constexpr const char* kSystemRecordNotHandled = "System Table record not handled: '";

void ReadSystemTable(ProgramState& state);

} // namespace app
