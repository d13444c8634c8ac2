// Modal shows: the nested loop ends when the form hides or unloads, the other forms take no input
// meanwhile, and the owner is the active form again afterwards. Message boxes never activate a
// form. A nested loop with nothing left to wait for fails the test instead of hanging.

#include "platform/user/window.h"
#include "tests/forms/forms_fixture.h"

namespace forms_test {
namespace {

using Log = std::vector<std::string>;

// The backdrop covers the left part of the form only.
constexpr forms::FormDesign kWideButtonForm{"Buttons", 4500, 2250, false, 0x8000000F, kButtonOnBackdrop};

TEST_F(FormsTest, AModalShowEndsWhenTheFormHidesAndTheOwnerIsActiveAgain) {
    forms::FormSlot& owner = AddForm("frmOwner", kPlainForm);
    forms::FormSlot& modal = AddForm("frmModal", kTimerForm);
    ASSERT_TRUE(owner.Show());
    user::HWND ownerWindow = owner.Loaded()->hWnd();
    bool ownerTookInput = true;
    // Set before the modal Show, which does not return until the form hides: from then on, code of
    // this test runs only through handlers such as this one.
    hooks["frmModal"].timer = [&](TestForm& form) {
        // Read before Hide, while the modal show is still in force; afterwards the owner is
        // enabled again.
        ownerTookInput = user::IsWindowEnabled(ownerWindow);
        form.Hide();
        log.push_back("hidden");
    };
    // Throws away the events of the owner's own Show, so the comparison starts with the modal
    // form's load.
    TakeLog();
    ASSERT_TRUE(modal.Show(forms::ShowMode::Modal));
    log.push_back("Show returned");
    // "hidden" stands before the owner's activation: Hide returns to the handler first, and the
    // owner becomes active once the handler is done, still before Show returns.
    EXPECT_EQ(TakeLog(),
              (Log{"frmModal.Form_Load", "frmOwner.Form_Deactivate", "frmModal.Form_Activate",
                   "frmModal.tmrTick_Timer", "hidden", "frmOwner.Form_Activate", "Show returned"}));
    EXPECT_FALSE(ownerTookInput) << "the other forms are disabled while the modal form shows";
    EXPECT_TRUE(user::IsWindowEnabled(ownerWindow));
    EXPECT_TRUE(modal.IsLoaded()) << "hidden, not unloaded";
    EXPECT_EQ(App().ActiveForm(), owner.Loaded());
}

// frmOther is shown last and is therefore active when the modal show begins. Naming frmOwner as
// the owner makes the two candidates for activation differ.
TEST_F(FormsTest, AModalShowEndsWhenTheFormUnloadsAndItsOwnerIsActivated) {
    forms::FormSlot& owner = AddForm("frmOwner", kPlainForm);
    forms::FormSlot& other = AddForm("frmOther", kPlainForm);
    forms::FormSlot& modal = AddForm("frmModal", kButtonForm);
    hooks["frmModal"].load = GiveButtonPicture;
    hooks["frmModal"].buttonClick = [](TestForm& form, int16_t) { form.Unload(); };
    ASSERT_TRUE(owner.Show());
    ASSERT_TRUE(other.Show());
    // Queued, because Show blocks the lines after it. The form is looked up inside the lambda
    // since it is not loaded until Show runs.
    session->Then([&] { ASSERT_TRUE(session->Click(*modal.Loaded(), "kimButton", 0)); });
    TakeLog();
    ASSERT_TRUE(modal.Show(forms::ShowMode::Modal, owner.Loaded()));
    EXPECT_FALSE(modal.IsLoaded());
    Log events = TakeLog();
    // Guards back(), which must not be called on an empty log.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "frmOwner.Form_Activate") << "the owner, not the form active before";
    EXPECT_EQ(App().ActiveForm(), owner.Loaded());
}

TEST_F(FormsTest, AMessageBoxNeitherActivatesNorDeactivatesAndItsHelpKeepsItUp) {
    forms::FormSlot& slot = AddForm("frmA", kTimerForm);
    int answer = 0;
    hooks["frmA"].timer = [&](TestForm& form) {
        // Switched off first, so that no later tick adds to the log or opens a second box.
        form.Item("tmrTick").Put("Enabled", com::Variant::FromBool(false)).Ok();
        answer = App().MsgBox("This program has been optimized", forms::MessageBoxButtons::OkHelp,
                              "TavHelp.hlp", 1000);
    };
    // The answer has to be waiting before the timer fires, because MsgBox does not return to the
    // handler without one.
    session->MessageBoxes().Answer({true, nullptr});
    ASSERT_TRUE(slot.Show());
    TakeLog();
    session->Run(150);
    // The tick stands alone in the log: the box came and went without a Deactivate or Activate of
    // the form.
    EXPECT_EQ(TakeLog(), (Log{"frmA.tmrTick_Timer"}));
    EXPECT_EQ(answer, forms::kAnswerOk);
    // One box is recorded although help was called once, so help did not close the box and open
    // another. The ASSERT also guards the index below.
    ASSERT_EQ(session->MessageBoxes().Shown().size(), 1u);
    const forms::MessageBoxRequest& shown = session->MessageBoxes().Shown()[0];
    EXPECT_EQ(shown.title, "Tavelin");
    EXPECT_EQ(shown.buttons, forms::MessageBoxButtons::OkHelp);
    // MsgBox was given no owner; the form whose handler called it is used.
    EXPECT_EQ(shown.owner, slot.Loaded()->hWnd());
    EXPECT_EQ(session->Help().Calls(),
              (std::vector<forms::testing::HelpRecorder::Call>{
                  {slot.Loaded()->hWnd(), "TavHelp.hlp", forms::HelpCommand::Context, 1000}}));
}

TEST_F(FormsTest, AModalLoopWithNothingLeftFailsInsteadOfHanging) {
    // The form has no timer and no work is queued, so nothing could ever hide it.
    forms::FormSlot& modal = AddForm("frmModal", kPlainForm);
    ASSERT_TRUE(modal.Show(forms::ShowMode::Modal));
    // Show itself still reports success; the failure is kept in the session and is taken out of it
    // here to be examined.
    std::vector<std::string> failures = session->TakeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("nothing left"), std::string::npos);
    EXPECT_TRUE(modal.Visible()) << "the form was never closed";
}

TEST_F(FormsTest, DoEventsDispatchesWhatIsPendingInsideAHandler) {
    forms::FormSlot& slot = AddForm("frmA", kWideButtonForm);
    hooks["frmA"].load = GiveButtonPicture;
    ASSERT_TRUE(slot.Show());
    // Handles whatever showing the form left pending, before the click hook is set and the log is
    // emptied.
    session->Run();
    hooks["frmA"].click = [&](TestForm& form) {
        // Click just queues the input. Its events appear in the log between Form_Click and
        // "dispatched 1", which is when DoEvents ran.
        ASSERT_TRUE(session->Click(form, "kimButton", 0));
        // The comparison becomes 1 or 0, so the log does not depend on how many messages were
        // dispatched.
        log.push_back("dispatched " + std::to_string(App().DoEvents() > 0));
    };
    TakeLog();
    // 4500 twips is 300 pixels, so x = 250 lies on the form but to the right of the backdrop, and
    // the form itself gets the click.
    ASSERT_TRUE(session->ClickForm(*slot.Loaded(), 250, 100));
    session->Run();
    EXPECT_EQ(TakeLog(), (Log{"frmA.Form_Click", "frmA.kimButton_MouseDown(0,1,0,20,10)",
                              "frmA.kimButton_Click(0)", "dispatched 1"}));
}

} // namespace
} // namespace forms_test
