#pragma once
// The click handlers of the screens' picture buttons share one shape:
//
//   void frmOptions::kimButton_Click(int16_t Index) {
//       std::optional<app::ButtonClick> click = app::ButtonClick::Begin(m_state);
//       if (!click)
//           return;                       // another click is still being handled
//       app::Procedure procedure(m_state); // clears ErrorHappened
//       ... frame 2, the action, frame 1 ...
//   }                                     // Busy is cleared here, on every way out
//
// The program-wide Busy flag is set for the whole of a click, so that a click dispatched while a
// message box, a modal window or a page build lets messages through returns at once instead of
// interleaving with the first.
//
// Interface thread only.

#include "app/procedure.h"
#include "app/program_state.h"
#include "platform/forms/form.h"

#include <optional>
#include <string_view>
#include <utility>

namespace app {

inline constexpr const char* kNotYetAvailableMessage = "Not yet available";

// Whether a click is also refused while a screen's load runs (the main menu, the lesson menu).
enum class DuringFormLoading { Proceed, Refuse };

class ButtonClick {
public:
    // The click's hold on Busy; nothing while Busy (or, when asked, FormLoading) is set.
    [[nodiscard]] static std::optional<ButtonClick>
    Begin(ProgramState& state, DuringFormLoading formLoading = DuringFormLoading::Proceed);
    ButtonClick(ButtonClick&& other) noexcept : m_state(std::exchange(other.m_state, nullptr)) {}
    ButtonClick& operator=(ButtonClick&&) = delete;
    ButtonClick(const ButtonClick&) = delete;
    ButtonClick& operator=(const ButtonClick&) = delete;
    ~ButtonClick();

private:
    explicit ButtonClick(ProgramState& state) : m_state(&state) {}
    ProgramState* m_state;
};

// Whether the way there shows the hourglass (the target's activation puts the pointer back).
enum class Hourglass { Yes, No };

// Goes from `current` to the screen registered as `target`: the hourglass (unless told not to),
// the target shown, `current` hidden. A step of `procedure`: when the target cannot be shown,
// the failure is recorded and `current` stays on screen, so the user is never left without a
// window.
void ShowInstead(Procedure& procedure, forms::Form& current, std::string_view target,
                 Hourglass hourglass = Hourglass::Yes);

// The hourglass while a screen is built or changed.
void ShowHourglass(forms::Form& form);
// The default pointer again.
void ShowDefaultPointer(forms::Form& form);

} // namespace app
