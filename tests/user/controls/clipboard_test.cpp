// The clipboard on the headless backend and the edits' cut, copy and paste, driven by keys.
#include "platform/base/code_page.h"
#include "platform/user/clipboard.h"
#include "platform/user/headless_backend.h"
#include "tests/user/controls/controls_fixture.h"
#include "tests/user/controls/key_strokes.h"

namespace user::testing {
namespace {

using ::testing::ElementsAre;

// Each test gets its own window setup from ControlTest, but the clipboard sits on the active
// backend, so a test sets the text it relies on before reading or pasting.
class ClipboardTest : public ControlTest {};

TEST_F(ClipboardTest, TextTravelsAsTheHostsUtf8) {
    std::string bytes = "caf\xE9\r\n"; // Windows-1252
    ASSERT_TRUE(SetClipboardText(bytes));
    // The next lines go through this pointer, so a null one must end the test here and not merely
    // be reported.
    ASSERT_NE(ActiveHeadlessBackend(), nullptr);
    // One byte becomes two on the way out: E9 is stored as C3 A9, while the ASCII letters and the
    // CR LF keep their values.
    EXPECT_EQ(ActiveHeadlessBackend()->ClipboardText(), std::optional<std::string>("caf\xC3\xA9\r\n"));
    EXPECT_EQ(GetClipboardText(), std::optional<std::string>(bytes));
    // What another program put there in UTF-8 comes back as the layer's bytes.
    ASSERT_TRUE(ActiveHeadlessBackend()->SetClipboardText("\xE2\x82\xAC 5"));
    // Here the three UTF-8 bytes E2 82 AC shrink to the single Windows-1252 byte 80.
    EXPECT_EQ(GetClipboardText(), std::optional<std::string>("\x80 5"));
}

TEST_F(ClipboardTest, EditsCutCopyAndPasteByKey) {
    struct Case {
        const char* name;
        uint32_t style;
        const char* text;
        // Offsets handed to EM_SETSEL; equal values mean a bare caret, as in the row that turns
        // "15" into "105" by pasting at offset 1.
        size_t from;
        size_t to;
        const char* held; // on the clipboard before the keys
        const char* keys;
        const char* expectedText;
        const char* expectedHeld;
    };
    const Case cases[] = {
        {"Ctrl+C copies the selection", 0, "WipeSpeed", 0, 4, "", "C-c", "WipeSpeed", "Wipe"},
        {"Ctrl+X cuts it", 0, "WipeSpeed", 0, 4, "", "C-x", "Speed", "Wipe"},
        {"Ctrl+V pastes over the selection", 0, "150", 0, 3, "100", "C-v", "100", "100"},
        {"Ctrl+V pastes at the caret", 0, "15", 1, 1, "0", "C-v", "105", "0"},
        {"Shift+Delete cuts", 0, "abc", 1, 3, "", "S-Del", "a", "bc"},
        {"Ctrl+Insert copies", 0, "abc", 1, 3, "", "C-Ins", "abc", "bc"},
        {"Shift+Insert pastes", 0, "abc", 3, 3, "d", "S-Ins", "abcd", "d"},
        {"Ctrl+A and Ctrl+C copy everything", 0, "abc", 1, 1, "", "C-a C-c", "abc", "abc"},
        {"nothing selected copies nothing", 0, "abc", 1, 1, "keep", "C-c C-x", "abc", "keep"},
        {"a password gives nothing away", ES_PASSWORD, "secret", 0, 6, "keep", "C-c C-x", "secret", "keep"},
        {"read-only copies but does not cut", ES_READONLY, "abc", 0, 3, "", "C-c", "abc", "abc"},
        {"read-only keeps its text", ES_READONLY, "abc", 0, 3, "x", "C-x C-v", "abc", "x"},
        {"a number field refuses letters", ES_NUMBER, "15", 2, 2, "0a", "C-v", "15", "0a"},
        {"a number field takes digits", ES_NUMBER, "15", 2, 2, "07", "C-v", "1507", "07"},
        {"one line takes the first line of the text", 0, "", 0, 0, "one\r\ntwo", "C-v", "one", "one\r\ntwo"},
        {"many lines take every break as CR LF", ES_MULTILINE, "", 0, 0, "a\nb\rc\r\nd", "C-v",
         "a\r\nb\r\nc\r\nd", "a\nb\rc\r\nd"},
        {"a multi-line copy keeps its CR LF", ES_MULTILINE, "a\r\nb", 0, 4, "", "C-c", "a\r\nb", "a\r\nb"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        HWND edit = Make(kEditClass, row.style, RECT{10, 10, 160, 60}, 248, row.text);
        SetFocus(edit);
        SendMessage(edit, EM_SETSEL, row.from, static_cast<LPARAM>(row.to));
        // The clipboard outlives the edit, so without this every row would start with what the row
        // before left there.
        ASSERT_TRUE(SetClipboardText(row.held));
        // The checks follow directly, so the strokes have to be handled by then; Pump is passed in
        // for that.
        InjectStrokes(row.keys, Pump);
        EXPECT_EQ(GetWindowText(edit), row.expectedText);
        EXPECT_EQ(GetClipboardText(), std::optional<std::string>(row.expectedHeld));
        DestroyWindow(edit);
    }
}

TEST_F(ClipboardTest, CutAndPasteReportChangesAndPasteKeepsTheLimit) {
    HWND edit = Make(kEditClass, 0, RECT{10, 10, 160, 30}, 248, "abc");
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, 1);
    Pump();
    // Creating, focusing and selecting may already have sent notifications; from here on the log
    // holds just what copy and cut cause.
    log.Clear();
    SendMessage(edit, WM_COPY, 0, 0);
    EXPECT_TRUE(Notices().empty());
    SendMessage(edit, WM_CUT, 0, 0);
    EXPECT_THAT(Notices(), ElementsAre(Notice{248, EN_UPDATE}, Notice{248, EN_CHANGE}));
    EXPECT_EQ(GetWindowText(edit), "bc");
    // A paste longer than the room left is cut to it, as typing is.
    SendMessage(edit, EM_LIMITTEXT, 4, 0);
    // "bc" uses two of the four characters allowed, so only "de" of this text fits.
    ASSERT_TRUE(SetClipboardText("defg"));
    SendMessage(edit, EM_SETSEL, 2, 2);
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(GetWindowText(edit), "bcde");
    log.Clear();
    // The edit is full now: nothing is inserted, so EN_MAXTEXT comes alone, without EN_UPDATE or
    // EN_CHANGE.
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_THAT(Notices(), ElementsAre(Notice{248, EN_MAXTEXT}));
    EXPECT_EQ(GetWindowText(edit), "bcde");
}

} // namespace
} // namespace user::testing
