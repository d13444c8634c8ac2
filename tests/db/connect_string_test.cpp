/*
 * Checks how a connect string is parsed into an optional password, how one is built from a
 * password, and where the database password comes from. A table of strings drives the parser
 * through accepted and refused forms, and a round trip ties the builder to the parser. The last
 * test changes the process environment, so it saves the variable first and puts it back at the
 * end.
 */
#include "platform/db/connect_string.h"
#include "platform/db/error_codes.h"
#include "platform/db/password_setting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

struct ConnectCase {
    const char* name;
    const char* connect;
    bool ok;
    // nullopt means that no password segment was given, which differs from an empty password: ";"
    // yields nullopt, while "; pwd=" yields an empty string.
    std::optional<std::string> password;
};

TEST(DbConnectString, ParsesThePasswordSegmentOnly) {
    const ConnectCase cases[] = {
        {"program form", "; pwd=quill", true, "quill"},
        {"key in any case, blanks around it", ";  PWD =abc", true, "abc"},
        {"blanks inside the password kept", "; pwd= two words ", true, " two words "},
        {"empty password", "; pwd=", true, ""},
        {"no password", ";", true, std::nullopt},
        {"empty string", "", true, std::nullopt},
        {"segment without equals", "; pwd=ab;cd", false, std::nullopt},
        {"unknown key", "; uid=admin", false, std::nullopt},
        {"password given twice", "; pwd=a; pwd=b", false, std::nullopt},
    };
    for (const ConnectCase& row : cases) {
        SCOPED_TRACE(row.name);
        base::Result<db::ConnectOptions> options = db::ParseConnectString(row.connect);
        ASSERT_EQ(options.Ok(), row.ok);
        if (!row.ok) {
            EXPECT_EQ(options.Error(), static_cast<base::Code>(db::ErrorCode::InvalidConnectString));
            // A refused string has no options to read, so the password comparison is skipped.
            continue;
        }
        EXPECT_EQ(options->password, row.password);
    }
}

TEST(DbConnectString, ProgramConnectStringRoundTrips) {
    base::Result<db::ConnectOptions> options = db::ParseConnectString(db::ConnectStringFor("s3cret word"));
    ASSERT_TRUE(options.Ok());
    EXPECT_EQ(options->password, "s3cret word");
    EXPECT_EQ(db::ConnectStringFor("x"), "; pwd=x");
}

TEST(DbPasswordSetting, EnvironmentOverridesWhenNotEmpty) {
    const char* before = std::getenv(db::kPasswordVariable);
    // The text is copied because the pointer from getenv may stop being valid once setenv or
    // unsetenv changes the variable.
    std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;

    unsetenv(db::kPasswordVariable);
    const std::string shipped = db::DatabasePassword();
    EXPECT_FALSE(shipped.empty());
    setenv(db::kPasswordVariable, "from-environment", 1);
    EXPECT_EQ(db::DatabasePassword(), "from-environment");
    // A variable that is set but empty counts as unset, so the shipped password comes back.
    setenv(db::kPasswordVariable, "", 1);
    EXPECT_EQ(db::DatabasePassword(), shipped);

    if (saved)
        setenv(db::kPasswordVariable, saved->c_str(), 1);
    else
        unsetenv(db::kPasswordVariable);
}

} // namespace
