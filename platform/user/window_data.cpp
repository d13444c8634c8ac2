// Window data, properties, procedures and subclassing.
#include <algorithm>

#include "platform/user/detail/state.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace user {

using detail::Find;
using detail::Window;

// An answer of 0 is ambiguous: it may be the stored value, a window that was not found or an
// unknown index.
uintptr_t GetWindowLongPtr(HWND hwnd, int index) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return 0;
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<uintptr_t>(window->proc);
    case GWLP_ID:
        return window->id;
    case GWL_STYLE:
        return window->style;
    case GWL_EXSTYLE:
        return window->exStyle;
    case GWLP_USERDATA:
        return window->userData;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

uintptr_t SetWindowLongPtr(HWND hwnd, int index, uintptr_t value) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return 0;
    // Read before the write, and for an unknown index it also records the error that goes with the
    // 0 below.
    uintptr_t previous = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC:
        // Subclass procedures are kept in a separate list, so they stay installed when this
        // changes. A null procedure makes CallWindowProc fall back to DefWindowProc.
        window->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_ID:
        window->id = value;
        break;
    case GWL_STYLE: {
        // Visibility and the enabled state change only through ShowWindow and EnableWindow, so
        // their messages are never skipped; the other bits take the value.
        constexpr uint32_t kKept = WS_VISIBLE | WS_DISABLED;
        // For a visible, enabled window, a value of WS_CHILD | WS_DISABLED ends as WS_CHILD |
        // WS_VISIBLE. Changing WS_CHILD here does not move the window in the tree; the parent
        // field decides that, and SetParent changes it.
        window->style = (window->style & kKept) | (static_cast<uint32_t>(value) & ~kKept);
        break;
    }
    case GWL_EXSTYLE:
        window->exStyle = static_cast<uint32_t>(value);
        break;
    case GWLP_USERDATA:
        window->userData = value;
        break;
    default:
        return 0;
    }
    return previous;
}

bool SetWindowText(HWND hwnd, const std::string& text) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return false;
    window->text = text;
    // The backend knows top-level windows only, so a child's text is just stored.
    if (!window->parent)
        detail::CurrentBackend().TopLevelTitleChanged(hwnd, text);
    return true;
}

std::string GetWindowText(HWND hwnd) {
    std::shared_ptr<Window> window = Find(hwnd);
    return window ? window->text : std::string();
}

int GetDlgCtrlID(HWND hwnd) {
    std::shared_ptr<Window> window = Find(hwnd);
    // For a top-level window this is the menu value given at creation, since both share one field.
    // Values wider than an int are cut.
    return window ? static_cast<int>(window->id) : 0;
}

bool SetProp(HWND hwnd, const std::string& name, uintptr_t value) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window || name.empty())
        return false;
    // Overwriting in place keeps the order EnumProps reports: setting a, b and then a again still
    // lists a, b. Names are searched one by one, so this suits a handful of properties.
    for (auto& property : window->properties) {
        if (property.first == name) {
            property.second = value;
            return true;
        }
    }
    window->properties.emplace_back(name, value);
    return true;
}

uintptr_t GetProp(HWND hwnd, const std::string& name) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return 0;
    for (const auto& property : window->properties) {
        if (property.first == name)
            return property.second;
    }
    // A missing property and one stored as 0 look the same to the caller; EnumProps tells them
    // apart.
    return 0;
}

uintptr_t RemoveProp(HWND hwnd, const std::string& name) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return 0;
    auto& properties = window->properties;
    auto found = std::find_if(properties.begin(), properties.end(),
                              [&](const auto& property) { return property.first == name; });
    if (found == properties.end())
        return 0;
    // Copied out first, because the erase invalidates the iterator.
    uintptr_t value = found->second;
    properties.erase(found);
    return value;
}

std::vector<std::pair<std::string, uintptr_t>> EnumProps(HWND hwnd) {
    std::shared_ptr<Window> window = Find(hwnd);
    // The caller gets a copy, so it may set or remove properties while walking the list.
    return window ? window->properties : std::vector<std::pair<std::string, uintptr_t>>{};
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!proc)
        return DefWindowProc(hwnd, message, wParam, lParam);
    return proc(hwnd, message, wParam, lParam);
}

bool SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, uintptr_t subclassId, uintptr_t refData) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window || !proc)
        return false;
    for (detail::Subclass& subclass : window->subclasses) {
        // The procedure and the id together identify an entry: one procedure with ids 1 and 2 is
        // installed twice, while repeating id 1 just replaces its refData and leaves its place in
        // the chain.
        if (subclass.proc == proc && subclass.id == subclassId) {
            subclass.refData = refData;
            return true;
        }
    }
    window->subclasses.push_back(detail::Subclass{proc, subclassId, refData});
    return true;
}

bool GetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, uintptr_t subclassId, uintptr_t* refData) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return false;
    for (const detail::Subclass& subclass : window->subclasses) {
        if (subclass.proc == proc && subclass.id == subclassId) {
            // A null refData is allowed when the caller only wants to know whether the subclass is
            // installed. On failure the target is left untouched.
            if (refData)
                *refData = subclass.refData;
            return true;
        }
    }
    return false;
}

bool RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, uintptr_t subclassId) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return false;
    auto& subclasses = window->subclasses;
    // At most one entry can match, because SetWindowSubclass updates an existing pair instead of
    // adding it again. Erasing keeps the order of the remaining ones.
    auto found = std::find_if(subclasses.begin(), subclasses.end(), [&](const detail::Subclass& subclass) {
        return subclass.proc == proc && subclass.id == subclassId;
    });
    if (found == subclasses.end())
        return false;
    subclasses.erase(found);
    return true;
}

} // namespace user
