#pragma once
// OpenDatabaseFile: creates the database engine, keeps its first workspace as LessonWorkspace
// and opens AppDir + "TavDB.mdb" in it, exclusively and read-only, with the connect string of
// the database password setting, into LessonDB. Follows the error convention: a file that is
// missing, held by another copy of the program, or not opened by the password sets
// ErrorHappened (no message: LessonDebug is still off when start-up calls it). Nothing of the
// password reaches a message.

#include "app/program_state.h"

namespace app {

inline constexpr const char* kLessonDatabaseFile = "TavDB.mdb";

void OpenDatabaseFile(ProgramState& state);

} // namespace app
