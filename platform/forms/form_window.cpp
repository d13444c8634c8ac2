// The form's window: its painting (back colour, then the background picture), its clicks and
// keys, its timers and the desktop's close request.
#include "platform/forms/form.h"

#include "platform/forms/application.h"
#include "platform/forms/timer_control.h"
#include "platform/forms/window_painting.h"
#include "platform/user/constants.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <cstdio>

namespace forms {

user::LRESULT Form::WindowProc(user::HWND hwnd, user::UINT message, user::WPARAM wParam,
                               user::LPARAM lParam) {
    auto* form = reinterpret_cast<Form*>(user::GetWindowLongPtr(hwnd, user::GWLP_USERDATA));
    if (!form)
        return user::DefWindowProc(hwnd, message, wParam, lParam);
    // Nothing is thrown back into the window layer (handlers catch their own; this is for the
    // host's own work, such as a failed allocation while painting).
    try {
        return form->OnMessage(message, wParam, lParam);
    } catch (...) {
        std::fprintf(stderr, "tavelin: form %s: message 0x%04X failed\n", form->Name().c_str(), message);
        return 0;
    }
}

// Every branch that runs a handler returns at once after it: the handler may have unloaded the
// form, which is then gone.
user::LRESULT Form::OnMessage(user::UINT message, user::WPARAM wParam, user::LPARAM lParam) {
    switch (message) {
    case user::WM_PAINT:
        Paint();
        return 0;
    case user::WM_ERASEBKGND:
        return 1; // the paint fills the whole client area
    case user::WM_LBUTTONDOWN:
        m_pressedOnForm = true;
        return 0;
    case user::WM_LBUTTONUP: {
        if (!m_pressedOnForm)
            return 0;
        m_pressedOnForm = false;
        m_application.RunHandler(*this, [this] { Form_Click(); });
        return 0;
    }
    case user::WM_CANCELMODE:
        m_pressedOnForm = false;
        break;
    case user::WM_KEYDOWN:
    case user::WM_KEYUP:
    case user::WM_CHAR:
    case user::WM_SYSKEYDOWN:
    case user::WM_SYSKEYUP:
    case user::WM_SYSCHAR: {
        user::WPARAM code = wParam;
        (void)m_application.FireKeyEvent(*this, message, code);
        return 0;
    }
    case user::WM_TIMER: {
        for (const std::unique_ptr<Control>& control : m_controls) {
            auto* timer = dynamic_cast<TimerControl*>(control.get());
            if (timer && timer->TimerId() == wParam) {
                m_application.RunHandler(*this, [timer] { timer->Tick(); });
                return 0;
            }
        }
        return 0;
    }
    case user::WM_CLOSE:
        m_application.CloseRequested(*this);
        return 0;
    default:
        break;
    }
    return user::DefWindowProc(m_window, message, wParam, lParam);
}

void Form::Paint() {
    user::PAINTSTRUCT paint;
    user::HDC dc = user::BeginPaint(m_window, &paint);
    user::RECT client;
    user::GetClientRect(m_window, &client);
    FillWithOleColour(dc, client, Design().backColor);
    if (m_picture)
        (void)DrawPackedDib(dc, m_picture.Get(), 0, 0);
    user::EndPaint(m_window, paint);
}

} // namespace forms
