#pragma once
// What the single-line and the multi-line edit keep and answer alike: the selection, the limit
// and the mouse drag; the focus notices; the selection, limit and read-only requests; and cut,
// copy, clear and paste through the clipboard (a password field gives nothing away, a read-only
// one takes nothing in, a number field takes only digits; a single-line paste stops at the first
// line break, a multi-line one brings every break in as CR LF), with the keys that ask for them.
// Each edit lays out its own text and replaces its own selection. Internal to the controls;
// interface thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/user/types.h"

namespace user::controls {

constexpr size_t kDefaultEditLimit = 30000;
constexpr size_t kLargestEditLimit = 0x7FFFFFFE;

struct EditBasics {
    size_t caret = 0;
    size_t anchor = 0; // the selection runs between anchor and caret
    size_t limit = kDefaultEditLimit;
    bool selecting = false; // a mouse drag is under way
};

// Replaces the selection with `insert`, holding typed text to the limit; false when nothing
// changed.
using SelectionReplacer = std::function<bool(std::string_view insert, bool typed)>;

// EN_UPDATE, then EN_CHANGE while the edit is still there.
void NotifyEditChanged(HWND edit);

// The answer to a message both edits answer alike, or nullopt when it is the edit's own.
std::optional<LRESULT> AnswerCommonEditRequest(HWND edit, EditBasics& basics, UINT message, WPARAM wParam,
                                               LPARAM lParam, const SelectionReplacer& replace);

// The clipboard's keys: Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+A (select all) arrive as characters,
// Shift+Delete, Ctrl+Insert and Shift+Insert as keys. Each is carried out through the edit's own
// requests; the answer is whether the stroke was one of them.
bool TakeClipboardCharacter(HWND edit, uint8_t code);
bool TakeClipboardKey(HWND edit, int virtualKey);

// EM_SETSEL: wParam the anchor, lParam the caret, a negative value meaning the end of the text;
// a wParam of -1 removes the selection and leaves the caret where it is. The edit redraws.
void ApplySetSelection(EditBasics& basics, size_t length, WPARAM wParam, LPARAM lParam);

} // namespace user::controls
