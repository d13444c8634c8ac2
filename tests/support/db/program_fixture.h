#pragma once
// A program state with a recording message box and a lesson database written from the project
// schema and the test's rows, opened the way start-up opens it. Header only: the shell and lesson
// tests that use it link the shell's data library themselves.

#include "app/program_state.h"
#include "platform/db/password_setting.h"
#include "support/db/fixture_database.h"
#include "support/db/recording_message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace dbfixture {

class ProgramFixture : public ::testing::Test {
protected:
    // Writes TavDB.mdb into the scratch folder and opens it as LessonDB; LessonDebug stays as
    // the test sets it (off by default, as before the System table is read).
    void OpenDatabase(std::string_view rowsText) {
        std::string diagnostic;
        ASSERT_TRUE(
            WriteDatabase(DatabasePath(), ProjectSchemaText(), rowsText, FixturePassword(), diagnostic))
            << diagnostic;
        state.LessonDB.reset();
        auto opened = db::Workspace().OpenDatabase(DatabasePath(), db::Access::Exclusive,
                                                   db::ConnectStringFor(FixturePassword()));
        ASSERT_TRUE(opened.Ok()) << opened.Error();
        state.LessonDB = std::move(*opened);
    }
    std::string DatabasePath() const { return folder.File("TavDB.mdb"); }

    ScratchFolder folder;
    RecordingMessageBox messages;
    app::ProgramState state{messages};
};

} // namespace dbfixture
