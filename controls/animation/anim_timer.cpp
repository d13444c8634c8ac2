/*
 * Drives an animation as a chain of one-shot multimedia timers. StartAnimTimer arms one, TimerProc
 * marks it spent, and AnimTick calls the control and arms the next. A non-zero m_timerId means a
 * timer is armed and a period request is open; TimerProc or KillArmedTimer ends both together.
 * StopAnimTimer sets a flag in the shared state that makes later starts return S_FALSE.
 */
#include "controls/animation/anim_timer.h"

namespace controls {
namespace {

class SystemService final : public AnimTimerService {
public:
    uint32_t SetOneShot(uint32_t delayMs, mm::TimerCallback callback, uintptr_t userData) override {
        // Asks for a resolution of 1 ms; a result of 0 means no timer was created.
        return mm::timeSetEvent(delayMs, 1, callback, userData,
                                mm::TIME_ONESHOT | mm::TIME_CALLBACK_FUNCTION);
    }
    void Kill(uint32_t timerId) override { (void)mm::timeKillEvent(timerId); }
    void BeginPeriod() override { (void)mm::timeBeginPeriod(1); }
    void EndPeriod() override { (void)mm::timeEndPeriod(1); }
};

} // namespace

AnimTimerService& SystemAnimTimerService() {
    static SystemService service;
    return service;
}

AnimTimer::AnimTimer(com::ComPtr<IKavroTalk> target, uint32_t rate, AnimTimerService& service)
    : m_service(service), m_target(std::move(target)), m_rate(rate) {}

AnimTimer::~AnimTimer() {
    StopAnimTimer();
}

void AnimTimer::KillArmedTimer() {
    if (!m_timerId)
        return;
    m_service.Kill(m_timerId);
    m_service.EndPeriod();
    m_timerId = 0;
}

base::HRESULT AnimTimer::StartAnimTimer() {
    if (!m_target || m_rate == 0 || m_state->stopping)
        return base::S_FALSE;
    // Drops a timer that is still armed, so restarting never leaves two chains running.
    KillArmedTimer();
    m_running = true;
    m_service.BeginPeriod();
    m_timerId = m_service.SetOneShot(m_rate, &AnimTimer::TimerProc, reinterpret_cast<uintptr_t>(this));
    if (!m_timerId) {
        // Nothing runs: the chain is idle again and the period request ends with it.
        m_service.EndPeriod();
        m_running = false;
        return base::E_FAIL;
    }
    return base::S_OK;
}

void AnimTimer::TimerProc(uint32_t timerId, uint32_t, uintptr_t userData, uintptr_t, uintptr_t) {
    auto* timer = reinterpret_cast<AnimTimer*>(userData);
    // Ignores a tick whose id is not the armed one, such as that of a timer since replaced.
    if (!timer || timer->m_timerId != timerId)
        return;
    // A one-shot timer is spent once its tick runs; its period request ends with it.
    timer->m_timerId = 0;
    timer->m_service.EndPeriod();
    (void)timer->AnimTick();
}

base::HRESULT AnimTimer::AnimTick() {
    if (!m_target)
        return base::S_FALSE;
    // The control may stop or delete this timer during the call. The local copies keep the flag
    // and the target alive, so the flag can be read afterwards without touching this object.
    std::shared_ptr<SharedState> state = m_state;
    if (state->stopping) {
        m_running = false;
        return base::S_OK;
    }
    com::ComPtr<IKavroTalk> target = m_target;
    base::HRESULT answer = target->CallControl(TalkAnimTick, 0);
    if (state->stopping)
        return base::S_OK; // stopped (perhaps deleted) while the control handled the tick
    // A failing answer ends the chain. Otherwise the next delay starts only now, so a rate of 40
    // ms and 10 ms of handling give about 50 ms between ticks.
    if (base::Failed(answer)) {
        m_running = false;
        return base::S_OK;
    }
    (void)StartAnimTimer();
    return base::S_OK;
}

// Takes effect at once: an armed timer is replaced and its wait starts over.
base::HRESULT AnimTimer::SetAnimRate(uint32_t rate) {
    m_rate = rate;
    return StartAnimTimer();
}

void AnimTimer::StopAnimTimer() {
    // Set first, so a tick still inside the control's call finds it on return and does not rearm.
    m_state->stopping = true;
    KillArmedTimer();
    m_running = false;
    m_target = nullptr;
}

} // namespace controls
