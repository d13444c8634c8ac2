// ReadSystemTable over fixture System tables.

#include "app/system_table.h"
#include "support/db/program_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Strings = std::vector<std::string>;

// One table content with the outcome expected of it: the error flag, the exact list of messages
// and a check of the resulting settings.
struct SystemCase {
    const char* name;
    std::string rows; // rows of the System table, one "row ..." line each
    bool errorHappened;
    Strings messages;
    std::function<void(const app::Settings&)> check;
};

// The value goes into the row as written, so the caller supplies the quotes. That allows null as
// well: Text("BAR", "\"1\"") gives TextFieldValue="1", while Text("VIDEOSDIR", "null") gives a
// null field.
std::string Text(const char* key, const char* value) {
    return std::string("row TextFieldName=\"") + key + "\" TextFieldValue=" + value + "\n";
}
// Leaves the text columns out, so they are null in the row; the reader must get past a null text
// name to reach the numeric one.
std::string Number(const char* key, const char* value) {
    return std::string("row NumericFieldName=\"") + key + "\" NumericFieldValue=" + value + "\n";
}

// Adds one step to the program fixture: put rows into a System table, then read them into the
// fixture's state.
class AppSystemTable : public dbfixture::ProgramFixture {
protected:
    void Read(const std::string& rows) {
        OpenDatabase("table System\n" + rows);
        // Cleared after opening and before reading, so the list holds only what ReadSystemTable
        // itself reports.
        messages.shown.clear();
        app::ReadSystemTable(state);
    }
};

// The cases run one after another on the same state, so a case that expects a default also relies
// on the reader not carrying over the settings of the case before.
TEST_F(AppSystemTable, EdgeCases) {
    const SystemCase cases[] = {
        {"debug yes",
         Text("LESSONDEBUG", "\"yes\""),
         false,
         {},
         [](const app::Settings& s) { EXPECT_TRUE(s.LessonDebug); }},
        {"debug True",
         Text("LESSONDEBUG", "\"True\""),
         false,
         {},
         [](const app::Settings& s) { EXPECT_TRUE(s.LessonDebug); }},
        {"debug 1 is off",
         Text("LESSONDEBUG", "\"1\""),
         false,
         {},
         [](const app::Settings& s) { EXPECT_FALSE(s.LessonDebug); }},
        {"debug value not trimmed",
         Text("LESSONDEBUG", "\" yes\""),
         false,
         {},
         [](const app::Settings& s) { EXPECT_FALSE(s.LessonDebug); }},
        {"debug null is off without failure",
         Text("LESSONDEBUG", "null"),
         false,
         {},
         [](const app::Settings& s) { EXPECT_FALSE(s.LessonDebug); }},
        {"folder key in lower case, value with blanks",
         Text("videosdir", "\"  videos \""),
         false,
         {},
         [](const app::Settings& s) { EXPECT_EQ(s.VideosDir, "VIDEOS\\"); }},
        {"folder that already ends in a backslash, accented",
         Text("AudiosDir", "\"musique\\\\ élan\\\\\""),
         false,
         {},
         [](const app::Settings& s) { EXPECT_EQ(s.AudiosDir, "MUSIQUE\\ ÉLAN\\"); }},
        {"empty folder",
         Text("GRAPHICSDIR", "\"\""),
         false,
         {},
         [](const app::Settings& s) { EXPECT_EQ(s.GraphicsDir, "\\"); }},
        {"texts trimmed, case kept or upper",
         (Text("VERSION", "\" 1.0 Beta \"") + Text("SOURCESURL", "\" http://Example.test/A \"") +
          Text("CDVOLUMELABEL", "\" tavelin \"")),
         false,
         {},
         [](const app::Settings& s) {
             // The three texts lose their outer blanks, but only the volume label is turned to
             // upper case; the blank inside "1.0 Beta" stays.
             EXPECT_EQ(s.VersionText, "1.0 Beta");
             EXPECT_EQ(s.SourcesURL, "http://Example.test/A");
             EXPECT_EQ(s.CDVolumeLabel, "TAVELIN");
         }},
        {"numbers rounded half to even, numeric rows with a null text name",
         (Number("NOGRAPHICID", "2.5") + Number("notextid", "3.5") + Number("RCWAITTIME", "2.5")),
         false,
         {},
         [](const app::Settings& s) {
             // A tie goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
             EXPECT_EQ(s.NoGraphicID, 2);
             EXPECT_EQ(s.NoTextID, 4);
             // The multiplication by 1000 comes before the rounding. Rounding first would turn 2.5
             // into 2 and give 2000.
             EXPECT_EQ(s.RCWaitTime, 2500);
         }},
        {"unknown text key, empty numeric name",
         "row TextFieldName=\"FOO\" TextFieldValue=\"1\"\n",
         false,
         {"System Table record not handled: 'FOO"},
         [](const app::Settings&) {}},
        {"both names unknown",
         "row TextFieldName=\"A\" NumericFieldName=\"B\" NumericFieldValue=1\n",
         false,
         {"System Table record not handled: 'AB"},
         [](const app::Settings&) {}},
        {"keys are not trimmed",
         Text(" VIDEOSDIR", "\"x\""),
         false,
         {"System Table record not handled: ' VIDEOSDIR"},
         [](const app::Settings& s) { EXPECT_EQ(s.VideosDir, ""); }},
        {"a row of nulls",
         "row\n",
         false,
         {"System Table record not handled: '"},
         [](const app::Settings&) {}},
        {"later duplicate wins",
         (Text("VIDEOSDIR", "\"a\"") + Text("VIDEOSDIR", "\"b\"")),
         false,
         {},
         [](const app::Settings& s) { EXPECT_EQ(s.VideosDir, "B\\"); }},
        {"null value keeps the previous value and fails that step only",
         (Text("VIDEOSDIR", "\"a\"") + Text("VIDEOSDIR", "null") + Number("NOTEXTID", "null") +
          Text("VERSION", "\"2\"")),
         true,
         {"ErrorHappened", "ErrorHappened"},
         [](const app::Settings& s) {
             // The first row set the folder and the null in the second leaves it alone. The null
             // number likewise leaves the default -1, and the version row after both failures is
             // still read. Two failed steps give two messages.
             EXPECT_EQ(s.VideosDir, "A\\");
             EXPECT_EQ(s.NoTextID, -1);
             EXPECT_EQ(s.VersionText, "2");
         }},
        {"overflow fails the step",
         (Number("RCWAITTIME", "3000000") + Number("NOGRAPHICID", "1e10")),
         true,
         {"ErrorHappened", "ErrorHappened"},
         [](const app::Settings& s) {
             // 3000000 times 1000 is 3000000000, beyond the 2147483647 of a signed 32-bit integer,
             // and 1e10 is too large as well. Both settings keep their defaults.
             EXPECT_EQ(s.RCWaitTime, 5000);
             EXPECT_EQ(s.NoGraphicID, -1);
         }},
        {"debug off: failures silent, unknown keys still shown",
         (Text("LESSONDEBUG", "\"no\"") + Text("VIDEOSDIR", "null") + Text("BAR", "\"1\"")),
         true,
         {"System Table record not handled: 'BAR"},
         [](const app::Settings& s) { EXPECT_FALSE(s.LessonDebug); }},
        {"empty table keeps the defaults",
         "",
         true,
         {"ErrorHappened"},
         [](const app::Settings& s) {
             // Debug is on by default, which is why the failure on an empty table is reported
             // although no row could switch messages on.
             EXPECT_TRUE(s.LessonDebug);
             EXPECT_EQ(s.VideosDir, "");
             EXPECT_EQ(s.NoGraphicID, -1);
             EXPECT_EQ(s.NoTextID, -1);
             EXPECT_EQ(s.RCWaitTime, 5000);
         }},
    };
    for (const SystemCase& row : cases) {
        SCOPED_TRACE(row.name);
        Read(row.rows);
        EXPECT_EQ(state.ErrorHappened, row.errorHappened);
        // The whole list is compared, order included. A failed step adds "ErrorHappened" only
        // while LessonDebug is on: in the case that begins with "no", the null folder fails
        // silently and only the unknown key BAR is listed.
        EXPECT_EQ(messages.shown, row.messages);
        row.check(state.settings);
        // The recordset object stays in the state but is closed, after failed reads too. The
        // assertion guards the dereference that follows.
        ASSERT_TRUE(state.rsSystem);
        EXPECT_FALSE(state.rsSystem->IsOpen());
    }
}

// A key missing from the second table falls back to its default: the folder goes from "A\" to
// empty and the wait from 1000 to 5000, instead of keeping what the first read found.
TEST_F(AppSystemTable, EveryReadStartsFromTheDefaults) {
    Read(Text("VIDEOSDIR", "\"a\"") + Number("RCWAITTIME", "1"));
    EXPECT_EQ(state.settings.VideosDir, "A\\");
    Read(Text("AUDIOSDIR", "\"b\""));
    EXPECT_EQ(state.settings.VideosDir, "");
    EXPECT_EQ(state.settings.RCWaitTime, 5000);
    EXPECT_EQ(state.settings.AudiosDir, "B\\");
}

// An unknown key would add a message, so the empty list shows that the reader knows all thirteen.
// One common value per kind makes the treatment visible: folders become "YES\", the volume label
// "YES", the other texts stay "yes".
TEST_F(AppSystemTable, EveryKnownKeyIsRecognised) {
    std::string rows;
    for (const char* key : {"LESSONDEBUG", "VIDEOSDIR", "AUDIOSDIR", "GRAPHICSDIR", "TEXTRTFSDIR",
                            "BUNDLESDIR", "TEXTTXTSDIR", "VERSION", "SOURCESURL", "CDVOLUMELABEL"})
        rows += Text(key, "\"yes\"");
    for (const char* key : {"NOGRAPHICID", "NOTEXTID", "RCWAITTIME"})
        rows += Number(key, "7");
    Read(rows);
    EXPECT_FALSE(state.ErrorHappened);
    EXPECT_TRUE(messages.shown.empty());
    const app::Settings& s = state.settings;
    for (const std::string* folder :
         {&s.VideosDir, &s.AudiosDir, &s.GraphicsDir, &s.TextRTFsDir, &s.BundlesDir, &s.TextTXTsDir})
        EXPECT_EQ(*folder, "YES\\");
    EXPECT_EQ(s.VersionText, "yes");
    EXPECT_EQ(s.SourcesURL, "yes");
    EXPECT_EQ(s.CDVolumeLabel, "YES");
    EXPECT_EQ(s.NoGraphicID, 7);
    EXPECT_EQ(s.NoTextID, 7);
    // The same 7 that gives plain 7 for the two ids is multiplied by 1000 here.
    EXPECT_EQ(s.RCWaitTime, 7000);
}

// Two ways to have no table at all: first no database has been opened, then one is open that holds
// only another table. Both end as an empty table does, with the flag, one message and the
// defaults.
TEST_F(AppSystemTable, NoDatabaseOrNoTableKeepsTheDefaultsWithTheMessage) {
    messages.shown.clear();
    app::ReadSystemTable(state);
    EXPECT_TRUE(state.ErrorHappened);
    EXPECT_EQ(messages.shown, Strings{"ErrorHappened"});
    EXPECT_EQ(state.settings.RCWaitTime, 5000);

    // A database without the System table.
    std::string diagnostic;
    // Written and opened step by step because the Read helper would put a System table into the
    // database.
    ASSERT_TRUE(dbfixture::WriteDatabase(DatabasePath(), "table Other\n  Id INTEGER\n", "",
                                         dbfixture::FixturePassword(), diagnostic));
    auto opened = db::Workspace().OpenDatabase(DatabasePath(), db::Access::Exclusive,
                                               db::ConnectStringFor(dbfixture::FixturePassword()));
    ASSERT_TRUE(opened.Ok());
    // ReadSystemTable receives nothing but the state, so the opened database has to be moved into
    // it first.
    state.LessonDB = std::move(*opened);
    messages.shown.clear();
    app::ReadSystemTable(state);
    EXPECT_TRUE(state.ErrorHappened);
    EXPECT_EQ(messages.shown, Strings{"ErrorHappened"});
    EXPECT_TRUE(state.settings.LessonDebug);
}

} // namespace
