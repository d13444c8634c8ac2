// The shell's readers: their exact query texts, their messages, their recordset variables.

#include "app/readers.h"
#include "support/db/program_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Strings = std::vector<std::string>;

// Runs the shell's reader functions on a small database and checks the exact query left in
// state.SQLText, the message for a missing record and the recordset variable each one fills. One
// table of cases takes the readers that look up an id through the same reads: a present id, a
// missing one with and without messages, and the present one again. Further tests cover the
// whole-table readers, row order, and a table or database that is not there. The Attract and Tips
// rows stand out of order here, so a query without its ORDER BY would be noticed.
constexpr const char* kRows = R"(
table Graphics
row GraphicID=5 KavroLibGroupName="ATTR" KavroLibObjectName="AT01"
table TextRTFs
row TextRTFID=6 KavroLibGroupName="SUPP" KavroLibObjectName="SU01"
table Attract
row ShowTime=10 GraphicID=5 WipeInType=3 WipeInSpeed=20
row ShowTime=2 GraphicID=5 WipeInType=1 WipeInSpeed=10
row ShowTime=0.5 GraphicID=5 WipeInType=0 WipeInSpeed=0
table AudioWAVClips
row AudioWAVID=3 InTime=1.5 OutTime=30
table AudioWAVs
row AudioWAVID=3 FileName="THEME.WAV"
table Tips
row TipID=8 Sequence=10 AssetType=21 AssetID=5 VideoOverlayGraphicID=-1
row TipID=8 Sequence=2 AssetType=31 AssetID=6 VideoOverlayGraphicID=-1
row TipID=8 Sequence=1 AssetType=12 AssetID=4 VideoOverlayGraphicID=-1
table VideoClips
row VideoClipID=4 VideoID=9 InTime=12.5 OutTime=20
table Videos
row VideoID=9 FileName="TIP1.MPG"
table Supplies
row SupplyID=1 Sequence=2 AssetID=5 FrameInsertIndex=10
row SupplyID=1 Sequence=1 AssetID=6 FrameInsertIndex=0
table Patterns
row PatternID=2 Sequence=1 AssetID=6 FrameInsertIndex=0
)";

// One row for each reader that takes an id. The loop treats them all alike, so a new reader needs
// only a row here and a matching record in kRows.
struct ReaderCase {
    const char* name;
    std::function<void(app::ProgramState&, int32_t)> read;
    // A pointer to member, so that the loop can look into the variable that this reader fills. The
    // lesson's and the tips' readers of the same table have different ones.
    app::RecordsetVariable app::ProgramState::*into;
    int32_t presentId;
    // Compared character by character, including the double space before WHERE that most of these
    // queries have and the AudioWAVs query has not.
    const char* sqlForPresent;
    const char* sqlForMissing; // for id -3
    // The wording is not uniform: app::ReadGraphic says "Graphics record" and tips::ReadGraphic
    // says "Graphic record", so it cannot be derived from the table name.
    const char* messageForMissing;
};

class AppReaders : public dbfixture::ProgramFixture {
protected:
    // Each test starts from the same rows; a test that needs other contents replaces the database
    // itself.
    void SetUp() override { OpenDatabase(kRows); }
};

TEST_F(AppReaders, EveryReaderBuildsItsQueryAndMessage) {
    const ReaderCase cases[] = {
        {"ReadGraphic", app::ReadGraphic, &app::ProgramState::rsGraphics, 5,
         "SELECT * FROM Graphics  WHERE GraphicID = 5", "SELECT * FROM Graphics  WHERE GraphicID = -3",
         "There is no Graphics record for GraphicID: -3"},
        {"ReadTextRTF", app::ReadTextRTF, &app::ProgramState::rsTextRTFs, 6,
         "SELECT * FROM TextRTFs  WHERE TextRTFID = 6", "SELECT * FROM TextRTFs  WHERE TextRTFID = -3",
         "There is no TextRTF record for TextRTFID: -3"},
        {"attract ReadAudioWAV", app::attract::ReadAudioWAV, &app::ProgramState::rsAudioWAVs, 3,
         "SELECT * FROM AudioWAVs WHERE AudioWAVID = 3", "SELECT * FROM AudioWAVs WHERE AudioWAVID = -3",
         "There is no AudioWAVs record for clip: -3"},
        {"tips ReadTips", app::tips::ReadTips, &app::ProgramState::rsTips, 8,
         "SELECT * FROM Tips  WHERE TipID = 8 ORDER BY TipID, Sequence",
         "SELECT * FROM Tips  WHERE TipID = -3 ORDER BY TipID, Sequence",
         "There is no Tips record for TipID: -3"},
        {"tips ReadVideoClip", app::tips::ReadVideoClip, &app::ProgramState::rsTipVideoClips, 4,
         "SELECT * FROM VideoClips  WHERE VideoClipID = 4",
         "SELECT * FROM VideoClips  WHERE VideoClipID = -3",
         "There is no VideoClips record for VideoClipID: -3"},
        {"tips ReadVideo", app::tips::ReadVideo, &app::ProgramState::rsTipVideos, 9,
         "SELECT * FROM Videos  WHERE VideoID = 9", "SELECT * FROM Videos  WHERE VideoID = -3",
         "There is no Videos record for VideoID: -3"},
        {"tips ReadTextRTF", app::tips::ReadTextRTF, &app::ProgramState::rsTipTextRTFs, 6,
         "SELECT * FROM TextRTFs  WHERE TextRTFID = 6", "SELECT * FROM TextRTFs  WHERE TextRTFID = -3",
         "There is no TextRTF record for TextRTFID: -3"},
        {"tips ReadGraphic", app::tips::ReadGraphic, &app::ProgramState::rsTipGraphics, 5,
         "SELECT * FROM Graphics  WHERE GraphicID = 5", "SELECT * FROM Graphics  WHERE GraphicID = -3",
         "There is no Graphic record for GraphicID: -3"},
        {"pages ReadSupplies", app::pages::ReadSupplies, &app::ProgramState::rsSupplies, 1,
         "SELECT * FROM Supplies  WHERE SupplyID = 1 ORDER BY SupplyID, Sequence",
         "SELECT * FROM Supplies  WHERE SupplyID = -3 ORDER BY SupplyID, Sequence",
         "There is no Supplies record for SupplyID: -3"},
        {"pages ReadPatterns", app::pages::ReadPatterns, &app::ProgramState::rsPatterns, 2,
         "SELECT * FROM Patterns  WHERE PatternID = 2 ORDER BY PatternID, Sequence",
         "SELECT * FROM Patterns  WHERE PatternID = -3 ORDER BY PatternID, Sequence",
         "There is no Patterns record for PatternID: -3"},
    };
    for (const ReaderCase& row : cases) {
        SCOPED_TRACE(row.name);
        state.settings.LessonDebug = true;
        // Cleared for every reader, because the recorder would otherwise still hold messages from
        // the row before.
        messages.shown.clear();
        row.read(state, row.presentId);
        EXPECT_EQ(state.SQLText, row.sqlForPresent);
        EXPECT_FALSE(state.ErrorHappened);
        EXPECT_TRUE(messages.shown.empty());
        // Fatal on failure, since the next line dereferences the variable.
        ASSERT_TRUE(state.*row.into);
        EXPECT_FALSE((state.*row.into)->Eof());

        // No row in kRows has the id -3, so the query runs well and finds nothing. That still
        // counts as an error for the caller.
        row.read(state, -3);
        EXPECT_EQ(state.SQLText, row.sqlForMissing);
        EXPECT_TRUE(state.ErrorHappened);
        EXPECT_EQ(messages.shown, Strings{row.messageForMissing});
        // The variable holds the empty result.
        ASSERT_TRUE(state.*row.into);
        EXPECT_TRUE((state.*row.into)->Eof());

        // Without LessonDebug the missing record sets the flag as before but shows nothing.
        state.settings.LessonDebug = false;
        messages.shown.clear();
        row.read(state, -3);
        EXPECT_TRUE(state.ErrorHappened);
        EXPECT_TRUE(messages.shown.empty());

        // The next successful read clears the flag again.
        row.read(state, row.presentId);
        EXPECT_FALSE(state.ErrorHappened);
    }
}

TEST_F(AppReaders, WholeTableReadersOfTheAttractScreen) {
    state.settings.LessonDebug = true;
    app::attract::ReadAttract(state);
    EXPECT_EQ(state.SQLText, "SELECT * FROM Attract ORDER BY ShowTime");
    ASSERT_TRUE(state.rsAttract);
    std::vector<double> times;
    // The guard ends the loop after ten rows, so a recordset that never reaches its end fails the
    // comparison below instead of hanging the test.
    for (int guard = 0; !state.rsAttract->Eof() && guard < 10; ++guard) {
        times.push_back(state.rsAttract->Value("ShowTime")->AsR8());
        ASSERT_TRUE(state.rsAttract->MoveNext().Ok());
    }
    // The order is numeric: compared as text, 10 would come before 2.
    EXPECT_EQ(times, (std::vector<double>{0.5, 2, 10}));

    app::attract::ReadAudioWAVClips(state);
    EXPECT_EQ(state.SQLText, "SELECT * FROM AudioWAVClips");
    EXPECT_FALSE(state.ErrorHappened);

    // Replaces the rows of SetUp with empty tables. Here an empty table is an error for both
    // readers, unlike the successful reads above.
    OpenDatabase("");
    app::attract::ReadAttract(state);
    app::attract::ReadAudioWAVClips(state);
    EXPECT_TRUE(state.ErrorHappened);
    // The messages stand in call order and prove that both readers failed; the flag alone speaks
    // only for the last call.
    EXPECT_EQ(messages.shown,
              (Strings{"There is no Attract records.", "There are no AudioWAVClips records."}));
}

TEST_F(AppReaders, TipsRowsComeInSequenceOrderAndLeaveTheLessonsRowsAlone) {
    app::ReadGraphic(state, 5);
    app::tips::ReadTips(state, 8);
    std::vector<int32_t> sequence;
    for (int guard = 0; !state.rsTips->Eof() && guard < 10; ++guard) {
        sequence.push_back(*state.rsTips->Value("Sequence")->ToI4());
        ASSERT_TRUE(state.rsTips->MoveNext().Ok());
    }
    // Written as 10, 2, 1 in kRows. The 10 at the end also shows that Sequence is compared as a
    // number.
    EXPECT_EQ(sequence, (std::vector<int32_t>{1, 2, 10}));
    // This read finds no row and empties the tips' own graphics variable. The lesson's rsGraphics
    // must still stand on graphic 5, whose object is AT01.
    app::tips::ReadGraphic(state, -1);
    ASSERT_TRUE(state.rsGraphics);
    EXPECT_EQ(state.rsGraphics->Value("KavroLibObjectName")->AsString(), "AT01");
}

TEST_F(AppReaders, AReaderWithoutItsTableOrDatabaseFailsThroughTheConvention) {
    state.settings.LessonDebug = true;
    // Fills rsGraphics first, so that the failing read further down has an old row it could
    // wrongly leave behind.
    app::ReadGraphic(state, 5);
    ASSERT_TRUE(state.rsGraphics);

    std::string diagnostic;
    ASSERT_TRUE(dbfixture::WriteDatabase(DatabasePath(), "table Other\n  Id INTEGER\n", "",
                                         dbfixture::FixturePassword(), diagnostic));
    // The old connection has to go first, because the next statement asks for exclusive access to
    // the same path.
    state.LessonDB.reset();
    auto opened = db::Workspace().OpenDatabase(DatabasePath(), db::Access::Exclusive,
                                               db::ConnectStringFor(dbfixture::FixturePassword()));
    ASSERT_TRUE(opened.Ok());
    state.LessonDB = std::move(*opened);
    messages.shown.clear();
    app::ReadGraphic(state, 5);
    EXPECT_TRUE(state.ErrorHappened);
    // A query that cannot run gives the general message of a failed step; the "There is no ..."
    // texts are for a query that ran and found nothing.
    EXPECT_EQ(messages.shown, Strings{"ErrorHappened"});
    // No stale row of the earlier read remains.
    EXPECT_FALSE(state.rsGraphics);

    state.LessonDB.reset();
    messages.shown.clear();
    app::tips::ReadTips(state, 8);
    EXPECT_TRUE(state.ErrorHappened);
    EXPECT_EQ(messages.shown, Strings{"ErrorHappened"});
    // The query text is stored even though there is no database to run it on, so it can still be
    // looked at after the failure.
    EXPECT_EQ(state.SQLText, "SELECT * FROM Tips  WHERE TipID = 8 ORDER BY TipID, Sequence");
}

} // namespace
