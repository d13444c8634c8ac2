// The list box and the drop-down list: items, selection by mouse and keys, and what the parent
// hears of it.
#include "platform/user/controls/control_constants.h"
#include "tests/user/controls/controls_fixture.h"

namespace user::testing {
namespace {

using ::testing::ElementsAre;

// The order and the number of these matter: the tests expect seven items, with "ShadowColor" at
// index 2 and the last at 6. They are added to lists without LBS_SORT, which keep them in this
// order.
const char* const kColourItems[] = {"BackColor",     "TextColor",      "ShadowColor",    "TransparentColor",
                                    "LinkFillColor", "LinkLightColor", "LinkShadowColor"};

class ListTest : public ControlTest {
protected:
    // `style` is all that differs between callers. The rectangle is 70 pixels high, too low for
    // seven rows at once, and the scrolling check depends on that.
    HWND MakeList(uint32_t style) {
        HWND list = Make(kListBoxClass, style, RECT{10, 10, 150, 80}, 225);
        for (const char* item : kColourItems)
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        return list;
    }
    // Asked of the list itself, so that the points the tests click need no fixed row height.
    int RowHeight(HWND list) const { return static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0)); }
};

TEST_F(ListTest, ClicksAndKeysSelectAndNotifyOnlyWhenAsked) {
    HWND list = MakeList(LBS_NOTIFY | WS_VSCROLL);
    ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 7);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    int row = RowHeight(list);
    // With a row of 16 pixels, y is 2 + 16 + 8 = 26, about the middle of the second row, so a
    // pixel or two of edge does not change which row is hit.
    Click(list, POINT{20, 2 + row + row / 2}); // the second row
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    Key(VK_DOWN);
    EXPECT_EQ(GetListBoxText(list, static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0))), "ShadowColor");
    Key(VK_END);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 6);
    // The last row was scrolled into view, and the scroll bar shows it.
    EXPECT_GT(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
    Key(VK_END); // no change: no notice
    // The click gives the focus notice and the first change; Down and the first End give one
    // change each.
    EXPECT_THAT(Notices(), ElementsAre(Notice{225, LBN_SETFOCUS}, Notice{225, LBN_SELCHANGE},
                                       Notice{225, LBN_SELCHANGE}, Notice{225, LBN_SELCHANGE}));
    // Setting the selection reports nothing; -1 clears it.
    log.Clear();
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 3, 0), 3);
    // LB_ERR is the normal answer to -1 and not a sign of failure, so the next line checks that
    // the selection is really gone.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_TRUE(Notices().empty());

    // Without LBS_NOTIFY a click still selects, but the parent hears nothing. The separate id
    // tells this list's notices from those the first list may send as it loses the focus.
    HWND quiet = Make(kListBoxClass, 0, RECT{160, 10, 260, 80}, 226);
    SendMessage(quiet, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    Click(quiet, POINT{20, 4});
    EXPECT_EQ(SendMessage(quiet, LB_GETCURSEL, 0, 0), 0);
    for (const Notice& notice : Notices())
        EXPECT_NE(notice.id, 226);
}

TEST_F(ListTest, DoubleClickReportsAfterTheSelection) {
    HWND list = MakeList(LBS_NOTIFY);
    log.Clear();
    POINT row{20, 4};
    Click(list, row);
    // The same point again makes this a double click. The row is already selected, so LBN_DBLCLK
    // comes without another LBN_SELCHANGE.
    Click(list, row);
    EXPECT_THAT(Notices(),
                ElementsAre(Notice{225, LBN_SETFOCUS}, Notice{225, LBN_SELCHANGE}, Notice{225, LBN_DBLCLK}));
}

TEST_F(ListTest, ItemsDataSortingAndFinding) {
    HWND list = Make(kListBoxClass, LBS_SORT, RECT{10, 10, 150, 80}, 225);
    for (const char* item : {"pear", "Apple", "fig"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(GetListBoxText(list, 0), "Apple");
    EXPECT_EQ(GetListBoxText(list, 1), "fig");
    EXPECT_EQ(GetListBoxText(list, 2), "pear");
    // An index past the end reads as empty text.
    EXPECT_EQ(GetListBoxText(list, 3), "");
    EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, 1, 0x0000FF), 0);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 0x0000FF);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 9, 0), LB_ERR);
    // A start of -1 searches from the first item. "APPLE" finds "Apple", so an exact match
    // compares whole strings but ignores case.
    EXPECT_EQ(
        SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("APPLE")), 0);
    // The search begins after the item given, and a prefix is enough: from 0 it passes "fig" and
    // stops at "pear".
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, 0, reinterpret_cast<LPARAM>("p")), 2);
    EXPECT_EQ(
        SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("plum")),
        LB_ERR);
    SendMessage(list, LB_SETCURSEL, 2, 0);
    // The result is the number of items left, not the index removed.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1); // the selection follows its item
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 5, 0), LB_ERR);
}

class DropDownTest : public ControlTest {
protected:
    // Row 0 is selected from the start, so a test that expects no change looks for 0 and not for
    // CB_ERR.
    HWND MakeDropDown() {
        HWND combo = Make(kComboBoxClass, CBS_DROPDOWNLIST, RECT{10, 10, 190, 31}, 259);
        for (const char* item : {"THUMBNONE (0) -- full-size", "THUMB4 (1) -- 1/4  original size",
                                 "THUMB16 (2) -- 1/16 original size", "THUMB64 (3) -- 1/64 original size"})
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendMessage(combo, CB_SETCURSEL, 0, 0);
        return combo;
    }
    // The open list is a top-level window, not a child of the combo box, so it is looked for among
    // the children of window 0. Returns 0 when none is showing.
    HWND OpenList() const {
        for (HWND top : GetChildWindows(0)) {
            if (GetClassName(top) == kComboListClass && IsWindowVisible(top))
                return top;
        }
        return 0;
    }
};

TEST_F(DropDownTest, ChoosingARowOfTheOpenListSelectsItAndCloses) {
    HWND combo = MakeDropDown();
    log.Clear();
    Click(combo, POINT{170, 10});
    ASSERT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 1);
    HWND list = OpenList();
    ASSERT_TRUE(list);
    RECT comboRect, listRect;
    GetWindowRect(combo, &comboRect);
    GetWindowRect(list, &listRect);
    EXPECT_EQ(listRect.top, comboRect.bottom); // just below the field
    int row = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    // The point is relative to the list, not to the field: with 16-pixel rows, y is 1 + 32 + 8 =
    // 41, inside the third row.
    Click(list, POINT{20, 1 + 2 * row + row / 2}); // the third row
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
    // Closing destroys the list window, so a handle from `OpenList` is good only until then.
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetComboBoxText(combo, 2), "THUMB16 (2) -- 1/16 original size");
    // The change is reported before the close.
    EXPECT_THAT(Notices(), ElementsAre(Notice{259, CBN_SETFOCUS}, Notice{259, CBN_DROPDOWN},
                                       Notice{259, CBN_SELCHANGE}, Notice{259, CBN_CLOSEUP}));
}

TEST_F(DropDownTest, APressElsewhereOrEscapeClosesWithoutAChange) {
    HWND combo = MakeDropDown();
    HWND other = Make(kButtonClass, BS_PUSHBUTTON, RECT{200, 100, 280, 123}, 1, "OK");
    Click(combo, POINT{170, 10});
    ASSERT_TRUE(OpenList());
    log.Clear();
    Press(other, POINT{5, 5});
    // Checked before the release: the press alone closes the list.
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
    Release(other, POINT{5, 5});
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    std::vector<Notice> notices = Notices();
    // Counted instead of matched as a whole sequence, so other notices caused by the press on the
    // button do not matter.
    EXPECT_EQ(std::count(notices.begin(), notices.end(), Notice{259, CBN_SELCHANGE}), 0);
    EXPECT_EQ(std::count(notices.begin(), notices.end(), Notice{259, CBN_CLOSEUP}), 1);

    // Keys go to the window with the focus, so the combo box must have it before F4.
    SetFocus(combo);
    Key(VK_F4);
    ASSERT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 1);
    Key(VK_DOWN); // moves the highlight of the open list only
    Key(VK_ESCAPE);
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
    // Down had moved the highlight to row 1; Escape drops that and row 0 stays selected.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    // Closed, Down moves the selection and says so; Enter on the open list chooses.
    log.Clear();
    Key(VK_DOWN);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    Key(VK_F4);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    // The first change is from Down on the closed field (0 to 1). Down in the open list reports
    // nothing; the second change comes with Enter (1 to 2), just before the close.
    EXPECT_THAT(Notices(), ElementsAre(Notice{259, CBN_SELCHANGE}, Notice{259, CBN_DROPDOWN},
                                       Notice{259, CBN_SELCHANGE}, Notice{259, CBN_CLOSEUP}));
}

} // namespace
} // namespace user::testing
