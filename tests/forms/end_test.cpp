// The program's end: End runs the end actions once and exits with status 0, and no handler of
// any form runs afterwards; the desktop's close request ends the program, or closes a modal form.

#include "platform/user/constants.h"
#include "platform/user/message_loop.h"
#include "tests/forms/forms_fixture.h"

namespace forms_test {
namespace {

using Log = std::vector<std::string>;

TEST_F(FormsTest, EndRunsTheEndActionsOnceExitsAndNoHandlerRunsAfter) {
    forms::FormSlot& slot = AddForm("frmA", kTimerForm);
    AddForm("frmB", kPlainForm);
    App().AddEndAction([&] { log.push_back("media stopped"); });
    App().AddEndAction([&] { log.push_back("second action"); });
    hooks["frmA"].timer = [&](TestForm&) {
        App().End();
        App().End();
        log.push_back("the handler returns");
    };
    ASSERT_TRUE(slot.Show());
    TakeLog();
    session->Run(1000);
    EXPECT_EQ(TakeLog(),
              (Log{"frmA.tmrTick_Timer", "media stopped", "second action", "the handler returns"}));
    EXPECT_EQ(session->Exit().Status(), 0);
    EXPECT_EQ(session->Exit().Count(), 1);
    EXPECT_TRUE(App().Ended());
    EXPECT_EQ(App().Forms("frmB").Show().Error(), base::E_ABORT);
    session->Run(1000);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(FormsTest, TheDesktopsCloseRequestEndsTheProgramOrClosesAModalForm) {
    forms::FormSlot& main = AddForm("frmMain", kPlainForm);
    forms::FormSlot& modal = AddForm("frmModal", kPlainForm);
    ASSERT_TRUE(main.Show());
    session->Then([&] { user::PostMessage(modal.Loaded()->hWnd(), user::WM_CLOSE, 0, 0); });
    ASSERT_TRUE(modal.Show(forms::ShowMode::Modal));
    EXPECT_FALSE(modal.Visible());
    EXPECT_FALSE(App().Ended());

    user::PostMessage(main.Loaded()->hWnd(), user::WM_CLOSE, 0, 0);
    session->Run();
    EXPECT_TRUE(App().Ended());
    EXPECT_EQ(session->Exit().Status(), 0);
}

} // namespace
} // namespace forms_test
