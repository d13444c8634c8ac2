#pragma once
// A recording wrapper for the library controls the screens reach through app::LibraryControl:
// bind the program-wide LibGeneral, LibMCom or LibLCom to it instead of to the KavroLib itself,
// and it passes every get, put and call on to the real control while it records each object
// handed out, as "GROUP/NAME" in the order the screens take them. A hook runs at each hand-over,
// before the object leaves, for tests that look at what else holds at that moment.

#include "platform/forms/control.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace screenfixtures {

class RecordingLibraryControl final : public forms::Control {
public:
    // `library` is the hosted KavroLib; the wrapper belongs to its form and must not outlive it.
    explicit RecordingLibraryControl(forms::Control& library);

    // The objects handed out so far, and the handles they came as (0 when none came).
    const std::vector<std::string>& Taken() const { return m_taken; }
    const std::vector<uint32_t>& Handles() const { return m_handles; }
    void ClearTaken() {
        m_taken.clear();
        m_handles.clear();
    }
    void OnHandOver(std::function<void(const std::string& object)> hook) { m_hook = std::move(hook); }

private:
    base::Result<com::Variant> OwnGet(std::string_view name, std::span<com::Variant> arguments) override;
    base::Result<void> OwnPut(std::string_view name, std::span<com::Variant> arguments) override;
    base::Result<com::Variant> OwnCall(std::string_view name, std::span<com::Variant> arguments) override;
    forms::Control* Real() const { return m_real.Get(); }

    forms::ControlRef m_real;
    std::vector<std::string> m_taken;
    std::vector<uint32_t> m_handles;
    std::function<void(const std::string&)> m_hook;
};

} // namespace screenfixtures
