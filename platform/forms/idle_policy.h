#pragma once
// What the host's loops do when they find nothing to dispatch. On the desktop they wait for the
// next message; the headless sessions of the tests run their script, move a fake clock on to
// the next timer, or give up, so that a loop with nothing left to wait for ends instead of
// hanging.
//
// Interface thread only.

#include <memory>

namespace forms {

enum class LoopKind : uint8_t {
    Main,  // the program's loop
    Modal, // the nested loop of a modal show
};

class IdlePolicy {
public:
    virtual ~IdlePolicy() = default;
    // Called with nothing pending. Answers false when the loop is to end.
    virtual bool WaitForWork(LoopKind kind) = 0;
};

// Waits on the message queue (a slice at a time) and never ends a loop.
std::unique_ptr<IdlePolicy> CreateQueueWait();

} // namespace forms
