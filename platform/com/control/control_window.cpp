// The control's window: one window class per control class, whose procedure finds the control
// through the window's user data and hands each message to the framework, then to the
// control's message map, then to the default procedure.

#include "platform/com/control/control_base.h"

#include "platform/user/constants.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace com {
namespace {

ControlBase* ControlOf(user::HWND hwnd) {
    return reinterpret_cast<ControlBase*>(user::GetWindowLongPtr(hwnd, user::GWLP_USERDATA));
}

user::LRESULT ControlWindowProc(user::HWND hwnd, user::UINT message, user::WPARAM wParam,
                                user::LPARAM lParam) {
    if (message == user::WM_NCCREATE) {
        const auto* create = reinterpret_cast<const user::CREATESTRUCT*>(lParam);
        if (create && create->lpCreateParams)
            user::SetWindowLongPtr(hwnd, user::GWLP_USERDATA,
                                   reinterpret_cast<uintptr_t>(create->lpCreateParams));
    }
    ControlBase* control = ControlOf(hwnd);
    if (!control)
        return user::DefWindowProc(hwnd, message, wParam, lParam);
    user::LRESULT result = control->HandleWindowMessage(hwnd, message, wParam, lParam);
    if (message == user::WM_NCDESTROY)
        user::SetWindowLongPtr(hwnd, user::GWLP_USERDATA, 0);
    return result;
}

} // namespace

HRESULT ControlBase::EnsureWindowClass() const {
    if (m_class.windowClassName.empty())
        return base::E_FAIL;
    std::string name(m_class.windowClassName);
    user::WNDCLASS existing;
    if (user::GetClassInfo(name, &existing))
        return existing.lpfnWndProc == ControlWindowProc ? base::S_OK : base::E_FAIL;
    user::WNDCLASS windowClass;
    windowClass.lpfnWndProc = ControlWindowProc;
    windowClass.lpszClassName = name;
    return user::RegisterClass(windowClass) ? base::S_OK : base::E_FAIL;
}

user::LRESULT ControlBase::HandleWindowMessage(user::HWND hwnd, user::UINT message, user::WPARAM wParam,
                                               user::LPARAM lParam) {
    if (!m_routing)
        return user::DefWindowProc(hwnd, message, wParam, lParam);
    if (message == user::WM_NCCREATE)
        m_window = hwnd; // so that WM_CREATE handlers know their window
    // A handler that releases the last outside reference (through an event) must not free the
    // control under our feet.
    ComPtr<IUnknown> keep = KeepAlive();

    // The framework's own handling comes first.
    switch (message) {
    case user::WM_PAINT: {
        user::PAINTSTRUCT paint;
        user::HDC dc = user::BeginPaint(hwnd, &paint);
        user::RECT bounds;
        user::GetClientRect(hwnd, &bounds);
        if (dc)
            OnDraw(dc, bounds);
        user::EndPaint(hwnd, paint);
        return 0;
    }
    case user::WM_SETFOCUS:
        // Taking the focus makes an in-place active control UI-active.
        if (m_inPlaceActive && !m_uiActive && m_inPlaceSite) {
            m_uiActive = true;
            (void)m_inPlaceSite->OnUIActivate();
        }
        break;
    default:
        break;
    }

    for (const MessageRoute& route : MessageRoutes()) {
        if (message < route.first || message > route.last)
            continue;
        bool handled = true;
        user::LRESULT result = route.handler(*this, message, wParam, lParam, handled);
        if (handled) {
            if (message == user::WM_NCDESTROY && m_window == hwnd)
                m_window = 0;
            return result;
        }
    }
    user::LRESULT result = user::DefWindowProc(hwnd, message, wParam, lParam);
    if (message == user::WM_NCDESTROY && m_window == hwnd)
        m_window = 0;
    return result;
}

} // namespace com
