// Classes, creation and destruction of windows.
#include "platform/user/window.h"

#include <algorithm>
#include <cctype>

#include "platform/base/clock.h"
#include "platform/user/detail/state.h"
#include "platform/user/detail/thread_queue.h"
#include "platform/user/message_loop.h"

namespace user {

using detail::Find;
using detail::System;
using detail::Window;
using detail::WindowClass;

namespace {

// Turns a class name into its key in the class table, so "Button" and "BUTTON" both find "button".
// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 0x7F would be where char is signed.
std::string LowerCase(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

} // namespace

ATOM RegisterClass(const WNDCLASS& windowClass) {
    if (windowClass.lpszClassName.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    detail::WindowSystem& system = System();
    std::string key = LowerCase(windowClass.lpszClassName);
    if (system.classes.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    // Atoms count up and UnregisterClass does not give them back. Stopping at 0xFFFF keeps the
    // counter from wrapping round to 0, which callers read as failure.
    if (system.nextAtom == 0xFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto made = std::make_shared<WindowClass>();
    made->atom = system.nextAtom++;
    // The name keeps the case it was registered with, for GetClassName; just the table key is
    // folded.
    made->name = windowClass.lpszClassName;
    made->style = windowClass.style;
    made->proc = windowClass.lpfnWndProc;
    made->cursor = windowClass.hCursor;
    made->background = windowClass.hbrBackground;
    system.classes[key] = made;
    return made->atom;
}

bool UnregisterClass(const std::string& className) {
    detail::WindowSystem& system = System();
    auto found = system.classes.find(LowerCase(className));
    if (found == system.classes.end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return false;
    }
    bool inUse = false;
    // Walks the whole window table and compares class pointers, so a single remaining window of
    // the class, child or top-level, is enough to refuse.
    system.windows.ForEach([&](base::Handle, const std::shared_ptr<Window>& window) {
        if (window->windowClass == found->second)
            inUse = true;
    });
    if (inUse) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return false;
    }
    system.classes.erase(found);
    return true;
}

bool GetClassInfo(const std::string& className, WNDCLASS* out) {
    auto found = System().classes.find(LowerCase(className));
    if (found == System().classes.end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return false;
    }
    // A null out is allowed and turns the call into a test of whether the class exists.
    if (out) {
        out->style = found->second->style;
        out->lpfnWndProc = found->second->proc;
        out->hCursor = found->second->cursor;
        out->hbrBackground = found->second->background;
        out->lpszClassName = found->second->name;
    }
    return true;
}

uintptr_t GetClassLongPtr(HWND hwnd, int index) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return 0;
    const WindowClass& windowClass = *window->windowClass;
    switch (index) {
    case GCL_STYLE:
        return windowClass.style;
    case GCLP_WNDPROC:
        return reinterpret_cast<uintptr_t>(windowClass.proc);
    case GCLP_HCURSOR:
        return windowClass.cursor;
    case GCLP_HBRBACKGROUND:
        return windowClass.background;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

uintptr_t SetClassLongPtr(HWND hwnd, int index, uintptr_t value) {
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return 0;
    WindowClass& windowClass = *window->windowClass;
    // Read before the write below. For an unknown index this call has already set the error, so
    // the default branch just answers 0.
    uintptr_t previous = GetClassLongPtr(hwnd, index);
    switch (index) {
    case GCL_STYLE:
        windowClass.style = static_cast<UINT>(value);
        break;
    case GCLP_WNDPROC:
        // CreateWindowEx copies the procedure into each window, so this reaches windows created
        // from now on; existing ones keep theirs until SetWindowLongPtr changes it.
        windowClass.proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GCLP_HCURSOR:
        windowClass.cursor = static_cast<HCURSOR>(value);
        // The class cursor may be the one on screen at this moment, so what is shown is worked out
        // again.
        detail::UpdateShownCursor();
        break;
    case GCLP_HBRBACKGROUND:
        windowClass.background = static_cast<HBRUSH>(value);
        break;
    default:
        return 0;
    }
    return previous;
}

std::string GetClassName(HWND hwnd) {
    std::shared_ptr<Window> window = Find(hwnd);
    return window ? window->windowClass->name : std::string();
}

bool IsWindow(HWND hwnd) {
    return System().windows.Contains(hwnd);
}

HWND CreateWindowEx(uint32_t exStyle, const std::string& className, const std::string& windowName,
                    uint32_t style, int x, int y, int width, int height, HWND parent, uintptr_t menuOrId,
                    void* createParam) {
    detail::WindowSystem& system = System();
    auto foundClass = system.classes.find(LowerCase(className));
    if (foundClass == system.classes.end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return 0;
    }
    std::shared_ptr<Window> parentWindow;
    HWND owner = 0;
    if (style & WS_CHILD) {
        parentWindow = system.windows.Get(parent);
        // A parent under destruction is refused because DestroyWindow has already listed its
        // subtree, and a child added now would be left out of that list. Parent 0 and a bad handle
        // get different error codes.
        if (!parentWindow || parentWindow->destroying) {
            SetLastError(parent ? ERROR_INVALID_WINDOW_HANDLE : ERROR_TLW_WITH_WSCHILD);
            return 0;
        }
    } else if (parent) {
        if (!system.windows.Contains(parent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        // The owner is stored as a top-level window even when the caller passes a child, because
        // DestroyWindow finds owned windows by comparing this field with the handle being
        // destroyed.
        owner = detail::TopLevelOf(parent);
    }
    // CW_USEDEFAULT in x discards y as well, and in width it discards height: width CW_USEDEFAULT
    // with height 100 gives 640 by 480.
    if (x == CW_USEDEFAULT)
        x = y = 0;
    if (width == CW_USEDEFAULT) {
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
    // Negative sizes become 0, so the rectangle built below never has its right edge left of its
    // left edge.
    width = std::max(width, 0);
    height = std::max(height, 0);

    auto window = std::make_shared<Window>();
    window->windowClass = foundClass->second;
    window->queue = detail::CurrentQueue();
    window->parent = parentWindow ? parentWindow->handle : 0;
    window->owner = owner;
    window->rect = RECT{x, y, x + width, y + height};
    // WS_VISIBLE is held back until the end. With the bit already set, ShowWindow would see no
    // change and skip the messages and painting that go with showing.
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    window->id = menuOrId;
    window->text = windowName;
    window->proc = foundClass->second->proc;
    HWND hwnd = system.windows.Insert(window);
    if (!hwnd) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The handle exists only after the insert, and it must be stored before the window is linked
    // into the tree and receives messages.
    window->handle = hwnd;
    // The thread that creates the first window becomes the interface thread; later creations leave
    // it alone.
    if (system.interfaceThread.load() == 0)
        system.interfaceThread = detail::CurrentThreadId();
    if (parentWindow) {
        // The front of a sibling list is the top of the z-order, so a new window starts above its
        // siblings. Linking comes before WM_NCCREATE, so the procedure already finds the window in
        // the tree.
        parentWindow->children.insert(parentWindow->children.begin(), hwnd);
    } else {
        system.topLevels.insert(system.topLevels.begin(), hwnd);
        window->framebuffer = std::make_shared<Framebuffer>(width, height);
        detail::CurrentBackend().TopLevelCreated(hwnd, window->rect, windowName);
    }

    // Both creation messages get this same structure. It carries the sizes after defaults and
    // clamping but the caller's own style, WS_VISIBLE included. Its strings belong to the caller
    // and are good only during the call, and changes a procedure makes to it are not copied back
    // to the window.
    CREATESTRUCT create;
    create.lpCreateParams = createParam;
    create.hMenu = menuOrId;
    create.hwndParent = parent;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = style;
    create.lpszName = windowName.c_str();
    create.lpszClass = className.c_str();
    create.dwExStyle = exStyle;

    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        // Refused before it existed: only WM_NCDESTROY, as the platform does.
        if (IsWindow(hwnd)) {
            // Makes a DestroyWindow call from the WM_NCDESTROY handler return at once instead of
            // starting a second teardown.
            window->destroying = true;
            SendMessage(hwnd, WM_NCDESTROY, 0, 0);
            std::vector<HWND>& siblings = detail::SiblingList(*window);
            siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
            if (!window->parent)
                detail::CurrentBackend().TopLevelDestroyed(hwnd);
            system.windows.Remove(hwnd);
        }
        return 0;
    }
    // The procedure may accept the message and still have destroyed the window, so the handle is
    // tested again after each creation message.
    if (!IsWindow(hwnd))
        return 0;
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        // Unlike a refused WM_NCCREATE, this takes the full path, so the procedure sees both
        // WM_DESTROY and WM_NCDESTROY.
        DestroyWindow(hwnd);
        return 0;
    }
    if (!IsWindow(hwnd))
        return 0;
    window->created = true;
    // Sizes come from the window and not from the arguments, since the WM_CREATE handler may have
    // moved or resized it.
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(window->rect.Width(), window->rect.Height()));
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(window->rect.left, window->rect.top));
    if ((style & WS_VISIBLE) && IsWindow(hwnd))
        ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : 0;
}

bool DestroyWindow(HWND hwnd) {
    std::shared_ptr<Window> window = Find(hwnd);
    // The destroying flag stops recursion: a handler that destroys its own window again during
    // teardown gets false.
    if (!window || window->destroying)
        return false;
    detail::WindowSystem& system = System();

    // Owned windows go first, as the platform does.
    std::vector<HWND> owned;
    // Handles are collected first because destroying an owned window removes it from topLevels,
    // which would upset this loop.
    for (HWND top : system.topLevels) {
        std::shared_ptr<Window> candidate = system.windows.Get(top);
        if (candidate && candidate->owner == hwnd)
            owned.push_back(top);
    }
    for (HWND top : owned)
        DestroyWindow(top);

    // Hiding comes while the window is still whole, so its procedure gets the usual visibility and
    // position messages. Those handlers may destroy the window themselves, hence the test that
    // follows.
    if (window->style & WS_VISIBLE)
        SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    if (!IsWindow(hwnd) || window->destroying)
        return true; // destroyed while it was being hidden

    std::vector<HWND> subtree = detail::SubtreeOf(hwnd);
    // The whole subtree is marked before the first WM_DESTROY, so handlers can neither destroy a
    // member separately nor create or re-parent windows into it.
    for (HWND member : subtree) {
        if (std::shared_ptr<Window> found = system.windows.Get(member))
            found->destroying = true;
    }
    detail::OnWindowHiddenOrDestroyed(hwnd, true);

    // For a window W with child A and grandchild B, this pass runs W, A, B and the WM_NCDESTROY
    // pass below runs B, A, W. All handles stay in the table during this pass unless something
    // else removes them.
    for (HWND member : subtree) {
        if (IsWindow(member))
            SendMessage(member, WM_DESTROY, 0, 0);
    }
    auto inSubtree = [&](HWND candidate) {
        return std::find(subtree.begin(), subtree.end(), candidate) != subtree.end();
    };
    {
        // Timers go after the WM_DESTROY pass, so one that a handler started there is dropped too.
        std::vector<detail::WindowTimer>& timers = window->queue->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [&](const detail::WindowTimer& timer) { return inSubtree(timer.hwnd); }),
                     timers.end());
    }
    // Going backwards keeps a parent in the table until its children have been taken out of its
    // list.
    for (auto member = subtree.rbegin(); member != subtree.rend(); ++member) {
        std::shared_ptr<Window> found = system.windows.Get(*member);
        if (!found)
            continue;
        SendMessage(*member, WM_NCDESTROY, 0, 0);
        std::vector<HWND>& siblings = detail::SiblingList(*found);
        siblings.erase(std::remove(siblings.begin(), siblings.end(), *member), siblings.end());
        if (!found->parent)
            detail::CurrentBackend().TopLevelDestroyed(*member);
        // Emptied by hand because others may still hold the Window through a shared pointer, as
        // CreateWindowEx does while it sends messages.
        found->properties.clear();
        found->subclasses.clear();
        system.windows.Remove(*member);
    }
    detail::UpdateShownCursor();
    return true;
}

} // namespace user
