#pragma once
// AnimTimer: paces the frame animation of a control with one-shot timers, armed again after
// every tick, so the next tick is due one full rate after the previous one was handled however
// long the handling took; ticks never pile up. Each tick sends TalkAnimTick to the
// control; a failure answer ends the chain.
//
// Ticks are posted to the interface thread by the timer service and handled there, like every
// other call into a control. Stopping therefore never waits: it kills the armed timer (a tick
// already posted for it is dropped) and, when it is called from inside a tick's handling, the
// running tick sees the stop when the control answers and arms nothing more.
//
// Interface thread only.

#include "controls/talk/talk_interfaces.h"
#include "platform/mm/multimedia_timer.h"

#include <memory>

namespace controls {

// The one-shot timers an AnimTimer arms: the multimedia timers, or a fake in tests.
class AnimTimerService {
public:
    virtual ~AnimTimerService() = default;
    // A one-shot timer due delayMs from now calling `callback` with `userData`; 0 when it
    // cannot be set.
    [[nodiscard]] virtual uint32_t SetOneShot(uint32_t delayMs, mm::TimerCallback callback,
                                              uintptr_t userData) = 0;
    virtual void Kill(uint32_t timerId) = 0;
    // The 1-ms clock period, held while a timer is armed.
    virtual void BeginPeriod() = 0;
    virtual void EndPeriod() = 0;
};

// The multimedia timers of platform/mm.
AnimTimerService& SystemAnimTimerService();

class AnimTimer {
public:
    // InitAnimTimer: the timer takes over the reference to `target`; rate in milliseconds.
    AnimTimer(com::ComPtr<IKavroTalk> target, uint32_t rate,
              AnimTimerService& service = SystemAnimTimerService());
    // StopAnimTimer.
    ~AnimTimer();
    AnimTimer(const AnimTimer&) = delete;
    AnimTimer& operator=(const AnimTimer&) = delete;

    // Arms the next tick rate milliseconds from now (an armed one is killed first). S_FALSE
    // without a target, with rate 0 or once stopping; E_FAIL when no timer can be set.
    [[nodiscard]] base::HRESULT StartAnimTimer();
    // The work of one tick: TalkAnimTick to the target, then the next tick unless it failed or the
    // timer is stopping. S_FALSE without a target.
    base::HRESULT AnimTick();
    // Stores the rate and arms the next tick rate milliseconds from now.
    base::HRESULT SetAnimRate(uint32_t rate);
    // Ends the chain: kills the armed timer and releases the target. Never waits.
    void StopAnimTimer();

    uint32_t Rate() const { return m_rate; }
    uint32_t TimerId() const { return m_timerId; }
    // Whether a tick chain runs (the opposite of the idle state).
    bool Running() const { return m_running; }
    bool Stopping() const { return m_state->stopping; }

private:
    struct SharedState {
        bool stopping = false;
    };
    static void TimerProc(uint32_t timerId, uint32_t message, uintptr_t userData, uintptr_t, uintptr_t);
    void KillArmedTimer();

    AnimTimerService& m_service;
    com::ComPtr<IKavroTalk> m_target;
    uint32_t m_timerId = 0;
    uint32_t m_rate = 0;
    bool m_running = false;
    // Outlives the timer while a tick that is being handled holds it: a tick whose handling
    // deleted the timer finds it stopping and touches nothing else.
    std::shared_ptr<SharedState> m_state = std::make_shared<SharedState>();
};

} // namespace controls
