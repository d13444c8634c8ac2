// Buttons, static text and the single-line edit driven by injected input: what the parent is
// told, and in which order.
#include "platform/user/controls/control_constants.h"
#include "tests/user/controls/controls_fixture.h"

namespace user::testing {
namespace {

using ::testing::ElementsAre;

// Adds nothing to ControlTest and only gives these tests their own suite name.
class ButtonTest : public ControlTest {};

TEST_F(ButtonTest, PushButtonReportsAClickOnlyWhenReleasedOverIt) {
    HWND button = Make(kButtonClass, BS_PUSHBUTTON, RECT{10, 10, 85, 33}, 101, "OK");
    Click(button, POINT{5, 5});
    EXPECT_THAT(Notices(), ElementsAre(Notice{101, BN_CLICKED}));
    EXPECT_EQ(GetFocus(), button);
    // Pressed, dragged off and released outside: no click, and the capture is given back.
    log.Clear();
    Press(button, POINT{5, 5});
    // The capture lets the button go on receiving the mouse once the pointer leaves it, which the
    // drag below depends on.
    EXPECT_EQ(GetCapture(), button);
    // The mask picks out the pushed bit, since the state also carries others, such as the focus
    // bit.
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, static_cast<LRESULT>(BST_PUSHED));
    // Points are relative to the button, which is 75 wide (85 - 10), so x = 200 lies well outside
    // it.
    MoveTo(button, POINT{200, 5});
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    Release(button, POINT{200, 5});
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(GetCapture(), 0u);
    // The space bar clicks the focused button on its release.
    Key(VK_SPACE);
    // The key reaches the button because the first click gave it the focus. The log was empty just
    // before, so this notice comes from the space bar alone.
    EXPECT_THAT(Notices(), ElementsAre(Notice{101, BN_CLICKED}));
}

TEST_F(ButtonTest, CheckBoxesToggleAndRadioButtonsKeepOneOfTheirGroup) {
    HWND check = Make(kButtonClass, BS_AUTOCHECKBOX, RECT{10, 10, 110, 26}, 206, "AutoSize");
    HWND plainCheck = Make(kButtonClass, BS_CHECKBOX, RECT{10, 30, 110, 46}, 207, "AutoStretch");
    HWND first = Make(kButtonClass, BS_AUTORADIOBUTTON | WS_GROUP, RECT{10, 50, 110, 66}, 211, "Transparent");
    HWND second = Make(kButtonClass, BS_AUTORADIOBUTTON, RECT{10, 70, 110, 86}, 213, "Opaque");
    // WS_GROUP starts a new group here, which limits the first one to 211 and 213.
    HWND nextGroup =
        Make(kButtonClass, BS_AUTORADIOBUTTON | WS_GROUP, RECT{10, 90, 110, 106}, 214, "Transparent");
    // Checked beforehand so that the clicks in the first group have something to disturb if they
    // reach too far.
    SendMessage(nextGroup, BM_SETCHECK, BST_CHECKED, 0);

    Click(check, POINT{3, 8});
    EXPECT_EQ(IsDlgButtonChecked(parent, 206), BST_CHECKED);
    Click(check, POINT{3, 8});
    EXPECT_EQ(IsDlgButtonChecked(parent, 206), BST_UNCHECKED);
    // A plain check box reports the click and leaves its state to the parent.
    Click(plainCheck, POINT{3, 8});
    EXPECT_EQ(IsDlgButtonChecked(parent, 207), BST_UNCHECKED);

    Click(first, POINT{3, 8});
    Click(second, POINT{3, 8});
    EXPECT_EQ(IsDlgButtonChecked(parent, 211), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(parent, 213), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(parent, 214), BST_CHECKED); // another group
    // Five clicks give five notices in click order. Neither the earlier BM_SETCHECK on 214 nor the
    // clearing of 211 when 213 is clicked adds one.
    EXPECT_THAT(Notices(),
                ElementsAre(Notice{206, BN_CLICKED}, Notice{206, BN_CLICKED}, Notice{207, BN_CLICKED},
                            Notice{211, BN_CLICKED}, Notice{213, BN_CLICKED}));
    // Setting the check reports nothing.
    log.Clear();
    // The arguments are the first and last id of the range and the one to check. Button 214 lies
    // outside the range.
    EXPECT_TRUE(CheckRadioButton(parent, 211, 213, 211));
    EXPECT_EQ(IsDlgButtonChecked(parent, 211), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(parent, 213), BST_UNCHECKED);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(ButtonTest, DisabledButtonsIgnoreTheMouse) {
    HWND button = Make(kButtonClass, BS_PUSHBUTTON | WS_DISABLED, RECT{10, 10, 85, 33}, 101, "OK");
    Click(button, POINT{5, 5});
    EXPECT_TRUE(Notices().empty());
}

TEST_F(ButtonTest, StaticTextPaintsOnTheDialogFaceAndReportsClicksWhenAsked) {
    // STN_CLICKED is sent only by a static control with SS_NOTIFY, so the click check below needs
    // this style.
    HWND label = Make(kStaticClass, SS_NOTIFY, RECT{10, 10, 110, 30}, 232, "Current LinkType = 0");
    // Paints at once, so the pixel read below comes from a drawn label.
    UpdateWindow(label);
    base::Result<WindowSurface> surface = GetWindowSurface(label);
    ASSERT_TRUE(surface.Ok());
    // Below the one line of text the face shows.
    EXPECT_EQ(surface->framebuffer->Pixel(surface->origin.x + 99, surface->origin.y + 19),
              PixelFromColorRef(GetSysColor(base::COLOR_BTNFACE)));
    Click(label, POINT{5, 5});
    EXPECT_THAT(Notices(), ElementsAre(Notice{232, STN_CLICKED}));
}

class EditTest : public ControlTest {
protected:
    // The click gives the edit the focus, without which typed keys would not reach it. Clearing
    // the log then drops the notices this caused, so tests see only those of their own input.
    HWND MakeEdit(uint32_t style = ES_AUTOHSCROLL) {
        HWND edit = Make(kEditClass, style, RECT{10, 10, 110, 30}, 248);
        Click(edit, POINT{5, 5});
        log.Clear();
        return edit;
    }
    // Keeps the code of every notice in order, not just the change codes. The limit test relies on
    // this to find EN_MAXTEXT.
    std::vector<int> ChangeCodes() const {
        std::vector<int> codes;
        for (const Notice& notice : Notices())
            codes.push_back(notice.code);
        return codes;
    }
};

TEST_F(EditTest, TypingReportsUpdateAndChangeForEachCharacter) {
    HWND edit = MakeEdit();
    Type("15");
    EXPECT_EQ(GetWindowText(edit), "15");
    // Two characters give two pairs, with EN_UPDATE before EN_CHANGE in each.
    EXPECT_THAT(ChangeCodes(), ElementsAre(EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE));
    Key(VK_BACK);
    EXPECT_EQ(GetWindowText(edit), "1");
    Type("0");
    EXPECT_EQ(GetDlgItemInt(parent, 248), std::optional<int32_t>(10));
}

TEST_F(EditTest, CaretKeysSelectionAndReplacement) {
    HWND edit = MakeEdit();
    SetDlgItemText(parent, 248, "WipeSpeed");
    // Setting the text leaves the caret at the start, hence the End key next.
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELPARAM(0, 0));
    Key(VK_END);
    // Shift is held down across both Left presses, so they extend the selection from 9 back to 7
    // instead of just moving the caret.
    InjectKey(VK_SHIFT, true);
    Key(VK_LEFT);
    Key(VK_LEFT);
    InjectKey(VK_SHIFT, false);
    Pump();
    uint32_t from = 0, to = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 7u);
    EXPECT_EQ(to, 9u);
    // Characters 7 and 8 of WipeSpeed, "ed", are selected, so the typed x replaces both and leaves
    // WipeSpex.
    Type("x");
    EXPECT_EQ(GetWindowText(edit), "WipeSpex");
    Key(VK_HOME);
    Key(VK_DELETE);
    EXPECT_EQ(GetWindowText(edit), "ipeSpex");
    // The range 0 to -1 selects the whole text, so the replacement leaves nothing of the old one.
    SendMessage(edit, EM_SETSEL, 0, -1);
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("100"));
    EXPECT_EQ(GetWindowText(edit), "100");
}

TEST_F(EditTest, NumberStyleReadOnlyAndTheLimit) {
    struct Case {
        const char* name;
        uint32_t style;
        // Zero means that no EM_LIMITTEXT is sent and the edit keeps its default limit.
        size_t limit;
        const char* typed;
        const char* expected;
        // Whether EN_MAXTEXT must be reported at least once. With a limit of 2, the c of "abc" is
        // refused and triggers it.
        bool maxText;
    };
    const Case cases[] = {
        {"plain", 0, 0, "a1", "a1", false},
        {"digits only", ES_NUMBER, 0, "a1b2", "12", false},
        {"read only", ES_READONLY, 0, "a1", "", false},
        {"limited", 0, 2, "abc", "ab", true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        HWND edit = MakeEdit(row.style);
        if (row.limit)
            SendMessage(edit, EM_LIMITTEXT, row.limit, 0);
        Type(row.typed);
        EXPECT_EQ(GetWindowText(edit), row.expected);
        std::vector<int> codes = ChangeCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT) > 0, row.maxText);
        // Each case makes its edit with id 248 at the same place, so the old one must go before
        // the next is made and clicked.
        DestroyWindow(edit);
    }
}

TEST_F(EditTest, ClickPlacesTheCaretBetweenCharacters) {
    HWND edit = MakeEdit();
    SetDlgItemText(parent, 248, "MMMM");
    Click(edit, POINT{95, 8}); // right of the text: the end
    // Start and end are equal, which means a bare caret with no selection. 4 is the position after
    // the last M.
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELPARAM(4, 4));
    Click(edit, POINT{0, 8}); // left of the text: the start
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELPARAM(0, 0));
}

} // namespace
} // namespace user::testing
