// The single-line edit control: a sunken white field with a caret and a selection. Typing
// replaces the selection (ES_NUMBER takes digits only, ES_READONLY nothing), Backspace and
// Delete remove, Left, Right, Home and End move the caret (with Shift they stretch the
// selection), and the mouse places the caret or drags a selection. Each change of the text,
// typed or set with WM_SETTEXT or EM_REPLACESEL, reports EN_UPDATE and then EN_CHANGE; typing
// past the limit reports EN_MAXTEXT instead. The field scrolls sideways to keep the caret in
// view. Text is bytes (Windows-1252), one character each. Ctrl+X, Ctrl+C and Ctrl+V (and
// Shift+Delete, Ctrl+Insert, Shift+Insert) cut, copy and paste through the clipboard
// (edit_requests.h); a paste stops at the first line break. ES_MULTILINE makes the multi-line
// edit of multi_line_edit.cpp instead.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls/edit_requests.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace user::controls {
namespace {

constexpr int kInset = 3; // from the field's edge to the text

struct EditState : EditBasics {
    gdi::HFONT font;
    int scroll = 0; // pixels of text scrolled out at the left
};

StateTable<EditState>& States() {
    static StateTable<EditState> table;
    return table;
}

// What the field shows for the text: stars for a password.
std::string Shown(HWND hwnd, const std::string& text) {
    return (StyleOf(hwnd) & ES_PASSWORD) ? std::string(text.size(), '*') : text;
}

// Measures text in the control's font on a memory context, so measuring never touches the screen.
class Measurer {
public:
    explicit Measurer(gdi::HFONT font) : m_dc(gdi::CreateCompatibleDC(gdi::HDC{})) {
        if (m_dc)
            gdi::SelectObject(m_dc, FontOr(font));
    }
    ~Measurer() {
        if (m_dc)
            gdi::DeleteDC(m_dc);
    }
    Measurer(const Measurer&) = delete;
    Measurer& operator=(const Measurer&) = delete;
    int Width(std::string_view text) const { return m_dc ? TextWidth(m_dc, text) : 0; }

private:
    gdi::HDC m_dc;
};

// Where the text starts in client pixels, before scrolling: by the alignment when it fits.
int TextOrigin(HWND hwnd, int textWidth) {
    RECT client = ClientRect(hwnd);
    int room = client.Width() - 2 * kInset;
    uint32_t align = StyleOf(hwnd) & 0x3;
    if (textWidth >= room || align == ES_LEFT)
        return kInset;
    return align == ES_CENTER ? kInset + (room - textWidth) / 2 : kInset + room - textWidth;
}

void KeepCaretInView(HWND hwnd, EditState& state) {
    std::string shown = Shown(hwnd, GetWindowText(hwnd));
    Measurer measure(state.font);
    int caretX = measure.Width(std::string_view(shown).substr(0, state.caret));
    int total = measure.Width(shown);
    int room = std::max(1, ClientRect(hwnd).Width() - 2 * kInset - 1);
    if (total <= room) {
        state.scroll = 0;
        return;
    }
    if (caretX - state.scroll > room)
        state.scroll = caretX - room;
    if (caretX < state.scroll)
        state.scroll = std::max(0, caretX - room / 3);
    state.scroll = std::clamp(state.scroll, 0, std::max(0, total - room));
}

size_t CaretAt(HWND hwnd, const EditState& state, int x) {
    std::string shown = Shown(hwnd, GetWindowText(hwnd));
    Measurer measure(state.font);
    int origin = TextOrigin(hwnd, measure.Width(shown)) - state.scroll;
    // The caret goes to the nearer edge of the character under the point.
    int previous = 0;
    for (size_t i = 1; i <= shown.size(); ++i) {
        int edge = measure.Width(std::string_view(shown).substr(0, i));
        if (x < origin + (previous + edge) / 2)
            return i - 1;
        previous = edge;
    }
    return shown.size();
}

void Paint(HWND hwnd, const EditState& state) {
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
    RECT inside{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
    gdi::IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);

    std::string shown = Shown(hwnd, GetWindowText(hwnd));
    int height = LineHeight(dc);
    int top = client.top + (client.Height() - height) / 2;
    int origin = TextOrigin(hwnd, TextWidth(dc, shown)) - state.scroll;
    base::ColorRef colour =
        enabled ? SystemColour(base::COLOR_WINDOWTEXT) : SystemColour(base::COLOR_GRAYTEXT);
    gdi::SetTextColor(dc, colour);
    gdi::TextOut(dc, origin, top, shown);

    bool focused = GetFocus() == hwnd;
    size_t from = std::min(state.anchor, state.caret);
    size_t to = std::max(state.anchor, state.caret);
    if (focused && from < to && to <= shown.size()) {
        int left = origin + TextWidth(dc, std::string_view(shown).substr(0, from));
        int right = origin + TextWidth(dc, std::string_view(shown).substr(0, to));
        FillSolid(dc, RECT{left, top, right, top + height}, SystemColour(base::COLOR_HIGHLIGHT));
        gdi::SetTextColor(dc, SystemColour(base::COLOR_HIGHLIGHTTEXT));
        gdi::TextOut(dc, left, top, std::string_view(shown).substr(from, to - from));
    }
    if (focused) {
        int x =
            origin + TextWidth(dc, std::string_view(shown).substr(0, std::min(state.caret, shown.size())));
        FillSolid(dc, RECT{x, top, x + 1, top + height}, SystemColour(base::COLOR_WINDOWTEXT));
    }
}

void Redraw(HWND hwnd, EditState& state) {
    KeepCaretInView(hwnd, state);
    InvalidateRect(hwnd, nullptr, false);
}

// Replaces the selection with `insert`; false (and nothing changed) when the limit says no.
bool ReplaceSelection(HWND hwnd, EditState& state, std::string_view insert, bool typed) {
    std::string text = GetWindowText(hwnd);
    size_t from = std::min({state.anchor, state.caret, text.size()});
    size_t to = std::min(std::max(state.anchor, state.caret), text.size());
    size_t after = text.size() - (to - from) + insert.size();
    if (typed && after > state.limit) {
        size_t room = state.limit > text.size() - (to - from) ? state.limit - (text.size() - (to - from)) : 0;
        if (room == 0) {
            NotifyParent(hwnd, EN_MAXTEXT);
            return false;
        }
        insert = insert.substr(0, room);
    }
    text.replace(from, to - from, insert);
    SetWindowText(hwnd, text);
    state.caret = state.anchor = from + insert.size();
    Redraw(hwnd, state);
    return true;
}

void MoveCaret(HWND hwnd, EditState& state, size_t caret, bool extend) {
    state.caret = caret;
    if (!extend)
        state.anchor = caret;
    Redraw(hwnd, state);
}

void KeyDown(HWND hwnd, EditState& state, int virtualKey) {
    size_t length = GetWindowText(hwnd).size();
    state.caret = std::min(state.caret, length);
    state.anchor = std::min(state.anchor, length);
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (TakeClipboardKey(hwnd, virtualKey))
        return;
    switch (virtualKey) {
    case VK_LEFT:
        if (!shift && state.anchor != state.caret)
            MoveCaret(hwnd, state, std::min(state.anchor, state.caret), false);
        else
            MoveCaret(hwnd, state, state.caret > 0 ? state.caret - 1 : 0, shift);
        break;
    case VK_RIGHT:
        if (!shift && state.anchor != state.caret)
            MoveCaret(hwnd, state, std::max(state.anchor, state.caret), false);
        else
            MoveCaret(hwnd, state, std::min(state.caret + 1, length), shift);
        break;
    case VK_HOME:
        MoveCaret(hwnd, state, 0, shift);
        break;
    case VK_END:
        MoveCaret(hwnd, state, length, shift);
        break;
    case VK_DELETE:
        if (StyleOf(hwnd) & ES_READONLY)
            break;
        if (state.anchor == state.caret) {
            if (state.caret >= length)
                break;
            state.anchor = state.caret + 1;
        }
        if (ReplaceSelection(hwnd, state, "", false))
            NotifyEditChanged(hwnd);
        break;
    default:
        ForwardDialogKey(hwnd, virtualKey);
        break;
    }
}

void Character(HWND hwnd, EditState& state, uint8_t code) {
    if (TakeClipboardCharacter(hwnd, code))
        return;
    if (StyleOf(hwnd) & ES_READONLY)
        return;
    size_t length = GetWindowText(hwnd).size();
    state.caret = std::min(state.caret, length);
    state.anchor = std::min(state.anchor, length);
    if (code == 0x08) { // Backspace
        if (state.anchor == state.caret) {
            if (state.caret == 0)
                return;
            state.anchor = state.caret - 1;
        }
        if (ReplaceSelection(hwnd, state, "", false))
            NotifyEditChanged(hwnd);
        return;
    }
    if (code < 0x20 || code == 0x7F)
        return; // Tab, Enter, Escape and the other control characters are not text
    if ((StyleOf(hwnd) & ES_NUMBER) && (code < '0' || code > '9'))
        return;
    char typed = static_cast<char>(code);
    if (ReplaceSelection(hwnd, state, std::string_view(&typed, 1), true))
        NotifyEditChanged(hwnd);
}

} // namespace

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (StyleOf(hwnd) & ES_MULTILINE)
        return MultiLineEditProc(hwnd, message, wParam, lParam);
    EditState* state = States().Find(hwnd);
    if (!state && message != WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    if (state) {
        auto replace = [hwnd, state](std::string_view insert, bool typed) {
            return ReplaceSelection(hwnd, *state, insert, typed);
        };
        if (std::optional<LRESULT> answer =
                AnswerCommonEditRequest(hwnd, *state, message, wParam, lParam, replace))
            return *answer;
    }
    switch (message) {
    case WM_NCCREATE:
        States().Make(hwnd);
        return 1;
    case WM_NCDESTROY:
        States().Drop(hwnd);
        return 0;
    case WM_PAINT:
        Paint(hwnd, *state);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETTEXT: {
        LRESULT done = DefWindowProc(hwnd, message, wParam, lParam);
        state->caret = state->anchor = 0;
        state->scroll = 0;
        InvalidateRect(hwnd, nullptr, false);
        NotifyEditChanged(hwnd);
        return done;
    }
    case WM_SETFONT:
        state->font = gdi::HFONT(static_cast<base::Handle>(wParam));
        if (lParam)
            InvalidateRect(hwnd, nullptr, false);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(state->font.value);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        bool shift = (wParam & MK_SHIFT) != 0;
        MoveCaret(hwnd, *state, CaretAt(hwnd, *state, GET_X_LPARAM(lParam)), shift);
        state->selecting = true;
        SetCapture(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state->selecting)
            MoveCaret(hwnd, *state, CaretAt(hwnd, *state, GET_X_LPARAM(lParam)), true);
        return 0;
    case WM_KEYDOWN:
        KeyDown(hwnd, *state, static_cast<int>(wParam));
        return 0;
    case WM_CHAR:
        Character(hwnd, *state, static_cast<uint8_t>(wParam));
        return 0;
    case EM_SETSEL:
        ApplySetSelection(*state, GetWindowText(hwnd).size(), wParam, lParam);
        Redraw(hwnd, *state);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace user::controls
