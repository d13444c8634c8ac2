// The error-flag convention.

#include "app/field_reads.h"
#include "app/procedure.h"
#include "support/db/program_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using dbfixture::ProgramFixture;

// Drives app::Procedure, which guards the steps of one call, and checks what it leaves in
// state.ErrorHappened and in the recorded messages. Small procedures built from a failing and a
// succeeding result show the convention first: a failed Check or Run sets the flag, the later
// steps still run, and a message appears for each failure only while LessonDebug is on. The last
// tests put real field reads and recordset moves through the same object.
base::Result<int> Failing() {
    return base::Failure{base::E_FAIL};
}
base::Result<int> Succeeding() {
    return 7;
}

// A procedure of three steps, the middle one failing: records which steps ran.
void ThreeSteps(app::ProgramState& state, std::vector<int>& ran) {
    // A new Procedure for each call is what drops the flag of the call before; a later successful
    // step of the same call does not clear it.
    app::Procedure procedure(state);
    // Check returns true for a success and false for a failure. Step 1 is recorded on true and
    // step 2 on false, so {1, 2, 3} proves both answers.
    if (procedure.Check(Succeeding()))
        ran.push_back(1);
    if (!procedure.Check(Failing()))
        ran.push_back(2);
    procedure.Run([&] { ran.push_back(3); });
}

void Clean(app::ProgramState& state) {
    app::Procedure procedure(state);
    procedure.Check(Succeeding());
}

class AppProcedure : public ProgramFixture {};

TEST_F(AppProcedure, AFailingStepSetsTheFlagAndTheNextStepStillRuns) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        // The recorder keeps messages across passes, so without this the second pass would also
        // count those of the first.
        messages.shown.clear();
        state.settings.LessonDebug = debug;
        std::vector<int> ran;
        ThreeSteps(state, ran);
        EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(state.ErrorHappened);
        EXPECT_EQ(messages.shown,
                  debug ? std::vector<std::string>{"ErrorHappened"} : std::vector<std::string>{});
    }
}

TEST_F(AppProcedure, TheFlagReportsOnlyTheLastCall) {
    state.settings.LessonDebug = true;
    std::vector<int> ran;
    ThreeSteps(state, ran);
    ASSERT_TRUE(state.ErrorHappened);
    Clean(state);
    EXPECT_FALSE(state.ErrorHappened);
    ThreeSteps(state, ran);
    EXPECT_TRUE(state.ErrorHappened);
}

TEST_F(AppProcedure, AnExceptionInAStepIsAFailingStepAndNeverEscapes) {
    state.settings.LessonDebug = true;
    bool after = false;
    {
        // The inner scope ends the Procedure before the checks, so its destruction is covered as
        // well as the throwing step.
        app::Procedure procedure(state);
        procedure.Run([] { throw std::runtime_error("step failed"); });
        procedure.Run([&] { after = true; });
    }
    EXPECT_TRUE(after);
    EXPECT_TRUE(state.ErrorHappened);
    EXPECT_EQ(messages.shown, std::vector<std::string>{"ErrorHappened"});
}

TEST_F(AppProcedure, ReadingNullAsANumberFailsItsStepOnly) {
    OpenDatabase(
        "table GraphicOverlays\nrow GraphicOverlayID=3 GraphicID=12 x=40 y=null HelpContextID=null\n");
    state.settings.LessonDebug = true;
    auto rows = state.LessonDB->OpenRecordset("GraphicOverlays");
    ASSERT_TRUE(rows.Ok());
    state.rsGraphicOverlays = std::move(*rows);

    app::Procedure procedure(state);
    std::optional<int32_t> x = app::FieldI4(procedure, state.rsGraphicOverlays, "x");
    std::optional<int32_t> y = app::FieldI4(procedure, state.rsGraphicOverlays, "y");
    std::optional<int32_t> graphic = app::FieldI4(procedure, state.rsGraphicOverlays, "GraphicID");
    std::optional<std::string> text = app::FieldString(procedure, state.rsGraphicOverlays, "HelpContextID");
    // No Graphics recordset is opened in this test, so this read fails on the recordset variable
    // itself, not on a null field.
    std::optional<int32_t> missing = app::FieldI4(procedure, state.rsGraphics, "GraphicID");
    EXPECT_EQ(x, 40);
    EXPECT_FALSE(y);
    EXPECT_EQ(graphic, 12);
    EXPECT_FALSE(text);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(state.ErrorHappened);
    // One message for each failed read: y, HelpContextID and the unopened Graphics. The two good
    // reads add none.
    EXPECT_EQ(messages.shown, std::vector<std::string>(3, "ErrorHappened"));
}

TEST_F(AppProcedure, MovingOnAnEmptyRecordsetFailsTheStepAndGoesOn) {
    // With no rows given the query below still succeeds, so the failure comes from moving in an
    // empty result.
    OpenDatabase("");
    state.settings.LessonDebug = false;
    auto rows = state.LessonDB->OpenRecordset("SELECT * FROM Graphics  WHERE GraphicID = 1");
    ASSERT_TRUE(rows.Ok());
    state.rsGraphics = std::move(*rows);
    bool reached = false;
    {
        app::Procedure procedure(state);
        procedure.Check(state.rsGraphics->MoveFirst());
        procedure.Check(state.rsGraphics->MoveNext());
        reached = true;
    }
    EXPECT_TRUE(reached);
    EXPECT_TRUE(state.ErrorHappened);
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
