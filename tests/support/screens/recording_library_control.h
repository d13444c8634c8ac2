#pragma once
// A recording wrapper for the library controls the screens reach through app::LibraryControl:
// bind the program-wide LibGeneral, LibMCom or LibLCom to it instead of to the KavroLib itself,
// and it passes every get, put and call on to the real control while it records each object
// handed out, as "GROUP/NAME" in the order the screens take them, in a log that the wrappers of
// all three libraries may share. A hook runs at each hand-over, before the object leaves, for
// tests that look at what else holds at that moment.

#include "platform/forms/control.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace screenfixtures {

// The objects handed out, and the handles they came as (0 when none came).
struct HandOverLog {
    std::vector<std::string> objects;
    std::vector<uint32_t> handles;
    void Clear() {
        objects.clear();
        handles.clear();
    }
};

class RecordingLibraryControl final : public forms::Control {
public:
    // `library` is the hosted KavroLib; the wrapper belongs to its form and must not outlive it,
    // nor may it outlive the log.
    RecordingLibraryControl(forms::Control& library, HandOverLog& log);

    void OnHandOver(std::function<void(const std::string& object)> hook) { m_hook = std::move(hook); }

private:
    base::Result<com::Variant> OwnGet(std::string_view name, std::span<com::Variant> arguments) override;
    base::Result<void> OwnPut(std::string_view name, std::span<com::Variant> arguments) override;
    base::Result<com::Variant> OwnCall(std::string_view name, std::span<com::Variant> arguments) override;
    forms::Control* Real() const { return m_real.Get(); }

    forms::ControlRef m_real;
    HandOverLog& m_log;
    std::function<void(const std::string&)> m_hook;
};

} // namespace screenfixtures
