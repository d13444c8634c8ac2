// Showing, hiding, loading and unloading forms, and which form is active.
#include "platform/forms/application.h"

#include "platform/user/input.h"
#include "platform/user/window.h"

#include <algorithm>

namespace forms {

base::Result<void> Application::LoadOnly(Form& form) {
    if (m_ended)
        return base::Failure{base::E_ABORT};
    if (form.m_state != Form::State::NotLoaded)
        return {};
    return LoadForm(form);
}

base::Result<void> Application::ShowForm(Form& form, ShowMode mode, Form* owner) {
    if (m_ended)
        return base::Failure{base::E_ABORT};
    // A form on its way out stays gone; its slot loads a fresh one on the next Show.
    if (form.m_state == Form::State::Dying)
        return {};
    std::weak_ptr<int> life = form.m_life;
    // The life token is tested first, because the state cannot be read once the object is gone.
    auto gone = [&] { return life.expired() || form.m_state != Form::State::Loaded; };
    if (form.m_state == Form::State::NotLoaded) {
        base::Result<void> loaded = LoadForm(form);
        if (!loaded)
            return loaded;
        // Form_Load may have unloaded it again.
        if (gone())
            return {};
    }
    Form* previous = m_active;
    if (!user::IsWindowVisible(form.m_window))
        user::ShowWindow(form.m_window, user::SW_SHOW);
    user::BringWindowToTop(form.m_window);
    Activate(form);
    if (gone())
        return {};
    // With no owner given, the form active before this show stands in: if A is active and B is
    // shown modally, A is the owner. A form that was already active itself gets none.
    if (mode == ShowMode::Modal)
        RunModal(form, owner ? owner : (previous != &form ? previous : nullptr));
    return {};
}

void Application::HideForm(Form& form) {
    if (form.m_state == Form::State::NotLoaded || !form.m_window || !user::IsWindowVisible(form.m_window))
        return;
    user::ShowWindow(form.m_window, user::SW_HIDE);
    if (m_active != &form)
        return;
    // Cleared first, so the next Activate finds no previous form and the hidden one gets no
    // Form_Deactivate.
    m_active = nullptr;
    // The loop of a modal form hands the activation on when it ends.
    if (form.m_modalDepth == 0)
        ActivateMostRecent();
}

void Application::UnloadForm(Form& form) {
    if (form.m_state != Form::State::Loaded || form.m_unloadStarted)
        return;
    form.m_unloadStarted = true;
    std::weak_ptr<int> life = form.m_life;
    RunHandler(form, [&] { form.Form_Unload(); });
    if (life.expired() || form.m_state != Form::State::Loaded)
        return;

    // Out of its slot at once, so that IsLoaded answers false and the next Show loads anew.
    if (form.m_slot && form.m_slot->m_instance.get() == &form)
        m_dying.push_back(std::move(form.m_slot->m_instance));
    // Set before HideForm, so that ActivateMostRecent passes this form over and no further handler
    // of it starts.
    form.m_state = Form::State::Dying;
    form.StopTimers();
    form.CutControlEvents();
    HideForm(form);
    m_activationOrder.erase(std::remove(m_activationOrder.begin(), m_activationOrder.end(), &form),
                            m_activationOrder.end());
    // HideForm returns early for a window that is already hidden and then leaves m_active alone.
    if (m_active == &form)
        m_active = nullptr;
    // If a click handler unloads its own form, the depth is still 1 here, and LeaveHandler
    // destroys the form when it falls to 0.
    if (form.m_handlerDepth == 0)
        DestroyForm(form);
}

base::Result<void> Application::LoadForm(Form& form) {
    base::Result<void> created = form.CreateWindowAndControls();
    if (!created) {
        form.DestroyWindowAndControls();
        return created;
    }
    m_formWindows[form.m_window] = &form;
    // EnterHandler refuses a form that is not Loaded, so without this step first Form_Load would
    // not run.
    form.m_state = Form::State::Loaded;
    form.m_unloadStarted = false;
    form.ConnectControlEvents();
    RunHandler(form, [&] { form.Form_Load(); });
    return {};
}

// An object held in m_dying is deleted at the end, so callers must not touch the form afterwards;
// one still in its slot is only set back to NotLoaded. Timers and events are cut here as well
// because the destructor comes here without UnloadForm.
void Application::DestroyForm(Form& form) {
    m_formWindows.erase(form.m_window);
    m_activationOrder.erase(std::remove(m_activationOrder.begin(), m_activationOrder.end(), &form),
                            m_activationOrder.end());
    if (m_active == &form)
        m_active = nullptr;
    form.StopTimers();
    form.CutControlEvents();
    form.DestroyWindowAndControls();
    form.m_state = Form::State::NotLoaded;
    auto dying = std::find_if(m_dying.begin(), m_dying.end(),
                              [&](const std::unique_ptr<Form>& held) { return held.get() == &form; });
    if (dying != m_dying.end())
        m_dying.erase(dying); // the object goes with it
}

void Application::Activate(Form& form) {
    if (m_active == &form || form.m_state != Form::State::Loaded)
        return;
    Form* previous = m_active;
    m_active = &form;
    // Moved to the end, so each form stands here once: activating A in the order A, B, C leaves B,
    // C, A.
    m_activationOrder.erase(std::remove(m_activationOrder.begin(), m_activationOrder.end(), &form),
                            m_activationOrder.end());
    m_activationOrder.push_back(&form);
    user::SetActiveWindow(form.m_window);
    user::HWND focus = user::GetFocus();
    if (!focus || user::GetAncestor(focus, user::GA_ROOT) != form.m_window)
        user::SetFocus(form.m_window);
    std::weak_ptr<int> life = form.m_life;
    if (previous)
        RunHandler(*previous, [&] { previous->Form_Deactivate(); });
    // Form_Deactivate may have unloaded this form or activated another; then Form_Activate is not
    // due.
    if (!life.expired() && m_active == &form)
        RunHandler(form, [&] { form.Form_Activate(); });
}

void Application::ActivateMostRecent() {
    for (auto candidate = m_activationOrder.rbegin(); candidate != m_activationOrder.rend(); ++candidate) {
        Form& form = **candidate;
        if (form.m_state == Form::State::Loaded && user::IsWindowVisible(form.m_window)) {
            Activate(form);
            // The walk has to stop here, because Activate changed the list under the iterator.
            return;
        }
    }
}

void Application::RunModal(Form& form, Form* owner) {
    std::weak_ptr<int> life = form.m_life;
    // Without an owner the token counts as expired, which leads to ActivateMostRecent below.
    std::weak_ptr<int> ownerLife = owner ? std::weak_ptr<int>(owner->m_life) : std::weak_ptr<int>();
    ++form.m_modalDepth;

    // The other forms take no input while the modal form shows.
    std::vector<user::HWND> disabled;
    for (const auto& [window, other] : m_formWindows) {
        // Only windows enabled now are noted. If A shows B and B shows C, the loop of C notes B
        // but not A, so A stays disabled until B closes.
        if (other != &form && user::IsWindowEnabled(window)) {
            user::EnableWindow(window, false);
            disabled.push_back(window);
        }
    }
    RunLoop(LoopKind::Modal, [&] {
        return life.expired() || form.m_state != Form::State::Loaded || !user::IsWindowVisible(form.m_window);
    });
    for (user::HWND window : disabled) {
        if (user::IsWindow(window))
            user::EnableWindow(window, true);
    }
    // Tested anew, since the loop also ends when the idle policy gives up with the form still
    // showing.
    bool closed =
        life.expired() || form.m_state != Form::State::Loaded || !user::IsWindowVisible(form.m_window);
    if (!life.expired())
        --form.m_modalDepth;
    // HideForm leaves m_active null for a modal form; a form found here was activated in the
    // meantime and stays active.
    if (m_ended || !closed || m_active)
        return;
    // The modal form closed: the form that owned it is active again.
    if (!ownerLife.expired() && owner->m_state == Form::State::Loaded &&
        user::IsWindowVisible(owner->m_window))
        Activate(*owner);
    else
        ActivateMostRecent();
}

} // namespace forms
