// The program's loop, the nested loops of modal shows and DoEvents. Key messages pass the
// form's key preview before they reach the control that has the focus.
#include "platform/forms/application.h"

#include "platform/user/constants.h"
#include "platform/user/message_loop.h"

namespace forms {

namespace {

// Bound of DoEvents: what a burst of input and paint can hold.
constexpr int kMaxPendingDispatch = 100000;

bool IsKeyMessage(user::UINT message) {
    switch (message) {
    case user::WM_KEYDOWN:
    case user::WM_KEYUP:
    case user::WM_CHAR:
    case user::WM_SYSKEYDOWN:
    case user::WM_SYSKEYUP:
    case user::WM_SYSCHAR:
        return true;
    default:
        return false;
    }
}

} // namespace

int Application::Run() {
    RunLoop(LoopKind::Main, [] { return false; });
    return 0;
}

int Application::DoEvents() {
    int dispatched = 0;
    while (dispatched < kMaxPendingDispatch && !m_ended && DispatchNext())
        ++dispatched;
    return dispatched;
}

void Application::RunLoop(LoopKind kind, const std::function<bool()>& done) {
    for (;;) {
        if (m_ended || done())
            return;
        if (DispatchNext())
            continue;
        if (m_ended || done())
            return;
        if (!m_services.idle->WaitForWork(kind))
            return;
    }
}

bool Application::DispatchNext() {
    user::MSG msg;
    if (!user::PeekMessage(&msg, 0, 0, 0, user::PM_REMOVE))
        return false;
    if (msg.message == user::WM_QUIT) {
        // Nothing in the program asks to quit; a quit from elsewhere ends it as End does.
        End();
        return true;
    }
    if (IsKeyMessage(msg.message) && PreviewKey(msg))
        return true;
    user::TranslateMessage(msg);
    user::DispatchMessage(msg);
    return true;
}

bool Application::PreviewKey(user::MSG& msg) {
    Form* form = FormOfWindow(msg.hwnd);
    // A key for the form's own window reaches its key events through its window procedure.
    if (!form || !form->m_keyPreview || msg.hwnd == form->m_window)
        return false;
    return FireKeyEvent(*form, msg.message, msg.wParam);
}

} // namespace forms
