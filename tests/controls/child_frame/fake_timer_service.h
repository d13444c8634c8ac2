#pragma once
// Animation timers for tests: they fire only when the test says so.

#include "controls/animation/anim_timer.h"

#include <map>
#include <vector>

namespace child_frame_test {

// Timers that fire only when the test says so.
class FakeTimerService final : public controls::AnimTimerService {
public:
    struct Armed {
        uint32_t delay = 0;
        mm::TimerCallback callback = nullptr;
        uintptr_t userData = 0;
    };
    uint32_t SetOneShot(uint32_t delayMs, mm::TimerCallback callback, uintptr_t userData) override {
        if (refuse)
            return 0;
        uint32_t id = ++m_nextId;
        armed[id] = Armed{delayMs, callback, userData};
        delays.push_back(delayMs);
        return id;
    }
    void Kill(uint32_t timerId) override {
        armed.erase(timerId);
        ++kills;
    }
    void BeginPeriod() override { ++periods; }
    void EndPeriod() override { --periods; }
    // Fires the one armed timer; false when none is armed.
    bool FireOnly() {
        if (armed.size() != 1)
            return false;
        auto [id, timer] = *armed.begin();
        armed.erase(armed.begin());
        timer.callback(id, 0, timer.userData, 0, 0);
        return true;
    }

    std::map<uint32_t, Armed> armed;
    std::vector<uint32_t> delays;
    int periods = 0;
    int kills = 0;
    bool refuse = false;

private:
    uint32_t m_nextId = 0;
};

} // namespace child_frame_test
