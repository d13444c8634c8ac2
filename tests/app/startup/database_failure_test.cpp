// A lesson database that will not open ends the program with a message that names the file and
// what kept it shut, and never the password.

#include "platform/db/database.h"
#include "platform/db/password_setting.h"
#include "tests/app/startup/startup_fixture.h"

#include <functional>

#include <ostream>

namespace startup_test {
namespace {

constexpr const char* kOtherKey = "not-the-setting";

class DatabaseFailure;

struct DatabaseCase {
    const char* name;
    // Puts the file (or what stands in its place) into the application folder "app".
    std::function<void(DatabaseFailure&)> arrange;
    const char* cause;
};

// Cases print as their names in test listings.
void PrintTo(const DatabaseCase& row, std::ostream* out) {
    *out << row.name;
}

class DatabaseFailure : public StartupTest, public ::testing::WithParamInterface<DatabaseCase> {
public:
    using StartupTest::MakeFile;
    using StartupTest::MakeFolder;
    using StartupTest::WriteDatabase;
    std::string DatabasePath() const { return scratch.File("app") + "/TavDB.mdb"; }
    // Another copy of the program holding the file.
    std::unique_ptr<db::Database> holder;
};

TEST_P(DatabaseFailure, EndsTheProgramWithAMessageNamingTheFileAndTheCause) {
    const DatabaseCase& row = GetParam();
    MakeFile("app/VIDEOS/LESSON1.AVI");
    row.arrange(*this);

    RunStartup();

    EXPECT_EQ(ExitStatus(), 1);
    EXPECT_FALSE(AttractShown());
    EXPECT_EQ(state->LibGeneral, nullptr) << "nothing after the open runs";
    const std::string expected =
        "Tavelin cannot open its lesson database " + scratch.File("app") + "/TavDB.mdb: " + row.cause;
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{expected});
    for (const std::string& shown : MessagesShown()) {
        EXPECT_EQ(shown.find(dbfixture::FixturePassword()), std::string::npos);
        EXPECT_EQ(shown.find(kOtherKey), std::string::npos);
    }
}

void HeldByAnotherCopy(DatabaseFailure& self) {
    self.WriteDatabase("app", kQuietSettings);
    auto opened = db::Workspace().OpenDatabase(self.DatabasePath(), db::Access::Exclusive,
                                               db::ConnectStringFor(dbfixture::FixturePassword()));
    ASSERT_TRUE(opened.Ok());
    self.holder = std::move(*opened);
}

const char* const kKeyOrDamage =
    "the database password setting (TAVELIN_DB_PASSWORD) does not open it, or the file is damaged.";

INSTANTIATE_TEST_SUITE_P(
    Causes, DatabaseFailure,
    ::testing::Values(
        DatabaseCase{"Missing", [](DatabaseFailure&) {}, "the file is missing."},
        DatabaseCase{"InUse", HeldByAnotherCopy,
                     "the file is in use; another copy of Tavelin may be running."},
        DatabaseCase{"WrittenWithAnotherKey",
                     [](DatabaseFailure& test) { test.WriteDatabase("app", kQuietSettings, kOtherKey); },
                     kKeyOrDamage},
        DatabaseCase{"Damaged",
                     [](DatabaseFailure& test) { test.MakeFile("app/TavDB.mdb", std::string(8192, '\x5a')); },
                     kKeyOrDamage},
        DatabaseCase{"AFolderInItsPlace", [](DatabaseFailure& test) { test.MakeFolder("app/TavDB.mdb"); },
                     "the file cannot be read."}),
    [](const ::testing::TestParamInfo<DatabaseCase>& info) { return info.param.name; });

} // namespace
} // namespace startup_test
