// OpenDatabaseFile: the lesson database opened as start-up opens it.

#include "app/lesson_database.h"
#include "app/system_table.h"
#include "platform/db/error_codes.h"
#include "platform/db/password_setting.h"
#include "support/db/program_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Opens the lesson database through app::OpenDatabaseFile and checks three outcomes together: the
// returned result, state.ErrorHappened and whether state.LessonDB is set. SetUp writes a readable
// database and points state.AppDir at its folder, so a failing case changes just one thing: a
// second ProgramState, the password variable or the folder.
class AppOpenDatabaseFile : public dbfixture::ProgramFixture {
protected:
    void SetUp() override {
        std::string diagnostic;
        ASSERT_TRUE(dbfixture::WriteDatabase(
            DatabasePath(), dbfixture::ProjectSchemaText(),
            "table System\nrow NumericFieldName=\"RCWAITTIME\" NumericFieldValue=3\n",
            dbfixture::FixturePassword(), diagnostic))
            << diagnostic;
        state.AppDir = folder.Path() + "\\";
    }
};

TEST_F(AppOpenDatabaseFile, OpensTheFileInTheApplicationFolder) {
    EXPECT_TRUE(app::OpenDatabaseFile(state).Ok());
    ASSERT_FALSE(state.ErrorHappened);
    ASSERT_TRUE(state.LessonDB);
    EXPECT_NE(state.LessonWorkspace, nullptr);
    app::ReadSystemTable(state);
    // SetUp wrote 3 for RCWAITTIME and the setting reads 3000, so ReadSystemTable scales the
    // stored value by 1000.
    EXPECT_EQ(state.settings.RCWaitTime, 3000);
}

TEST_F(AppOpenDatabaseFile, ASecondCopyCannotOpenItAndSaysNothing) {
    ASSERT_TRUE(app::OpenDatabaseFile(state).Ok());
    ASSERT_TRUE(state.LessonDB);
    dbfixture::RecordingMessageBox otherMessages;
    app::ProgramState other(otherMessages);
    other.AppDir = state.AppDir;
    // state.LessonDB is still open here, and that is what makes the second open fail with
    // FileInUse.
    EXPECT_EQ(app::OpenDatabaseFile(other).Error(), static_cast<base::Code>(db::ErrorCode::FileInUse));
    EXPECT_TRUE(other.ErrorHappened);
    EXPECT_FALSE(other.LessonDB);
    EXPECT_TRUE(otherMessages.shown.empty());
}

TEST_F(AppOpenDatabaseFile, APasswordSettingThatDoesNotFitFailsWithoutShowingIt) {
    const char* before = std::getenv(db::kPasswordVariable);
    // The value is copied because the pointer from getenv may no longer hold it after setenv. An
    // unset variable is kept apart from an empty one.
    std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    setenv(db::kPasswordVariable, "not-the-password", 1);
    state.settings.LessonDebug = true;
    const base::Result<void> opened = app::OpenDatabaseFile(state);
    // The old setting comes back before the checks, because the second open further down needs the
    // right password again.
    if (saved)
        setenv(db::kPasswordVariable, saved->c_str(), 1);
    else
        unsetenv(db::kPasswordVariable);

    EXPECT_EQ(opened.Error(), static_cast<base::Code>(db::ErrorCode::NotAValidPassword));
    EXPECT_TRUE(state.ErrorHappened);
    EXPECT_FALSE(state.LessonDB);
    for (const std::string& shown : messages.shown)
        EXPECT_EQ(shown.find("not-the-password"), std::string::npos);
    // The file is not held after the failed open.
    EXPECT_TRUE(app::OpenDatabaseFile(state).Ok());
    EXPECT_FALSE(state.ErrorHappened);
}

TEST_F(AppOpenDatabaseFile, MissingFileSetsTheFlag) {
    state.AppDir = folder.Path() + "\\nowhere\\";
    EXPECT_EQ(app::OpenDatabaseFile(state).Error(), static_cast<base::Code>(db::ErrorCode::FileNotFound));
    EXPECT_TRUE(state.ErrorHappened);
    EXPECT_FALSE(state.LessonDB);
}

} // namespace
