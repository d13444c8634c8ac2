#pragma once
// The form run time of the program: the registered forms and which of them is the program's
// active form, the screen, message boxes under the program's title, DoEvents, the program's end
// and its message loop.
//
// Activation: a form becomes the active form (and gets Form_Activate, the form it replaces
// Form_Deactivate) when Show shows it, when the modal form it owned closes, and when the active
// form hides or unloads and it is the form that was active most recently among those still
// shown. Nothing else activates a form: neither a message box or dialog closing, nor the focus
// coming back from another program.
//
// Handlers: every call of the host into a form (form events, control events, timer ticks) runs
// as a handler of that form. An exception that escapes a handler ends there (one line on
// standard error); after End no handler runs.
//
// Interface thread only.

#include "platform/base/result.h"
#include "platform/com/object_creator.h"
#include "platform/forms/call_observer.h"
#include "platform/forms/form.h"
#include "platform/forms/form_slot.h"
#include "platform/forms/help_engine.h"
#include "platform/forms/idle_policy.h"
#include "platform/forms/message_boxes.h"
#include "platform/forms/program_exit.h"
#include "platform/forms/screen.h"
#include "platform/forms/shell_executor.h"

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class Control;

// What the application runs on. A service left empty gets the desktop's (message boxes, the
// queue wait, the process exit) or, for help and the shell, one that reports on standard error
// that the program has none.
struct ApplicationServices {
    std::unique_ptr<MessageBoxes> messageBoxes;
    std::unique_ptr<HelpEngine> help;
    std::unique_ptr<ShellExecutor> shell;
    std::unique_ptr<IdlePolicy> idle;
    std::unique_ptr<ProgramExit> exit;
};

inline constexpr std::string_view kProgramTitle = "Tavelin";

class Application {
public:
    // `creator` makes the forms' controls and must outlive the application.
    explicit Application(com::ObjectCreator& creator, ApplicationServices services = {});
    // Unloads every form.
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // ---- Forms ----
    FormSlot& Register(std::string name, FormFactory factory);
    // Null for a name nobody registered.
    FormSlot* Find(std::string_view name) const;
    // The slot of `name`; a name nobody registered is a fault of the program: it answers a slot
    // whose Show fails and whose other calls do nothing.
    FormSlot& Forms(std::string_view name);
    Form* ActiveForm() const { return m_active; }
    // The loaded forms, in registration order.
    std::vector<Form*> LoadedForms() const;

    // ---- The run time ----
    forms::Screen& Screen() { return m_screen; }
    com::ObjectCreator& Creator() { return m_creator; }
    HelpEngine& Help() { return *m_services.help; }
    ShellExecutor& Shell() { return *m_services.shell; }
    const std::string& Title() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }
    // Told of every call made on a control by name (none by default); the watcher must outlive
    // the application or be taken away first.
    void SetCallObserver(CallObserver* observer) { m_callObserver = observer; }
    CallObserver* Observer() const { return m_callObserver; }

    // A message box under the program's title, modal to the active form. Answers kAnswerOk.
    int MsgBox(std::string_view text, MessageBoxButtons buttons = MessageBoxButtons::Ok,
               std::string_view helpFile = {}, uint32_t helpContext = 0);
    // Dispatches every message pending now (input, paint, due timers) and returns without
    // waiting. Answers how many it dispatched.
    int DoEvents();
    // Run by End before the process goes, in the order added (the media module stops its
    // graphs here).
    void AddEndAction(std::function<void()> action);
    // Ends the program at once: the end actions run, then the process exits with `status` (0 for
    // the program's own end; start-up's refusals end with 1). A second call does nothing.
    void End(int status = 0);
    bool Ended() const { return m_ended; }
    // The program's message loop; returns once the program has ended (or the idle policy gives
    // up, in tests) and answers the exit status.
    int Run();

    // ---- For forms and controls ----
    // Loads a form that is not loaded (Form_Load runs); it stays hidden.
    [[nodiscard]] base::Result<void> LoadOnly(Form& form);
    [[nodiscard]] base::Result<void> ShowForm(Form& form, ShowMode mode, Form* owner);
    void HideForm(Form& form);
    void UnloadForm(Form& form);
    // Routes an event of `control` to its form's handler by the control's name and the event's
    // name; an element of a control array passes its index first.
    void RouteEvent(Control& control, std::string_view event, std::span<com::Variant> arguments);
    // The form whose window is `window` or holds it; null when none.
    Form* FormOfWindow(user::HWND window) const;
    // Runs `call` as a handler of `form`.
    template <class Call> void RunHandler(Form& form, Call&& call) noexcept {
        if (!EnterHandler(form))
            return;
        try {
            std::forward<Call>(call)();
        } catch (...) {
            ReportEscapedException(form);
        }
        LeaveHandler(form);
    }
    // The form's window: the desktop asked to close it.
    void CloseRequested(Form& form);

private:
    friend class FormSlot;

    // application_forms.cpp
    [[nodiscard]] base::Result<void> LoadForm(Form& form);
    void DestroyForm(Form& form);
    void Activate(Form& form);
    void ActivateMostRecent();
    void RunModal(Form& form, Form* owner);
    // application_events.cpp
    bool EnterHandler(Form& form);
    void LeaveHandler(Form& form);
    void ReportEscapedException(Form& form);
    // Form_KeyDown, Form_KeyUp or Form_KeyPress for a key message; `code` takes what the handler
    // left. True when the key was swallowed (the code set to 0).
    bool FireKeyEvent(Form& form, user::UINT message, user::WPARAM& code);
    // application_loop.cpp
    void RunLoop(LoopKind kind, const std::function<bool()>& done);
    bool DispatchNext();
    bool PreviewKey(user::MSG& msg);

    com::ObjectCreator& m_creator;
    ApplicationServices m_services;
    forms::Screen m_screen;
    std::string m_title{kProgramTitle};
    std::vector<std::unique_ptr<FormSlot>> m_slots;
    std::unique_ptr<FormSlot> m_unknownSlot;
    // Unloaded forms whose handler is still running; destroyed when it returns.
    std::vector<std::unique_ptr<Form>> m_dying;
    std::map<user::HWND, Form*> m_formWindows;
    Form* m_active = nullptr;
    // Forms in the order they were last activated, most recent last.
    std::vector<Form*> m_activationOrder;
    std::vector<std::function<void()>> m_endActions;
    bool m_ended = false;
    CallObserver* m_callObserver = nullptr;

    friend class Form;
};

} // namespace forms
