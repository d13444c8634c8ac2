// Dialogs from templates: nested modal loops, keyboard navigation and dialog units; message
// boxes, whose Help button reports without closing.
#include "platform/user/controls/message_box.h"
#include "tests/user/controls/modal_fixture.h"

namespace user::testing {
namespace {

using ::testing::ElementsAre;

DialogItem Item(DialogItemKind kind, int id, const char* text, RECT rect, uint32_t style = 0) {
    return MakeDialogItem(kind, id, text, rect, style);
}

using DialogTest = ModalTest;

// Used where a test needs just something to press. The "Open..." button comes first among the
// items that take the focus, so it has the focus at the start, while OK is the default button.
DialogTemplate TwoButtonTemplate(const std::string& title) {
    DialogTemplate dialog;
    dialog.title = title;
    dialog.size = SIZE{160, 60};
    dialog.items = {
        Item(DialogItemKind::Static, 10, "Choose", RECT{7, 7, 100, 17}),
        Item(DialogItemKind::PushButton, 100, "Open...", RECT{7, 30, 57, 44}),
        Item(DialogItemKind::DefaultPushButton, IDOK, "OK", RECT{100, 30, 150, 44}),
    };
    return dialog;
}

// The outer dialog opens the inner one from its own command handler, so two modal loops are
// stacked. The events list proves the order: the inner loop runs at depth 2, and the outer handler
// goes on at depth 1 once the inner dialog has been answered.
TEST_F(DialogTest, NestedModalLoopEndsWhenItsDialogCloses) {
    std::vector<std::string> events;
    HWND outer = 0;
    HWND inner = 0;
    auto innerProcedure = [&](HWND dialog, UINT message, WPARAM, LPARAM) {
        if (message == WM_INITDIALOG) {
            inner = dialog;
            events.push_back("inner up");
            // During WM_INITDIALOG the dialog's loop is not running yet, so the work is put off
            // until it is idle.
            Idle([&] {
                events.push_back("inner running, depth " + std::to_string(ModalLoopDepth()));
                // The outer dialog and the top window are both disabled, as each modal dialog
                // disables its own owner.
                EXPECT_FALSE(IsWindowEnabled(outer));
                EXPECT_FALSE(IsWindowEnabled(parent));
                Stroke(VK_ESCAPE); // to its first button, which has the focus
            });
        }
        return false;
    };
    auto outerProcedure = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            outer = dialog;
            // The value passed as last argument to DialogBoxIndirect arrives here as lParam.
            EXPECT_EQ(lParam, 77);
            Idle([&] { ClickItem(outer, 100); });
            return true;
        }
        if (message == WM_COMMAND && LOWORD(wParam) == 100) {
            // This call blocks inside the handler until the inner dialog is gone. Escape is left
            // to the default handling, which ends the dialog with IDCANCEL, the 2 in the events.
            int result = DialogBoxIndirect(TwoButtonTemplate("Inner"), dialog, innerProcedure);
            events.push_back("inner answered " + std::to_string(result) + ", depth " +
                             std::to_string(ModalLoopDepth()));
            EXPECT_FALSE(IsWindow(inner));
            EXPECT_TRUE(IsWindowEnabled(outer));
            EXPECT_EQ(GetFocus(), GetDlgItem(outer, 100)); // back where it was
            // The top window belongs to the outer dialog, which is still up, so it must stay
            // disabled.
            EXPECT_FALSE(IsWindowEnabled(parent));
            // The click is queued and not made here, because this handler has to return to the
            // outer loop first.
            Idle([&] { ClickItem(outer, IDOK); });
            return true;
        }
        return false;
    };
    int result = DialogBoxIndirect(TwoButtonTemplate("Outer"), parent, outerProcedure, 77);
    EXPECT_EQ(result, IDOK);
    EXPECT_THAT(events, ElementsAre("inner up", "inner running, depth 2", "inner answered 2, depth 1"));
    EXPECT_EQ(ModalLoopDepth(), 0);
    EXPECT_FALSE(IsWindow(outer));
    EXPECT_TRUE(IsWindowEnabled(parent));
    EXPECT_TRUE(ShownDialogs().empty());
}

TEST_F(DialogTest, CloseEndsTheDialogWithCancelAndEndDialogWorksBeforeTheLoop) {
    HWND shown = 0;
    auto closer = [&](HWND dialog, UINT message, WPARAM, LPARAM) {
        if (message == WM_INITDIALOG) {
            shown = dialog;
            // The procedure does nothing about WM_CLOSE itself and returns false, so IDCANCEL
            // comes from the default handling.
            Idle([&] { PostMessage(shown, WM_CLOSE, 0, 0); });
        }
        return false;
    };
    EXPECT_EQ(DialogBoxIndirect(TwoButtonTemplate("Close"), parent, closer), IDCANCEL);
    // EndDialog is called while the dialog is still being set up. Its result must be kept and the
    // loop must not wait for input, or this test would hang.
    auto early = [](HWND dialog, UINT message, WPARAM, LPARAM) {
        if (message == WM_INITDIALOG)
            EndDialog(dialog, 42);
        return false;
    };
    EXPECT_EQ(DialogBoxIndirect(TwoButtonTemplate("Early"), parent, early), 42);
    EXPECT_EQ(ModalLoopDepth(), 0);
}

TEST_F(DialogTest, TabWalksTheTabStopsAndEnterPressesTheDefaultButton) {
    DialogTemplate page;
    page.title = "General";
    page.size = SIZE{271, 129};
    page.items = {
        Item(DialogItemKind::CheckBox, 206, "AutoSize", RECT{7, 7, 80, 17}),
        Item(DialogItemKind::CheckBox, 242, "Enabled", RECT{7, 20, 80, 30}, WS_DISABLED),
        Item(DialogItemKind::Static, 1, "WipeSpeed:", RECT{7, 40, 50, 50}),
        Item(DialogItemKind::Edit, 248, "", RECT{60, 40, 100, 52}),
        Item(DialogItemKind::DefaultPushButton, IDOK, "OK", RECT{150, 100, 200, 114}),
    };
    std::vector<int> focusOrder;
    std::vector<int> commands;
    HWND shown = 0;
    // Notes the id of the item that has the focus, which tells where the stroke of the step before
    // led.
    auto note = [&] { focusOrder.push_back(GetDlgCtrlID(GetFocus())); };
    auto procedure = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_INITDIALOG) {
            shown = dialog;
            SetDlgItemText(dialog, 248, "150");
            // Six steps, each noting the focus and then sending one stroke. Two Tabs go from 206
            // to 248 to OK, a third wraps round to 206, and two Shift+Tabs go back to OK and to
            // 248. The static text takes no focus and is skipped like the disabled box.
            Idle([&] {
                note();
                Stroke(VK_TAB);
            });
            Idle([&] {
                note();
                Stroke(VK_TAB);
            });
            Idle([&] {
                note();
                Stroke(VK_TAB);
            });
            Idle([&] {
                note();
                // Shift is held around the Tab and let go again, or the strokes of later steps
                // would count as shifted too.
                InjectKey(VK_SHIFT, true);
                Stroke(VK_TAB);
                InjectKey(VK_SHIFT, false);
            });
            Idle([&] {
                note();
                InjectKey(VK_SHIFT, true);
                Stroke(VK_TAB);
                InjectKey(VK_SHIFT, false);
            });
            Idle([&] {
                note();
                // Tabbing into the edit selected its text.
                EXPECT_EQ(SendDlgItemMessage(shown, 248, EM_GETSEL, 0, 0), MAKELPARAM(0, 3));
                Stroke(VK_RETURN); // from the edit: the default button
            });
        }
        // Edits report through WM_COMMAND as well, so the code is checked to keep their notices
        // out of the list.
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
            commands.push_back(LOWORD(wParam));
        return false; // IDOK then ends the dialog by default
    };
    EXPECT_EQ(DialogBoxIndirect(page, parent, procedure), IDOK);
    EXPECT_THAT(focusOrder, ElementsAre(206, 248, IDOK, 206, IDOK, 248)); // the disabled one is passed over
    EXPECT_THAT(commands, ElementsAre(IDOK));
}

TEST_F(DialogTest, ItemsArePlacedInDialogUnitsOfTheDialogFont) {
    SIZE base = GetDialogBaseUnits();
    ASSERT_GT(base.cx, 0);
    ASSERT_GT(base.cy, 0);
    // A base unit is the width of 4 horizontal or the height of 8 vertical dialog units, so the
    // corner 4, 8 must map to exactly one base unit each way.
    RECT mapped{4, 8, 271, 129};
    MapDialogRect(&mapped);
    EXPECT_EQ(mapped.left, base.cx);
    EXPECT_EQ(mapped.top, base.cy);
    DialogTemplate page = TwoButtonTemplate("Page");
    page.child = true;
    page.origin = POINT{5, 6};
    page.style = WS_VISIBLE;
    // Made without a modal loop, so the call returns at once and the test destroys the dialog
    // itself.
    HWND dialog = CreateDialogIndirect(page, parent, nullptr);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(IsChild(parent, dialog));
    RECT item;
    GetWindowRect(GetDlgItem(dialog, 100), &item);
    RECT expected{7, 30, 57, 44};
    MapDialogRect(&expected);
    POINT origin{0, 0};
    // GetWindowRect answers in screen coordinates while the template counts from the dialog's
    // client corner, so that corner is subtracted below.
    ClientToScreen(dialog, &origin);
    EXPECT_EQ(item.left - origin.x, expected.left);
    EXPECT_EQ(item.top - origin.y, expected.top);
    EXPECT_EQ(item.Width(), expected.Width());
    EXPECT_TRUE(DestroyWindow(dialog));
}

using MessageBoxTest = DialogTest;

TEST_F(MessageBoxTest, HelpButtonReportsWithoutClosingTheBox) {
    std::vector<uintptr_t> helpContexts;
    log.SetHandler(parent, [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_HELP && lParam)
            helpContexts.push_back(reinterpret_cast<const HELPINFO*>(lParam)->dwContextId);
        // The handler just listens; an empty answer leaves the message to its normal handling.
        return std::nullopt;
    });
    HWND box = 0;
    // The steps are queued first because MessageBoxIndirect does not return before the box is
    // closed. They share the box variable, which the first step fills.
    Idle([&] {
        std::vector<HWND> shown = ShownDialogs();
        ASSERT_EQ(shown.size(), 1u);
        box = shown.front();
        EXPECT_EQ(GetWindowText(box), "Tavelin");
        EXPECT_EQ(GetParent(box), parent); // owned
        EXPECT_FALSE(IsWindowEnabled(parent));
        EXPECT_EQ(GetDlgItemText(box, kMessageBoxTextId), "Please change your color settings.");
        ClickItem(box, IDHELP);
    });
    Idle([&] {
        // One report so far, carrying the context id set in the parameters below; the second, from
        // F1, is checked in the next step.
        EXPECT_THAT(helpContexts, ElementsAre(1000u));
        EXPECT_TRUE(IsWindowVisible(box)); // still up
        Stroke(VK_F1);                     // F1 asks too
    });
    Idle([&] {
        EXPECT_THAT(helpContexts, ElementsAre(1000u, 1000u));
        ClickItem(box, IDOK);
    });
    MSGBOXPARAMS params;
    params.hwndOwner = parent;
    params.lpszText = "Please change your color settings.";
    params.lpszCaption = "Tavelin";
    params.dwStyle = MB_OK | MB_HELP;
    params.dwContextHelpId = 1000;
    EXPECT_EQ(MessageBoxIndirect(params), IDOK);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(IsWindowEnabled(parent));
}

TEST_F(MessageBoxTest, HelpGoesToTheCallbackWhenThereIsOne) {
    std::vector<HELPINFO> reports;
    HWND box = 0;
    Idle([&] {
        box = ShownDialogs().front();
        ClickItem(box, IDHELP);
    });
    // Escape gives IDCANCEL here, which also shows that the Help button left the box open.
    Idle([&] { Stroke(VK_ESCAPE); });
    MSGBOXPARAMS params;
    params.hwndOwner = parent;
    params.lpszText = "Text";
    params.dwStyle = MB_OKCANCEL | MB_HELP;
    params.dwContextHelpId = 7;
    // The structure is copied, so it can be examined after the box has closed.
    params.lpfnMsgBoxCallback = [&](const HELPINFO& info) { reports.push_back(info); };
    EXPECT_EQ(MessageBoxIndirect(params), IDCANCEL);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].dwContextId, 7u);
    EXPECT_EQ(reports[0].hItemHandle, box);
    EXPECT_EQ(Messages(parent, {WM_HELP}).size(), 0u); // the owner hears nothing
}

// Each row opens a box, lists its buttons, answers it with one key and compares both. Escape
// answers Cancel where there is one and OK where that is the only button; Enter presses the
// default button, which is the first unless MB_DEFBUTTON2 picks the second.
TEST_F(MessageBoxTest, ButtonsKeysTitlesAndIcons) {
    struct Case {
        const char* name;
        UINT style;
        int key;
        int expected;
        std::vector<int> buttons;
    };
    const std::vector<Case> cases = {
        {"OK: Escape answers OK", MB_OK, VK_ESCAPE, IDOK, {IDOK}},
        {"OK and Cancel: Escape cancels",
         MB_OKCANCEL | MB_ICONQUESTION,
         VK_ESCAPE,
         IDCANCEL,
         {IDOK, IDCANCEL}},
        {"Yes and No: Enter on the second", MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO, {IDYES, IDNO}},
        {"Retry and Cancel", MB_RETRYCANCEL | MB_ICONHAND, VK_RETURN, IDRETRY, {IDRETRY, IDCANCEL}},
        {"Abort, Retry, Ignore", MB_ABORTRETRYIGNORE, VK_RETURN, IDABORT, {IDABORT, IDRETRY, IDIGNORE}},
        {"Yes, No, Cancel",
         MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_SYSTEMMODAL,
         VK_ESCAPE,
         IDCANCEL,
         {IDYES, IDNO, IDCANCEL}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::string title;
        std::vector<int> buttons;
        Idle([&] {
            HWND box = ShownDialogs().front();
            title = GetWindowText(box);
            // Every known id is tried, Help included, so a button too many is found as well as a
            // missing one.
            for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, IDHELP})
                if (GetDlgItem(box, id))
                    buttons.push_back(id);
            // Both lists are sorted before they are compared, so only the set of buttons counts
            // and not their order in the box.
            std::sort(buttons.begin(), buttons.end());
            if ((row.style & MB_ICONMASK) == MB_ICONEXCLAMATION) {
                // The warning icon is drawn in the box, left of the text.
                base::Result<WindowSurface> surface = GetWindowSurface(box);
                ASSERT_TRUE(surface.Ok());
                EXPECT_EQ(
                    surface->framebuffer->Pixel(surface->origin.x + 10 + 16, surface->origin.y + 10 + 26),
                    PixelFromColorRef(base::Rgb(255, 208, 0)));
                // The one row with the warning icon also has MB_SYSTEMMODAL, which must put the
                // box among the topmost windows.
                EXPECT_NE(GetWindowLongPtr(box, GWL_EXSTYLE) & WS_EX_TOPMOST, 0u);
            }
            Stroke(row.key);
        });
        // The title is passed empty on purpose, to bring out the default one checked below.
        EXPECT_EQ(MessageBox(parent, "Not yet available", "", row.style), row.expected);
        EXPECT_EQ(title, "Error"); // a box without a title of its own
        std::vector<int> expectedButtons = row.buttons;
        std::sort(expectedButtons.begin(), expectedButtons.end());
        EXPECT_EQ(buttons, expectedButtons);
    }
}

TEST_F(MessageBoxTest, YesNoBoxIgnoresEscape) {
    HWND box = 0;
    Idle([&] {
        box = ShownDialogs().front();
        Stroke(VK_ESCAPE);
    });
    // Runs after the Escape has been handled. With no Cancel button there is no answer that Escape
    // could give, so the box must still be up until Yes is clicked.
    Idle([&] {
        EXPECT_TRUE(IsWindowVisible(box));
        ClickItem(box, IDYES);
    });
    EXPECT_EQ(MessageBox(parent, "Repeat?", "Tavelin", MB_YESNO), IDYES);
}

} // namespace
} // namespace user::testing
