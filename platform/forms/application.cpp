/*
 * Keeps the registered forms in slots, supplies the services the program runs on, and brings the
 * program down. The constructor fills every empty service, so the rest of the class dereferences
 * them unchecked. A form object belongs to its slot until an unload moves it to m_dying, and the
 * destructor clears both places. m_ended is the shared switch: once End or the destructor sets it,
 * no new handler starts and the loops return.
 */
#include "platform/forms/application.h"

#include "platform/com/names.h"
#include "platform/user/window.h"

#include <algorithm>
#include <cstdio>

namespace forms {

namespace {

// For a program that was given no help engine: the request is reported, nothing opens.
class MissingHelpEngine final : public HelpEngine {
public:
    void ShowHelp(uint32_t, std::string_view file, HelpCommand, uint32_t) override {
        std::fprintf(stderr, "tavelin: no help engine; help file %.*s not shown\n",
                     static_cast<int>(file.size()), file.data());
    }
};

class MissingShell final : public ShellExecutor {
public:
    base::Result<void> Execute(const ShellRequest& request) override {
        std::fprintf(stderr, "tavelin: no shell; %.*s not opened\n", static_cast<int>(request.file.size()),
                     request.file.data());
        return base::Failure{base::E_NOTIMPL};
    }
};

} // namespace

Application::Application(com::ObjectCreator& creator, ApplicationServices services)
    : m_creator(creator), m_services(std::move(services)) {
    if (!m_services.messageBoxes)
        m_services.messageBoxes = CreateDesktopMessageBoxes();
    if (!m_services.help)
        m_services.help = std::make_unique<MissingHelpEngine>();
    if (!m_services.shell)
        m_services.shell = std::make_unique<MissingShell>();
    if (!m_services.idle)
        m_services.idle = CreateQueueWait();
    if (!m_services.exit)
        m_services.exit = CreateProcessExit();
}

Application::~Application() {
    // No handler runs while the forms go.
    m_ended = true;
    // DestroyForm is called directly, so Form_Unload does not run here. It deletes only objects
    // held in m_dying; one still in its slot goes with the reset.
    for (auto slot = m_slots.rbegin(); slot != m_slots.rend(); ++slot) {
        if ((*slot)->m_instance && (*slot)->m_instance->m_state != Form::State::NotLoaded)
            DestroyForm(*(*slot)->m_instance);
        (*slot)->m_instance.reset();
    }
    // DestroyForm takes the form out of m_dying, which is what makes this loop end.
    while (!m_dying.empty())
        DestroyForm(*m_dying.back());
}

FormSlot& Application::Register(std::string name, FormFactory factory) {
    if (FormSlot* existing = Find(name)) {
        // Only the factory changes; the slot keeps its address and the form it may hold.
        existing->m_factory = std::move(factory);
        return *existing;
    }
    m_slots.push_back(std::make_unique<FormSlot>(*this, std::move(name), std::move(factory)));
    return *m_slots.back();
}

FormSlot* Application::Find(std::string_view name) const {
    for (const auto& slot : m_slots) {
        if (com::SameName(slot->Name(), name))
            return slot.get();
    }
    return nullptr;
}

FormSlot& Application::Forms(std::string_view name) {
    if (FormSlot* slot = Find(name))
        return *slot;
    std::fprintf(stderr, "tavelin: no form is registered as %.*s\n", static_cast<int>(name.size()),
                 name.data());
    // One nameless slot serves all unknown names; it stays out of m_slots, so Find and LoadedForms
    // do not see it.
    if (!m_unknownSlot)
        m_unknownSlot = std::make_unique<FormSlot>(*this, std::string(), nullptr);
    return *m_unknownSlot;
}

std::vector<Form*> Application::LoadedForms() const {
    std::vector<Form*> loaded;
    for (const auto& slot : m_slots) {
        if (Form* form = slot->Loaded())
            loaded.push_back(form);
    }
    return loaded;
}

int Application::MsgBox(std::string_view text, MessageBoxButtons buttons, std::string_view helpFile,
                        uint32_t helpContext) {
    MessageBoxRequest request;
    request.text = std::string(text);
    request.title = m_title;
    request.buttons = buttons;
    request.helpFile = std::string(helpFile);
    request.helpContext = helpContext;
    request.owner = m_active ? m_active->hWnd() : 0;
    return m_services.messageBoxes->Show(request, *m_services.help);
}

void Application::AddEndAction(std::function<void()> action) {
    if (action)
        m_endActions.push_back(std::move(action));
}

void Application::End(int status) {
    if (m_ended)
        return;
    // Set before the actions run, so an End called from one of them returns at once.
    m_ended = true;
    for (const std::function<void()>& action : m_endActions) {
        // Each action has its own try, so one that throws keeps neither the later ones nor the
        // exit from running.
        try {
            action();
        } catch (...) {
            std::fprintf(stderr, "tavelin: an end action failed\n");
        }
    }
    m_services.exit->Exit(status);
}

// Hiding meets the end condition of RunModal's loop, so the modal show returns while the form
// stays loaded.
void Application::CloseRequested(Form& form) {
    // A modal form's close box closes that form; any other ends the program.
    if (form.m_modalDepth > 0)
        HideForm(form);
    else
        End();
}

Form* Application::FormOfWindow(user::HWND window) const {
    if (!window)
        return nullptr;
    // Only form windows are keys of the map, so a control's window is first traced up to its
    // top-level window.
    user::HWND root = user::GetAncestor(window, user::GA_ROOT);
    auto found = m_formWindows.find(root ? root : window);
    return found == m_formWindows.end() ? nullptr : found->second;
}

} // namespace forms
