#include "app/lesson_database.h"

#include "app/procedure.h"
#include "platform/base/path_resolver.h"
#include "platform/db/connect_string.h"
#include "platform/db/password_setting.h"

namespace app {

void OpenDatabaseFile(ProgramState& state) {
    Procedure procedure(state);
    state.LessonDB.reset();
    state.Engine = std::make_unique<db::DBEngine>();
    std::optional<db::Workspace*> workspace = procedure.Check(state.Engine->Workspaces(0));
    if (!workspace)
        return;
    state.LessonWorkspace = *workspace;
    std::optional<std::string> path = procedure.Check(base::ResolvePath(state.AppDir + kLessonDatabaseFile));
    if (!path)
        return;
    std::string password = db::DatabasePassword();
    std::string connect = db::ConnectStringFor(password);
    db::WipeSecret(password);
    std::optional<std::unique_ptr<db::Database>> database =
        procedure.Check(state.LessonWorkspace->OpenDatabase(*path, db::Access::Exclusive, connect));
    db::WipeSecret(connect);
    if (database)
        state.LessonDB = std::move(*database);
}

} // namespace app
