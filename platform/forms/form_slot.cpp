/*
 * Keeps one form under its name and makes the object when it is first needed. Load and Show obtain
 * it through Instance and then leave the work to the application; Hide, Unload and the queries use
 * only an object that already exists. The slot owns the form.
 */
#include "platform/forms/form_slot.h"

#include "platform/forms/application.h"

namespace forms {

FormSlot::FormSlot(Application& application, std::string name, FormFactory factory)
    : m_application(application), m_name(std::move(name)), m_factory(std::move(factory)) {}

bool FormSlot::IsLoaded() const {
    return m_instance && m_instance->IsLoaded();
}

bool FormSlot::Visible() const {
    return m_instance && m_instance->Visible();
}

base::Result<void> FormSlot::Load() {
    Form* form = Instance();
    if (!form)
        return base::Failure{base::E_INVALIDARG};
    return m_application.LoadOnly(*form);
}

base::Result<void> FormSlot::Show(ShowMode mode, Form* owner) {
    Form* form = Instance();
    if (!form)
        return base::Failure{base::E_INVALIDARG};
    return m_application.ShowForm(*form, mode, owner);
}

void FormSlot::Hide() {
    if (m_instance)
        m_application.HideForm(*m_instance);
}

void FormSlot::Unload() {
    if (m_instance)
        m_application.UnloadForm(*m_instance);
}

Form* FormSlot::Instance() {
    // The factory runs again whenever the slot is empty, and a factory that returns null is tried
    // again on the next call.
    if (!m_instance && m_factory) {
        m_instance = m_factory(m_application);
        if (m_instance)
            m_instance->m_slot = this;
    }
    return m_instance.get();
}

Form* FormSlot::Loaded() const {
    return IsLoaded() ? m_instance.get() : nullptr;
}

} // namespace forms
