#include "platform/forms/idle_policy.h"

#include "platform/user/message_loop.h"

namespace forms {

namespace {

// The longest the loop waits before it looks at its end condition again.
constexpr uint32_t kWaitSliceMs = 50;

class QueueWait final : public IdlePolicy {
public:
    bool WaitForWork(LoopKind) override {
        (void)user::WaitMessage(kWaitSliceMs);
        return true;
    }
};

} // namespace

std::unique_ptr<IdlePolicy> CreateQueueWait() {
    return std::make_unique<QueueWait>();
}

} // namespace forms
