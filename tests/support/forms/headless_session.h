#pragma once
// The form host on the headless window system, for tests of forms and whole screens:
//   - a fake clock that moves on by a step on every read (so busy-waiting transitions end) and
//     that the session moves on to the next timer when nothing else is left;
//   - the application with scripted message boxes and recorders of help, shell and exit;
//   - controls created through the object model from the libraries in a given folder (no
//     registration), with a registry store of the session's own;
//   - input by control name and index: clicks, pointer moves, keys;
//   - a step script: each step runs when a loop finds its queue empty.
// A modal loop with nothing left to do (no message, no step, no timer within the time budget)
// records a failure and gives up, as do loops that run past the budget; from then on every loop
// of the session ends at once, so a test never hangs. No GoogleTest here.
//
// Interface thread only; one session at a time.

#include "platform/base/clock.h"
#include "platform/com/object_creator.h"
#include "platform/forms/application.h"
#include "tests/support/forms/desktop_recorders.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace forms::testing {

struct SessionOptions {
    // Where the control libraries are found (the folder of libKavro200.so).
    std::filesystem::path libraryFolder;
    // How far each read of the clock moves it.
    uint64_t clockStepPerReadMs = 1;
    // The most fake time the session lets pass in all (a loop that needs more fails).
    uint64_t timeBudgetMs = 60 * 60 * 1000;
};

class HeadlessSession {
public:
    explicit HeadlessSession(SessionOptions options);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    Application& App() { return *m_application; }
    base::FakeClock& Clock() { return m_clock; }
    ScriptedMessageBoxes& MessageBoxes() { return *m_messageBoxes; }
    HelpRecorder& Help() { return *m_help; }
    ShellRecorder& Shell() { return *m_shell; }
    ExitRecorder& Exit() { return *m_exit; }

    // Adds a step to the script.
    void Then(std::function<void()> step);
    size_t StepsLeft() const;

    // Runs the program's loop: what is pending, then the script's steps as the queue empties,
    // then the timers that fall due within `forMs` of fake time from now; returns with the
    // clock `forMs` on (or later, when the program's own reads moved it further).
    void Run(uint64_t forMs = 0);
    // As Run, until `condition` holds (checked whenever the queue is empty); false when the
    // time ran out first.
    bool RunUntil(const std::function<bool()>& condition, uint64_t withinMs);

    // What went wrong (a loop with nothing left, a budget run out), in order.
    const std::vector<std::string>& Failures() const;
    // The failures so far, for a test that expects one; the list is empty afterwards.
    std::vector<std::string> TakeFailures();

    // Input, brought in as the user's (handled by the next loop that runs). A control is
    // reached at the centre of its window; failing when it has no window or is not shown.
    [[nodiscard]] base::Result<void> Click(Form& form, std::string_view control, int16_t index = kNotInArray);
    [[nodiscard]] base::Result<void> PointAt(Form& form, std::string_view control,
                                             int16_t index = kNotInArray);
    // A point of the form's client area.
    [[nodiscard]] base::Result<void> ClickForm(Form& form, int32_t x, int32_t y);
    // A key pressed and released.
    void PressKey(int virtualKey);
    void KeyDown(int virtualKey);
    void KeyUp(int virtualKey);

private:
    class ScriptedIdle;
    [[nodiscard]] base::Result<user::POINT> CentreOf(Form& form, std::string_view control, int16_t index);

    base::FakeClock m_clock{1000};
    base::ScopedClock m_scopedClock{m_clock};
    std::filesystem::path m_folder;
    std::unique_ptr<com::ObjectCreator> m_creator;
    ScriptedMessageBoxes* m_messageBoxes = nullptr;
    HelpRecorder* m_help = nullptr;
    ShellRecorder* m_shell = nullptr;
    ExitRecorder* m_exit = nullptr;
    ScriptedIdle* m_idle = nullptr;
    std::unique_ptr<Application> m_application;
};

} // namespace forms::testing
