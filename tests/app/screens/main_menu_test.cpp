// The main menu: its page in the build order, the partner buttons' frames on enter, leave and
// click, the screens it unloads when it becomes active, the way to each screen (hidden, not
// unloaded, afterwards; Quit without the hourglass), "Not yet available", and clicks refused
// while another click or the load runs.

#include "app/screens/frm_main_menu.h"
#include "tests/app/screens/screens_fixture.h"

#include <algorithm>

namespace screenstest {
namespace {

// Runs the real main menu against scripted screens, whose loads and unloads are written to
// script.log. That log is how the tests see which screens the menu touched and in what order.
class MainMenuTest : public ScreensTest {
protected:
    // Call this before the form is first loaded, since the factory is looked up when the form is
    // created.
    void StandIn(const std::string& name) {
        factories[name] = [this](forms::Application& application) {
            return std::make_unique<screenfixtures::StandInForm>(application, script);
        };
    }
    // Gives access to the click handler itself, so a test can call it even where the window would
    // not pass a click on. The menu must be loaded.
    app::frmMainMenu& Menu() { return static_cast<app::frmMainMenu&>(Loaded("frmMainMenu")); }
    Texts Unloads() const {
        Texts unloads;
        for (const std::string& entry : script.log)
            if (entry.ends_with(".Unload"))
                unloads.push_back(entry.substr(0, entry.size() - 7));
        return unloads;
    }
};

TEST_F(MainMenuTest, ThePageIsBuiltInItsOrderAndPresentedWhenTheMenuShows) {
    Open();
    forms::Form& menu = Show("frmMainMenu");
    // There are 32 objects: two for the page, then ten buttons with three frames each, in the
    // order down, over, up. The inactive main menu button takes MMIN three times because it looks
    // the same in each frame.
    EXPECT_EQ(
        TakeObjects(),
        (Texts{"MM/BACK",   "MM/OVER",   "MM/PADO",   "MM/PAOV",   "MM/PAUP",   "MM/SUDO",   "MM/SUOV",
               "MM/SUUP",   "MM/OPDO",   "MM/OPOV",   "MM/OPUP",   "MM/LEDO",   "MM/LEOV",   "MM/LEUP",
               "MCOM/QUDO", "MCOM/QUOV", "MCOM/QUUP", "MCOM/MMIN", "MCOM/MMIN", "MCOM/MMIN", "MCOM/PADO",
               "MCOM/PAOV", "MCOM/PAUP", "MCOM/SUDO", "MCOM/SUOV", "MCOM/SUUP", "MCOM/OPDO", "MCOM/OPOV",
               "MCOM/OPUP", "MCOM/LEDO", "MCOM/LEOV", "MCOM/LEUP"}));
    EXPECT_TRUE(TakeMessages().empty());
    // If this stayed set, the menu would refuse every click.
    EXPECT_FALSE(state->FormLoading);
    // The backdrop, the up frames and the inactive main menu button are on the screen.
    EXPECT_EQ(PixelAt(menu, 2, 2), ColourOf("MM", "BACK"));
    EXPECT_EQ(PixelAt(menu, 479, 222), ColourOf("MM", "PAUP"));
    EXPECT_EQ(PixelAt(menu, 237, 203), ColourOf("MM", "OVER"));
    EXPECT_EQ(PixelAt(menu, 24, 425), ColourOf("MCOM", "QUUP"));
    EXPECT_EQ(PixelAt(menu, 128, 425), ColourOf("MCOM", "MMIN"));
    EXPECT_FALSE(*menu.Item("kimButton", 1).Enabled());
    EXPECT_EQ(menu.Item("kimButton", 4).ToolTipText(), "Options");
    EXPECT_EQ(menu.Item("kimButton", 104).ToolTipText(), "Options");
    // A window of its backdrop's size, centred, under its caption.
    EXPECT_EQ(menu.Width(), 9600);
    EXPECT_EQ(menu.Height(), 7200);
    // The division is done in whole numbers, so an odd remainder is cut: a difference of 5761
    // gives 2880, not 2880.5.
    EXPECT_EQ(menu.Left(), static_cast<double>(static_cast<int64_t>(App().Screen().Width() - 9600) / 2));
    EXPECT_EQ(menu.Caption(), "Main Menu");
    EXPECT_EQ(App().Screen().MousePointer(), forms::kPointerDefault);
}

// Partners are n and n + 100, such as 4 and 104. Frame 0 is up, 1 is under the pointer and 2 is
// pressed. Entering either partner must light both, so the test enters once from each side.
TEST_F(MainMenuTest, PartnerButtonsLightUpTogether) {
    Open();
    forms::Form& menu = Show("frmMainMenu");
    ASSERT_TRUE(session->PointAt(menu, "kimButton", 4));
    session->Run();
    EXPECT_EQ(FrameOf(menu, 4), 1);
    EXPECT_EQ(FrameOf(menu, 104), 1);
    // The point lies on no button, so this makes the pointer leave the one it was over.
    MovePointer(menu, 600, 20);
    EXPECT_EQ(FrameOf(menu, 4), 0);
    EXPECT_EQ(FrameOf(menu, 104), 0);
    ASSERT_TRUE(session->PointAt(menu, "kimButton", 102));
    session->Run();
    EXPECT_EQ(FrameOf(menu, 2), 1);
    EXPECT_EQ(FrameOf(menu, 102), 1);
    MovePointer(menu, 600, 20);
    // Quit has no partner.
    ASSERT_TRUE(session->PointAt(menu, "kimButton", 0));
    session->Run();
    EXPECT_EQ(FrameOf(menu, 0), 1);
    // Buttons 1 and 101 are checked because they are the pair next to Quit, and a wrong partner
    // for index 0 could light them.
    EXPECT_EQ(FrameOf(menu, 1), 0);
    EXPECT_EQ(FrameOf(menu, 101), 0);
}

TEST_F(MainMenuTest, ActivationUnloadsTheContentScreensInOrderAndNothingElse) {
    for (const char* name : {"frmAttract", "frmOptions", "frmWebWarn", "frmTheEnd"})
        StandIn(name);
    Open();
    // The screens are loaded in a different order from the one expected below, so unloading them
    // first come, first gone would fail.
    const Texts loaded = {"frmTips",     "frmSupplies", "frmPattern", "frmPatMenu", "frmOptions", "frmLesson",
                          "frmLessMenu", "frmGlossary", "frmAttract", "frmWebWarn", "frmTheEnd"};
    for (const std::string& name : loaded)
        ASSERT_TRUE(App().Forms(name).Load());
    Show("frmMainMenu");
    EXPECT_EQ(Unloads(), (Texts{"frmAttract", "frmGlossary", "frmLessMenu", "frmLesson", "frmOptions",
                                "frmPatMenu", "frmPattern", "frmSupplies", "frmTips"}));
    // The notice and the end screen are not on the menu's list and must survive its activation.
    EXPECT_TRUE(IsLoaded("frmWebWarn"));
    EXPECT_TRUE(IsLoaded("frmTheEnd"));
    EXPECT_TRUE(IsLoaded("frmStartup"));
}

TEST_F(MainMenuTest, EachButtonLeadsToItsScreenAndTheMenuIsHiddenNotUnloaded) {
    StandIn("frmOptions");
    StandIn("frmTheEnd");
    struct Case {
        int16_t index;
        const char* target;
        int16_t pointerOnTheWay;
    };
    const Case cases[] = {
        {102, "frmPatMenu", forms::kPointerHourglass},  {2, "frmPatMenu", forms::kPointerHourglass},
        {103, "frmSupplies", forms::kPointerHourglass}, {4, "frmOptions", forms::kPointerHourglass},
        {105, "frmLessMenu", forms::kPointerHourglass}, {0, "frmTheEnd", forms::kPointerDefault},
    };
    int16_t pointerAtLoad = -1;
    int16_t frameAtLoad = -1;
    int16_t partnerFrameAtLoad = -1;
    Open();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.target + std::string(" by ") + std::to_string(row.index));
        // The hook runs inside the menu's click handler, while the target loads. It refers to this
        // pass's row, and each pass sets the hook for its target again before the click.
        script.onLoad[row.target] = [&](forms::Form&) {
            pointerAtLoad = App().Screen().MousePointer();
            frameAtLoad = FrameOf(Menu(), row.index);
            // The partner is looked up only from the upper button of a pair; -1 stands for not
            // looked up.
            partnerFrameAtLoad =
                row.index > 100 ? FrameOf(Menu(), static_cast<int16_t>(row.index - 100)) : -1;
        };
        // Showing the menu again unloads the previous target. Without that, the second way to
        // frmPatMenu would find it still loaded and the load hook would not run.
        forms::Form& menu = Show("frmMainMenu");
        Click(menu, "kimButton", row.index);
        EXPECT_TRUE(IsVisible(row.target));
        EXPECT_TRUE(IsLoaded("frmMainMenu"));
        EXPECT_FALSE(IsVisible("frmMainMenu"));
        EXPECT_EQ(pointerAtLoad, row.pointerOnTheWay);
        // The button stays pressed until its target has loaded.
        EXPECT_EQ(frameAtLoad, 2);
        EXPECT_EQ(FrameOf(menu, row.index), 1) << "the pointer is still over it";
        if (row.index > 100) {
            EXPECT_EQ(partnerFrameAtLoad, 2);
            EXPECT_EQ(FrameOf(menu, static_cast<int16_t>(row.index - 100)), 1);
        }
        // A Busy flag left set would make the next case's click do nothing.
        EXPECT_FALSE(state->Busy);
        EXPECT_TRUE(TakeMessages().empty());
        App().Forms(row.target).Hide();
    }
}

TEST_F(MainMenuTest, AButtonWithoutAScreenSaysNotYetAvailableAndOtherClicksWaitForIt) {
    Open();
    forms::Form& menu = Show("frmMainMenu");
    // Button 101 never gets a picture; a click on its empty window still reaches the handler.
    forms::testing::MessageBoxAnswer answer;
    answer.whileShown = [&] {
        EXPECT_TRUE(state->Busy);
        // The menu's window accepts this click, so Click succeeds. DoEvents then delivers it while
        // the message is still up, and the handler must refuse it because Busy is set.
        ASSERT_TRUE(session->Click(menu, "kimButton", 102));
        App().DoEvents();
    };
    // The answer has to be in place before the click, because the message box opens and closes
    // inside it.
    session->MessageBoxes().Answer(answer);
    Click(menu, "kimButton", 101);
    EXPECT_EQ(TakeMessages(), (Texts{"Not yet available"}));
    EXPECT_EQ(session->MessageBoxes().Shown().back().title, "Tavelin");
    EXPECT_EQ(session->MessageBoxes().Shown().back().buttons, forms::MessageBoxButtons::Ok);
    EXPECT_FALSE(IsLoaded("frmPatMenu")) << "the click during the message was ignored";
    EXPECT_FALSE(state->Busy);
    EXPECT_EQ(FrameOf(menu, 101), 1);
    EXPECT_EQ(FrameOf(menu, 1), 1);

    // The inactive main menu button takes no click; if one reached the handler it would say so.
    Click(menu, "kimButton", 1);
    EXPECT_TRUE(TakeMessages().empty());
    // Calls the handler directly, past the disabled control that just swallowed the click.
    Menu().kimButton_Click(1);
    EXPECT_EQ(TakeMessages(), (Texts{"Not yet available"}));
}

TEST_F(MainMenuTest, ClicksDuringTheLoadOrAnotherClickAreIgnored) {
    Open();
    Show("frmMainMenu");
    // Each flag is tried alone, so either one must be enough to refuse the click.
    for (bool* flag : {&state->FormLoading, &state->Busy}) {
        *flag = true;
        Menu().kimButton_Click(102);
        EXPECT_EQ(FrameOf(Menu(), 102), 0) << "not even the pressed frame";
        EXPECT_FALSE(IsLoaded("frmPatMenu"));
        *flag = false;
    }
}

TEST_F(MainMenuTest, AMissingPictureStopsTheBuildAndNothingIsPresented) {
    library.Remove("MM", "SUOV");
    Open();
    forms::Form& menu = Show("frmMainMenu");
    Texts taken = TakeObjects();
    ASSERT_FALSE(taken.empty());
    // SUOV is the second of the three frames of button 103, so the build breaks off in the middle
    // of a button.
    EXPECT_EQ(taken.back(), "MM/SUOV");
    EXPECT_EQ(std::count(taken.begin(), taken.end(), "MCOM/QUDO"), 0)
        << "the buttons after it are not loaded";
    // A button with an incomplete set of frames is not made visible.
    EXPECT_FALSE(menu.Item("kimButton", 103).Visible());
    EXPECT_FALSE(menu.Item("kbaBackdrop").Get("Updates")->AsBool()) << "UpdateScreen was never called";
    EXPECT_NE(PixelAt(menu, 2, 2), ColourOf("MM", "BACK"));
    Texts messages = TakeMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "ErrorHappened");
    // The flag has to be cleared on the failing path too, or the menu would never take a click
    // again.
    EXPECT_FALSE(state->FormLoading);
}

} // namespace
} // namespace screenstest
