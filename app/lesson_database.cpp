/*
 * Replaces the engine, workspace and database held in ProgramState, each step needing the one
 * before it; a failed step marks the procedure as failed and returns the error at once.
 */
#include "app/lesson_database.h"

#include "app/procedure.h"
#include "platform/base/path_resolver.h"
#include "platform/db/connect_string.h"
#include "platform/db/password_setting.h"

namespace app {

base::Result<void> OpenDatabaseFile(ProgramState& state) {
    Procedure procedure(state);
    // The old database is let go before the assignment below replaces the engine, and LessonDB
    // stays empty if a later step fails.
    state.LessonDB.reset();
    state.Engine = std::make_unique<db::DBEngine>();
    base::Result<db::Workspace*> workspace = state.Engine->Workspaces(0);
    if (!workspace) {
        procedure.Fail();
        return base::Failure{workspace.Error()};
    }
    state.LessonWorkspace = *workspace;
    base::Result<std::string> path = base::ResolvePath(state.AppDir + kLessonDatabaseFile);
    if (!path) {
        procedure.Fail();
        return base::Failure{path.Error()};
    }
    std::string password = db::DatabasePassword();
    std::string connect = db::ConnectStringFor(password);
    db::WipeSecret(password);
    base::Result<std::unique_ptr<db::Database>> database =
        state.LessonWorkspace->OpenDatabase(*path, db::Access::Exclusive, connect);
    // Wiped before the result is looked at, so the failure path leaves no text in this string
    // either.
    db::WipeSecret(connect);
    if (!database) {
        procedure.Fail();
        return base::Failure{database.Error()};
    }
    state.LessonDB = std::move(*database);
    return {};
}

std::string LessonDatabasePath(const ProgramState& state) {
    const std::string written = state.AppDir + kLessonDatabaseFile;
    base::Result<std::string> resolved = base::ResolvePath(written);
    return resolved ? *resolved : written;
}

} // namespace app
