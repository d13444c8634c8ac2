// Opening the lesson database: the password, exclusivity, damaged files and read-only use.

#include "platform/db/database.h"
#include "platform/db/error_codes.h"
#include "platform/db/password_setting.h"
#include "support/db/fixture_database.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kSchema = "table Numbers\n  Id INTEGER\n  Label TEXT\n";
constexpr const char* kRows = "table Numbers\nrow Id=1 Label=\"one\"\nrow Id=2 Label=\"two\"\n";
constexpr const char* kPassword = "open-sesame 42";

// Results carry the general base::Code, so the database codes are cast to it before they can be
// compared.
base::Code Code(db::ErrorCode code) {
    return static_cast<base::Code>(code);
}

// Binary mode keeps the bytes exactly as stored, which both the before-and-after comparison and
// the halved copy depend on.
std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Gives each test its own freshly written, password-protected database with two rows. SetUp only
// writes the file; a test opens it through Open, so it chooses the access mode and the password
// itself.
class DbOpen : public ::testing::Test {
protected:
    void SetUp() override {
        std::string diagnostic;
        ASSERT_TRUE(dbfixture::WriteDatabase(path, kSchema, kRows, kPassword, diagnostic)) << diagnostic;
    }
    // Goes through the real connect string builder, so the tests also cover its agreement with the
    // parser. Tests that need a malformed or password-free string call the workspace directly.
    base::Result<std::unique_ptr<db::Database>> Open(db::Access access,
                                                     std::string_view password = kPassword) {
        return workspace.OpenDatabase(path, access, db::ConnectStringFor(password));
    }

    // The folder has to be declared before path, because members are initialised in declaration
    // order and path is computed from folder.
    dbfixture::ScratchFolder folder;
    std::string path = folder.File("TavDB.mdb");
    db::Workspace workspace;
};

TEST_F(DbOpen, RightPasswordReadsRows) {
    auto database = Open(db::Access::Exclusive);
    ASSERT_TRUE(database.Ok()) << database.Error();
    auto rows = (*database)->OpenRecordset("Numbers");
    ASSERT_TRUE(rows.Ok());
    EXPECT_EQ((*rows)->RecordCount(), 2);
}

TEST_F(DbOpen, WrongOrMissingPasswordFailsCleanly) {
    // The wrong password differs from the right one in its last digit only, so a near miss must be
    // refused too.
    auto wrong = Open(db::Access::Exclusive, "open-sesame 43");
    ASSERT_FALSE(wrong.Ok());
    EXPECT_EQ(wrong.Error(), Code(db::ErrorCode::NotAValidPassword));
    // Neither the password nor the connect string reaches the error text.
    const std::string_view text = db::ErrorText(wrong.Error());
    EXPECT_EQ(text.find("open-sesame"), std::string_view::npos);
    EXPECT_EQ(text.find("pwd"), std::string_view::npos);

    // Without a password the encrypted file cannot be told from a file of another kind, so the
    // expected code is UnrecognizedFormat and not NotAValidPassword.
    auto none = workspace.OpenDatabase(path, db::Access::Exclusive, ";");
    ASSERT_FALSE(none.Ok());
    EXPECT_EQ(none.Error(), Code(db::ErrorCode::UnrecognizedFormat));

    // A failed open holds no lock.
    EXPECT_TRUE(Open(db::Access::Exclusive).Ok());
}

TEST_F(DbOpen, SecondOpenOfAnExclusiveFileIsRefused) {
    auto first = Open(db::Access::Exclusive);
    ASSERT_TRUE(first.Ok());
    // An exclusive holder shuts out both modes, so a shared request is refused just like another
    // exclusive one.
    for (db::Access access : {db::Access::Exclusive, db::Access::Shared}) {
        auto second = Open(access);
        ASSERT_FALSE(second.Ok());
        EXPECT_EQ(second.Error(), Code(db::ErrorCode::FileInUse));
    }
    // The refused opens did not disturb the first one.
    auto rows = (*first)->OpenRecordset("Numbers");
    ASSERT_TRUE(rows.Ok());
    EXPECT_EQ((*rows)->RecordCount(), 2);

    (*first)->Close();
    EXPECT_TRUE(Open(db::Access::Exclusive).Ok());
}

TEST_F(DbOpen, AnotherProcessIsRefusedWhileTheFileIsHeld) {
    auto held = Open(db::Access::Exclusive);
    ASSERT_TRUE(held.Ok());
    // The lock must also hold between processes, which opens within a single process cannot show.
    // The parent keeps its database open until the child has tried the same path.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto second = Open(db::Access::Exclusive);
        // The child reports through its exit code: 0 if the open was refused with FileInUse, 1 for
        // a success or another error. _exit ends it without running destructors or the rest of the
        // test program, which belong to the parent.
        _exit(!second.Ok() && second.Error() == Code(db::ErrorCode::FileInUse) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no meaningful exit status, so a normal exit is required
    // before the status is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(DbOpen, SharedOpensCoexist) {
    auto first = Open(db::Access::Shared);
    auto second = Open(db::Access::Shared);
    EXPECT_TRUE(first.Ok());
    EXPECT_TRUE(second.Ok());
    // Existing shared holders block an exclusive open, the reverse of the case where an exclusive
    // holder blocks shared ones. Both results above must stay alive here, since they hold the
    // file.
    auto exclusive = Open(db::Access::Exclusive);
    ASSERT_FALSE(exclusive.Ok());
    EXPECT_EQ(exclusive.Error(), Code(db::ErrorCode::FileInUse));
}

TEST_F(DbOpen, MissingDamagedAndForeignFiles) {
    auto missing = workspace.OpenDatabase(folder.File("absent.mdb"), db::Access::Exclusive, "; pwd=x");
    ASSERT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Error(), Code(db::ErrorCode::FileNotFound));

    // A folder exists but is no file that can be opened, so it gets a different code from a
    // missing path.
    auto folderItself = workspace.OpenDatabase(folder.Path(), db::Access::Exclusive, "; pwd=x");
    ASSERT_FALSE(folderItself.Ok());
    EXPECT_EQ(folderItself.Error(), Code(db::ErrorCode::CannotOpenFile));

    const std::string bytes = FileBytes(path);
    const std::string truncated = folder.File("truncated.mdb");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened as a database.
    std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    auto cut = workspace.OpenDatabase(truncated, db::Access::Exclusive, db::ConnectStringFor(kPassword));
    // Damage may show at open or at the first read. A failed open is accepted with whatever code
    // it gives; a successful one must then fail when the table is read.
    if (cut.Ok()) {
        // The first page may still decrypt; the missing pages then fail the read.
        EXPECT_FALSE((*cut)->OpenRecordset("Numbers").Ok());
    }

    const std::string text = folder.File("text.mdb");
    std::ofstream(text, std::ios::binary) << "This is not a database at all, only some words.";
    auto words = workspace.OpenDatabase(text, db::Access::Exclusive, ";");
    ASSERT_FALSE(words.Ok());
    EXPECT_EQ(words.Error(), Code(db::ErrorCode::UnrecognizedFormat));

    // The file and its password are fine here, so the error can come only from the unknown key in
    // the connect string.
    auto badConnect = workspace.OpenDatabase(path, db::Access::Exclusive, "; user=admin");
    ASSERT_FALSE(badConnect.Ok());
    EXPECT_EQ(badConnect.Error(), Code(db::ErrorCode::InvalidConnectString));
}

TEST_F(DbOpen, NothingIsEverWritten) {
    const std::string before = FileBytes(path);
    {
        auto database = Open(db::Access::Exclusive);
        ASSERT_TRUE(database.Ok());
        struct Refused {
            const char* query;
            db::ErrorCode code;
        };
        const Refused refused[] = {
            {"DELETE FROM Numbers", db::ErrorCode::QuerySyntax},
            {"INSERT INTO Numbers (Id) VALUES (3)", db::ErrorCode::QuerySyntax},
            {"SELECT * FROM Numbers; DELETE FROM Numbers", db::ErrorCode::QuerySyntax},
            {"DROP TABLE Numbers", db::ErrorCode::QuerySyntax},
            {"PRAGMA key = 'other'", db::ErrorCode::QuerySyntax},
            {"PRAGMA table_info(Numbers)", db::ErrorCode::QuerySyntax},
            {"SELECTION", db::ErrorCode::TableNotFound},
            {"SELECT * FROM Missing WHERE Id = 1", db::ErrorCode::TableNotFound},
            {"Missing", db::ErrorCode::TableNotFound},
            {"SELECT * FROM Numbers WHERE Nothing = 1", db::ErrorCode::QuerySyntax},
            {"", db::ErrorCode::QuerySyntax},
        };
        for (const Refused& row : refused) {
            SCOPED_TRACE(row.query);
            auto result = (*database)->OpenRecordset(row.query);
            ASSERT_FALSE(result.Ok());
            EXPECT_EQ(result.Error(), Code(row.code));
        }
        // Leading blanks, lower-case keywords and one closing semicolon are accepted, so the
        // refusals above are not caused by mere formatting. It also shows that the database still
        // works after them.
        auto rows = (*database)->OpenRecordset("  select * from Numbers;");
        ASSERT_TRUE(rows.Ok());
        EXPECT_EQ((*rows)->RecordCount(), 2);
    }
    // The comparison comes after the inner scope, so anything written while the recordset and
    // database were being destroyed would show up as well.
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(DbOpen, RecordsetsOutliveTheirDatabase) {
    std::unique_ptr<db::Recordset> rows;
    {
        auto database = Open(db::Access::Exclusive);
        ASSERT_TRUE(database.Ok());
        auto opened = (*database)->OpenRecordset("Numbers");
        ASSERT_TRUE(opened.Ok());
        // Moving the pointer out lets the recordset survive the scope in which its database is
        // closed and destroyed.
        rows = std::move(*opened);
        (*database)->Close();
        auto afterClose = (*database)->OpenRecordset("Numbers");
        ASSERT_FALSE(afterClose.Ok());
        EXPECT_EQ(afterClose.Error(), Code(db::ErrorCode::ObjectClosed));
    }
    // The recordset still stands on its first row, whose label is "one", although the database
    // object no longer exists.
    auto label = rows->Stored("Label");
    ASSERT_TRUE(label.Ok());
    EXPECT_EQ(std::get<std::string>(*label), "one");
}

// Index 0 is the single valid one; the next index and a negative one must both be refused with an
// error.
TEST(DbEngine, OnlyTheFirstWorkspaceExists) {
    db::DBEngine engine;
    EXPECT_TRUE(engine.Workspaces(0).Ok());
    EXPECT_FALSE(engine.Workspaces(1).Ok());
    EXPECT_FALSE(engine.Workspaces(-1).Ok());
}

} // namespace
