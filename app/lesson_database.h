#pragma once
// OpenDatabaseFile: creates the database engine, keeps its first workspace as LessonWorkspace
// and opens AppDir + "TavDB.mdb" in it, exclusively and read-only, with the connect string of
// the database password setting, into LessonDB. Follows the error convention: a file that is
// missing, held by another copy of the program, or not opened by the password sets
// ErrorHappened (no message: LessonDebug is still off when start-up calls it). It also answers
// the failure, so that start-up can tell the user what kept the database shut. Nothing of the
// password reaches a message.

#include "app/program_state.h"
#include "platform/base/result.h"

#include <string>

namespace app {

inline constexpr const char* kLessonDatabaseFile = "TavDB.mdb";

// The database engine's code (platform/db/error_codes.h), or the path resolver's for an
// AppDir on a drive that has no mount point.
base::Result<void> OpenDatabaseFile(ProgramState& state);

// The lesson database's file as this machine names it: AppDir + "TavDB.mdb" through the path
// resolver, or as the system wrote it when it does not resolve.
std::string LessonDatabasePath(const ProgramState& state);

} // namespace app
