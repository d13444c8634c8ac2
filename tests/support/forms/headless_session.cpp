/*
 * Runs a whole form application on fake time, with the idle policy as its engine. Run and RunUntil
 * set the limits of one run and enter the application's loop; when a loop has nothing queued,
 * WaitForWork plays one script step or, once the script is empty, moves the clock to the next
 * timer. The input methods turn a control's name into a screen point and inject mouse events
 * there. The session keeps plain pointers to services the application owns, so they are good only
 * while the application lives.
 */
#include "tests/support/forms/headless_session.h"

#include "platform/user/input.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "tests/support/user/message_log.h"

#include <cstdlib>
#include <system_error>
#include <utility>

namespace forms::testing {

namespace {

// Rounds of idle handling one Run may take, against a script or timer that never settles.
constexpr uint64_t kMaxIdleRounds = 1000000;

} // namespace

// Decides what a loop does when its queue is empty: true sends it round again, false ends it. The
// order of the tests in WaitForWork matters: an earlier failure, the condition, the round limit,
// the script, then the timers.
class HeadlessSession::ScriptedIdle final : public IdlePolicy {
public:
    ScriptedIdle(base::FakeClock& clock, uint64_t budgetMs) : m_clock(clock), m_budgetMs(budgetMs) {}

    void Then(std::function<void()> step) { m_script.push_back(std::move(step)); }
    size_t StepsLeft() const { return m_script.size(); }
    const std::vector<std::string>& Failures() const { return m_failures; }
    std::vector<std::string> TakeFailures() { return std::exchange(m_failures, {}); }

    // The main loop's limits for one Run.
    void BeginRun(uint64_t forMs, const std::function<bool()>* condition) {
        m_runEndMs = m_clock.MonotonicMs() + forMs;
        // Just the pointer is kept, so the function must outlive the run. Run passes null, which
        // drops the condition of an earlier RunUntil.
        m_condition = condition;
        m_rounds = 0;
    }

    bool WaitForWork(LoopKind kind) override {
        // Nothing resets this flag: neither BeginRun nor TakeFailures brings a session back once
        // it has given up.
        if (m_gaveUp)
            return false;
        // Tested before the script, so steps not yet played stay for a later run. Modal loops skip
        // the test, so a condition that already holds does not end one.
        if (kind == LoopKind::Main && m_condition && (*m_condition)())
            return false;
        if (++m_rounds > kMaxIdleRounds)
            return GiveUp("the loops kept finding work for too long");
        if (!m_script.empty()) {
            // Taken off the queue before it runs, because a step may add steps or start a modal
            // loop that comes back here; that loop must find the next step, not this one.
            std::function<void()> step = std::move(m_script.front());
            m_script.pop_front();
            step();
            return true;
        }
        const int64_t toTimer = user::MillisecondsToNextTimer();
        const uint64_t now = m_clock.MonotonicMs();
        // A negative wait means no timer is set. With the clock at 5000, the end at 5200 and a
        // timer 300 ms away, 5300 is past the end, so the clock moves on 200 and the run is over;
        // a timer due at exactly 5200 still fires. Clock reads may already have carried the time
        // beyond the end, and the unsigned subtraction would then wrap, hence the comparison
        // before it.
        if (kind == LoopKind::Main && (toTimer < 0 || now + static_cast<uint64_t>(toTimer) > m_runEndMs)) {
            // The run's time is up: the clock stands at its end.
            if (m_runEndMs > now)
                Advance(m_runEndMs - now);
            return false;
        }
        if (toTimer < 0)
            return GiveUp("a modal loop found nothing left to do: no message, no script step, no timer");
        // The budget spans all runs of the session and counts only time added through Advance, not
        // the steps the clock takes when read.
        if (m_advancedMs + static_cast<uint64_t>(toTimer) > m_budgetMs)
            return GiveUp("the session ran past its time budget");
        Advance(static_cast<uint64_t>(toTimer));
        return true;
    }

private:
    void Advance(uint64_t milliseconds) {
        m_clock.Advance(milliseconds);
        m_advancedMs += milliseconds;
    }
    bool GiveUp(std::string why) {
        m_failures.push_back(std::move(why));
        m_gaveUp = true;
        return false;
    }

    base::FakeClock& m_clock;
    uint64_t m_budgetMs;
    uint64_t m_advancedMs = 0;
    uint64_t m_runEndMs = 0;
    uint64_t m_rounds = 0;
    const std::function<bool()>* m_condition = nullptr;
    std::deque<std::function<void()>> m_script;
    std::vector<std::string> m_failures;
    bool m_gaveUp = false;
};

HeadlessSession::HeadlessSession(SessionOptions options) {
    m_clock.SetStepPerRead(options.clockStepPerReadMs);
    user::testing::ResetWindowSystem();
    // mkdtemp writes the unique name over the X's in place, so the string must be writable. If it
    // fails, m_folder stays empty and the destructor has nothing to remove.
    std::string pattern = (std::filesystem::temp_directory_path() / "forms_session_XXXXXX").string();
    if (::mkdtemp(pattern.data()))
        m_folder = pattern;
    m_creator = std::make_unique<com::ObjectCreator>(com::RegistryStore(m_folder / "registry"),
                                                     options.libraryFolder);

    auto messageBoxes = std::make_unique<ScriptedMessageBoxes>();
    auto help = std::make_unique<HelpRecorder>();
    auto shell = std::make_unique<ShellRecorder>();
    auto exit = std::make_unique<ExitRecorder>();
    auto idle = std::make_unique<ScriptedIdle>(m_clock, options.timeBudgetMs);
    // The plain pointers must be taken before the moves below, which leave these locals null.
    m_messageBoxes = messageBoxes.get();
    m_help = help.get();
    m_shell = shell.get();
    m_exit = exit.get();
    m_idle = idle.get();
    ApplicationServices services;
    services.messageBoxes = std::move(messageBoxes);
    services.help = std::move(help);
    services.shell = std::move(shell);
    services.idle = std::move(idle);
    services.exit = std::move(exit);
    m_application = std::make_unique<Application>(*m_creator, std::move(services));
}

HeadlessSession::~HeadlessSession() {
    // The forms and their controls go before the libraries that hold the controls' code.
    m_application.reset();
    user::testing::ResetWindowSystem();
    // Released before its registry folder is deleted below. The error_code form of remove_all
    // reports a failure there without throwing out of the destructor.
    m_creator.reset();
    if (!m_folder.empty()) {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
}

void HeadlessSession::Then(std::function<void()> step) {
    m_idle->Then(std::move(step));
}

size_t HeadlessSession::StepsLeft() const {
    return m_idle->StepsLeft();
}

const std::vector<std::string>& HeadlessSession::Failures() const {
    return m_idle->Failures();
}

std::vector<std::string> HeadlessSession::TakeFailures() {
    return m_idle->TakeFailures();
}

void HeadlessSession::Run(uint64_t forMs) {
    m_idle->BeginRun(forMs, nullptr);
    (void)m_application->Run();
}

bool HeadlessSession::RunUntil(const std::function<bool()>& condition, uint64_t withinMs) {
    m_idle->BeginRun(withinMs, &condition);
    (void)m_application->Run();
    // Asked again because the loop may have ended for another reason, such as the time running out
    // or the policy giving up. The condition must therefore bear being called repeatedly.
    return condition();
}

base::Result<user::POINT> HeadlessSession::CentreOf(Form& form, std::string_view control, int16_t index) {
    Control* found = form.FindControl(control, index);
    if (!found)
        return base::Failure{kNoSuchControl};
    user::HWND window = found->Window();
    user::RECT rect;
    if (!window || !user::IsWindowVisible(window) || !user::GetWindowRect(window, &rect))
        return base::Failure{base::E_FAIL};
    // In screen coordinates, rounded down: a window with left 100 and width 51 gives x = 100 + 25
    // = 125.
    return user::POINT{rect.left + rect.Width() / 2, rect.top + rect.Height() / 2};
}

base::Result<void> HeadlessSession::Click(Form& form, std::string_view control, int16_t index) {
    base::Result<user::POINT> centre = CentreOf(form, control, index);
    if (!centre)
        return base::Failure{centre.Error()};
    user::InjectMouseMove(*centre);
    user::InjectClick(user::MouseButton::Left, *centre);
    return {};
}

base::Result<void> HeadlessSession::PointAt(Form& form, std::string_view control, int16_t index) {
    base::Result<user::POINT> centre = CentreOf(form, control, index);
    if (!centre)
        return base::Failure{centre.Error()};
    user::InjectMouseMove(*centre);
    return {};
}

base::Result<void> HeadlessSession::ClickForm(Form& form, int32_t x, int32_t y) {
    user::POINT point{x, y};
    // ClientToScreen rewrites the point in place, so the injections below use screen coordinates.
    if (!form.hWnd() || !form.Visible() || !user::ClientToScreen(form.hWnd(), &point))
        return base::Failure{base::E_FAIL};
    user::InjectMouseMove(point);
    user::InjectClick(user::MouseButton::Left, point);
    return {};
}

void HeadlessSession::PressKey(int virtualKey) {
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}

void HeadlessSession::KeyDown(int virtualKey) {
    user::InjectKey(virtualKey, true);
}

void HeadlessSession::KeyUp(int virtualKey) {
    user::InjectKey(virtualKey, false);
}

} // namespace forms::testing
