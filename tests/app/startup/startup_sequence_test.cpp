// The start-up sequence from its first step to the attract screen: what a working start leaves
// behind, the colour-depth check and its exits, and a System table that cannot be read.

#include "app/library_control.h"
#include "app/screens/frm_startup.h"
#include "platform/base/display.h"
#include "platform/forms/screen.h"
#include "tests/app/startup/startup_fixture.h"

#include <ostream>

namespace startup_test {
namespace {

// Setup, one run and inspection: the folder and the dirty state must be in place before
// RunStartup, because everything below reads what that single run left in the state, the forms and
// the message list.
TEST_F(StartupTest, AWorkingStartSetsTheProgramUpAndShowsTheAttractScreen) {
    // Both rows differ from the defaults, debug on and a wait of 5000, so the checks on the
    // settings further down can only pass if the table was really read.
    MakeWorkingApplicationFolder("row TextFieldName=\"LESSONDEBUG\" TextFieldValue=\"no\"\n"
                                 "row NumericFieldName=\"RCWAITTIME\" NumericFieldValue=2.5\n");
    // Flags a previous run could have left; start-up clears them.
    state->Paused = state->Playing = state->RCWaiting = state->Busy = true;
    state->FormLoading = state->VideoDragging = state->PopupShowing = true;
    // The numbers are non-zero so that the reset to 0 shows; a start-up that left these fields
    // alone would fail here.
    state->MovieSlot = 2;
    state->StartLessonRequest = 3;
    state->StartRCRequest = 4;

    RunStartup();

    EXPECT_TRUE(AttractShown());
    EXPECT_EQ(attractLoads, 1);
    EXPECT_EQ(ExitStatus(), std::nullopt);
    EXPECT_TRUE(MessagesShown().empty());
    forms::FormSlot& startup = App().Forms("frmStartup");
    EXPECT_TRUE(startup.IsLoaded());
    EXPECT_FALSE(startup.Visible()) << "the start-up form is never shown";
    // The pointer is still the hourglass when start-up is over, so whatever follows has to put it
    // back itself.
    EXPECT_EQ(App().Screen().MousePointer(), forms::kPointerHourglass);

    EXPECT_EQ(state->TabHeadPrefix, "-- ");
    EXPECT_EQ(state->TabHeadSuffix, " --");
    EXPECT_EQ(state->AppDir, Folder("app"));
    EXPECT_EQ(state->MediaRoot, Folder("app"));
    EXPECT_TRUE(state->LessonDB);
    EXPECT_FALSE(state->settings.LessonDebug);
    // The table holds 2.5 and the setting is that value times 1000, so the fraction survives: 2.5
    // becomes 2500.
    EXPECT_EQ(state->settings.RCWaitTime, 2500);
    for (bool flag : {state->Paused, state->Playing, state->RCWaiting, state->Busy, state->FormLoading,
                      state->VideoDragging, state->PopupShowing})
        EXPECT_FALSE(flag);
    EXPECT_EQ(state->MovieSlot, 0);
    EXPECT_EQ(state->StartLessonRequest, 0);
    EXPECT_EQ(state->StartRCRequest, 0);
    EXPECT_TRUE(environment.labelsRead.empty()) << "media in the application folder: no drive is asked";
}

// Start-up publishes the three library controls through plain variables in the state. The test
// checks that they are set, that they are distinct, and that they become null again when the form
// that owns the controls is unloaded.
TEST_F(StartupTest, TheLibraryVariablesReferToTheThreeControlsOfTheStartupForm) {
    MakeWorkingApplicationFolder();
    WriteLibrary("app/TavLib.Lib");
    RunStartup();

    forms::Form* startup = App().Forms("frmStartup").Loaded();
    ASSERT_NE(startup, nullptr);
    // These are assertions that stop the test, not expectations, because the pointers are
    // dereferenced below.
    ASSERT_NE(state->LibGeneral, nullptr);
    ASSERT_NE(state->LibMCom, nullptr);
    ASSERT_NE(state->LibLCom, nullptr);
    app::Procedure procedure(*state);
    // The file name is appended directly, so Folder has to return its path with the separator at
    // the end.
    const std::string libraryFile = Folder("app") + "TavLib.Lib";
    for (const char* name : {"kliLibrary", "kliLibraryMCom", "kliLibraryLCom"}) {
        SCOPED_TRACE(name);
        forms::Control* control = startup->FindControl(name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->IsKind("KavroLib"));
        // Properties are read by name and come back as a result that may hold a failure, so Ok is
        // asserted before the value is used.
        base::Result<com::Variant> file = control->Get("LibraryFile");
        ASSERT_TRUE(file.Ok());
        EXPECT_EQ(file->AsString(), libraryFile);
        base::Result<com::Variant> preload = control->Get("Preload");
        ASSERT_TRUE(preload.Ok());
        EXPECT_TRUE(preload->AsBool());
    }
    // Each variable reaches its own control: a group set through one is not the others'.
    state->LibMCom->SetGroupName(procedure, "MCOM");
    // The group MCOM has one object in the library written above. The other two controls load the
    // same file, yet their group names stay empty, which shows that the selection belongs to the
    // control and not to the library.
    EXPECT_EQ(state->LibMCom->NumObjects(procedure), 1);
    EXPECT_EQ(state->LibGeneral->GroupName(procedure), "");
    EXPECT_EQ(state->LibLCom->GroupName(procedure), "");
    EXPECT_FALSE(state->ErrorHappened);

    // The variables let go of the controls with the form.
    App().Forms("frmStartup").Unload();
    // Unloading the form sets the variables to null, so code that may run after it must test them
    // before use.
    EXPECT_EQ(state->LibGeneral, nullptr);
    EXPECT_EQ(state->LibMCom, nullptr);
    EXPECT_EQ(state->LibLCom, nullptr);
}

// One display and its expected fate. The refused flag alone decides whether the test looks for the
// attract screen and an open database, or for the message and the exit status.
struct DepthCase {
    const char* name;
    base::DisplayDescription display;
    bool refused;
};

// Cases print as their names in test listings.
void PrintTo(const DepthCase& row, std::ostream* out) {
    *out << row.name;
}

// Builds a display of the kind that suits the depth: 8 gives a palette device, 15 a high-colour
// display without the 565 layout, 16 one with it, and 24 the default description.
base::DisplayDescription DisplayAt(int bitsPerPixel) {
    base::DisplayDescription display = bitsPerPixel == 8 ? base::DisplayDescription::PaletteDisplay()
                                       : bitsPerPixel < 24
                                           ? base::DisplayDescription::HighColourDisplay(bitsPerPixel == 16)
                                           : base::DisplayDescription();
    // Set last, so the depth is the one asked for whatever the chosen description came with; 15
    // and 16 share one factory function.
    display.bitsPerPixel = bitsPerPixel;
    return display;
}

// Joins the start-up fixture with gtest's parameter interface, which TEST_P needs for GetParam.
class ColourDepth : public StartupTest, public ::testing::WithParamInterface<DepthCase> {};

// The limit lies between 15 and 16 bits: 15 is refused although it is a high-colour display, and
// exactly 16 is accepted.
TEST_P(ColourDepth, BelowSixteenBitsPerPixelTheColourMessageEndsTheProgram) {
    const DepthCase& row = GetParam();
    MakeWorkingApplicationFolder();
    // Has to be in force before RunStartup, and stays so until the test returns.
    base::ScopedDisplay display(row.display);
    forms::testing::MessageBoxAnswer pressHelp;
    pressHelp.pressHelpFirst = true;
    // The answer is prepared beforehand because the box opens and closes inside RunStartup.
    // Accepted displays show no box and leave the answer unused.
    session->MessageBoxes().Answer(pressHelp);

    RunStartup();

    EXPECT_EQ(AttractShown(), !row.refused);
    EXPECT_EQ(state->LessonDB != nullptr, !row.refused) << "a refused display opens no database";
    if (!row.refused) {
        EXPECT_TRUE(MessagesShown().empty());
        EXPECT_EQ(ExitStatus(), std::nullopt);
        return;
    }
    EXPECT_EQ(ExitStatus(), 1);
    const std::vector<forms::MessageBoxRequest>& shown = session->MessageBoxes().Shown();
    ASSERT_EQ(shown.size(), 1u);
    // The 8-bit and the 15-bit case expect the same words, so the depth named in the text is fixed
    // and not taken from the display.
    EXPECT_EQ(shown[0].text, "This program has been optimized to run at 16-bit or higher colors and you are "
                             "currently running at 8-bit color.\r\n\r\nPlease change your color settings "
                             "before using this program.\r\n\r\n");
    EXPECT_EQ(shown[0].title, "Tavelin");
    EXPECT_EQ(shown[0].buttons, forms::MessageBoxButtons::OkHelp);
    // Help opens the help file of the current folder at its topic.
    const std::vector<forms::testing::HelpRecorder::Call> help = {
        {0, "TavHelp.hlp", forms::HelpCommand::Context, 1000}};
    EXPECT_EQ(session->Help().Calls(), help);
}

// The last argument turns the name of a case into the suffix of its test, so names must be unique
// and made of characters that gtest allows there, without blanks.
INSTANTIATE_TEST_SUITE_P(Depths, ColourDepth,
                         ::testing::Values(DepthCase{"Palette8", DisplayAt(8), true},
                                           DepthCase{"HighColour15", DisplayAt(15), true},
                                           DepthCase{"ExactlySixteen", DisplayAt(16), false},
                                           DepthCase{"TrueColour24", DisplayAt(24), false}),
                         [](const ::testing::TestParamInfo<DepthCase>& info) { return info.param.name; });

TEST_F(StartupTest, ASystemTableThatCannotBeReadStillEndsWithTheAttractScreen) {
    // An empty System table: moving to its first row fails, and the debug message is on by default.
    WriteDatabase("app");
    MakeFile("app/VIDEOS/LESSON1.AVI");
    RunStartup();
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"ErrorHappened"});
    // A recorded error does not stop start-up: the flag stays set while the attract screen is
    // shown and no exit status exists.
    EXPECT_TRUE(state->ErrorHappened);
    EXPECT_TRUE(AttractShown());
    EXPECT_EQ(ExitStatus(), std::nullopt);
    EXPECT_TRUE(state->settings.LessonDebug);
}

// An attract screen whose control cannot be made, so that it never loads.
constexpr forms::ControlDeclaration kUnknownControl[] = {
    {"NOSUCHLibCtl.Nothing", "kxxNothing", forms::kNotInArray, forms::DesignPixels(0, 0, 10, 10), ""},
};
// Design hands out a reference to this object, which in turn refers to the control array, so both
// live at namespace scope and outlast the form.
constexpr forms::FormDesign kBrokenAttractDesign{"Attract", 3000, 2000, false, 0x8000000F, kUnknownControl};

// Differs from an ordinary form only in its design. Loading fails when the form tries to make the
// control of the unknown class.
class BrokenAttract final : public forms::Form {
public:
    using Form::Form;
    const forms::FormDesign& Design() const override { return kBrokenAttractDesign; }
};

TEST_F(StartupTest, AnAttractScreenThatCannotBeShownEndsTheProgram) {
    MakeWorkingApplicationFolder();
    // Replaces the maker of the attract form under its usual name. This must come before
    // RunStartup, which asks for the form by that name.
    App().Register("frmAttract", [](forms::Application& application) {
        return std::make_unique<BrokenAttract>(application);
    });
    RunStartup();
    EXPECT_EQ(ExitStatus(), 1);
    EXPECT_FALSE(App().Forms("frmAttract").IsLoaded());
}

} // namespace
} // namespace startup_test
