// The end screen: the main menu's background first, then the closing picture with an iris out;
// the program's end after five seconds or at a click; a missing closing picture waits for a
// click; a missing background ends the program before any window shows.

#include "app/screens/frm_the_end.h"
#include "platform/user/headless_backend.h"
#include "tests/app/screens/screens_fixture.h"

namespace screenstest {
namespace {

class TheEndTest : public ScreensTest {
protected:
    uint64_t PresentCount(forms::Form& form) {
        const user::HeadlessBackend* backend = user::ActiveHeadlessBackend();
        const user::HeadlessBackend::TopLevelRecord* record =
            backend ? backend->Record(form.hWnd()) : nullptr;
        return record ? record->presentCount : 0;
    }
    bool Ended() { return session->Exit().Status().has_value(); }
};

TEST_F(TheEndTest, QuitBringsTheClosingPictureInOverTheBackgroundAndEndsFiveSecondsLater) {
    Open();
    forms::Form& menu = Show("frmMainMenu");
    TakeObjects();
    bool shownAtClosingPicture = false;
    uint32_t backgroundAtClosingPicture = 0;
    uint64_t presentsAtClosingPicture = 0, clockAtClosingPicture = 0;
    recordGeneral->OnHandOver([&](const std::string& object) {
        if (object != "END/END")
            return;
        forms::Form& end = Loaded("frmTheEnd");
        shownAtClosingPicture = end.Visible();
        backgroundAtClosingPicture = PixelAt(end, 100, 75);
        presentsAtClosingPicture = PresentCount(end);
        clockAtClosingPicture = session->Clock().MonotonicMs();
    });
    Click(menu, "kimButton", 0);
    ASSERT_TRUE(IsVisible("frmTheEnd"));
    forms::Form& end = Loaded("frmTheEnd");
    EXPECT_FALSE(IsVisible("frmMainMenu"));
    EXPECT_EQ(TakeObjects(), (Texts{"MM/BACK", "END/END"}));
    EXPECT_TRUE(shownAtClosingPicture) << "the window shows once its background is presented";
    EXPECT_EQ(backgroundAtClosingPicture, ColourOf("MM", "BACK"));
    EXPECT_EQ(PixelAt(end, 100, 75), ColourOf("END", "END"));
    EXPECT_EQ(PixelAt(end, 400, 300), ColourOf("MM", "BACK"));
    // The iris waits 100 - WipeSpeed = 20 ms between its steps, some sixteen of them here; a plain
    // copy would not wait at all, and speed 0 would wait 100 ms a step.
    const uint64_t irisMs = session->Clock().MonotonicMs() - clockAtClosingPicture;
    EXPECT_GE(irisMs, 200u);
    EXPECT_LT(irisMs, 1000u);
    EXPECT_GT(PresentCount(end) - presentsAtClosingPicture, 15u) << "presented step by step";
    EXPECT_EQ(end.Item("kbaBackdrop").Get("WipeSpeed")->AsI2(), 80);
    EXPECT_TRUE(TakeMessages().empty());

    session->Run(4900);
    EXPECT_FALSE(Ended());
    session->Run(200);
    EXPECT_EQ(session->Exit().Status(), 0);
    session->Run(10000);
    EXPECT_EQ(session->Exit().Count(), 1) << "nothing runs after the end";
}

TEST_F(TheEndTest, AClickOnThePictureOrTheBackgroundEndsTheProgramAtOnce) {
    for (const char* control : {"kimImage", "kbaBackdrop"}) {
        SCOPED_TRACE(control);
        Restart();
        Open();
        forms::Form& end = Show("frmTheEnd");
        Click(end, control);
        EXPECT_EQ(session->Exit().Status(), 0);
        EXPECT_LT(session->Clock().MonotonicMs(), 1000u + 5000u) << "before the five seconds were up";
    }
}

TEST_F(TheEndTest, WithoutTheClosingPictureTheBackgroundWaitsForAClick) {
    library.Remove("END", "END");
    Open();
    forms::Form& end = Show("frmTheEnd");
    EXPECT_TRUE(end.Visible());
    EXPECT_EQ(PixelAt(end, 100, 75), ColourOf("MM", "BACK"));
    EXPECT_EQ(TakeMessages().front(), "ErrorHappened");
    session->Run(60000);
    EXPECT_FALSE(Ended()) << "no timer runs";
    Click(end, "kbaBackdrop");
    EXPECT_EQ(session->Exit().Status(), 0);
}

TEST_F(TheEndTest, WithoutTheBackgroundTheProgramEndsBeforeAnyWindowShows) {
    library.Remove("MM", "BACK");
    Open();
    bool shownAtTheEnd = true;
    App().AddEndAction([&] { shownAtTheEnd = IsVisible("frmTheEnd"); });
    (void)App().Forms("frmTheEnd").Show();
    EXPECT_EQ(session->Exit().Status(), 0);
    EXPECT_FALSE(shownAtTheEnd);
    EXPECT_EQ(TakeObjects(), (Texts{"MM/BACK"}));
    EXPECT_EQ(TakeMessages().front(), "ErrorHappened");
}

} // namespace
} // namespace screenstest
