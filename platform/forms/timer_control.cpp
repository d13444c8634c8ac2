/*
 * Runs one timer of the form's window according to the interval, the enabled flag and the stopped
 * flag. SetInterval and SetEnabled store their value and leave it to Restart to set or kill the
 * timer. Tick checks the flags again and raises the Timer event through the application. After
 * Stop nothing starts the timer until ApplyDesign succeeds.
 */
#include "platform/forms/timer_control.h"

#include "platform/com/names.h"
#include "platform/com/property_bag.h"
#include "platform/forms/application.h"
#include "platform/forms/design_text.h"
#include "platform/forms/form.h"
#include "platform/user/timer.h"

#include <algorithm>

namespace forms {

TimerControl::TimerControl(Form& form, const ControlDeclaration& declaration, uintptr_t timerId)
    : Control(form, declaration, std::string(kTimerKind), 0), m_timerId(timerId) {}

TimerControl::~TimerControl() {
    Stop();
}

base::Result<void> TimerControl::ApplyDesign(std::string_view design) {
    // The timer starts only once every design value is in.
    m_stopped = true;
    // A failure returns with m_stopped still true, so the timer does not run on half a design.
    base::Result<void> designed = ApplyDesignValues(*this, design);
    if (!designed)
        return designed;
    m_stopped = false;
    Restart();
    return {};
}

base::Result<void> TimerControl::SetInterval(int32_t milliseconds) {
    // A refused value leaves the old interval and its countdown untouched.
    if (milliseconds < 0 || milliseconds > kMaxInterval)
        return base::Failure{base::E_INVALIDARG};
    m_interval = milliseconds;
    Restart();
    return {};
}

base::Result<void> TimerControl::SetEnabled(bool enabled) {
    m_enabled = enabled;
    Restart();
    return {};
}

void TimerControl::Restart() {
    user::HWND window = Owner().hWnd();
    // Without a window there is nothing to own the timer; the values stay stored for a later
    // Restart.
    if (!window)
        return;
    if (m_stopped || !m_enabled || m_interval == 0) {
        user::KillTimer(window, m_timerId);
        return;
    }
    // Setting the timer again starts its countdown anew.
    user::SetTimer(window, m_timerId, static_cast<user::UINT>(m_interval), nullptr);
}

void TimerControl::Stop() {
    // The flag stays set, so a later SetEnabled(true) cannot revive the timer through Restart.
    m_stopped = true;
    if (user::HWND window = Owner().hWnd())
        user::KillTimer(window, m_timerId);
}

void TimerControl::Tick() {
    // A tick may already be on its way when the timer is killed, so the flags are tested here too.
    if (m_inTick || m_stopped || !m_enabled)
        return;
    m_inTick = true;
    Owner().App().RouteEvent(*this, "Timer", {});
    m_inTick = false;
}

base::Result<com::Variant> TimerControl::OwnGet(std::string_view name, std::span<com::Variant> arguments) {
    if (com::SameName(name, "Interval") && arguments.empty())
        return com::Variant::FromI4(m_interval);
    return Control::OwnGet(name, arguments);
}

base::Result<void> TimerControl::OwnPut(std::string_view name, std::span<com::Variant> arguments) {
    if (com::SameName(name, "Interval") && arguments.size() == 1) {
        base::Result<int32_t> interval = arguments[0].Referenced().ToI4();
        if (!interval)
            return base::Failure{interval.Error()};
        return SetInterval(*interval);
    }
    return Control::OwnPut(name, arguments);
}

} // namespace forms
