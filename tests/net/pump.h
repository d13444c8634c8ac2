#pragma once
// Runs the calling thread's message loop until a condition holds, bounded in wall time, waiting
// on the queue between looks (never sleeping for a fixed time).

#include <chrono>
#include <functional>

#include "platform/user/message_loop.h"

namespace net {

inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        user::DispatchPendingMessages();
        if (done())
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        user::WaitMessage(static_cast<uint32_t>(left < 50 ? left : 50));
    }
}

// Runs the loop for the whole period (to show that nothing more arrives).
inline void PumpFor(std::chrono::milliseconds period) {
    PumpUntil([] { return false; }, period);
}

} // namespace net
