// Handlers: running the form's code for its events, the routing of control events by name and
// index, and the form's key events.
#include "platform/forms/application.h"

#include "platform/com/names.h"
#include "platform/forms/control.h"
#include "platform/user/constants.h"
#include "platform/user/input.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

namespace forms {

namespace {

// The shift state of the key events: 1 shift, 2 control, 4 alt.
int16_t ShiftState() {
    int16_t shift = 0;
    if (user::GetKeyState(user::VK_SHIFT) & 0x8000)
        shift |= 1;
    if (user::GetKeyState(user::VK_CONTROL) & 0x8000)
        shift |= 2;
    if (user::GetKeyState(user::VK_MENU) & 0x8000)
        shift |= 4;
    return shift;
}

} // namespace

bool Application::EnterHandler(Form& form) {
    if (m_ended || form.m_state != Form::State::Loaded)
        return false;
    ++form.m_handlerDepth;
    return true;
}

void Application::LeaveHandler(Form& form) {
    if (--form.m_handlerDepth == 0 && form.m_state == Form::State::Dying)
        DestroyForm(form);
}

void Application::ReportEscapedException(Form& form) {
    const char* what = "an exception";
    std::string description;
    try {
        throw;
    } catch (const std::exception& error) {
        description = error.what();
        what = description.c_str();
    } catch (...) {
    }
    std::fprintf(stderr, "tavelin: a handler of %s ended with %s\n", form.Name().c_str(), what);
}

void Application::RouteEvent(Control& control, std::string_view event, std::span<com::Variant> arguments) {
    Form& form = control.Owner();
    if (m_ended || form.m_state != Form::State::Loaded)
        return;
    const EventRoute* route = nullptr;
    for (const EventRoute& candidate : form.EventRoutes()) {
        if (com::SameName(candidate.control, control.Name()) && com::SameName(candidate.event, event)) {
            route = &candidate;
            break;
        }
    }
    if (!route || !route->invoke)
        return;
    // An element of a control array passes its index ahead of the event's own arguments; the
    // event's by-reference arguments stay references, so what the handler writes reaches the
    // control.
    std::vector<com::Variant> routed;
    routed.reserve(arguments.size() + 1);
    if (control.Index() != kNotInArray)
        routed.push_back(com::Variant::FromI2(control.Index()));
    routed.insert(routed.end(), arguments.begin(), arguments.end());
    RunHandler(form, [&] {
        if (!route->invoke(form, routed))
            std::fprintf(stderr, "tavelin: %s %s_%s: an argument does not fit the handler\n",
                         form.Name().c_str(), control.Name().c_str(), std::string(event).c_str());
    });
}

bool Application::FireKeyEvent(Form& form, user::UINT message, user::WPARAM& code) {
    int16_t key = static_cast<int16_t>(code & 0xFFFF);
    RunHandler(form, [&] {
        if (message == user::WM_CHAR || message == user::WM_SYSCHAR) {
            form.Form_KeyPress(key);
        } else {
            int16_t shift = ShiftState();
            if (message == user::WM_KEYDOWN || message == user::WM_SYSKEYDOWN)
                form.Form_KeyDown(key, shift);
            else
                form.Form_KeyUp(key, shift);
        }
    });
    code = static_cast<user::WPARAM>(static_cast<uint16_t>(key));
    return key == 0;
}

} // namespace forms
