/*
 * Answers the messages the edit controls share, working on the caller's EditBasics and changing
 * text only through the `replace` callback. Clipboard keystrokes become messages sent back to the
 * edit, so a key and a WM_CUT sent by a program take the same path. The stored caret and anchor
 * may lie past the end of the text, so SelectionStart and SelectionEnd cut them to its current
 * length.
 */
#include "platform/user/controls/edit_requests.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/user/clipboard.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace user::controls {
namespace {

// The text a paste inserts, or nullopt when the clipboard holds none.
std::optional<std::string> TextToPaste(bool multiLine) {
    std::optional<std::string> held = GetClipboardText();
    if (!held)
        return std::nullopt;
    // Without a break find_first_of gives npos and substr takes the whole text; a text that begins
    // with a break gives an empty one.
    if (!multiLine)
        return held->substr(0, held->find_first_of("\r\n"));
    std::string text;
    text.reserve(held->size());
    for (size_t i = 0; i < held->size(); ++i) {
        char c = (*held)[i];
        if (c == '\r' || c == '\n') {
            text += "\r\n";
            // Steps over the LF of a pair, which would otherwise count as a second break. CR LF LF
            // becomes two breaks, not three.
            if (c == '\r' && i + 1 < held->size() && (*held)[i + 1] == '\n')
                ++i;
            continue;
        }
        text.push_back(c);
    }
    return text;
}

// Either end may be the anchor: with anchor 9, caret 4 and length 6 the selection runs from 4 to
// 6.
size_t SelectionStart(const EditBasics& basics, size_t length) {
    return std::min({basics.anchor, basics.caret, length});
}

size_t SelectionEnd(const EditBasics& basics, size_t length) {
    return std::min(std::max(basics.anchor, basics.caret), length);
}

// EM_GETSEL: the start and end written through wParam and lParam when they point somewhere
// (uint32_t each), and answered packed (each part at most 0xFFFF).
LRESULT AnswerGetSelection(const EditBasics& basics, size_t length, WPARAM wParam, LPARAM lParam) {
    size_t from = SelectionStart(basics, length);
    size_t to = SelectionEnd(basics, length);
    if (wParam)
        *reinterpret_cast<uint32_t*>(wParam) = static_cast<uint32_t>(from);
    if (lParam)
        *reinterpret_cast<uint32_t*>(lParam) = static_cast<uint32_t>(to);
    // A selection from 10 to 70000 is packed as 10 and 65535; only the pointers give the full
    // values.
    return MAKELPARAM(static_cast<int>(std::min<size_t>(from, 0xFFFF)),
                      static_cast<int>(std::min<size_t>(to, 0xFFFF)));
}

// Copies the selection; false when there is none or the field is a password.
bool CopySelection(HWND edit, const EditBasics& basics) {
    if (StyleOf(edit) & ES_PASSWORD)
        return false;
    std::string text = GetWindowText(edit);
    size_t from = SelectionStart(basics, text.size());
    size_t to = SelectionEnd(basics, text.size());
    // An empty selection never reaches the clipboard, so what it held stays there.
    return from < to && SetClipboardText(std::string_view(text).substr(from, to - from));
}

void ClearSelection(HWND edit, const EditBasics& basics, const SelectionReplacer& replace) {
    // Without a selection nothing is replaced, so the parent hears of no change.
    if ((StyleOf(edit) & ES_READONLY) || basics.anchor == basics.caret)
        return;
    if (replace("", false))
        NotifyEditChanged(edit);
}

// True for an empty text, so an empty paste passes the digit test in a number field.
bool AllDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void Paste(HWND edit, const EditBasics& basics, const SelectionReplacer& replace) {
    if (StyleOf(edit) & ES_READONLY)
        return;
    std::optional<std::string> text = TextToPaste((StyleOf(edit) & ES_MULTILINE) != 0);
    // An empty paste still goes on when there is a selection, and deletes it.
    if (!text || (text->empty() && basics.anchor == basics.caret))
        return;
    // One other character refuses the whole paste: "12a" inserts nothing, not "12".
    if ((StyleOf(edit) & ES_NUMBER) && !AllDigits(*text))
        return;
    // Passed as typed, so the limit applies to a paste; EM_REPLACESEL passes false and is not held
    // to it.
    if (replace(*text, true))
        NotifyEditChanged(edit);
}

} // namespace

void NotifyEditChanged(HWND edit) {
    NotifyParent(edit, EN_UPDATE);
    // The parent may destroy the edit while it handles EN_UPDATE.
    if (IsWindow(edit))
        NotifyParent(edit, EN_CHANGE);
}

// EditProc calls this before its own switch, so a message answered here does not get there;
// nullopt lets it go on.
std::optional<LRESULT> AnswerCommonEditRequest(HWND edit, EditBasics& basics, UINT message, WPARAM wParam,
                                               LPARAM lParam, const SelectionReplacer& replace) {
    switch (message) {
    case WM_ENABLE:
        InvalidateRect(edit, nullptr, false);
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(edit, nullptr, false);
        NotifyParent(edit, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Ends a drag, so that later mouse moves no longer stretch the selection.
        basics.selecting = false;
        InvalidateRect(edit, nullptr, false);
        NotifyParent(edit, EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONUP:
        if (basics.selecting) {
            // Cleared before the release, which may bring WM_CAPTURECHANGED back here. A button-up
            // without a drag leaves the capture alone.
            basics.selecting = false;
            ReleaseCapture();
        }
        return 0;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        // The capture can go without a button-up, and the drag has to end then too.
        basics.selecting = false;
        return 0;
    case EM_GETSEL:
        return AnswerGetSelection(basics, GetWindowText(edit).size(), wParam, lParam);
    case EM_REPLACESEL:
        if (replace(lParam ? reinterpret_cast<const char*>(lParam) : "", false))
            NotifyEditChanged(edit);
        return 0;
    case WM_COPY:
        CopySelection(edit, basics);
        return 0;
    case WM_CUT:
        // The text is removed only once the copy has succeeded, so a password field or a failed
        // clipboard write loses nothing.
        if (!(StyleOf(edit) & ES_READONLY) && CopySelection(edit, basics))
            ClearSelection(edit, basics, replace);
        return 0;
    case WM_CLEAR:
        ClearSelection(edit, basics, replace);
        return 0;
    case WM_PASTE:
        Paste(edit, basics, replace);
        return 0;
    case EM_LIMITTEXT:
        // Zero asks for the largest limit. Text already longer than the new limit is not shortened
        // here.
        basics.limit = wParam == 0 ? kLargestEditLimit : std::min<size_t>(wParam, kLargestEditLimit);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(basics.limit);
    case EM_SETREADONLY: {
        uint32_t style = StyleOf(edit);
        // The style bit is the only record of the read-only state, and Paste and ClearSelection
        // read it afresh on each call.
        SetWindowLongPtr(edit, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
        InvalidateRect(edit, nullptr, false);
        return 1;
    }
    default:
        return std::nullopt;
    }
}

// Answers true even when the request changes nothing, so Ctrl+V in a read-only field is not then
// handled as a typed character.
bool TakeClipboardCharacter(HWND edit, uint8_t code) {
    switch (code) {
    case 0x18: // Ctrl+X
        SendMessage(edit, WM_CUT, 0, 0);
        return true;
    case 0x03: // Ctrl+C
        SendMessage(edit, WM_COPY, 0, 0);
        return true;
    case 0x16: // Ctrl+V
        SendMessage(edit, WM_PASTE, 0, 0);
        return true;
    case 0x01: // Ctrl+A
        // Anchor 0 and caret -1, which ApplySetSelection turns into the end of the text.
        SendMessage(edit, EM_SETSEL, 0, -1);
        return true;
    default:
        return false;
    }
}

bool TakeClipboardKey(HWND edit, int virtualKey) {
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    UINT request = 0;
    // Each chord needs the other modifier up. Plain Delete matches none of them and is left to the
    // edit's own key handling.
    if (virtualKey == VK_DELETE && shift && !control)
        request = WM_CUT;
    else if (virtualKey == VK_INSERT && control && !shift)
        request = WM_COPY;
    else if (virtualKey == VK_INSERT && shift && !control)
        request = WM_PASTE;
    if (!request)
        return false;
    SendMessage(edit, request, 0, 0);
    return true;
}

void ApplySetSelection(EditBasics& basics, size_t length, WPARAM wParam, LPARAM lParam) {
    auto place = [length](WPARAM value) {
        intptr_t signedValue = static_cast<intptr_t>(value);
        return signedValue < 0 ? length : std::min(static_cast<size_t>(signedValue), length);
    };
    // Tested before `place`, which would turn -1 into the end of the text.
    if (static_cast<intptr_t>(wParam) == -1) {
        basics.anchor = basics.caret;
        return;
    }
    // The order is kept: 8 and 3 give a selection with its caret at the front, and 2 and -1 in a
    // text of 10 select from 2 to 10.
    basics.anchor = place(wParam);
    basics.caret = place(static_cast<WPARAM>(lParam));
}

} // namespace user::controls
