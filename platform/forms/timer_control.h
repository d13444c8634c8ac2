#pragma once
// The host's timer: a control without a window that fires its Timer event every Interval
// milliseconds while Enabled. Enabling it, or setting its interval while it is enabled,
// restarts the countdown; an interval of 0 stops it. A tick that comes while the handler of the
// previous one still runs (it showed a message box, say) is dropped, so the handler never runs
// twice at once. Ticks go on while the form is hidden and inside the nested loops of modal
// forms and message boxes; unloading the form stops them.
//
// Design values: Interval (I4, 0 to 65535), Enabled (Bool, true by default), Tag.
// Interface thread only.

#include "platform/forms/control.h"

#include <cstdint>

namespace forms {

class TimerControl final : public Control {
public:
    static constexpr int32_t kMaxInterval = 65535;

    // The timer's id among the timers of its form's window.
    TimerControl(Form& form, const ControlDeclaration& declaration, uintptr_t timerId);
    ~TimerControl() override;

    [[nodiscard]] base::Result<void> ApplyDesign(std::string_view design);

    int32_t Interval() const { return m_interval; }
    [[nodiscard]] base::Result<void> SetInterval(int32_t milliseconds);
    base::Result<bool> Enabled() const override { return m_enabled; }
    base::Result<void> SetEnabled(bool enabled) override;
    uintptr_t TimerId() const { return m_timerId; }

    // The form's window got this timer's WM_TIMER; the caller runs it as a handler of the form,
    // so the timer outlives the call even when the handler unloads the form.
    void Tick();
    void Stop() override;

private:
    base::Result<com::Variant> OwnGet(std::string_view name, std::span<com::Variant> arguments) override;
    base::Result<void> OwnPut(std::string_view name, std::span<com::Variant> arguments) override;
    void Restart();

    uintptr_t m_timerId;
    int32_t m_interval = 0;
    bool m_enabled = true;
    bool m_stopped = false; // the form unloaded: no more ticks
    bool m_inTick = false;
};

} // namespace forms
