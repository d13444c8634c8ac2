/*
 * Registers a window class unless its name is already known; an existing class keeps its procedure
 * and the one passed in is not used.
 */
#include "platform/forms/window_class.h"

#include "platform/user/window.h"

namespace forms {

bool EnsureWindowClass(const char* className, user::WNDPROC procedure) {
    user::WNDCLASS existing;
    if (user::GetClassInfo(className, &existing))
        return true;
    user::WNDCLASS windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = className;
    return user::RegisterClass(windowClass) != 0;
}

} // namespace forms
