// The multi-line edit: the Edit class with ES_MULTILINE. Its text keeps line breaks as CR LF;
// Enter (and Ctrl+Enter) inserts one, and a paste brings every line break in as CR LF. Lines wrap
// to the field's width (edit_layout.h), the field scrolls up and down to keep the caret in view,
// and with WS_VSCROLL a scroll bar at the right scrolls it too. The caret keys: Left and Right
// step over a line break as one character, Up and Down keep the column they started from, Home
// and End go to the ends of the line shown, Ctrl+Home and Ctrl+End to the ends of the text, Page
// Up and Page Down a field's height; with Shift each stretches the selection. The mouse places
// the caret, drags a selection and selects a word with a double click. Changes report EN_UPDATE
// and EN_CHANGE, typing past the limit EN_MAXTEXT, as the single-line edit does; cut, copy and
// paste go through the clipboard. Tab, Escape and F1 belong to the dialog, Enter to the field.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls/edit_layout.h"
#include "platform/user/controls/edit_requests.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window.h"

namespace user::controls {
namespace {

constexpr int kBorder = 2; // the sunken edge
constexpr int kGap = 1;    // between the edge and the text

// The text itself is kept as the window text, not here. The caret and anchor from EditBasics are
// byte offsets into it, with the selection between them in either order and none when they are
// equal. Because the text can change apart from them, they are clamped to its length before use.
struct MultiLineState : EditBasics {
    gdi::HFONT font;
    // The pixel width of each byte value, filled by Measure. Wrapping, caret columns and mouse
    // hits all add up these same widths, so they agree with one another.
    Advances advances{};
    int lineHeight = 13;
    // The caret stands at the end of a wrapped line rather than at the start of the next one,
    // which is the same position (after End, or a click right of a wrapped line).
    bool caretAtLineEnd = false;
    int goalX = -1; // the column Up and Down keep, in pixels from the line's start; -1 for none
    // Index of the wrapped line shown first. SetTop keeps it between 0 and MaxTop, and since
    // wrapping depends on the width, a resize can change which text it stands for.
    size_t topLine = 0;
    // The child scroll bar, made in WM_CREATE for WS_VSCROLL; 0 means there is none and the text
    // may use the full width.
    HWND scrollBar = 0;
};

StateTable<MultiLineState>& States() {
    static StateTable<MultiLineState> table;
    return table;
}

// Must run again whenever the font changes. Without a DC the earlier widths and height stay in
// force.
void Measure(MultiLineState& state) {
    gdi::HDC dc = gdi::CreateCompatibleDC(gdi::HDC{});
    if (!dc)
        return;
    gdi::SelectObject(dc, FontOr(state.font));
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
    for (int byte = 0; byte < 256; ++byte) {
        char c = static_cast<char>(byte);
        state.advances[static_cast<size_t>(byte)] = TextWidth(dc, std::string_view(&c, 1));
    }
    // VisibleLines and CaretAt divide by the line height, so it must not be 0.
    state.lineHeight = std::max(1, LineHeight(dc));
    gdi::DeleteDC(dc);
}

// A client area of 100 by 60 leaves 3 to 97 across and 3 to 57 down, less the scroll bar's width
// at the right when there is one. The last two clamps keep a very small field from getting a
// negative size.
RECT TextArea(HWND hwnd, const MultiLineState& state) {
    RECT client = ClientRect(hwnd);
    int inset = kBorder + kGap;
    RECT area{client.left + inset, client.top + inset, client.right - inset, client.bottom - inset};
    if (state.scrollBar)
        area.right -= kScrollBarSize;
    area.right = std::max(area.left, area.right);
    area.bottom = std::max(area.top, area.bottom);
    return area;
}

// The bar sits against the sunken edge without the text's extra gap, and its height goes no lower
// than 0 in a field too small for it.
RECT ScrollBarRect(HWND hwnd) {
    RECT client = ClientRect(hwnd);
    return RECT{client.right - kBorder - kScrollBarSize, client.top + kBorder, client.right - kBorder,
                std::max(client.top + kBorder, client.bottom - kBorder)};
}

// Wraps afresh at each call, so no stored layout can go stale after a change of text, font or
// width; the price is a pass over the whole text. Callers index the result without a check and so
// rely on at least one line, for empty text too.
std::vector<EditLine> Lines(HWND hwnd, const MultiLineState& state, std::string_view text) {
    return WrapText(text, state.advances, std::max(1, TextArea(hwnd, state).Width()));
}

// Counts whole lines only: 54 pixels at 13 each give 4. The minimum of 1 keeps Page Up and Page
// Down moving in a field lower than a line.
size_t VisibleLines(HWND hwnd, const MultiLineState& state) {
    return static_cast<size_t>(std::max(1, TextArea(hwnd, state).Height() / state.lineHeight));
}

// The last line stops at the bottom of the field: 10 lines with 4 visible give a highest top of 6.
size_t MaxTop(HWND hwnd, const MultiLineState& state, size_t lineCount) {
    size_t visible = VisibleLines(hwnd, state);
    return lineCount > visible ? lineCount - visible : 0;
}

void SyncScrollBar(HWND hwnd, const MultiLineState& state, size_t lineCount) {
    if (!state.scrollBar)
        return;
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMin = 0;
    // The range is given as the last line's index with the page beside it, so the bar's furthest
    // position is nMax - nPage + 1. For 10 lines and 4 visible that is 9 - 4 + 1 = 6, the same as
    // MaxTop.
    info.nMax = static_cast<int32_t>(std::min<size_t>(std::max<size_t>(lineCount, 1) - 1, INT32_MAX));
    info.nPage = static_cast<UINT>(VisibleLines(hwnd, state));
    info.nPos = static_cast<int32_t>(std::min<size_t>(state.topLine, INT32_MAX));
    SendMessage(state.scrollBar, SBM_SETSCROLLINFO, 1, reinterpret_cast<LPARAM>(&info));
}

// The one way to scroll: callers may pass a top that is negative or past the end, and it is
// clamped here.
void SetTop(HWND hwnd, MultiLineState& state, size_t lineCount, int64_t top) {
    size_t clamped = static_cast<size_t>(
        std::clamp<int64_t>(top, 0, static_cast<int64_t>(MaxTop(hwnd, state, lineCount))));
    if (clamped != state.topLine) {
        state.topLine = clamped;
        InvalidateRect(hwnd, nullptr, false);
    }
    // The bar is updated even when the top stays put, because the line count or the field's height
    // may have changed.
    SyncScrollBar(hwnd, state, lineCount);
}

void ClampSelection(MultiLineState& state, size_t length) {
    state.caret = std::min(state.caret, length);
    state.anchor = std::min(state.anchor, length);
}

// After any change: the caret back in view and the field redrawn.
void Redraw(HWND hwnd, MultiLineState& state) {
    std::string text = GetWindowText(hwnd);
    ClampSelection(state, text.size());
    std::vector<EditLine> lines = Lines(hwnd, state, text);
    // The flag decides which of two lines a caret at a wrap belongs to, and so which one is
    // scrolled into view.
    size_t line = LineOf(lines, state.caret, state.caretAtLineEnd);
    int64_t top = static_cast<int64_t>(state.topLine);
    size_t visible = VisibleLines(hwnd, state);
    if (line < state.topLine)
        top = static_cast<int64_t>(line);
    else if (line >= state.topLine + visible)
        top = static_cast<int64_t>(line - visible + 1);
    SetTop(hwnd, state, lines.size(), top);
    // SetTop redraws only when the top moves, but the text, selection or caret may have changed
    // without scrolling.
    InvalidateRect(hwnd, nullptr, false);
}

// Replaces the selection with `insert`; false (and nothing changed) when the limit says no. A
// typed insert is cut to the room left, never between the CR and the LF of a line break.
bool ReplaceSelection(HWND hwnd, MultiLineState& state, std::string_view insert, bool typed) {
    std::string text = GetWindowText(hwnd);
    ClampSelection(state, text.size());
    size_t from = std::min(state.anchor, state.caret);
    size_t to = std::max(state.anchor, state.caret);
    // The selected bytes are about to go, so they do not count against the limit; typing over a
    // selection works in a full field.
    size_t kept = text.size() - (to - from);
    if (typed && kept + insert.size() > state.limit) {
        // With a limit of 10 and 9 bytes kept, a typed CR LF has room for 1. That would leave a
        // lone CR, so the room drops to 0, the parent gets EN_MAXTEXT and the selection stays as
        // it was. Edits that are not typed, such as Delete and Backspace, skip this test.
        size_t room = state.limit > kept ? state.limit - kept : 0;
        if (room > 0 && insert[room - 1] == '\r' && room < insert.size() && insert[room] == '\n')
            --room;
        if (room == 0) {
            NotifyParent(hwnd, EN_MAXTEXT);
            return false;
        }
        insert = insert.substr(0, room);
    }
    text.replace(from, to - from, insert);
    SetWindowText(hwnd, text);
    // The caret is an offset into the new text, so that text must be stored before Redraw clamps
    // against it. Replacing bytes 1 to 3 of "abcd" with "X" gives "aXd" and the caret 2.
    state.caret = state.anchor = from + insert.size();
    state.caretAtLineEnd = false;
    state.goalX = -1;
    Redraw(hwnd, state);
    return true;
}

// Leaving the anchor behind is what stretches the selection; moving it along drops the selection.
// The kept column is cleared as well, so a caller that wants it must set it again afterwards.
void MoveCaret(HWND hwnd, MultiLineState& state, size_t caret, bool extend, bool atLineEnd = false) {
    state.caret = caret;
    if (!extend)
        state.anchor = caret;
    state.caretAtLineEnd = atLineEnd;
    state.goalX = -1;
    Redraw(hwnd, state);
}

// Whether a position at the end of line `index` should stay on that line: it is also the start
// of the next line where the line wraps.
bool EndsWrappedLine(const std::vector<EditLine>& lines, size_t index, size_t position) {
    return index + 1 < lines.size() && lines[index].Wraps() && position == lines[index].end;
}

// The position must not lie before the line's start. One past the line's end is measured as the
// end, so a line break adds no width.
int CaretColumn(std::string_view text, const EditLine& line, const MultiLineState& state, size_t position) {
    return TextAdvance(text.substr(line.start, std::min(position, line.end) - line.start), state.advances);
}

// Up, Down, Page Up and Page Down: `delta` lines, keeping the column.
void MoveByLines(HWND hwnd, MultiLineState& state, int64_t delta, bool extend, bool scrollToo) {
    std::string text = GetWindowText(hwnd);
    ClampSelection(state, text.size());
    std::vector<EditLine> lines = Lines(hwnd, state, text);
    size_t line = LineOf(lines, state.caret, state.caretAtLineEnd);
    // The first vertical step takes its column from the caret, and later ones reuse it. From 120
    // pixels, passing a line only 40 wide, the caret returns to 120 on the next long line.
    int goal = state.goalX >= 0 ? state.goalX : CaretColumn(text, lines[line], state, state.caret);
    size_t target = static_cast<size_t>(
        std::clamp<int64_t>(static_cast<int64_t>(line) + delta, 0, static_cast<int64_t>(lines.size()) - 1));
    // Paging moves the field by the same number of lines as the caret, which keeps the caret at
    // the same height in the field until an end of the text is reached. This comes before
    // MoveCaret, whose Redraw would otherwise scroll just far enough to show it.
    if (scrollToo)
        SetTop(hwnd, state, lines.size(), static_cast<int64_t>(state.topLine) + delta);
    size_t position = PositionOnLine(text, lines[target], state.advances, goal);
    MoveCaret(hwnd, state, position, extend, EndsWrappedLine(lines, target, position));
    // MoveCaret has just cleared the goal, so it is put back for the next vertical key.
    state.goalX = goal;
}

// The caret position under a point of the client area; lines above and below the field count,
// so a drag past the edge scrolls.
struct PlacedCaret {
    size_t position = 0;
    bool atLineEnd = false;
};

PlacedCaret CaretAt(HWND hwnd, const MultiLineState& state, POINT point) {
    std::string text = GetWindowText(hwnd);
    std::vector<EditLine> lines = Lines(hwnd, state, text);
    RECT area = TextArea(hwnd, state);
    // Above the field the division rounds up, so even one pixel over the edge counts as a line
    // higher. With the area at 3 and lines of 13, y = 0 gives (3 + 12) / 13 = 1, the line before
    // the top one; plain division would give 0 and a drag would not scroll.
    int64_t row = static_cast<int64_t>(state.topLine) +
                  (point.y >= area.top ? (point.y - area.top) / state.lineHeight
                                       : -((area.top - point.y + state.lineHeight - 1) / state.lineHeight));
    // Points beyond the text go to the first or last line, so a click in the empty space below
    // lands on the last one.
    size_t line = static_cast<size_t>(std::clamp<int64_t>(row, 0, static_cast<int64_t>(lines.size()) - 1));
    size_t position = PositionOnLine(text, lines[line], state.advances, point.x - area.left);
    return PlacedCaret{position, EndsWrappedLine(lines, line, position)};
}

// Only blanks and line breaks part words, so punctuation and bytes above 0x7F are selected along
// with the letters beside them.
bool IsWordByte(char c) {
    return c != ' ' && c != '\t' && c != '\r' && c != '\n';
}

// Grows both ways from the position: in "ab cd", position 4 selects 3 to 5. Between two blanks
// neither loop moves and the selection is empty.
void SelectWordAt(HWND hwnd, MultiLineState& state, size_t position) {
    std::string text = GetWindowText(hwnd);
    size_t from = std::min(position, text.size());
    size_t to = from;
    while (from > 0 && IsWordByte(text[from - 1]))
        --from;
    while (to < text.size() && IsWordByte(text[to]))
        ++to;
    state.anchor = from;
    // Extending keeps the anchor just set at the word's start and puts the caret at its end.
    MoveCaret(hwnd, state, to, true);
}

void KeyDown(HWND hwnd, MultiLineState& state, int virtualKey) {
    std::string text = GetWindowText(hwnd);
    ClampSelection(state, text.size());
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // Clipboard keys go first, so that none of the cases below also acts on them.
    if (TakeClipboardKey(hwnd, virtualKey))
        return;
    bool selection = state.anchor != state.caret;
    int64_t page = static_cast<int64_t>(VisibleLines(hwnd, state));
    switch (virtualKey) {
    case VK_LEFT:
        // Without Shift, Left and Right first collapse a selection to its near end instead of
        // stepping on from the caret.
        if (!shift && selection)
            MoveCaret(hwnd, state, std::min(state.anchor, state.caret), false);
        else
            MoveCaret(hwnd, state, PreviousPosition(text, state.caret), shift);
        break;
    case VK_RIGHT:
        if (!shift && selection)
            MoveCaret(hwnd, state, std::max(state.anchor, state.caret), false);
        else
            MoveCaret(hwnd, state, NextPosition(text, state.caret), shift);
        break;
    case VK_UP:
        MoveByLines(hwnd, state, -1, shift, false);
        break;
    case VK_DOWN:
        MoveByLines(hwnd, state, 1, shift, false);
        break;
    case VK_PRIOR:
        MoveByLines(hwnd, state, -page, shift, true);
        break;
    case VK_NEXT:
        MoveByLines(hwnd, state, page, shift, true);
        break;
    case VK_HOME:
    case VK_END: {
        if (control) {
            MoveCaret(hwnd, state, virtualKey == VK_HOME ? 0 : text.size(), shift);
            break;
        }
        std::vector<EditLine> lines = Lines(hwnd, state, text);
        size_t line = LineOf(lines, state.caret, state.caretAtLineEnd);
        // Only End sets the flag: the end of a wrapped line is also the start of the next, and
        // without it the caret would be shown one line down.
        if (virtualKey == VK_HOME)
            MoveCaret(hwnd, state, lines[line].start, shift);
        else
            MoveCaret(hwnd, state, lines[line].end, shift, EndsWrappedLine(lines, line, lines[line].end));
        break;
    }
    case VK_DELETE:
        if (StyleOf(hwnd) & ES_READONLY)
            break;
        if (!selection) {
            if (state.caret >= text.size())
                break;
            // With nothing selected, Delete selects the next character and then removes that
            // selection, so a CR LF goes as a whole. At the end of the text there is nothing to
            // remove and no change is reported.
            state.anchor = NextPosition(text, state.caret);
        }
        if (ReplaceSelection(hwnd, state, "", false))
            NotifyEditChanged(hwnd);
        break;
    case VK_RETURN:
        break; // the character that follows inserts the line break
    default:
        // Keys the field has no use for are passed on, which is how the dialog still gets its own
        // keys while the field has the focus.
        ForwardDialogKey(hwnd, virtualKey);
        break;
    }
}

// Clipboard characters are tried before the read-only test, so that test does not hold them back;
// everything after it changes the text.
void Character(HWND hwnd, MultiLineState& state, uint8_t code) {
    if (TakeClipboardCharacter(hwnd, code))
        return;
    std::string text = GetWindowText(hwnd);
    ClampSelection(state, text.size());
    if (StyleOf(hwnd) & ES_READONLY)
        return;
    if (code == 0x08) { // Backspace
        if (state.anchor == state.caret) {
            if (state.caret == 0)
                return;
            // The mirror of Delete: the anchor moves back one character, two bytes for a CR LF,
            // and the selection so made is removed.
            state.anchor = PreviousPosition(text, state.caret);
        }
        if (ReplaceSelection(hwnd, state, "", false))
            NotifyEditChanged(hwnd);
        return;
    }
    if (code == '\r' || code == '\n') { // Enter, Ctrl+Enter
        // Either code inserts the full pair. As this comes before the ES_NUMBER test, a
        // digits-only field still takes line breaks.
        if (ReplaceSelection(hwnd, state, "\r\n", true))
            NotifyEditChanged(hwnd);
        return;
    }
    if (code < 0x20 || code == 0x7F)
        return; // Tab, Escape and the other control characters are not text
    if ((StyleOf(hwnd) & ES_NUMBER) && (code < '0' || code > '9'))
        return;
    char typed = static_cast<char>(code);
    if (ReplaceSelection(hwnd, state, std::string_view(&typed, 1), true))
        NotifyEditChanged(hwnd);
}

// Moves the view and leaves the caret where it is, so the caret may go out of sight until the next
// Redraw. No case checks its range, because SetTop clamps each one.
void Scroll(HWND hwnd, MultiLineState& state, int request, int position) {
    size_t lineCount = Lines(hwnd, state, GetWindowText(hwnd)).size();
    int64_t top = static_cast<int64_t>(state.topLine);
    int64_t page = static_cast<int64_t>(VisibleLines(hwnd, state));
    switch (request) {
    case SB_LINEUP:
        SetTop(hwnd, state, lineCount, top - 1);
        break;
    case SB_LINEDOWN:
        SetTop(hwnd, state, lineCount, top + 1);
        break;
    case SB_PAGEUP:
        SetTop(hwnd, state, lineCount, top - page);
        break;
    case SB_PAGEDOWN:
        SetTop(hwnd, state, lineCount, top + page);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        SetTop(hwnd, state, lineCount, position);
        break;
    case SB_TOP:
        SetTop(hwnd, state, lineCount, 0);
        break;
    case SB_BOTTOM:
        SetTop(hwnd, state, lineCount, static_cast<int64_t>(MaxTop(hwnd, state, lineCount)));
        break;
    default:
        break;
    }
}

void PaintLine(gdi::HDC dc, std::string_view text, const EditLine& line, int x, int y, int height,
               size_t from, size_t to, const MultiLineState& state) {
    std::string_view shown = text.substr(line.start, line.end - line.start);
    gdi::TextOut(dc, x, y, shown);
    // The part of the selection on this line: for a line from 10 to 20 and a selection from 15 to
    // 30 it is 15 to 20. When the two do not meet, or nothing is selected, the range is empty and
    // the plain text stands.
    size_t selectedFrom = std::max(from, line.start);
    size_t selectedTo = std::min(to, line.end);
    if (selectedFrom >= selectedTo)
        return;
    int left = x + TextAdvance(text.substr(line.start, selectedFrom - line.start), state.advances);
    std::string_view selected = text.substr(selectedFrom, selectedTo - selectedFrom);
    // The selected part is filled and drawn again over the plain text. Its left edge comes from
    // the summed advances, so it lines up with the caret and with mouse hits.
    FillSolid(dc, RECT{left, y, left + TextAdvance(selected, state.advances), y + height},
              SystemColour(base::COLOR_HIGHLIGHT));
    gdi::SetTextColor(dc, SystemColour(base::COLOR_HIGHLIGHTTEXT));
    gdi::TextOut(dc, left, y, selected);
}

void Paint(HWND hwnd, const MultiLineState& state) {
    ControlPaint paint(hwnd, state.font);
    gdi::HDC dc = paint.Dc();
    if (!dc)
        return;
    RECT client = paint.Client();
    bool enabled = IsWindowEnabled(hwnd);
    bool readOnly = (StyleOf(hwnd) & ES_READONLY) != 0;
    FillSolid(dc, client,
              enabled && !readOnly ? SystemColour(base::COLOR_WINDOW) : SystemColour(base::COLOR_BTNFACE));
    DrawEdge3d(dc, client, Edge::Sunken);
    RECT area = TextArea(hwnd, state);
    // Clipping starts only after the background and edge are drawn, since they lie outside the
    // text area. It then cuts the last line where it shows only in part.
    gdi::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);

    std::string text = GetWindowText(hwnd);
    std::vector<EditLine> lines = Lines(hwnd, state, text);
    bool focused = GetFocus() == hwnd;
    // Without the focus both ends are 0, an empty range, so the selection is kept but not shown.
    // The state is const here, so the offsets are limited to the text's length in passing rather
    // than clamped in place.
    size_t from = focused ? std::min({state.anchor, state.caret, text.size()}) : 0;
    size_t to = focused ? std::min(std::max(state.anchor, state.caret), text.size()) : 0;
    base::ColorRef colour =
        enabled ? SystemColour(base::COLOR_WINDOWTEXT) : SystemColour(base::COLOR_GRAYTEXT);
    for (size_t index = state.topLine; index < lines.size(); ++index) {
        int y = area.top + static_cast<int>(index - state.topLine) * state.lineHeight;
        // Stops at the first line wholly below the area; one that is partly visible is still
        // drawn.
        if (y >= area.bottom)
            break;
        // Set again for each line, because PaintLine leaves the highlight text colour behind after
        // a selected part.
        gdi::SetTextColor(dc, colour);
        PaintLine(dc, text, lines[index], area.left, y, state.lineHeight, from, to, state);
    }
    if (!focused)
        return;
    size_t caretLine = LineOf(lines, std::min(state.caret, text.size()), state.caretAtLineEnd);
    // The subtraction below is unsigned, so a caret scrolled off the top must be left out first.
    // One below the field needs no test, as the clip hides it.
    if (caretLine < state.topLine)
        return;
    int y = area.top + static_cast<int>(caretLine - state.topLine) * state.lineHeight;
    int x = area.left + CaretColumn(text, lines[caretLine], state, std::min(state.caret, text.size()));
    FillSolid(dc, RECT{x, y, x + 1, y + state.lineHeight}, SystemColour(base::COLOR_WINDOWTEXT));
}

// EM_LINEINDEX, EM_LINEFROMCHAR, EM_LINELENGTH: -1 stands for the caret's line or position.
LRESULT AnswerLineRequest(HWND hwnd, const MultiLineState& state, UINT message, WPARAM wParam) {
    std::string text = GetWindowText(hwnd);
    std::vector<EditLine> lines = Lines(hwnd, state, text);
    size_t caret = std::min(state.caret, text.size());
    // Read as signed, so that a wParam of -1 shows up as negative.
    intptr_t value = static_cast<intptr_t>(wParam);
    switch (message) {
    case EM_LINEINDEX: {
        // Here the value is a line number, and one past the last line answers -1. The other two
        // requests take a character position, which is limited to the text's length instead.
        size_t line = value < 0 ? LineOf(lines, caret, state.caretAtLineEnd) : static_cast<size_t>(value);
        return line < lines.size() ? static_cast<LRESULT>(lines[line].start) : -1;
    }
    case EM_LINEFROMCHAR:
        // With a selection, the line asked for is the one where it begins, whichever end the caret
        // is at.
        if (value < 0)
            return static_cast<LRESULT>(LineOf(lines, std::min(state.anchor, caret)));
        return static_cast<LRESULT>(LineOf(lines, std::min(static_cast<size_t>(value), text.size())));
    case EM_LINELENGTH: {
        size_t line = value < 0 ? LineOf(lines, caret, state.caretAtLineEnd)
                                : LineOf(lines, std::min(static_cast<size_t>(value), text.size()));
        return static_cast<LRESULT>(lines[line].end - lines[line].start);
    }
    default:
        return 0;
    }
}

} // namespace

// State exists from WM_NCCREATE to WM_NCDESTROY, and messages outside that span get the default
// handling. Past the first test only WM_NCCREATE can have a null state, so the other cases use it
// unchecked. Requests common to edits are tried before the switch, which therefore sees just the
// ones left unanswered.
LRESULT MultiLineEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MultiLineState* state = States().Find(hwnd);
    if (!state && message != WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    if (state) {
        // Lets the common requests change the text through ReplaceSelection, with this field's
        // limit, wrapping and redraw.
        auto replace = [hwnd, state](std::string_view insert, bool typed) {
            return ReplaceSelection(hwnd, *state, insert, typed);
        };
        if (std::optional<LRESULT> answer =
                AnswerCommonEditRequest(hwnd, *state, message, wParam, lParam, replace))
            return *answer;
    }
    switch (message) {
    case WM_NCCREATE:
        // Measured at once, so wrapping has widths to work with before any font is set.
        Measure(*States().Make(hwnd));
        return 1;
    case WM_CREATE:
        if (StyleOf(hwnd) & WS_VSCROLL) {
            RECT bar = ScrollBarRect(hwnd);
            state->scrollBar = CreateWindowEx(0, kScrollBarClass, "", WS_CHILD | WS_VISIBLE | SBS_VERT,
                                              bar.left, bar.top, bar.Width(), bar.Height(), hwnd);
            // Creating a child window can run other code, so the state is looked up again before
            // further use; if it has gone, -1 makes the creation fail.
            state = States().Find(hwnd);
            if (!state)
                return -1;
            Redraw(hwnd, *state);
        }
        return 0;
    case WM_NCDESTROY:
        States().Drop(hwnd);
        return 0;
    case WM_SIZE:
        if (state->scrollBar) {
            RECT bar = ScrollBarRect(hwnd);
            MoveWindow(state->scrollBar, bar.left, bar.top, bar.Width(), bar.Height(), true);
        }
        // A new width wraps the text differently, so the caret's line and the scroll range are
        // worked out again.
        Redraw(hwnd, *state);
        return 0;
    case WM_PAINT:
        Paint(hwnd, *state);
        return 0;
    case WM_ERASEBKGND:
        // Claims the erasing, since Paint fills the whole client area; erasing first would only
        // flicker.
        return 1;
    case WM_SETTEXT: {
        // The default handling stores the new text first, so that Redraw wraps that text and not
        // the old one. Caret, selection and scrolling then start again from the top.
        LRESULT done = DefWindowProc(hwnd, message, wParam, lParam);
        state->caret = state->anchor = 0;
        state->caretAtLineEnd = false;
        state->goalX = -1;
        state->topLine = 0;
        Redraw(hwnd, *state);
        NotifyEditChanged(hwnd);
        return done;
    }
    case WM_SETFONT:
        state->font = gdi::HFONT(static_cast<base::Handle>(wParam));
        // The new widths must be in place before Redraw wraps with them. The field keeps the font
        // handle but does not delete it.
        Measure(*state);
        Redraw(hwnd, *state);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(state->font.value);
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        // Taking the focus sends messages to other windows, whose handlers may destroy this field,
        // so the state is fetched again before it is used.
        if (!(state = States().Find(hwnd)))
            return 0;
        PlacedCaret placed = CaretAt(hwnd, *state, PointFromLParam(lParam));
        // A click with Shift keeps the anchor and stretches the selection to the point; a plain
        // click starts a new one there.
        MoveCaret(hwnd, *state, placed.position, (wParam & MK_SHIFT) != 0, placed.atLineEnd);
        state->selecting = true;
        // The capture keeps mouse moves coming once the pointer leaves the field, so a drag above
        // or below it goes on selecting and scrolls.
        SetCapture(hwnd);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        SelectWordAt(hwnd, *state, CaretAt(hwnd, *state, PointFromLParam(lParam)).position);
        return 0;
    case WM_MOUSEMOVE:
        if (state->selecting) {
            PlacedCaret placed = CaretAt(hwnd, *state, PointFromLParam(lParam));
            MoveCaret(hwnd, *state, placed.position, true, placed.atLineEnd);
        }
        return 0;
    case WM_KEYDOWN:
        KeyDown(hwnd, *state, static_cast<int>(wParam));
        return 0;
    case WM_CHAR:
        Character(hwnd, *state, static_cast<uint8_t>(wParam));
        return 0;
    case WM_VSCROLL:
        Scroll(hwnd, *state, LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
        return 0;
    case EM_SETSEL:
        ApplySetSelection(*state, GetWindowText(hwnd).size(), wParam, lParam);
        state->caretAtLineEnd = false;
        state->goalX = -1;
        Redraw(hwnd, *state);
        return 0;
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(Lines(hwnd, *state, GetWindowText(hwnd)).size());
    case EM_GETFIRSTVISIBLELINE:
        return static_cast<LRESULT>(state->topLine);
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR:
    case EM_LINELENGTH:
        return AnswerLineRequest(hwnd, *state, message, wParam);
    case EM_LINESCROLL: {
        size_t lineCount = Lines(hwnd, *state, GetWindowText(hwnd)).size();
        // A positive count scrolls down and a negative one up. wParam, the sideways part, is not
        // used, because wrapped lines leave nothing to scroll across.
        SetTop(hwnd, *state, lineCount, static_cast<int64_t>(state->topLine) + static_cast<int64_t>(lParam));
        return 1;
    }
    case EM_SCROLLCARET:
        // Redraw brings the caret's line into view, which is all this request asks for.
        Redraw(hwnd, *state);
        return 1;
    case WM_GETDLGCODE: {
        // Enter is the field's: it inserts a line break instead of pressing the default button.
        LRESULT wants = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // wParam is the key being asked about. Claiming all keys for Enter alone leaves Tab and
        // Escape with the dialog.
        return wParam == static_cast<WPARAM>(VK_RETURN) ? wants | DLGC_WANTALLKEYS : wants;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace user::controls
