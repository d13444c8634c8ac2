// The multi-line edit driven by injected keys and the mouse: line breaks as CR LF, the caret
// keys, wrapping, scrolling, what the parent is told, and Enter inside a dialog.
#include "platform/user/controls/control_support.h"
#include "tests/user/controls/key_strokes.h"
#include "tests/user/controls/modal_fixture.h"

namespace user::testing {
namespace {

using ::testing::ElementsAre;

constexpr int kFieldId = 255;
constexpr int kTextInset = 3; // the sunken edge and the gap before the text

class MultiLineEditTest : public ModalTest {
protected:
    HWND MakeField(uint32_t style = WS_VSCROLL, RECT rect = RECT{10, 10, 210, 90}) {
        HWND edit = Make(kEditClass, ES_MULTILINE | style, rect, kFieldId);
        Click(edit, POINT{5, 5});
        log.Clear();
        return edit;
    }
    static std::pair<uint32_t, uint32_t> Selection(HWND edit) {
        uint32_t from = 0, to = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        return {from, to};
    }
    static void Select(HWND edit, size_t anchor, size_t caret) {
        SendMessage(edit, EM_SETSEL, anchor, static_cast<LPARAM>(caret));
    }
    void Strokes(const char* keys) { InjectStrokes(keys, Pump); }
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const Notice& notice : Notices())
            codes.push_back(notice.code);
        return codes;
    }
    static int LineHeight() { return controls::FontLineHeight(controls::DialogFont()); }
    static int Width(const char* text) { return controls::FontTextWidth(controls::DialogFont(), text); }
    // A point on the given line shown, x pixels into the text.
    static POINT OnLine(int line, int x) {
        return POINT{kTextInset + x, kTextInset + line * LineHeight() + LineHeight() / 2};
    }
};

TEST_F(MultiLineEditTest, KeysEditAndMoveOverLineBreaks) {
    struct Case {
        const char* name;
        const char* text;
        size_t anchor;
        size_t caret;
        const char* keys;
        const char* expected;
        uint32_t from;
        uint32_t to;
    };
    const Case cases[] = {
        {"Enter inserts CR LF", "", 0, 0, "a Enter b", "a\r\nb", 4, 4},
        {"Ctrl+Enter inserts one too", "ab", 1, 1, "C-Enter", "a\r\nb", 3, 3},
        {"Backspace takes a whole line break", "a\r\nb", 3, 3, "Back", "ab", 1, 1},
        {"Delete takes a whole line break", "a\r\nb", 1, 1, "Del", "ab", 1, 1},
        {"Right steps over a line break", "a\r\nb", 1, 1, "Right", "a\r\nb", 3, 3},
        {"Left steps back over it", "a\r\nb", 3, 3, "Left", "a\r\nb", 1, 1},
        {"Down keeps the column past a short line", "abcd\r\nx\r\nabcd", 3, 3, "Down Down",
         "abcd\r\nx\r\nabcd", 12, 12},
        {"Up comes back to the column", "abcd\r\nx\r\nabcd", 12, 12, "Up Up", "abcd\r\nx\r\nabcd", 3, 3},
        {"Up on the first line stays", "ab\r\ncd", 1, 1, "Up", "ab\r\ncd", 1, 1},
        {"End goes to the end of the line", "ab\r\ncd\r\nef", 5, 5, "End", "ab\r\ncd\r\nef", 6, 6},
        {"Home goes to its start", "ab\r\ncd\r\nef", 5, 5, "Home", "ab\r\ncd\r\nef", 4, 4},
        {"Ctrl+End goes to the end of the text", "ab\r\ncd", 1, 1, "C-End", "ab\r\ncd", 6, 6},
        {"Ctrl+Home to its start", "ab\r\ncd", 5, 5, "C-Home", "ab\r\ncd", 0, 0},
        {"Shift+Down selects into the next line", "ab\r\ncd", 1, 1, "S-Down", "ab\r\ncd", 1, 5},
        {"Shift+Ctrl+End selects to the end", "ab\r\ncd", 1, 1, "S-C-End", "ab\r\ncd", 1, 6},
        {"typing replaces a selection across lines", "ab\r\ncd", 1, 5, "x", "axd", 2, 2},
        {"Left without Shift ends a selection at its start", "ab\r\ncd", 5, 1, "Left", "ab\r\ncd", 1, 1},
        {"Ctrl+A selects the whole text", "ab\r\ncd", 2, 2, "C-a", "ab\r\ncd", 0, 6},
        {"Backspace takes the selection", "ab\r\ncd", 1, 5, "Back", "ad", 1, 1},
    };
    HWND edit = MakeField();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(row.text));
        Select(edit, row.anchor, row.caret);
        Strokes(row.keys);
        EXPECT_EQ(GetWindowText(edit), row.expected);
        EXPECT_EQ(Selection(edit), std::make_pair(row.from, row.to));
    }
}

TEST_F(MultiLineEditTest, ChangesAreReportedAndTheLimitNeverSplitsALineBreak) {
    HWND edit = MakeField();
    Strokes("a Enter Back");
    EXPECT_EQ(GetWindowText(edit), "a");
    EXPECT_THAT(Codes(), ElementsAre(EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE));
    // Moving the caret and selecting change nothing and report nothing.
    log.Clear();
    Strokes("Home S-End Left");
    EXPECT_TRUE(Codes().empty());
    // One byte of room does not take a CR LF: nothing is inserted and the parent hears of the limit.
    SendMessage(edit, EM_LIMITTEXT, 2, 0);
    Strokes("End b Enter");
    EXPECT_EQ(GetWindowText(edit), "ab");
    EXPECT_THAT(Codes(), ElementsAre(EN_UPDATE, EN_CHANGE, EN_MAXTEXT));
    // Read-only: Enter and typing change nothing.
    SendMessage(edit, EM_SETREADONLY, 1, 0);
    log.Clear();
    Strokes("Enter c Back");
    EXPECT_EQ(GetWindowText(edit), "ab");
    EXPECT_TRUE(Codes().empty());
}

TEST_F(MultiLineEditTest, LinesWrapAtWordsToTheFieldsWidth) {
    // Room for "aaaa " but not for "aaaa bbbb": four lines of one word each.
    int room = Width("aaaa bbb");
    HWND edit = MakeField(WS_VSCROLL, RECT{10, 10, 10 + room + 2 * kTextInset + kScrollBarSize, 110});
    SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("aaaa bbbb cccc dddd"));
    ASSERT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 4);
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0), 5 * line);
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 4, 0), -1);
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 6, 0), 5); // "bbbb " with its blank
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 10, 0), 2);

    // End on a wrapped line leaves the caret on that line: typing goes in after the blank.
    Select(edit, 0, 0);
    Strokes("End");
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 0);
    Strokes("x");
    EXPECT_EQ(GetWindowText(edit), "aaaa xbbbb cccc dddd");
    // Down from the start keeps to the first column; a click right of a wrapped line ends it.
    Select(edit, 0, 0);
    Strokes("Down Down");
    EXPECT_EQ(Selection(edit), std::make_pair(11u, 11u));
    Click(edit, OnLine(0, room));
    EXPECT_EQ(Selection(edit), std::make_pair(5u, 5u));
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 0);

    // A word wider than the field is broken between characters.
    SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"));
    EXPECT_GT(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(MultiLineEditTest, TheFieldScrollsToTheCaretAndWithItsScrollBar) {
    HWND edit = MakeField(WS_VSCROLL, RECT{10, 10, 210, 10 + 2 * kTextInset + 3 * LineHeight()});
    SendMessage(edit, WM_SETTEXT, 0,
                reinterpret_cast<LPARAM>("0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9"));
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    Strokes("C-End");
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 7); // the last three lines show
    Strokes("PgUp");
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 4);
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 6);
    Strokes("C-Home");
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    // The scroll bar follows, and its down arrow scrolls a line without moving the caret.
    std::vector<HWND> children = GetChildWindows(edit);
    ASSERT_EQ(children.size(), 1u);
    HWND bar = children.front();
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &info));
    EXPECT_EQ(info.nMax, 9);
    EXPECT_EQ(info.nPage, 3u);
    RECT barRect;
    GetClientRect(bar, &barRect);
    Click(bar, POINT{barRect.right / 2, barRect.bottom - 3});
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    EXPECT_EQ(Selection(edit), std::make_pair(0u, 0u));
    EXPECT_EQ(GetFocus(), edit);
    // Typing brings the caret back into view.
    SendMessage(edit, EM_LINESCROLL, 0, 5);
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 6);
    Strokes("x");
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(MultiLineEditTest, TheMousePlacesSelectsAndPicksWords) {
    HWND edit = MakeField();
    SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("one two\r\nthree four"));
    Click(edit, OnLine(1, 0));
    EXPECT_EQ(Selection(edit), std::make_pair(9u, 9u));
    Click(edit, OnLine(1, 150)); // right of the line: its end
    EXPECT_EQ(Selection(edit), std::make_pair(19u, 19u));
    // A drag from the first line into the second.
    Press(edit, OnLine(0, Width("one ")));
    MoveTo(edit, OnLine(1, Width("three")));
    Release(edit, OnLine(1, Width("three")));
    EXPECT_EQ(Selection(edit), std::make_pair(4u, 14u));
    // A double click selects the word under the pointer.
    POINT word = OnLine(1, Width("three fo"));
    Click(edit, word);
    Click(edit, word);
    EXPECT_EQ(Selection(edit), std::make_pair(15u, 19u));
}

TEST_F(MultiLineEditTest, InADialogEnterIsTheFieldsAndTabLeavesIt) {
    DialogTemplate page;
    page.title = "Caption";
    page.size = SIZE{160, 80};
    page.items = {
        MakeDialogItem(DialogItemKind::MultiLineEdit, kFieldId, "", RECT{7, 7, 150, 50}),
        MakeDialogItem(DialogItemKind::DefaultPushButton, IDOK, "OK", RECT{100, 58, 150, 72}),
    };
    std::string text;
    std::vector<int> focus;
    HWND shown = 0;
    auto procedure = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_INITDIALOG) {
            shown = dialog;
            Idle([] { InjectStrokes("S-a Enter b"); });
            Idle([&] {
                text = GetDlgItemText(shown, kFieldId);
                focus.push_back(GetDlgCtrlID(GetFocus()));
                InjectStrokes("Tab");
            });
            Idle([&] {
                focus.push_back(GetDlgCtrlID(GetFocus()));
                InjectStrokes("Esc");
            });
        }
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
            ADD_FAILURE() << "Enter pressed the default button";
        return false;
    };
    EXPECT_EQ(DialogBoxIndirect(page, parent, procedure), IDCANCEL);
    EXPECT_EQ(text, "A\r\nb");
    EXPECT_THAT(focus, ElementsAre(kFieldId, IDOK));
}

} // namespace
} // namespace user::testing
