// Loading, showing, hiding and unloading forms, and which form is active: Show loads, nothing
// else does; Unload from a form's own handler, or from an Activate that handler caused, lets the
// handler run to its end and destroys the form afterwards.

#include "platform/user/window.h"
#include "tests/forms/forms_fixture.h"

namespace forms_test {
namespace {

using Log = std::vector<std::string>;

// Drives forms through their slots and compares the log of handlers with the exact order expected.
// AddForm registers a form without creating it; Instance gives the object before loading, Show or
// Load loads it, and Unload ends that object, so the next load starts with a new one. Hooks let a
// handler call back into the same slots, which is how unloading while a handler is still running
// is tested. TakeLog empties the log as it reads it, so each comparison covers only the steps
// since the last one.
TEST_F(FormsTest, ShowLoadsTheFormAndNothingElseDoes) {
    forms::FormSlot& slot = AddForm("frmA", kPlainForm);
    slot.Hide();
    slot.Unload();
    EXPECT_FALSE(slot.IsLoaded());
    EXPECT_FALSE(slot.Visible());
    EXPECT_EQ(slot.Loaded(), nullptr);
    // A procedure of the form may run before it loads: the object is there, not loaded.
    static_cast<TestForm*>(slot.Instance())->marker = 5;
    EXPECT_FALSE(slot.IsLoaded());
    EXPECT_TRUE(TakeLog().empty());

    ASSERT_TRUE(slot.Show());
    EXPECT_EQ(TakeLog(), (Log{"frmA.Form_Load", "frmA.Form_Activate"}));
    EXPECT_TRUE(slot.IsLoaded());
    EXPECT_TRUE(slot.Visible());
    EXPECT_EQ(Loaded("frmA").marker, 5) << "the object the procedure ran on is the one shown";
    EXPECT_EQ(App().ActiveForm(), slot.Loaded());
    EXPECT_EQ(user::GetWindowText(slot.Loaded()->hWnd()), "Plain");

    ASSERT_TRUE(slot.Show());
    EXPECT_TRUE(TakeLog().empty()) << "a shown, active form loads and activates once";

    slot.Unload();
    // Unloading the active form logs Form_Unload alone, with no Form_Deactivate before it.
    EXPECT_EQ(TakeLog(), (Log{"frmA.Form_Unload"}));
    EXPECT_FALSE(slot.IsLoaded());
    EXPECT_EQ(App().ActiveForm(), nullptr);
    slot.Unload();
    slot.Hide();
    EXPECT_TRUE(TakeLog().empty()) << "unloading or hiding again does nothing";

    ASSERT_TRUE(slot.Show());
    EXPECT_EQ(TakeLog(), (Log{"frmA.Form_Load", "frmA.Form_Activate"}));
    EXPECT_EQ(Loaded("frmA").marker, 0) << "every load after an unload is a fresh form";
}

// The second Load succeeds without a second Form_Load, and a loaded form that is not shown does
// not become the active one. Show then finds the load already done, so only Form_Activate is
// logged.
TEST_F(FormsTest, LoadLoadsWithoutShowingAndAShowAfterItOnlyShows) {
    forms::FormSlot& slot = AddForm("frmStartup", kPlainForm);
    ASSERT_TRUE(slot.Load());
    ASSERT_TRUE(slot.Load());
    EXPECT_EQ(TakeLog(), (Log{"frmStartup.Form_Load"}));
    EXPECT_TRUE(slot.IsLoaded());
    EXPECT_FALSE(slot.Visible());
    EXPECT_EQ(App().ActiveForm(), nullptr);
    ASSERT_TRUE(slot.Show());
    EXPECT_EQ(TakeLog(), (Log{"frmStartup.Form_Activate"}));
}

// The hook calls Unload twice in the middle of a click. The first call runs Form_Unload at once
// and marks the form unloaded and hidden, but the object and its windows must last until the
// handler returns, as the code after it still uses them; the second call adds no log entry.
TEST_F(FormsTest, UnloadFromItsOwnHandlerLetsTheHandlerFinish) {
    forms::FormSlot& slot = AddForm("frmA", kButtonForm);
    user::HWND window = 0;
    user::HWND button = 0;
    // Without a picture the button takes no clicks, and the hook under test would not run.
    hooks["frmA"].load = GiveButtonPicture;
    hooks["frmA"].buttonClick = [&](TestForm& form, int16_t) {
        // The handles are copied out because the form object can't be asked for them after it is
        // destroyed.
        window = form.hWnd();
        button = form.Item("kimButton", 0).Window();
        form.Unload();
        // Still here until the handler returns: hidden, its controls still answer.
        log.push_back("after unload: loaded " + std::to_string(form.IsLoaded()) + ", visible " +
                      std::to_string(form.Visible()));
        EXPECT_TRUE(form.Item("kimButton", 0).Put("CurrentFrame", com::Variant::FromI2(0)));
        form.Unload();
        EXPECT_TRUE(user::IsWindow(window));
    };
    ASSERT_TRUE(slot.Show());
    TakeLog();
    ASSERT_TRUE(session->Click(Loaded("frmA"), "kimButton", 0));
    session->Run();
    EXPECT_EQ(TakeLog(), (Log{"frmA.kimButton_MouseDown(0,1,0,20,10)", "frmA.kimButton_Click(0)",
                              "frmA.Form_Unload", "after unload: loaded 0, visible 0"}));
    EXPECT_FALSE(slot.IsLoaded());
    EXPECT_FALSE(user::IsWindow(window)) << "destroyed once the handler returned";
    EXPECT_FALSE(user::IsWindow(button));
}

// Here the unload comes from deeper in the call chain: frmA's timer handler shows frmB, whose
// Activate unloads frmA while that timer handler is still waiting for Show to return. The handler
// then goes on with a form that reports loaded 0, and its own Unload adds nothing to the log.
TEST_F(FormsTest, UnloadFromAnActivateTheHandlerCausedLetsTheHandlerFinish) {
    forms::FormSlot& first = AddForm("frmA", kTimerForm);
    forms::FormSlot& second = AddForm("frmB", kPlainForm);
    hooks["frmA"].timer = [&](TestForm& form) {
        // A failing ASSERT in a hook leaves only the hook, not the test around it.
        ASSERT_TRUE(App().Forms("frmB").Show());
        log.push_back("frmA goes on, loaded " + std::to_string(form.IsLoaded()));
        form.Unload();
    };
    hooks["frmB"].activate = [&](TestForm&) { App().Forms("frmA").Unload(); };
    ASSERT_TRUE(first.Show());
    TakeLog();
    // The timer fires every 100 ms, so the first tick comes well before the limit of 1000.
    ASSERT_TRUE(session->RunUntil([&] { return !first.IsLoaded(); }, 1000));
    EXPECT_EQ(TakeLog(), (Log{"frmA.tmrTick_Timer", "frmB.Form_Load", "frmA.Form_Deactivate",
                              "frmB.Form_Activate", "frmA.Form_Unload", "frmA goes on, loaded 0"}));
    EXPECT_FALSE(first.IsLoaded());
    EXPECT_TRUE(second.Visible());
    EXPECT_EQ(App().ActiveForm(), second.Loaded());
    // Time enough for ten more ticks, had the timer outlived its form.
    session->Run(1000);
    EXPECT_TRUE(TakeLog().empty()) << "the unloaded form's timer is gone";
}

TEST_F(FormsTest, UnloadInsideFormLoadLeavesNothingShown) {
    forms::FormSlot& slot = AddForm("frmA", kTimerForm);
    hooks["frmA"].load = [](TestForm& form) { form.Unload(); };
    // Show still reports success when Form_Load unloads the form, yet it neither shows nor
    // activates it, so no Form_Activate follows in the log.
    EXPECT_TRUE(slot.Show());
    EXPECT_EQ(TakeLog(), (Log{"frmA.Form_Load", "frmA.Form_Unload"}));
    EXPECT_FALSE(slot.IsLoaded());
    EXPECT_EQ(App().ActiveForm(), nullptr);
}

// Shows frmA, frmB and frmC in turn, so each becomes active after the one before. The next active
// form is the latest one still visible, not simply the previous one.
TEST_F(FormsTest, TheActiveFormHidingActivatesTheFormActiveBeforeIt) {
    forms::FormSlot& first = AddForm("frmA", kPlainForm);
    forms::FormSlot& second = AddForm("frmB", kPlainForm);
    forms::FormSlot& third = AddForm("frmC", kPlainForm);
    ASSERT_TRUE(first.Show());
    ASSERT_TRUE(second.Show());
    ASSERT_TRUE(third.Show());
    second.Hide();
    TakeLog();
    // frmB is hidden, so frmA (active before it) takes over from frmC.
    third.Hide();
    // Hiding frmC logs no Form_Deactivate for it, only the activation of frmA.
    EXPECT_EQ(TakeLog(), (Log{"frmA.Form_Activate"}));
    EXPECT_EQ(App().ActiveForm(), first.Loaded());
    // Hiding a form that is not active changes nothing.
    ASSERT_TRUE(second.Show());
    TakeLog();
    // frmB took over when it was shown again, so frmA is visible but not active at this point.
    first.Hide();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(App().ActiveForm(), second.Loaded());
    // The other two forms are hidden by now, so none can take over and the active form becomes
    // null.
    second.Unload();
    EXPECT_EQ(TakeLog(), (Log{"frmB.Form_Unload"}));
    EXPECT_EQ(App().ActiveForm(), nullptr) << "no form left shown";
}

} // namespace
} // namespace forms_test
