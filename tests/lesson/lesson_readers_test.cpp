// The lesson player's readers: query texts, messages, ordering, ReadHelp and FindGraphicLink.

#include "lesson/lesson_readers.h"
#include "support/db/program_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Strings = std::vector<std::string>;

// The rows are stored out of order on purpose, so that a reader's ordering can be told from stored
// order: events as 53, 52, 51, 50, links as 63, 61, 62, steps as 12, 11. Events 51 and 52 share
// time 2 to force a tie. Help 990013 names text 404, which has no row, and overlay 71 has a null
// HelpContextID. No table has a row with id 0, the id used for a missing record.
constexpr const char* kRows = R"(
table Lessons
row LessonID=2 FirstLessonSegmentID=201 NextLessonID=-1
table LessonSegments
row LessonSegmentID=201 KavroLibGroupName="L2S1" BackgroundGraphicID=1 FirstRepeatContinueID=11 NextLessonSegmentID=-1
table RepeatContinues
row RepeatContinueID=12 Name="b" Title="Second" LessonID=2 LessonSegmentID=201 PreviousRepeatContinueID=11 NextRepeatContinueID=-1 VideoClipID=31
row RepeatContinueID=11 Name="a" Title="First" LessonID=2 LessonSegmentID=201 PreviousRepeatContinueID=-1 NextRepeatContinueID=12 VideoClipID=31
table VideoClips
row VideoClipID=31 VideoID=41 InTime=12.5 OutTime=40
table Videos
row VideoID=41 FileName="LESSON2.MPG"
table VideoEvents
row VideoEventID=53 Name="late" VideoClipID=31 EventTime=10 EventType=22 EventID=61
row VideoEventID=52 Name="tie-b" VideoClipID=31 EventTime=2 EventType=31 EventID=6
row VideoEventID=51 Name="tie-a" VideoClipID=31 EventTime=2 EventType=23 EventID=71
row VideoEventID=50 Name="start" VideoClipID=31 EventTime=0 EventType=22 EventID=62
table GraphicLinks
row GraphicLinkID=63 VideoClipID=31 GraphicID=5
row GraphicLinkID=61 VideoClipID=31 GraphicID=1
row GraphicLinkID=62 VideoClipID=31 GraphicID=7
table Graphics
row GraphicID=5 KavroLibGroupName="L2S1" KavroLibObjectName="GR05"
table TextRTFs
row TextRTFID=6 KavroLibGroupName="L2S1" KavroLibObjectName="TX06"
table GraphicOverlays
row GraphicOverlayID=71 GraphicID=5 x=10 y=20 HelpContextID=null
table Helps
row HelpID=990012 TextRTFID=6 Left=1 Top=2 Width=3 Height=4
row HelpID=990013 TextRTFID=404 Left=1 Top=2 Width=3 Height=4
)";

// One row per reader, so that a single loop can hold them all to the same convention for found and
// missing records.
struct ReaderCase {
    const char* name;
    std::function<void(app::ProgramState&, int32_t)> read;
    // A pointer to member, because each reader fills its own recordset in the program state; the
    // loop reaches it as state.*row.into.
    app::RecordsetVariable app::ProgramState::*into;
    int32_t presentId;
    // Compared character by character, so the two spaces before WHERE are part of the expected
    // text.
    const char* sqlForPresent;
    const char* sqlForMissing; // for id 0
    const char* messageForMissing;
};

class LessonReaders : public dbfixture::ProgramFixture {
protected:
    // GoogleTest builds a new fixture object for each test, so every test opens the database from
    // these rows and starts with no earlier read behind it.
    void SetUp() override { OpenDatabase(kRows); }

    // Rewinds first, so the result does not depend on where the reader left the current row.
    // Afterwards the recordset stands at its end, and a caller that wants a row must move again.
    std::vector<int32_t> Column(app::RecordsetVariable& rows, const char* field) {
        std::vector<int32_t> values;
        EXPECT_TRUE(rows->MoveFirst().Ok());
        // The guard ends the loop after 20 rows if MoveNext never reaches the end; the largest
        // table here has 4.
        for (int guard = 0; !rows->Eof() && guard < 20; ++guard) {
            values.push_back(*rows->Value(field)->ToI4());
            EXPECT_TRUE(rows->MoveNext().Ok());
        }
        return values;
    }
};

TEST_F(LessonReaders, EveryReaderBuildsItsQueryAndMessage) {
    const ReaderCase cases[] = {
        {"ReadLesson", lesson::ReadLesson, &app::ProgramState::rsLessons, 2,
         "SELECT * FROM Lessons  WHERE LessonID = 2", "SELECT * FROM Lessons  WHERE LessonID = 0",
         "There is no Lesson record for LessonID: 0"},
        {"ReadLessonSegment", lesson::ReadLessonSegment, &app::ProgramState::rsLessonSegments, 201,
         "SELECT * FROM LessonSegments  WHERE LessonSegmentID = 201",
         "SELECT * FROM LessonSegments  WHERE LessonSegmentID = 0",
         "There is no LessonSegment record for LessonSegmentID: 0"},
        {"ReadRepeatContinueRecords", lesson::ReadRepeatContinueRecords,
         &app::ProgramState::rsRepeatContinues, 201,
         "SELECT * FROM RepeatContinues  WHERE LessonSegmentID = 201",
         "SELECT * FROM RepeatContinues  WHERE LessonSegmentID = 0",
         "There are no RepeatContinue records for LessonSegmentID: 0"},
        {"ReadVideoClip", lesson::ReadVideoClip, &app::ProgramState::rsVideoClips, 31,
         "SELECT * FROM VideoClips  WHERE VideoClipID = 31",
         "SELECT * FROM VideoClips  WHERE VideoClipID = 0",
         "There is no VideoClips record for VideoClipID: 0"},
        {"ReadVideo", lesson::ReadVideo, &app::ProgramState::rsVideos, 41,
         "SELECT * FROM Videos  WHERE VideoID = 41", "SELECT * FROM Videos  WHERE VideoID = 0",
         "There is no Videos record for VideoID: 0"},
        {"ReadVideoEventRecords", lesson::ReadVideoEventRecords, &app::ProgramState::rsVideoEvents, 31,
         "SELECT * FROM VideoEvents  WHERE VideoClipID = 31 ORDER BY EventTime, VideoEventID",
         "SELECT * FROM VideoEvents  WHERE VideoClipID = 0 ORDER BY EventTime, VideoEventID",
         "There is no VideoEvents record for VideoClipID: 0"},
        {"ReadGraphic", lesson::ReadGraphic, &app::ProgramState::rsGraphics, 5,
         "SELECT * FROM Graphics  WHERE GraphicID = 5", "SELECT * FROM Graphics  WHERE GraphicID = 0",
         "There is no Graphics record for GraphicID: 0"},
        {"ReadTextRTF", lesson::ReadTextRTF, &app::ProgramState::rsTextRTFs, 6,
         "SELECT * FROM TextRTFs  WHERE TextRTFID = 6", "SELECT * FROM TextRTFs  WHERE TextRTFID = 0",
         "There is no TextRTF record for TextRTFID: 0"},
        {"ReadGraphicLinks", lesson::ReadGraphicLinks, &app::ProgramState::rsGraphicLinks, 31,
         "SELECT * FROM GraphicLinks  WHERE VideoClipID = 31 ORDER BY GraphicLinkID",
         "SELECT * FROM GraphicLinks  WHERE VideoClipID = 0 ORDER BY GraphicLinkID",
         "There is no GraphicLinks record for Video Clip: 0"},
        {"ReadGraphicOverlay", lesson::ReadGraphicOverlay, &app::ProgramState::rsGraphicOverlays, 71,
         "SELECT * FROM GraphicOverlays  WHERE GraphicOverlayID = 71",
         "SELECT * FROM GraphicOverlays  WHERE GraphicOverlayID = 0",
         "There is no GraphicOverlay record for GraphicOverlayID: 0"},
    };
    for (const ReaderCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Set again for each row, because the last part of the previous pass switched it off.
        state.settings.LessonDebug = true;
        messages.shown.clear();
        row.read(state, row.presentId);
        EXPECT_EQ(state.SQLText, row.sqlForPresent);
        // The previous pass ended with ErrorHappened set, so from the second row on this also
        // shows that a successful read clears it.
        EXPECT_FALSE(state.ErrorHappened);
        EXPECT_TRUE(messages.shown.empty());
        ASSERT_TRUE(state.*row.into);
        EXPECT_FALSE((state.*row.into)->Eof());

        // The messages need no clearing here, as the read before showed none; the single expected
        // text is this read's own.
        row.read(state, 0);
        EXPECT_EQ(state.SQLText, row.sqlForMissing);
        EXPECT_TRUE(state.ErrorHappened);
        EXPECT_EQ(messages.shown, Strings{row.messageForMissing});
        // A missing record still leaves an open recordset, standing at its end. It is not null, so
        // a caller has to go by ErrorHappened or Eof and not by the variable being set.
        ASSERT_TRUE(state.*row.into);
        EXPECT_TRUE((state.*row.into)->Eof());

        // Without LessonDebug the failure is just as real but silent: ErrorHappened is set and no
        // message shows, so the flag is the one sign common to both settings.
        state.settings.LessonDebug = false;
        messages.shown.clear();
        row.read(state, 0);
        EXPECT_TRUE(state.ErrorHappened);
        EXPECT_TRUE(messages.shown.empty());
    }
}

TEST_F(LessonReaders, ReadLessonRunsWithoutAnyScreen) {
    // Only the program state is needed: the lesson menu reads the row before the lesson exists.
    lesson::ReadLesson(state, 2);
    // An ASSERT, since the next line dereferences the recordset and its value.
    ASSERT_FALSE(state.ErrorHappened);
    EXPECT_EQ(*state.rsLessons->Value("FirstLessonSegmentID")->ToI4(), 201);
}

TEST_F(LessonReaders, EventsByTimeThenIdAndLinksById) {
    lesson::ReadVideoEventRecords(state, 31);
    // Sorted by time: 50 at 0, then 51 and 52 at 2, then 53 at 10. The tie is settled by id, as 52
    // is stored before 51.
    EXPECT_EQ(Column(state.rsVideoEvents, "VideoEventID"), (std::vector<int32_t>{50, 51, 52, 53}));
    lesson::ReadGraphicLinks(state, 31);
    EXPECT_EQ(Column(state.rsGraphicLinks, "GraphicLinkID"), (std::vector<int32_t>{61, 62, 63}));
    // Steps without an order come in stored order; the chain walk puts them in play order.
    lesson::ReadRepeatContinueRecords(state, 201);
    // Step 11 comes first in play, as its previous id is -1 and its next is 12, yet it is returned
    // second.
    EXPECT_EQ(Column(state.rsRepeatContinues, "RepeatContinueID"), (std::vector<int32_t>{12, 11}));
}

TEST_F(LessonReaders, ReadHelpReadsTheHelpAndItsText) {
    state.settings.LessonDebug = true;
    lesson::ReadHelp(state, 990012);
    EXPECT_FALSE(state.ErrorHappened);
    // ReadHelp runs two queries, first for the help row and then for the text it names, so SQLText
    // holds the second one. The id 6 comes from the help row's TextRTFID.
    EXPECT_EQ(state.SQLText, "SELECT * FROM TextRTFs  WHERE TextRTFID = 6");
    ASSERT_TRUE(state.rsHelps && state.rsHelpText);
    EXPECT_EQ(state.rsHelpText->Value("KavroLibObjectName")->AsString(), "TX06");
    // The shared text variable is not touched.
    EXPECT_FALSE(state.rsTextRTFs);

    // The help row exists but its text does not, so the message is about the text's id, 404, and
    // not the help's.
    lesson::ReadHelp(state, 990013);
    EXPECT_TRUE(state.ErrorHappened);
    EXPECT_EQ(messages.shown, Strings{"There is no TextRTF record for TextRTFID: 404"});

    messages.shown.clear();
    lesson::ReadHelp(state, 990099);
    EXPECT_TRUE(state.ErrorHappened);
    // With no help row there is no text id to follow: the Helps query stays the last one run.
    EXPECT_EQ(state.SQLText, "SELECT * FROM Helps  WHERE HelpID = 990099");
    EXPECT_EQ(messages.shown, Strings{"There is no Help record for HelpID: 990099"});
}

TEST_F(LessonReaders, FindGraphicLinkSearchesFromTheStart) {
    state.settings.LessonDebug = true;
    lesson::ReadGraphicLinks(state, 31);
    // Two moves take the current row from 61 past 62 to 63. A search that only went forward from
    // there would miss 62.
    ASSERT_TRUE(state.rsGraphicLinks->MoveNext().Ok());
    ASSERT_TRUE(state.rsGraphicLinks->MoveNext().Ok());
    lesson::FindGraphicLink(state, 62);
    EXPECT_FALSE(state.ErrorHappened);
    // Link 62 leads to graphic 7, which has no row in Graphics, so the find succeeds on the links
    // alone.
    EXPECT_EQ(*state.rsGraphicLinks->Value("GraphicID")->ToI4(), 7);

    // Kept to show that the find works on the rows already read: a reader that ran a query would
    // have replaced this text.
    const std::string sqlBefore = state.SQLText;
    lesson::FindGraphicLink(state, 64);
    EXPECT_TRUE(state.ErrorHappened);
    EXPECT_EQ(messages.shown, Strings{"There is no GraphicLinks record for GraphicLinkID: 64"});
    // No query was run.
    EXPECT_EQ(state.SQLText, sqlBefore);

    // Without any links read, the find fails through the convention.
    state.rsGraphicLinks.reset();
    messages.shown.clear();
    lesson::FindGraphicLink(state, 62);
    EXPECT_TRUE(state.ErrorHappened);
    EXPECT_EQ(messages.shown, Strings{"ErrorHappened"});
}

// The field must come through as null and not as 0 or a failed read, so that the code placing an
// overlay can tell that the row gives no help number.
TEST_F(LessonReaders, NullOverlayHelpNumberIsReadAsNull) {
    lesson::ReadGraphicOverlay(state, 71);
    ASSERT_FALSE(state.ErrorHappened);
    EXPECT_TRUE(state.rsGraphicOverlays->Value("HelpContextID")->IsNull());
}

} // namespace
