// The procedures the screens share: a picture button's three frames from a library control in
// their order, the hand-over of a picture that no control takes, the rescaling for displays of
// another twips per pixel by kind, the help file, and the click guard.

#include "app/button_click.h"
#include "app/fix_device_dependent_stuff.h"
#include "app/picture_button_design.h"
#include "app/screen_procedures.h"
#include "platform/base/global_memory.h"
#include "tests/app/screens/screens_fixture.h"
#include "tests/support/screens/stand_in_text_control.h"

namespace screenstest {
namespace {

using forms::DesignPixels;
using forms::kNotInArray;

// A named constant and not a temporary, because the declaration below holds only a View() of it.
constexpr app::DesignText kButtonDesign = app::PictureButtonDesign("", 0);
constexpr forms::ControlDeclaration kButtonControls[] = {
    {app::kBackdropKind, "kbaBackdrop", kNotInArray, DesignPixels(0, 0, 200, 100), ""},
    {app::kImageKind, "kimButton", 0, DesignPixels(10, 10, 20, 20), kButtonDesign.View()},
};
// The form's size is in twips: 3000 by 1500 is 200 by 100 pixels at the design's 15 twips per
// pixel, the same as its backdrop.
constexpr forms::FormDesign kButtonForm{"Buttons", 3000, 1500, false, 0x8000000F, kButtonControls};

// One control of every kind the rescaling knows on a form, and one it does not (a label).
constexpr forms::ControlDeclaration kEveryKind[] = {
    {app::kBackdropKind, "kbaBackdrop", kNotInArray, DesignPixels(0, 0, 640, 480), ""},
    {app::kImageKind, "kimPicture", kNotInArray, DesignPixels(100, 50, 20, 40), ""},
    {"KAVRO200LibCtl.KavroScroll", "kscScroll", kNotInArray, DesignPixels(600, 10, 16, 300), ""},
    {"PictureBox", "picVideo", kNotInArray, DesignPixels(300, 60, 40, 30), ""},
    {"Timer", "tmrStep", kNotInArray, {}, "Interval = I4 100\nEnabled = Bool False"},
    {"KAVRO200LibCtl.KavroLib", "kliLibrary", kNotInArray, DesignPixels(0, 0, 36, 36), ""},
    {"KAVRO200LibCtl.KavroLabel", "klaCaption", kNotInArray, DesignPixels(20, 20, 100, 20), ""},
};
constexpr forms::FormDesign kEveryKindForm{"Kinds", 9600, 7200, false, 0x8000000F, kEveryKind};

// Shows any design table as a form. It keeps a reference to the design, so the design must outlive
// the form; the tables above are namespace constants and do.
class DesignedForm final : public forms::Form {
public:
    DesignedForm(forms::Application& application, const forms::FormDesign& design)
        : Form(application), m_design(design) {}
    const forms::FormDesign& Design() const override { return m_design; }

private:
    const forms::FormDesign& m_design;
};

// The tolerance takes up single-precision rounding: 9600 twips times 1.2 is off by less than a
// thousandth of a twip.
void ExpectNear(const forms::TwipsRect& actual, const forms::TwipsRect& expected) {
    EXPECT_NEAR(actual.left, expected.left, 0.01);
    EXPECT_NEAR(actual.top, expected.top, 0.01);
    EXPECT_NEAR(actual.width, expected.width, 0.01);
    EXPECT_NEAR(actual.height, expected.height, 0.01);
}

class ScreenProceduresTest : public ScreensTest {
protected:
    // Everything is added before Open() runs, since Open() registers the factories and writes the
    // library file from what it finds then.
    void SetUp() override {
        ScreensTest::SetUp();
        factories["frmButtons"] = [](forms::Application& application) {
            return std::make_unique<DesignedForm>(application, kButtonForm);
        };
        factories["frmKinds"] = [](forms::Application& application) {
            return std::make_unique<DesignedForm>(application, kEveryKindForm);
        };
        // Three pictures of one button, told apart by their widths.
        library.Add("TEST", "XXDO", 30, 20);
        library.Add("TEST", "XXOV", 31, 20);
        library.Add("TEST", "XXUP", 32, 20);
    }
    // Leaves the library control on group TEST, so tests name pictures without the group and the
    // record shows "TEST/XXUP" for "XXUP". The hand-overs made so far are dropped, so a test sees
    // only its own.
    forms::Control& OpenButton() {
        Open();
        forms::Form& form = Show("frmButtons");
        app::Procedure procedure(*state);
        general.SetGroupName(procedure, "TEST");
        EXPECT_FALSE(state->ErrorHappened);
        TakeObjects();
        return form.Item("kimButton", 0);
    }
    // Turns the button to the frame to measure it and leaves it there, so a check of CurrentFrame
    // has to come first. An unloaded frame gives 0, and a width that cannot be read gives -1.
    static int32_t WidthOfFrame(forms::Control& button, int16_t frame) {
        EXPECT_TRUE(app::PutCurrentFrame(button, frame));
        base::Result<com::Variant> width = button.Get("FrameWidth");
        return width ? width->AsI4() : -1;
    }
};

TEST_F(ScreenProceduresTest, LoadButtonFramesTakesDownOverAndUpAndLeavesTheButtonOnFrameZero) {
    forms::Control& button = OpenButton();
    // The names are passed as up, over, down but loaded as down, over, up, into frames 2, 1 and 0.
    app::LoadButtonFrames(*state, button, general, "XXUP", "XXOV", "XXDO");
    EXPECT_FALSE(state->ErrorHappened);
    EXPECT_EQ(TakeObjects(), (Texts{"TEST/XXDO", "TEST/XXOV", "TEST/XXUP"}));
    // Read before WidthOfFrame() below moves the button to other frames.
    EXPECT_EQ(button.Get("CurrentFrame")->AsI2(), 0);
    EXPECT_TRUE(button.Visible());
    EXPECT_TRUE(*button.Enabled());
    EXPECT_EQ(button.Tag(), "");
    EXPECT_EQ(WidthOfFrame(button, 2), 30);
    EXPECT_EQ(WidthOfFrame(button, 1), 31);
    EXPECT_EQ(WidthOfFrame(button, 0), 32);

    // A second load on the same button replaces what the first one left: frame 2 goes from width
    // 30 to 32. The first call passed no ButtonLoad and so showed its defaults: visible, enabled
    // and an empty tag.
    app::LoadButtonFrames(*state, button, general, "XXUP", "XXUP", "XXUP",
                          app::ButtonLoad{.Tag = "14", .Visible = false, .Enabled = false});
    EXPECT_FALSE(state->ErrorHappened);
    EXPECT_EQ(WidthOfFrame(button, 2), 32) << "one picture in all three frames";
    EXPECT_FALSE(button.Visible());
    EXPECT_FALSE(*button.Enabled());
    EXPECT_EQ(button.Tag(), "14");
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(ScreenProceduresTest, AMissingPictureLeavesTheButtonHiddenAndTheLaterFramesUnloaded) {
    // Two more buttons' pictures, each with one picture left out.
    for (const char* code : {"YY", "ZZ"}) {
        library.Add("TEST", std::string(code) + "DO", 30, 20);
        library.Add("TEST", std::string(code) + "OV", 31, 20);
        library.Add("TEST", std::string(code) + "UP", 32, 20);
    }
    // Removed before OpenButton(), because the library file is written when the program opens.
    library.Remove("TEST", "YYDO");
    library.Remove("TEST", "ZZOV");
    struct Case {
        const char* name;
        const char* code;
        Texts taken;
        int32_t downWidth; // frame 2 afterwards
    };
    // Loading stops at the first picture that fails, and the failed request is recorded too. For
    // ZZ the down picture fills frame 2 with width 30, the over picture is asked for and fails,
    // and the up picture is never asked for.
    const Case cases[] = {
        {"down missing", "YY", {"TEST/YYDO"}, 0},
        {"over missing", "ZZ", {"TEST/ZZDO", "TEST/ZZOV"}, 30},
    };
    forms::Control& button = OpenButton();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string code = row.code;
        app::LoadButtonFrames(*state, button, general, code + "UP", code + "OV", code + "DO");
        EXPECT_TRUE(state->ErrorHappened);
        EXPECT_EQ(TakeObjects(), row.taken);
        EXPECT_FALSE(button.Visible());
        EXPECT_EQ(WidthOfFrame(button, 2), row.downWidth);
        EXPECT_EQ(WidthOfFrame(button, 1), 0);
        EXPECT_EQ(WidthOfFrame(button, 0), 0);
        Texts messages = TakeMessages();
        ASSERT_FALSE(messages.empty());
        // A failure may show more than one box, so each text is checked and their number is left
        // open.
        for (const std::string& text : messages)
            EXPECT_EQ(text, "ErrorHappened");
        // The next button starts from empty frames.
        ASSERT_TRUE(button.Call("Clear"));
    }
}

TEST_F(ScreenProceduresTest, APictureThatNoControlTakesIsFreed) {
    forms::Control& button = OpenButton();
    forms::Form& form = Loaded("frmButtons");
    app::Procedure procedure(*state);
    // The form has no control of this name, so the picture is taken from the library and then
    // finds no taker.
    app::LoadLibraryPicture(procedure, general, "XXUP", form.Item("kimNoSuchButton"));
    EXPECT_TRUE(state->ErrorHappened);
    ASSERT_EQ(handOvers.handles.size(), 1u);
    // The recorder notes the handle of each block handed over, which lets the test look at the
    // block after the load has failed.
    const uint32_t handle = handOvers.handles[0];
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(base::GlobalLock(handle), nullptr) << "the block nobody took is freed";
    // A control that takes a picture keeps what it needs of it.
    handOvers.Clear();
    app::LoadLibraryPicture(procedure, general, "XXUP", button);
    EXPECT_EQ(button.Get("FrameWidth")->AsI4(), 32);
}

TEST_F(ScreenProceduresTest, FixDeviceDependentStuffChangesNothingAtFifteenTwipsPerPixel) {
    Open();
    forms::Form& form = Show("frmKinds");
    // The rectangles are copied by value because the rescaling changes the controls in place.
    std::vector<forms::TwipsRect> before;
    for (const std::unique_ptr<forms::Control>& control : form.Controls())
        before.push_back(control->Rect());
    app::FixDeviceDependentStuff(form, *state->Messages);
    for (size_t index = 0; index < before.size(); ++index)
        EXPECT_EQ(form.Controls()[index]->Rect(), before[index]) << form.Controls()[index]->Name();
    EXPECT_TRUE(TakeMessages().empty()) << "not even for the label";
}

TEST_F(ScreenProceduresTest, FixDeviceDependentStuffRescalesEachKindByItsRow) {
    Open();
    forms::Form& form = Show("frmKinds");
    // 18 twips across and 12 down: factors 1.2 and 0.8.
    App().Screen().SetTwipsPerPixel(18, 12);
    // The form was laid out before the display changed, so its rectangles still hold design values
    // at 15 twips per pixel; 18 / 15 and 12 / 15 give the factors.
    app::FixDeviceDependentStuff(form, *state->Messages);
    // Computed in single precision, as the run time does: 1.2 is not exact there.
    ExpectNear(form.Item("kbaBackdrop").Rect(), {0, 0, 11520, 5760});
    // Position and size are both scaled: left 100 * 15 * 1.2 = 1800, top 50 * 15 * 0.8 = 600,
    // width 20 * 15 * 1.2 = 360, height 40 * 15 * 0.8 = 480.
    ExpectNear(form.Item("kimPicture").Rect(), {1800, 600, 360, 480});
    ExpectNear(form.Item("kscScroll").Rect(), {10800, 120, 288, 3600});
    ExpectNear(form.Item("picVideo").Rect(), {5400, 720, 720, 360});
    EXPECT_EQ(form.Item("kliLibrary").Rect(), DesignPixels(0, 0, 36, 36)) << "a library control stays";
    EXPECT_EQ(form.Item("klaCaption").Rect(), DesignPixels(20, 20, 100, 20)) << "an unknown kind stays";
    // Exactly one message, for the label. The library control and the timer are known kinds that
    // are passed over silently.
    EXPECT_EQ(TakeMessages(), (Texts{app::kBadFixDeviceDependentStuffMessage}));
    EXPECT_EQ(session->MessageBoxes().Shown().back().title, "Tavelin");
}

TEST_F(ScreenProceduresTest, ATextControlGetsItsFontScaleBeforeItIsMovedAndSized) {
    Open();
    forms::Form& form = Show("frmKinds");
    // 12 / 15 gives a factor of 0.8 both ways.
    App().Screen().SetTwipsPerPixel(12, 12);
    const app::DeviceFactors factors = app::DeviceFactorsOf(App().Screen());
    EXPECT_FALSE(factors.Unit());
    screenfixtures::StandInTextControl text(form, DesignPixels(640, 480, 320, 240));
    app::FixDeviceDependentControl(text, factors, *state->Messages);
    ASSERT_TRUE(text.fontScale.has_value());
    // The font scale is a percentage: 0.8 becomes 80.
    EXPECT_FLOAT_EQ(*text.fontScale, 80.0F);
    // From 640 by 480 pixels, 9600 twips * 0.8 = 7680 and 7200 * 0.8 = 5760; the size follows the
    // same way.
    EXPECT_EQ(text.Rect(), (forms::TwipsRect{7680, 5760, 3840, 2880}));
    // The backdrop of a full screen is again 640 by 480 pixels.
    app::FixDeviceDependentStuff(form, *state->Messages);
    EXPECT_EQ(form.Item("kbaBackdrop").Rect(), (forms::TwipsRect{0, 0, 7680, 5760}));
    // The one message comes from the form's label. The text control was rescaled by the direct
    // call above, which added no message of its own.
    EXPECT_EQ(TakeMessages(), (Texts{app::kBadFixDeviceDependentStuffMessage}));
}

TEST_F(ScreenProceduresTest, OpenHelpFileOpensATopicOrTheFinderForTheActiveWindow) {
    Open();
    forms::Form& form = Show("frmButtons");
    app::OpenHelpFile(App(), "C:\\TAVELIN\\TavHelp.Hlp", 2000);
    // Topic 0 asks for the finder instead of a topic; any message about it would go to the same
    // owner window, the form just shown.
    app::OpenHelpFile(App(), "C:\\TAVELIN\\TavHelp.Hlp", 0);
    using Call = forms::testing::HelpRecorder::Call;
    EXPECT_EQ(session->Help().Calls(),
              (std::vector<Call>{{form.hWnd(), "C:\\TAVELIN\\TavHelp.Hlp", forms::HelpCommand::Context, 2000},
                                 {form.hWnd(), "C:\\TAVELIN\\TavHelp.Hlp", forms::HelpCommand::Finder, 0}}));
}

TEST_F(ScreenProceduresTest, AClickHoldsBusyUntilItEndsAndRefusesToStartWhileBusy) {
    Open();
    {
        // The click is held by the optional: Busy is set while it lives and cleared when the block
        // ends.
        std::optional<app::ButtonClick> first = app::ButtonClick::Begin(*state);
        ASSERT_TRUE(first.has_value());
        EXPECT_TRUE(state->Busy);
        EXPECT_FALSE(app::ButtonClick::Begin(*state).has_value());
        EXPECT_TRUE(state->Busy) << "a refused click leaves the first one's hold";
    }
    EXPECT_FALSE(state->Busy);
    // By default a click may start while a form is loading; only DuringFormLoading::Refuse turns
    // it away.
    state->FormLoading = true;
    // The temporary click ends with this statement and gives Busy back, so the refusal in the next
    // one can only come from FormLoading.
    EXPECT_TRUE(app::ButtonClick::Begin(*state).has_value());
    EXPECT_FALSE(app::ButtonClick::Begin(*state, app::DuringFormLoading::Refuse).has_value());
    EXPECT_FALSE(state->Busy);
}

TEST_F(ScreenProceduresTest, AScreenThatCannotBeShownKeepsTheCurrentOneOnScreen) {
    Open();
    forms::Form& form = Show("frmButtons");
    app::Procedure procedure(*state);
    // No factory is registered under this name, so the new screen fails before the old one is
    // hidden.
    app::ShowInstead(procedure, form, "frmNowhere");
    EXPECT_TRUE(state->ErrorHappened);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(App().Screen().MousePointer(), forms::kPointerDefault);
    app::ShowInstead(procedure, form, "frmPatMenu");
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(IsVisible("frmPatMenu"));
}

} // namespace
} // namespace screenstest
