// Arrow keys in radio groups, and Tab into and out of a group, in a modeless dialog.
#include "tests/user/controls/key_strokes.h"
#include "tests/user/controls/modal_fixture.h"

namespace user::testing {
namespace {

using ::testing::ElementsAre;

// Builds a small modeless dialog with one check box and two radio groups, then sends it arrow and
// Tab strokes and looks at where the focus lands, which buttons are checked and which clicks the
// dialog was told of. The dialog procedure appends clicked ids to a list that the focus helper
// empties, so a test must place the focus before it sends keys. The tests rely on the template
// order and the WS_GROUP marks, which decide where a group begins and ends.
constexpr int kAutoSize = 206;
constexpr int kTransparent = 211;
constexpr int kMiddle = 212;
constexpr int kOpaque = 213;
constexpr int kNextGroup = 214;
constexpr int kLast = 216;

class RadioKeysTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        DialogTemplate page;
        page.title = "General";
        page.size = SIZE{200, 100};
        page.style = WS_VISIBLE;
        page.items = {
            MakeDialogItem(DialogItemKind::CheckBox, kAutoSize, "AutoSize", RECT{7, 7, 80, 17}),
            MakeDialogItem(DialogItemKind::RadioButton, kTransparent, "Transparent", RECT{7, 20, 80, 30},
                           WS_GROUP | WS_TABSTOP),
            MakeDialogItem(DialogItemKind::RadioButton, kMiddle, "Middle", RECT{7, 32, 80, 42}),
            MakeDialogItem(DialogItemKind::RadioButton, kOpaque, "Opaque", RECT{7, 44, 80, 54}),
            MakeDialogItem(DialogItemKind::RadioButton, kNextGroup, "Transparent", RECT{90, 20, 160, 30},
                           WS_GROUP | WS_TABSTOP),
            MakeDialogItem(DialogItemKind::RadioButton, kLast, "Opaque", RECT{90, 32, 160, 42}),
        };
        // The procedure only records BN_CLICKED ids and returns false, so the keys and clicks get
        // the dialog's default handling. It captures this, so the window must not outlive the
        // fixture.
        dialog = CreateDialogIndirect(page, parent, [this](HWND, UINT message, WPARAM wParam, LPARAM) {
            if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
                clicks.push_back(LOWORD(wParam));
            return false;
        });
        ASSERT_TRUE(dialog);
        CheckRadioButton(dialog, kTransparent, kOpaque, kTransparent);
        // The second group starts with its last button checked, so a Tab that enters it shows
        // whether the checked button or the first one is chosen.
        CheckRadioButton(dialog, kNextGroup, kLast, kLast);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a failed ASSERT in SetUp, when dialog may still be
        // 0.
        if (IsWindow(dialog))
            DestroyWindow(dialog);
        ControlTest::TearDown();
    }
    // The list is cleared after the pump, so a click raised by the focus change itself isn't
    // counted as the work of the keys that follow.
    void FocusItem(int id) {
        SetFocus(GetDlgItem(dialog, id));
        Pump();
        clicks.clear();
    }
    int Focused() const { return GetDlgCtrlID(GetFocus()); }
    std::vector<int> Checked() const {
        std::vector<int> checked;
        for (int id : {kTransparent, kMiddle, kOpaque, kNextGroup, kLast})
            if (IsDlgButtonChecked(dialog, id) == BST_CHECKED)
                checked.push_back(id);
        return checked;
    }

    HWND dialog = 0;
    std::vector<int> clicks;
};

TEST_F(RadioKeysTest, ArrowsMoveRoundTheGroupAndCheckWhatTheyReach) {
    struct Case {
        const char* name;
        int from;
        const char* keys;
        int focused;
        std::vector<int> clicked;
    };
    const std::vector<Case> cases = {
        {"Down goes to the next", kTransparent, "Down", kMiddle, {kMiddle}},
        {"Right too", kTransparent, "Right Right", kOpaque, {kMiddle, kOpaque}},
        {"past the last comes the first", kOpaque, "Down", kTransparent, {kTransparent}},
        {"Up from the first goes to the last", kTransparent, "Up", kOpaque, {kOpaque}},
        {"Left goes back", kOpaque, "Left", kMiddle, {kMiddle}},
        {"the group ends at the next WS_GROUP", kLast, "Down", kNextGroup, {kNextGroup}},
    };
    // The rows share one dialog, so checks left by one row are still there in the next; only the
    // focus and the click list start afresh.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        FocusItem(row.from);
        InjectStrokes(row.keys, Pump);
        EXPECT_EQ(Focused(), row.focused);
        EXPECT_EQ(clicks, row.clicked);
        // The button reached is the only one of its group checked.
        std::vector<int> checked = Checked();
        EXPECT_EQ(std::count(checked.begin(), checked.end(), row.focused), 1);
        // One checked button in each of the two groups: a move in one group must leave the other's
        // check alone.
        EXPECT_EQ(checked.size(), 2u);
    }
}

TEST_F(RadioKeysTest, ArrowsPassOverButtonsThatCannotTakeTheFocus) {
    // With the middle button disabled, Down from the first lands on the third and clicks only that
    // one.
    EnableWindow(GetDlgItem(dialog, kMiddle), false);
    FocusItem(kTransparent);
    InjectStrokes("Down");
    Pump();
    EXPECT_EQ(Focused(), kOpaque);
    ShowWindow(GetDlgItem(dialog, kTransparent), SW_HIDE);
    InjectStrokes("Down");
    Pump();
    EXPECT_EQ(Focused(), kOpaque); // alone in its group now: it stays
    EXPECT_THAT(clicks, ElementsAre(kOpaque));
}

TEST_F(RadioKeysTest, TabComesIntoAGroupAtItsCheckedButton) {
    CheckRadioButton(dialog, kTransparent, kOpaque, kOpaque);
    FocusItem(kAutoSize);
    std::vector<int> order;
    // From the check box: Tab to kOpaque, though only kTransparent was given WS_TABSTOP, then to
    // kLast; back to kOpaque, to the check box, and round the start of the dialog to kLast.
    for (const char* keys : {"Tab", "Tab", "S-Tab", "S-Tab", "S-Tab"}) {
        InjectStrokes(keys, Pump);
        order.push_back(Focused());
    }
    EXPECT_THAT(order, ElementsAre(kOpaque, kLast, kOpaque, kAutoSize, kLast));
    EXPECT_TRUE(clicks.empty()); // Tab checks nothing
}

} // namespace
} // namespace user::testing
