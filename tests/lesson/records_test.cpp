// Lesson records from rows, and the one-based arrays with their limits.

#include "lesson/lesson_readers.h"
#include "lesson/lesson_state.h"
#include "lesson/record_rows.h"
#include "support/db/program_fixture.h"

#include <gtest/gtest.h>

namespace {

// Steps 11 and 12 of segment 201 are linked to each other, and both events belong to clip 31. The
// tests below depend on the details: row 12 has null in Name and PreviousRepeatContinueID, and the
// event times 0 and 1.25 count from the clip's start.
constexpr const char* kRows = R"(
table RepeatContinues
row RepeatContinueID=11 Name="a" Title="First" LessonID=2 LessonSegmentID=201 PreviousRepeatContinueID=-1 NextRepeatContinueID=12 VideoClipID=31
row RepeatContinueID=12 Name=null Title="Second" LessonID=2 LessonSegmentID=201 PreviousRepeatContinueID=null NextRepeatContinueID=-1 VideoClipID=31
table VideoEvents
row VideoEventID=50 Name="start" VideoClipID=31 EventTime=0 EventType=22 EventID=62
row VideoEventID=51 Name="later" VideoClipID=31 EventTime=1.25 EventType=23 EventID=71
)";

class LessonRecords : public dbfixture::ProgramFixture {
protected:
    void SetUp() override { OpenDatabase(kRows); }
};

TEST_F(LessonRecords, RepeatContinueFromItsRow) {
    // Reading leaves the recordset on its first row, so step 11 can be converted without a move.
    lesson::ReadRepeatContinueRecords(state, 201);
    ASSERT_FALSE(state.ErrorHappened);
    app::Procedure procedure(state);
    lesson::RepeatContinue step = lesson::RepeatContinueFromRow(procedure, state.rsRepeatContinues);
    EXPECT_FALSE(state.ErrorHappened);
    EXPECT_EQ(step.RepeatContinueID, 11);
    EXPECT_EQ(step.Name, "a");
    EXPECT_EQ(step.Title, "First");
    EXPECT_EQ(step.LessonID, 2);
    EXPECT_EQ(step.LessonSegmentID, 201);
    EXPECT_EQ(step.PreviousRepeatContinueID, -1);
    EXPECT_EQ(step.NextRepeatContinueID, 12);
    EXPECT_EQ(step.VideoClipID, 31);
}

TEST_F(LessonRecords, NullFieldsFailTheirStepsAndTheRestIsRead) {
    state.settings.LessonDebug = true;
    lesson::ReadRepeatContinueRecords(state, 201);
    ASSERT_TRUE(state.rsRepeatContinues->MoveNext().Ok());
    app::Procedure procedure(state);
    lesson::RepeatContinue step = lesson::RepeatContinueFromRow(procedure, state.rsRepeatContinues);
    EXPECT_TRUE(state.ErrorHappened);
    // One message for each null field of row 12, Name and PreviousRepeatContinueID. A failing
    // field does not end the conversion: the columns that follow them in the row still arrive.
    EXPECT_EQ(messages.shown, std::vector<std::string>(2, "ErrorHappened"));
    EXPECT_EQ(step.RepeatContinueID, 12);
    EXPECT_EQ(step.Title, "Second");
    EXPECT_EQ(step.NextRepeatContinueID, -1);
    EXPECT_EQ(step.VideoClipID, 31);
}

TEST_F(LessonRecords, VideoEventTimeIsStoredAbsolute) {
    lesson::ReadVideoEventRecords(state, 31);
    app::Procedure procedure(state);
    // The last argument is the clip's start, added to the row's EventTime: 0 + 12.5 = 12.5 here
    // and 1.25 + 12.5 = 13.75 for the next row. The conversion does not move the recordset, so the
    // test has to.
    lesson::VideoEvent first = lesson::VideoEventFromRow(procedure, state.rsVideoEvents, 12.5);
    ASSERT_TRUE(state.rsVideoEvents->MoveNext().Ok());
    lesson::VideoEvent second = lesson::VideoEventFromRow(procedure, state.rsVideoEvents, 12.5);
    EXPECT_FALSE(state.ErrorHappened);
    EXPECT_DOUBLE_EQ(first.EventTime, 12.5);
    EXPECT_DOUBLE_EQ(second.EventTime, 13.75);
    EXPECT_EQ(second.VideoEventID, 51);
    EXPECT_EQ(second.Name, "later");
    EXPECT_EQ(second.VideoClipID, 31);
    EXPECT_EQ(second.EventType, 23);
    EXPECT_EQ(second.EventID, 71);
    EXPECT_FALSE(second.Fired);

    // At EOF every field fails and the record keeps its defaults.
    ASSERT_TRUE(state.rsVideoEvents->MoveNext().Ok());
    lesson::VideoEvent none = lesson::VideoEventFromRow(procedure, state.rsVideoEvents, 12.5);
    // ErrorHappened was still false after the second event, so this error can only come from the
    // reads since then.
    EXPECT_TRUE(state.ErrorHappened);
    EXPECT_EQ(none.VideoEventID, 0);
}

TEST(LessonOneBasedList, IndexesAreCheckedAndContentsKept) {
    lesson::LessonState lessonState;
    auto& chain = lessonState.RCChain;
    // A new list has no elements, so even index 1 is refused until the first Resize.
    EXPECT_FALSE(chain.Element(1).Ok());
    ASSERT_TRUE(chain.Resize(2).Ok());
    (*chain.Element(1))->RepeatContinueID = 11;
    (*chain.Element(2))->RepeatContinueID = 12;
    ASSERT_TRUE(chain.Resize(3).Ok());
    EXPECT_EQ((*chain.Element(1))->RepeatContinueID, 11);
    EXPECT_EQ((*chain.Element(2))->RepeatContinueID, 12);
    EXPECT_EQ((*chain.Element(3))->RepeatContinueID, 0);
    // With three elements the valid indexes are 1 to 3. Tried are zero, a negative, one past the
    // end, and 2^40, which does not fit in 32 bits.
    for (int64_t index : {int64_t{0}, int64_t{-1}, int64_t{4}, int64_t{1} << 40}) {
        SCOPED_TRACE(index);
        auto element = chain.Element(index);
        ASSERT_FALSE(element.Ok());
        EXPECT_EQ(element.Error(), base::DISP_E_BADINDEX);
    }
}

TEST(LessonOneBasedList, GrowsOnePastItsLimitAndNoFurther) {
    lesson::LessonState lessonState;
    EXPECT_EQ(lesson::MaxRepeatContinues, 100);
    EXPECT_EQ(lesson::MaxVideoEvents, 1000);
    // The extra element is needed by the loaders: a chain or event list that is too long ends with
    // one empty element past the limit.
    EXPECT_TRUE(lessonState.RCChain.Resize(101).Ok());
    EXPECT_FALSE(lessonState.RCChain.Resize(102).Ok());
    // A refused Resize leaves the count as it was.
    EXPECT_EQ(lessonState.RCChain.Count(), 101);
    EXPECT_TRUE(lessonState.VideoEventList.Resize(1001).Ok());
    EXPECT_FALSE(lessonState.VideoEventList.Resize(1002).Ok());
    EXPECT_FALSE(lessonState.VideoEventList.Resize(-1).Ok());
    EXPECT_TRUE(lessonState.VideoEventList.Element(1001).Ok());
}

} // namespace
