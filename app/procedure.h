#pragma once
// The error-flag convention that nearly every procedure of the application follows:
//
//   1. On entry the procedure clears ErrorHappened (constructing a Procedure does it).
//   2. When a step fails, ErrorHappened is set and, when LessonDebug is on, the message box
//      "ErrorHappened" is shown; then the procedure goes on with its next step.
//   3. Callers test ErrorHappened right after the call whose failure matters to them. Since
//      every such procedure clears the flag on entry, the flag reports only the last call.
//
// A step is a call that answers a Result; Check records a failure and hands back the value when
// there is one. Run wraps a step that might throw: the exception counts as a failing step and
// never leaves the procedure.
//
// Interface thread only.

#include "app/program_state.h"
#include "platform/base/result.h"

#include <optional>
#include <utility>

namespace app {

inline constexpr const char* kErrorHappenedMessage = "ErrorHappened";

class Procedure {
public:
    explicit Procedure(ProgramState& state) : m_state(state) { m_state.ErrorHappened = false; }
    Procedure(const Procedure&) = delete;
    Procedure& operator=(const Procedure&) = delete;

    ProgramState& State() { return m_state; }

    // A failing step.
    void Fail();

    // True when the step succeeded; a failure is recorded.
    bool Check(const base::Result<void>& result) {
        if (result.Ok())
            return true;
        Fail();
        return false;
    }
    template <class T> std::optional<T> Check(base::Result<T> result) {
        if (!result.Ok()) {
            Fail();
            return std::nullopt;
        }
        return std::move(result).Value();
    }

    template <class Step> void Run(Step&& step) noexcept {
        try {
            std::forward<Step>(step)();
        } catch (...) {
            Fail();
        }
    }

private:
    ProgramState& m_state;
};

} // namespace app
