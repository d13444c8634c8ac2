#pragma once
// Windows: classes and procedures, the window tree and its z-order, position, visibility,
// enabled state, coordinates, window data, properties and subclassing. Everything here runs on the
// interface thread (the thread that owns the window); only IsWindow is safe from any thread.
// Failures answer 0 or false as the platform does, with the reason in GetLastError.

#include <string>
#include <vector>

#include "platform/user/constants.h"
#include "platform/user/types.h"

namespace user {

// Reasons kept by GetLastError (the platform's error numbers).
constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
constexpr uint32_t ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr uint32_t ERROR_INVALID_HOOK_HANDLE = 1404;
constexpr uint32_t ERROR_TLW_WITH_WSCHILD = 1406;
constexpr uint32_t ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr uint32_t ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr uint32_t ERROR_CLASS_HAS_WINDOWS = 1412;

uint32_t GetLastError();
void SetLastError(uint32_t code);

// Classes. Names compare without regard to case. RegisterClass answers the class atom or 0.
[[nodiscard]] ATOM RegisterClass(const WNDCLASS& windowClass);
bool UnregisterClass(const std::string& className);
bool GetClassInfo(const std::string& className, WNDCLASS* out);
uintptr_t GetClassLongPtr(HWND hwnd, int index);
// Changes the window's class for every window of it; answers the previous value.
uintptr_t SetClassLongPtr(HWND hwnd, int index, uintptr_t value);
std::string GetClassName(HWND hwnd);

// Creation sends WM_NCCREATE, WM_CREATE (-1 refuses the window), WM_SIZE and WM_MOVE, then,
// with WS_VISIBLE, shows the window as ShowWindow(SW_SHOW) does. A WS_CHILD window needs a parent;
// a window without WS_CHILD is top-level and takes the parent argument as its owner.
[[nodiscard]] HWND CreateWindowEx(uint32_t exStyle, const std::string& className,
                                  const std::string& windowName, uint32_t style, int x, int y, int width,
                                  int height, HWND parent, uintptr_t menuOrId = 0,
                                  void* createParam = nullptr);
// Destroys the window, its owned windows and its children: hides it, sends WM_DESTROY to it and
// then to each descendant (parents first) and WM_NCDESTROY to the descendants and then to it.
bool DestroyWindow(HWND hwnd);
// Any thread.
bool IsWindow(HWND hwnd);

// Position and z-order. x, y are in the parent's client coordinates (screen for a top-level
// window). The receiver of WM_WINDOWPOSCHANGING may change the WINDOWPOS, flags included.
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint);
// Answers whether the window was visible before.
bool ShowWindow(HWND hwnd, int command);
// Answers whether the window was disabled before.
bool EnableWindow(HWND hwnd, bool enable);
bool IsWindowVisible(HWND hwnd); // the window and all its ancestors have WS_VISIBLE
bool IsWindowEnabled(HWND hwnd);
bool BringWindowToTop(HWND hwnd);

// The tree.
HWND SetParent(HWND hwnd, HWND newParent); // answers the previous parent
// The parent of a child window, the owner of a top-level window.
HWND GetParent(HWND hwnd);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);         // 0: the topmost top-level window
bool IsChild(HWND parent, HWND hwnd); // any depth
// The direct children, topmost first; hwnd 0: the top-level windows.
std::vector<HWND> GetChildWindows(HWND hwnd);

// Rectangles and coordinates.
bool GetWindowRect(HWND hwnd, RECT* rect); // screen coordinates
bool GetClientRect(HWND hwnd, RECT* rect); // (0, 0, width, height)
bool ClientToScreen(HWND hwnd, POINT* point);
bool ScreenToClient(HWND hwnd, POINT* point);
// Maps points from one window's client coordinates to another's (0: the screen).
bool MapWindowPoints(HWND from, HWND to, POINT* points, size_t count);
// The deepest visible window under the screen point; a disabled window is found but not searched
// further. 0 when none.
HWND WindowFromPoint(POINT screenPoint);
// The visible direct child under a point in the parent's client coordinates, or the parent itself
// when the point is inside it but over no child, or 0 outside.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);

// Window data.
uintptr_t GetWindowLongPtr(HWND hwnd, int index);
uintptr_t SetWindowLongPtr(HWND hwnd, int index, uintptr_t value);
bool SetWindowText(HWND hwnd, const std::string& text);
std::string GetWindowText(HWND hwnd);
int GetDlgCtrlID(HWND hwnd);

// Window properties by name (case sensitive). SetProp replaces a value of the same name.
bool SetProp(HWND hwnd, const std::string& name, uintptr_t value);
uintptr_t GetProp(HWND hwnd, const std::string& name);
uintptr_t RemoveProp(HWND hwnd, const std::string& name);
// Names and values in the order they were first set.
std::vector<std::pair<std::string, uintptr_t>> EnumProps(HWND hwnd);

// Procedures. A message goes through the subclass chain (last installed first; each passes it on
// with DefSubclassProc) and then to the window procedure (GWLP_WNDPROC).
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Installs or updates (same proc and id) a subclass procedure.
bool SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, uintptr_t subclassId, uintptr_t refData);
bool GetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, uintptr_t subclassId, uintptr_t* refData);
bool RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, uintptr_t subclassId);
// Inside a subclass procedure: passes the message to the next procedure of the chain.
LRESULT DefSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace user
