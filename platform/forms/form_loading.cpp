// Loading a form: its window, its controls in design order (sited, loaded with their design
// values, activated with a backdrop before its children), their events; and taking it all down
// again.
#include "platform/forms/form.h"

#include "platform/com/names.h"
#include "platform/forms/activex_control.h"
#include "platform/forms/application.h"
#include "platform/forms/hosting/object_container.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/timer_control.h"
#include "platform/forms/window_class.h"
#include "platform/user/constants.h"
#include "platform/user/controls/tool_tip.h"
#include "platform/user/window.h"

#include <cstdio>

namespace forms {

namespace {

constexpr const char* kFormClass = "TavelinForm";

} // namespace

// A failure returns at once and leaves what was already made in the members.
// DestroyWindowAndControls can clear such a half-built form, since it tests for the window and the
// container before touching them.
base::Result<void> Form::CreateWindowAndControls() {
    if (!EnsureWindowClass(kFormClass, &Form::WindowProc))
        return base::Failure{base::E_FAIL};
    const FormDesign& design = Design();
    const double x = TwipsPerPixelX();
    const double y = TwipsPerPixelY();
    // Children are clipped out of the form's own painting, so its background never covers them.
    m_window = user::CreateWindowEx(0, kFormClass, std::string(design.caption),
                                    user::WS_OVERLAPPED | user::WS_CLIPCHILDREN, 0, 0,
                                    TwipsToPixels(design.width, x), TwipsToPixels(design.height, y), 0);
    if (!m_window)
        return base::Failure{base::E_FAIL};
    // Messages sent while CreateWindowEx runs come before this pointer is set, so WindowProc gives
    // them to the default procedure instead of a form whose members are not ready.
    user::SetWindowLongPtr(m_window, user::GWLP_USERDATA, reinterpret_cast<uintptr_t>(this));
    m_keyPreview = design.keyPreview;
    m_toolTip = user::ToolTip::Create(m_window);
    Form* self = this;
    // The container gets a function instead of a list, so it can read the controls as they are
    // when asked. The function holds a plain pointer to the form, which is why teardown detaches
    // the container. It is made before the controls because their sites hand it out.
    m_container = com::MakeObject<ObjectContainer>([self] { return self->HostedObjects(); });
    // A bad picture is only reported and the form loads without it, whereas a control that cannot
    // be made stops the load.
    if (base::GlobalBlock picture = DesignPicture()) {
        base::Result<void> set = SetPicture(std::move(picture));
        if (!set)
            std::fprintf(stderr, "tavelin: %s: the design picture is not a picture the window can show\n",
                         Name().c_str());
    }
    base::Result<void> created = CreateControls();
    if (!created)
        return created;
    // Activation waits until every control exists, so the backdrop may stand anywhere in the
    // design table. Its failures are logged and do not fail the load.
    ActivateControls();
    return {};
}

base::Result<void> Form::CreateControls() {
    const FormDesign& design = Design();
    // Numbers go to timers only: a table with a timer, a picture box and another timer gives the
    // timers 1 and 2. WM_TIMER carries this number, and OnMessage finds the timer by it, so it
    // must be unique within the form.
    uintptr_t nextTimerId = 1;
    for (const ControlDeclaration& declaration : design.controls) {
        if (com::SameName(declaration.kind, kTimerKind)) {
            auto timer = std::make_unique<TimerControl>(*this, declaration, nextTimerId++);
            base::Result<void> designed = timer->ApplyDesign(declaration.design);
            if (!designed) {
                std::fprintf(stderr, "tavelin: %s.%s: bad design values\n", Name().c_str(),
                             std::string(declaration.name).c_str());
                return designed;
            }
            // A control joins the list only once its design has been applied. One that fails is
            // destroyed on return, while those before it stay in m_controls for the teardown.
            m_controls.push_back(std::move(timer));
        } else if (com::SameName(declaration.kind, kPictureBoxKind)) {
            auto box = std::make_unique<PictureBoxControl>(*this, declaration);
            base::Result<void> made = box->Create(declaration.design);
            if (!made) {
                std::fprintf(stderr, "tavelin: %s.%s: the picture box was not made\n", Name().c_str(),
                             std::string(declaration.name).c_str());
                return made;
            }
            m_controls.push_back(std::move(box));
        } else {
            base::Result<std::unique_ptr<ActiveXControl>> control =
                ActiveXControl::Create(*this, declaration, m_application.Creator());
            if (!control) {
                std::fprintf(stderr, "tavelin: %s.%s: %s could not be created (0x%08X)\n", Name().c_str(),
                             std::string(declaration.name).c_str(), std::string(declaration.kind).c_str(),
                             static_cast<unsigned>(control.Error()));
                return base::Failure{control.Error()};
            }
            // The first control that calls itself a backdrop wins; a later one is activated as its
            // child like the others. The plain pointer stays good after the move below, because
            // the object itself does not move.
            if (!m_backdrop && (*control)->IsBackdrop())
                m_backdrop = control->get();
            m_controls.push_back(std::move(*control));
        }
    }
    return {};
}

void Form::ActivateControls() {
    // The backdrop first, so its children find it and live in its window.
    auto activate = [&](ActiveXControl& control, ActiveXControl* parent) {
        // The host's design values are applied even when activation fails, so one faulty control
        // does not keep the rest of the form from coming up.
        base::Result<void> activated = control.Activate(parent);
        if (!activated)
            std::fprintf(stderr, "tavelin: %s.%s: activation failed (0x%08X)\n", Name().c_str(),
                         control.Name().c_str(), static_cast<unsigned>(activated.Error()));
        base::Result<void> designed = control.ApplyHostDesign();
        if (!designed)
            std::fprintf(stderr, "tavelin: %s.%s: a design value of the host does not apply\n",
                         Name().c_str(), control.Name().c_str());
    };
    if (m_backdrop)
        activate(*m_backdrop, nullptr);
    // Without a backdrop the parent passed here is null, and the controls live in the form's own
    // window. Timers are not ActiveX controls and are passed over.
    for (const std::unique_ptr<Control>& control : m_controls) {
        auto* activeX = dynamic_cast<ActiveXControl*>(control.get());
        if (activeX && activeX != m_backdrop)
            activate(*activeX, m_backdrop);
    }
}

void Form::ConnectControlEvents() {
    for (const std::unique_ptr<Control>& control : m_controls) {
        if (auto* activeX = dynamic_cast<ActiveXControl*>(control.get()))
            activeX->ConnectEvents();
    }
}

// The controls stay in m_controls and keep their windows. This lets an unload silence them while a
// handler of the form is still running, and destroy them later.
void Form::CutControlEvents() {
    for (const std::unique_ptr<Control>& control : m_controls) {
        if (auto* activeX = dynamic_cast<ActiveXControl*>(control.get()))
            activeX->CutEvents();
    }
}

void Form::StopTimers() {
    for (const std::unique_ptr<Control>& control : m_controls)
        control->Stop();
}

// May run on a form that was never loaded or has already been taken down, because everything it
// releases is left empty or zero. The destructor relies on this.
void Form::DestroyWindowAndControls() {
    // Out of the form first, so whatever a control asks while it goes finds none; then children
    // before their backdrop, each withdrawn from its site.
    std::vector<std::unique_ptr<Control>> controls = std::move(m_controls);
    m_controls.clear();
    Control* backdrop = m_backdrop;
    m_backdrop = nullptr;
    // Goes backwards through the design order and leaves the backdrop to the clear below. For the
    // controls A, backdrop, C the order is C, A, backdrop.
    for (auto control = controls.rbegin(); control != controls.rend(); ++control) {
        if (control->get() != backdrop)
            control->reset();
    }
    controls.clear();
    if (m_container) {
        // Another holder may keep the container alive after our reference is dropped, so its link
        // to this form has to be cut first.
        m_container->Detach();
        m_container = nullptr;
    }
    m_toolTip.reset();
    if (m_window && user::IsWindow(m_window)) {
        // DestroyWindow sends messages before it returns. With the pointer cleared they go to the
        // default procedure and cannot reach a form that is being destroyed.
        user::SetWindowLongPtr(m_window, user::GWLP_USERDATA, 0);
        user::DestroyWindow(m_window);
    }
    m_window = 0;
}

// Builds a new list on each call, holding only the objects of ActiveX controls. During teardown it
// is empty, since m_controls has been moved out by then.
std::vector<com::ComPtr<com::IUnknown>> Form::HostedObjects() const {
    std::vector<com::ComPtr<com::IUnknown>> objects;
    for (const std::unique_ptr<Control>& control : m_controls) {
        if (auto* activeX = dynamic_cast<ActiveXControl*>(control.get()))
            objects.push_back(com::ComPtr<com::IUnknown>(activeX->Object()));
    }
    return objects;
}

} // namespace forms
