// The host's timers: the countdown restarts when a timer is enabled, a tick never runs while the
// previous tick's handler still runs, and ticks go on for hidden forms and inside nested loops.

#include "tests/forms/forms_fixture.h"

#include <algorithm>

namespace forms_test {
namespace {

using Log = std::vector<std::string>;

constexpr forms::ControlDeclaration kTimer1000[] = {
    {"Timer", "tmrTick", kNotInArray, {}, "Interval = I4 1000"},
};
// Its single tick after a second ends the modal show in the last test, leaving time for many ticks
// of the faster form.
constexpr forms::FormDesign kSlowTimerForm{"Slow", 3000, 2000, false, 0x8000000F, kTimer1000};
// Has an interval but starts disabled, so nothing ticks until a test enables it.
constexpr forms::ControlDeclaration kTimerOff[] = {
    {"Timer", "tmrTick", kNotInArray, {}, "Interval = I4 100\nEnabled = Bool False"},
};
constexpr forms::FormDesign kTimerOffForm{"Off", 3000, 2000, false, 0x8000000F, kTimerOff};

class TimerTest : public FormsTest {
protected:
    // Reading the clock no longer moves it, so the milliseconds given to Run are exact and the
    // tick counts below can be exact too.
    TimerTest() { clockStepPerReadMs = 0; }
    // Counts in the shared log, so clearing the log also starts the count again from 0.
    size_t Ticks(const std::string& form) {
        return static_cast<size_t>(std::count(log.begin(), log.end(), form + ".tmrTick_Timer"));
    }
};

TEST_F(TimerTest, EnablingRestartsTheCountdownAndIntervalZeroStops) {
    forms::FormSlot& slot = AddForm("frmA", kTimerOffForm);
    ASSERT_TRUE(slot.Show());
    forms::Control& timer = Loaded("frmA").Item("tmrTick");
    session->Run(500);
    EXPECT_EQ(Ticks("frmA"), 0u) << "designed off";
    ASSERT_TRUE(timer.Put("Enabled", com::Variant::FromBool(true)));
    session->Run(60);
    ASSERT_TRUE(timer.Put("Enabled", com::Variant::FromBool(true))); // again: the countdown starts anew
    // Now 150 ms after the first enabling but 90 after the second. A countdown that had not
    // restarted would have ticked at 100.
    session->Run(90);
    EXPECT_EQ(Ticks("frmA"), 0u);
    session->Run(20);
    EXPECT_EQ(Ticks("frmA"), 1u);
    // The first tick came at 100 ms after the second enabling. Running from 110 to 410 adds those
    // at 200, 300 and 400, four in all.
    session->Run(300);
    EXPECT_EQ(Ticks("frmA"), 4u);
    ASSERT_TRUE(timer.Put("Interval", com::Variant::FromI4(0)));
    session->Run(1000);
    EXPECT_EQ(Ticks("frmA"), 4u);
    EXPECT_EQ(timer.Get("Interval")->AsI4(), 0);
    // Refused, like 65536 below: both lie just outside the range 0 to 65535.
    EXPECT_FALSE(timer.Put("Interval", com::Variant::FromI4(-1)));
    EXPECT_FALSE(timer.Put("Interval", com::Variant::FromI4(65536)));
}

TEST_F(TimerTest, ATickNeverRunsWhileTheLastTickIsStillRunning) {
    forms::FormSlot& slot = AddForm("frmA", kTimerForm);
    int depth = 0, deepest = 0;
    hooks["frmA"].timer = [&](TestForm&) {
        ++depth;
        deepest = std::max(deepest, depth);
        // The tick is logged before its hook runs, so the count is 1 during the first tick. Later
        // ticks skip this branch and return at once.
        if (Ticks("frmA") == 1) {
            // The handler waits in a message box long past the interval, the loop going on.
            session->Clock().Advance(350);
            // Gives the overdue tick its chance to run. If it did, the hook would be entered again
            // with depth at 1 and deepest would reach 2.
            App().DoEvents();
        }
        --depth;
    };
    ASSERT_TRUE(slot.Show());
    session->Run(150);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(Ticks("frmA"), 1u) << "the tick that fell due inside the handler was dropped";
    session->Run(100);
    EXPECT_EQ(Ticks("frmA"), 2u) << "and the timer goes on afterwards";
}

TEST_F(TimerTest, TicksGoOnForAHiddenFormAndInsideAModalShow) {
    forms::FormSlot& ticking = AddForm("frmTicking", kTimerForm);
    forms::FormSlot& modal = AddForm("frmModal", kSlowTimerForm);
    ASSERT_TRUE(ticking.Show());
    ticking.Hide();
    // At 100 ms per tick, 250 ms hold two, at 100 and 200.
    session->Run(250);
    EXPECT_EQ(Ticks("frmTicking"), 2u);
    hooks["frmModal"].timer = [](TestForm& form) { form.Hide(); };
    // Drops the two earlier ticks, so the counts below belong to the modal show alone.
    log.clear();
    ASSERT_TRUE(modal.Show(forms::ShowMode::Modal));
    EXPECT_EQ(Ticks("frmModal"), 1u);
    // The show lasts the 1000 ms of the slow timer, room for about ten ticks; asking for nine
    // leaves slack at the ends.
    EXPECT_GE(Ticks("frmTicking"), 9u) << "the hidden form's timer ticked through the modal show";
    ticking.Unload();
    log.clear();
    session->Run(1000);
    EXPECT_EQ(Ticks("frmTicking"), 0u) << "unloading stops the timer";
}

} // namespace
} // namespace forms_test
