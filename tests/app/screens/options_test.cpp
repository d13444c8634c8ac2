// The options screen and the web notice: the page in its build order, the glossary in both modes
// and reloaded after the options screen activates, the help file's topic and finder, the sources
// sequence ended by the notice's timer or by a click, the addresses that are refused, and a
// notice without its picture.

#include "app/screens/frm_options.h"
#include "tests/app/screens/screens_fixture.h"

#include <algorithm>

namespace screenstest {
namespace {

using Call = forms::testing::ShellRecorder::Call;

// Drives the options screen and the modal web notice it opens. Help and browser calls go to the
// session's recorders, so the tests check what was asked for and nothing real is started.
class OptionsTest : public ScreensTest {
protected:
    // Shows the options screen as the main menu would.
    forms::Form& ShowOptions() {
        Open();
        forms::Form& options = Show("frmOptions");
        // Drops the page's own objects, so that a later TakeObjects returns only what the test
        // itself caused.
        TakeObjects();
        return options;
    }
    // A click whose handler runs the steps while it waits in a modal loop (the web notice).
    void ClickThrough(forms::Form& form, int16_t index, std::vector<std::function<void()>> steps) {
        session->Run(1000);
        ASSERT_TRUE(session->Click(form, "kimButton", index));
        // The steps are queued after the click but run inside its handler, because the modal loop
        // keeps serving the session while the handler waits.
        for (std::function<void()>& step : steps)
            session->Then(std::move(step));
        session->Run();
        // The assertions live in the steps, so a step that never ran would otherwise pass
        // unnoticed.
        EXPECT_EQ(session->StepsLeft(), 0u);
    }
    // Shows the options screen and keeps what its window showed when the background was taken
    // (the window is on the screen before the page is built).
    forms::Form& ShowNotingTheScreenAtTheBackground() {
        Open();
        // The background is the first object of the page, so this keeps the screen as it was
        // before any of the build. The hook is set after Open and before Show.
        recordMCom->OnHandOver([&](const std::string& object) {
            if (object == "MCOM/BACK")
                screenAtBackground = ScreenPixels(Loaded("frmOptions"));
        });
        return Show("frmOptions");
    }
    size_t Count(const std::string& entry) const {
        return std::count(script.log.begin(), script.log.end(), entry);
    }
    std::vector<uint32_t> screenAtBackground;
};

TEST_F(OptionsTest, ThePageIsBuiltInItsOrderOnTheCommonBackground) {
    forms::Form& options = ShowNotingTheScreenAtTheBackground();
    EXPECT_EQ(
        TakeObjects(),
        (Texts{"MCOM/BACK", "OPT/HEAD",  "OPT/GLDO",  "OPT/GLOV",  "OPT/GLUP",  "OPT/INDO",  "OPT/INOV",
               "OPT/INUP",  "OPT/FADO",  "OPT/FAOV",  "OPT/FAUP",  "OPT/SODO",  "OPT/SOOV",  "OPT/SOUP",
               "OPT/HEDO",  "OPT/HEOV",  "OPT/HEUP",  "MCOM/QUIN", "MCOM/QUIN", "MCOM/QUIN", "MCOM/MMDO",
               "MCOM/MMOV", "MCOM/MMUP", "MCOM/PADO", "MCOM/PAOV", "MCOM/PAUP", "MCOM/SUDO", "MCOM/SUOV",
               "MCOM/SUUP", "MCOM/OPIN", "MCOM/OPIN", "MCOM/OPIN", "MCOM/LEDO", "MCOM/LEOV", "MCOM/LEUP"}));
    EXPECT_TRUE(TakeMessages().empty());
    // Compares the whole window, so the test that removes a picture can use the same pair of
    // images to show that nothing changed.
    EXPECT_NE(ScreenPixels(options), screenAtBackground) << "the page is presented at the end of its build";
    EXPECT_EQ(PixelAt(options, 2, 100), ColourOf("MCOM", "BACK"));
    EXPECT_EQ(PixelAt(options, 10, 10), ColourOf("OPT", "HEAD"));
    EXPECT_EQ(PixelAt(options, 100, 80), ColourOf("OPT", "GLUP"));
    EXPECT_EQ(PixelAt(options, 478, 425), ColourOf("MCOM", "OPIN"));
    EXPECT_FALSE(*options.Item("kimButton", 0).Enabled());
    EXPECT_FALSE(*options.Item("kimButton", 4).Enabled());
    EXPECT_TRUE(*options.Item("kimButton", 5).Enabled());
    app::Procedure procedure(*state);
    // The page mixes OPT and MCOM pictures, yet OPT must be the current group when the build is
    // done.
    EXPECT_EQ(general.GroupName(procedure), "OPT");
    EXPECT_EQ(App().Screen().MousePointer(), forms::kPointerDefault);
}

TEST_F(OptionsTest, AMissingPictureStopsTheBuildBeforeAnythingIsPresented) {
    library.Remove("OPT", "FAUP");
    forms::Form& options = ShowNotingTheScreenAtTheBackground();
    EXPECT_EQ(TakeObjects().back(), "OPT/FAUP");
    // Shows that the hook ran, so the comparison below has a real earlier image to work with.
    EXPECT_FALSE(screenAtBackground.empty());
    EXPECT_EQ(ScreenPixels(options), screenAtBackground) << "nothing of the page reached the screen";
    EXPECT_FALSE(options.Item("kbaBackdrop").Get("Updates")->AsBool());
    EXPECT_EQ(TakeMessages().front(), "ErrorHappened");
}

TEST_F(OptionsTest, TheGlossaryOpensInEitherModeAndIsReloadedForTheNext) {
    std::vector<std::string> modes;
    std::vector<int16_t> pointers;
    script.onLoad["frmGlossary"] = [&](forms::Form&) {
        // The mode is noted when the glossary loads. The second click can therefore add "Index"
        // only if the form was unloaded in between.
        modes.push_back(state->GlossaryMode);
        pointers.push_back(App().Screen().MousePointer());
        // The glossary chooses its own group.
        app::Procedure procedure(*state);
        // Leaves a foreign group behind on purpose; the options screen has to set OPT again when
        // it becomes active, which is checked further down.
        general.SetGroupName(procedure, "MM");
    };
    forms::Form& options = ShowOptions();
    Click(options, "kimButton", 101);
    EXPECT_TRUE(IsVisible("frmGlossary"));
    EXPECT_FALSE(IsVisible("frmOptions"));
    EXPECT_TRUE(IsLoaded("frmOptions"));
    // The glossary's navigation bar goes back to the options screen.
    ASSERT_TRUE(App().Forms("frmOptions").Show());
    App().Forms("frmGlossary").Hide();
    // The options screen's activation, and with it the unloading of the glossary, is complete only
    // after this run.
    session->Run();
    EXPECT_FALSE(IsLoaded("frmGlossary")) << "unloaded by the options screen's activation";
    app::Procedure procedure(*state);
    EXPECT_EQ(general.GroupName(procedure), "OPT");
    Click(options, "kimButton", 102);
    EXPECT_EQ(modes, (Texts{"Glossary", "Index"}));
    EXPECT_EQ(pointers, (std::vector<int16_t>{forms::kPointerHourglass, forms::kPointerHourglass}));
    EXPECT_EQ(Count("frmGlossary.Load"), 2u);
    // There are two loads but one unload, because the glossary opened in Index mode is still
    // loaded when the test ends.
    EXPECT_EQ(Count("frmGlossary.Unload"), 1u);
}

TEST_F(OptionsTest, TheHelpButtonsOpenTopic2000AndTheFinder) {
    forms::Form& options = ShowOptions();
    Click(options, "kimButton", 103);
    // The pointer is still over the button, so it returns to frame 1. The sources button is
    // different and goes back to frame 0.
    EXPECT_EQ(FrameOf(options, 103), 1);
    Click(options, "kimButton", 105);
    EXPECT_EQ(FrameOf(options, 105), 1);
    using HelpCall = forms::testing::HelpRecorder::Call;
    EXPECT_EQ(session->Help().Calls(),
              (std::vector<HelpCall>{
                  {options.hWnd(), "C:\\TAVELIN\\TavHelp.Hlp", forms::HelpCommand::Context, 2000},
                  {options.hWnd(), "C:\\TAVELIN\\TavHelp.Hlp", forms::HelpCommand::Finder, 0}}));
    EXPECT_TRUE(IsVisible("frmOptions"));
    EXPECT_FALSE(state->Busy);
}

TEST_F(OptionsTest, TheSourcesPageOpensWhenTheNoticeHasShownForThreeSeconds) {
    forms::Form& options = ShowOptions();
    uint64_t noticeShownAt = 0;
    // The checks in this step run while the notice is up. The step does nothing to close it, so
    // only the notice's timer can end the wait.
    ClickThrough(options, 104, {[&] {
                     ASSERT_TRUE(IsVisible("frmWebWarn"));
                     forms::Form& notice = Loaded("frmWebWarn");
                     noticeShownAt = session->Clock().MonotonicMs();
                     EXPECT_EQ(PixelAt(notice, 160, 120), ColourOf("OPT", "WEBW"));
                     EXPECT_EQ(notice.Width(), 4800);
                     EXPECT_TRUE(session->Shell().Calls().empty()) << "the browser waits for the notice";
                     // Busy stays set for as long as the notice is open, so other buttons are
                     // refused meanwhile.
                     EXPECT_TRUE(state->Busy);
                     EXPECT_EQ(FrameOf(options, 104), 0);
                 }});
    // The clock is read after the click handler has finished, so the difference covers the whole
    // time the notice was up.
    EXPECT_GE(session->Clock().MonotonicMs() - noticeShownAt, 3000u);
    EXPECT_EQ(TakeObjects(), (Texts{"OPT/WEBW"}));
    EXPECT_FALSE(IsLoaded("frmWebWarn")) << "unloaded after its modal show";
    ASSERT_EQ(session->Shell().Calls().size(), 1u);
    const Call& call = session->Shell().Calls()[0];
    EXPECT_EQ(call.owner, options.hWnd());
    EXPECT_EQ(call.operation, "open");
    EXPECT_EQ(call.file, kSourcesURL);
    EXPECT_EQ(call.parameters, "");
    EXPECT_EQ(call.folder, kAppDir);
    EXPECT_EQ(call.showCommand, 1);
    EXPECT_EQ(FrameOf(options, 104), 0) << "frame 0 afterwards, not 1";
    EXPECT_FALSE(state->Busy);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(OptionsTest, AClickOnTheNoticeOpensTheSourcesPageAtOnce) {
    forms::Form& options = ShowOptions();
    uint64_t noticeShownAt = 0;
    ClickThrough(options, 104, {[&] {
                     noticeShownAt = session->Clock().MonotonicMs();
                     ASSERT_TRUE(session->Click(Loaded("frmWebWarn"), "kimImage"));
                 }});
    // Less than the timer's 3000 ms has passed, so it was the click that closed the notice.
    EXPECT_LT(session->Clock().MonotonicMs() - noticeShownAt, 3000u);
    EXPECT_EQ(session->Shell().Calls().size(), 1u);
    EXPECT_FALSE(IsLoaded("frmWebWarn"));
}

TEST_F(OptionsTest, AnAddressThatIsNotAWebPageIsRefusedWithAMessage) {
    struct Case {
        const char* address;
        const char* message;
    };
    // The last address begins like a web page but contains a line break. It is refused as well,
    // and the message shows a question mark in place of the break.
    const Case cases[] = {
        {"", "There is no web address to open."},
        {"javascript:alert(1)", "This web address cannot be opened: javascript:alert(1)"},
        {"file:///etc/passwd", "This web address cannot be opened: file:///etc/passwd"},
        {"http://example.org/\n$(reboot)",
         "This web address cannot be opened: http://example.org/?$(reboot)"},
    };
    forms::Form& options = ShowOptions();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.address);
        state->settings.SourcesURL = row.address;
        // The notice appears even for an address that will be refused. The click only saves
        // waiting for its timer; the refusal comes after the notice has closed.
        ClickThrough(options, 104,
                     {[&] { ASSERT_TRUE(session->Click(Loaded("frmWebWarn"), "kbaBackdrop")); }});
        EXPECT_TRUE(session->Shell().Calls().empty());
        EXPECT_EQ(TakeMessages(), (Texts{row.message}));
        EXPECT_FALSE(state->Busy);
    }
    // A browser that does not start is the shell's to tell; the screen goes on.
    state->settings.SourcesURL = kSourcesURL;
    // The call is still recorded although it fails, so one call and no message show that the
    // screen left the failure to the shell.
    session->Shell().SetResult(base::E_FAIL);
    ClickThrough(options, 104, {[&] { ASSERT_TRUE(session->Click(Loaded("frmWebWarn"), "kbaBackdrop")); }});
    EXPECT_EQ(session->Shell().Calls().size(), 1u);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_FALSE(state->Busy);
}

TEST_F(OptionsTest, ANoticeWithoutItsPictureWaitsForAClick) {
    library.Remove("OPT", "WEBW");
    forms::Form& options = ShowOptions();
    ClickThrough(options, 104,
                 {[&] {
                      forms::Form& notice = Loaded("frmWebWarn");
                      EXPECT_TRUE(notice.Visible());
                      // With no timer running, a click is the only way out of the modal loop, so
                      // the second step must provide one.
                      EXPECT_FALSE(*notice.Item("tmrWebWarn").Enabled()) << "no timer runs";
                      EXPECT_FALSE(notice.Item("kimImage").Visible());
                      EXPECT_EQ(TakeMessages().front(), "ErrorHappened");
                  },
                  [&] {
                      EXPECT_TRUE(session->Shell().Calls().empty());
                      // The click goes to the backdrop because the picture control is hidden when
                      // its picture is missing.
                      ASSERT_TRUE(session->Click(Loaded("frmWebWarn"), "kbaBackdrop"));
                  }});
    // The missing picture spoils only the notice; the sources page is still opened.
    EXPECT_EQ(session->Shell().Calls().size(), 1u);
    EXPECT_FALSE(IsLoaded("frmWebWarn"));
}

TEST_F(OptionsTest, TheNavigationBarLeadsOnAndItsInactiveButtonsSayNotYetAvailable) {
    forms::Form& options = ShowOptions();
    // Both buttons are disabled on this page, so the handler is called directly to reach its
    // answer.
    static_cast<app::frmOptions&>(options).kimButton_Click(4);
    static_cast<app::frmOptions&>(options).kimButton_Click(0);
    EXPECT_EQ(TakeMessages(), (Texts{"Not yet available", "Not yet available"}));
    Click(options, "kimButton", 5);
    EXPECT_TRUE(IsVisible("frmLessMenu"));
    EXPECT_FALSE(IsVisible("frmOptions"));
    ASSERT_TRUE(App().Forms("frmOptions").Show());
    // The reference is still valid because leaving for the lesson menu only hid the options
    // screen. After this click the main menu has unloaded it, so it must not be used again.
    Click(options, "kimButton", 1);
    EXPECT_TRUE(IsVisible("frmMainMenu"));
    EXPECT_FALSE(IsLoaded("frmOptions")) << "the main menu unloads it when it activates";
}

} // namespace
} // namespace screenstest
