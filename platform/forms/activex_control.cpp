/*
 * Hosts one COM control on a form. Create makes the object, separates the host's design values
 * from the control's own, and sites and loads it; Activate then brings it up in place in its
 * parent's window. Property and method access by name goes through Invoke to the object's
 * IDispatch, while events travel the other way, from the connection to the application's
 * RouteEvent. Placement is kept in twips of the form and converted to pixels relative to the
 * parent whenever the control is told or reports its rectangle.
 */
#include "platform/forms/activex_control.h"

#include "platform/com/property_bag.h"
#include "platform/com/type_info.h"
#include "platform/forms/application.h"
#include "platform/forms/design_text.h"
#include "platform/forms/form.h"
#include "platform/forms/hosting/hosting_steps.h"
#include "platform/forms/hosting/object_container.h"
#include "platform/user/constants.h"
#include "platform/user/window.h"

#include <cstdio>

namespace forms {

namespace {

constexpr std::string_view kBackdropClass = "KavroBackdrop";
// Design values with these names belong to the host: they are kept for ApplyHostDesign, while the
// control's share goes into the property bag it loads from.
constexpr std::string_view kHostDesignNames[] = {"Visible", "Tag", "HelpContextID", "ToolTipText"};

std::string ClassNameOf(com::IUnknown* object, std::string_view kind) {
    if (auto classInfo = com::QueryAs<com::IProvideClassInfo>(object)) {
        if (const com::CoclassInfo* coclass = classInfo->ClassInfo())
            return std::string(coclass->name);
    }
    // Without class information, the part of the kind after its library name.
    size_t dot = kind.rfind('.');
    // A kind of "Lib.Gauge" gives "Gauge"; a kind without a dot is used whole.
    return std::string(dot == std::string_view::npos ? kind : kind.substr(dot + 1));
}

} // namespace

ActiveXControl::ActiveXControl(Form& form, const ControlDeclaration& declaration, std::string typeName)
    : Control(form, declaration, std::move(typeName),
              kFeaturePlacement | kFeatureVisible | kFeatureHelp | kFeatureFocus) {}

base::Result<std::unique_ptr<ActiveXControl>>
ActiveXControl::Create(Form& form, const ControlDeclaration& declaration, com::ObjectCreator& creator) {
    base::Result<com::ComPtr<com::IUnknown>> created = creator.CreateInstance(declaration.kind);
    if (!created)
        return base::Failure{created.Error()};
    auto object = created->As<com::IOleObject>();
    if (!object)
        return base::Failure{base::E_NOINTERFACE};

    DesignSplit design = SplitDesignText(declaration.design, kHostDesignNames);
    size_t badLine = 0;
    base::Result<com::ComPtr<com::MemoryPropertyBag>> bag =
        com::MemoryPropertyBag::FromText(design.control, creator.Factory(), &badLine);
    // Design text that does not parse ends the creation. A control that refuses its parsed values
    // further down is still returned, with the failure kept in m_loadResult.
    if (!bag) {
        std::fprintf(stderr, "tavelin: %s.%s: design value %zu does not parse\n", form.Name().c_str(),
                     std::string(declaration.name).c_str(), badLine);
        return base::Failure{bag.Error()};
    }

    auto control =
        std::make_unique<ActiveXControl>(form, declaration, ClassNameOf(created->Get(), declaration.kind));
    control->m_object = *created;
    control->m_hostDesign = std::move(design.host);
    control->m_invisibleAtRunTime = (MiscStatusOf(*object) & com::kMiscInvisibleAtRuntime) != 0;
    // A control that is invisible at run time loses the placement, visibility, help and focus
    // features the constructor gave it.
    if (control->m_invisibleAtRunTime)
        control->SetFeatures(0);
    control->m_site = com::MakeObject<ControlSite>(*control);
    PersistedState state;
    // Without design values of its own the control gets no bag, so the load can tell "nothing
    // saved" from a set of values.
    if (!design.control.empty())
        state.bag = bag->Get();
    control->m_loadResult = SiteAndLoad(*object, control->m_site.Get(), state);
    if (base::Failed(control->m_loadResult))
        std::fprintf(stderr, "tavelin: %s.%s: the design values did not load (0x%08X)\n", form.Name().c_str(),
                     control->Name().c_str(), static_cast<unsigned>(control->m_loadResult));
    return control;
}

ActiveXControl::~ActiveXControl() {
    // The order matters. References go first, so an event arriving during the cut finds no control
    // behind its reference. The object is withdrawn while its site is still attached, and the site
    // is detached last because it is reference counted and may outlive this control.
    ForgetReferences();
    CutEvents();
    if (m_object)
        Withdraw(m_object.Get());
    if (m_site)
        m_site->Detach();
}

bool ActiveXControl::IsBackdrop() const {
    return IsKind(kBackdropClass);
}

base::Result<void> ActiveXControl::Activate(ActiveXControl* parent) {
    // This answers success but leaves m_activated false, so later calls of ApplyPlacement do
    // nothing for such a control.
    if (m_invisibleAtRunTime)
        return {};
    // The parent must be set before DoVerb, because SiteWindow and PositionInParent both read it
    // to compute the arguments.
    m_parent = parent;
    auto object = m_object.As<com::IOleObject>();
    if (!object)
        return base::Failure{base::E_NOINTERFACE};
    base::HRESULT hr =
        object->DoVerb(com::kVerbInPlaceActivate, m_site.Get(), SiteWindow(), PositionInParent());
    if (base::Failed(hr))
        return base::Failure{hr};
    m_activated = true;
    return {};
}

base::Result<void> ActiveXControl::ApplyHostDesign() {
    return ApplyDesignValues(*this, m_hostDesign);
}

void ActiveXControl::ConnectEvents() {
    // A late event of a control that is already gone (fired while the sink was being cut) is
    // dropped.
    base::Result<EventConnection> connection =
        EventConnection::Connect(m_object.Get(), [self = Ref()](com::DispId, const com::MemberInfo* member,
                                                                std::span<com::Variant> arguments) {
            // The handler holds a reference that can turn empty, not a plain pointer to this
            // control. An event without member information is dropped as well, since routing goes
            // by the member's name.
            Control* control = self.Get();
            if (!control || !member)
                return;
            // The control fires from its own library: nothing may be thrown back into it.
            try {
                control->Owner().App().RouteEvent(*control, member->name, arguments);
            } catch (...) {
                std::fprintf(stderr, "tavelin: the %s event of %s was lost\n",
                             std::string(member->name).c_str(), control->Name().c_str());
            }
        });
    // A control whose class names no event interface simply has no events.
    if (connection)
        m_events = std::move(*connection);
}

void ActiveXControl::CutEvents() {
    m_events.Cut();
}

// Zero means there is no window to use, either because the object offers no IOleWindow or because
// GetWindow failed. SiteWindow then falls back to the form's window and ApplyVisible does nothing.
user::HWND ActiveXControl::Window() const {
    auto window = m_object.As<com::IOleWindow>();
    com::WindowHandle handle = 0;
    if (!window || base::Failed(window->GetWindow(&handle)))
        return 0;
    return handle;
}

com::ComPtr<com::IDispatch> ActiveXControl::Dispatch() const {
    return m_object.As<com::IDispatch>();
}

base::Result<bool> ActiveXControl::Enabled() const {
    com::ComPtr<com::IDispatch> dispatch = Dispatch();
    if (!dispatch)
        return base::Failure{base::E_NOINTERFACE};
    // The state is not cached here: it is read from the control by the standard dispatch id, so it
    // does not depend on what the control calls the property.
    base::Result<com::Variant> value = com::GetProperty(*dispatch, com::kDispIdEnabled);
    if (!value)
        return base::Failure{value.Error()};
    return value->ToBool();
}

base::Result<void> ActiveXControl::SetEnabled(bool enabled) {
    com::ComPtr<com::IDispatch> dispatch = Dispatch();
    if (!dispatch)
        return base::Failure{base::E_NOINTERFACE};
    return com::PutProperty(*dispatch, com::kDispIdEnabled, com::Variant::FromBool(enabled));
}

com::Rect ActiveXControl::PositionInParent() const {
    const double x = Owner().TwipsPerPixelX();
    const double y = Owner().TwipsPerPixelY();
    user::POINT origin = Owner().OriginOf(m_parent);
    // At 15 twips per pixel, a Left of 1500 and a parent origin of 20 give 100 - 20 = 80. Width is
    // converted on its own and added, so a Width of 3000 is 200 pixels wherever the control
    // stands, and right becomes 280.
    int32_t left = TwipsToPixels(Left(), x) - origin.x;
    int32_t top = TwipsToPixels(Top(), y) - origin.y;
    return com::Rect{left, top, left + TwipsToPixels(Width(), x), top + TwipsToPixels(Height(), y)};
}

void ActiveXControl::ApplyPlacement() {
    // Before activation there is nothing to move; Activate computes the position itself from the
    // values current by then.
    if (!m_activated)
        return;
    if (auto inPlace = m_object.As<com::IOleInPlaceObject>()) {
        com::Rect position = PositionInParent();
        (void)inPlace->SetObjectRects(position, position);
    }
    Owner().ControlMoved(*this);
}

void ActiveXControl::ApplyVisible() {
    // SW_SHOWNA shows the window without activating it, so making a control visible does not take
    // the activation from another window.
    if (user::HWND window = Window())
        user::ShowWindow(window, Visible() ? user::SW_SHOWNA : user::SW_HIDE);
}

std::string ActiveXControl::DisplayName() const {
    if (Index() == kNotInArray)
        return Name();
    // Element 2 of a control array named Gauge is shown as "Gauge(2)".
    return Name() + "(" + std::to_string(Index()) + ")";
}

com::WindowHandle ActiveXControl::SiteWindow() const {
    if (m_parent) {
        if (user::HWND window = m_parent->Window())
            return window;
    }
    return Owner().hWnd();
}

com::IOleContainer* ActiveXControl::Container() const {
    return Owner().SiteContainer();
}

base::HRESULT ActiveXControl::OnPosRectChange(const com::Rect& position) {
    // An inverted rectangle is refused before anything changes; a zero width or height is
    // accepted.
    if (position.right < position.left || position.bottom < position.top)
        return base::E_INVALIDARG;
    // The extender keeps twips of the form: only what the control changed is taken over, so a
    // place given in twips does not drift by the rounding to pixels.
    const double x = Owner().TwipsPerPixelX();
    const double y = Owner().TwipsPerPixelY();
    com::Rect current = PositionInParent();
    user::POINT origin = Owner().OriginOf(m_parent);
    TwipsRect rect = Rect();
    // The comparison is made in pixels. At 15 twips per pixel and a zero origin, a Left of 1507
    // stands at pixel 100; if the control reports 100 again, 1507 is kept and not replaced by
    // 1500.
    if (position.left != current.left)
        rect.left = PixelsToTwips(position.left + origin.x, x);
    if (position.top != current.top)
        rect.top = PixelsToTwips(position.top + origin.y, y);
    if (position.Width() != current.Width())
        rect.width = PixelsToTwips(position.Width(), x);
    if (position.Height() != current.Height())
        rect.height = PixelsToTwips(position.Height(), y);
    SetRectFromControl(rect);
    auto inPlace = m_object.As<com::IOleInPlaceObject>();
    if (!inPlace)
        return base::E_NOINTERFACE;
    // Under the OLE in-place protocol a control that asks for a new rectangle waits for the site
    // to confirm it through SetObjectRects.
    base::HRESULT hr = inPlace->SetObjectRects(position, position);
    Owner().ControlMoved(*this);
    return hr;
}

base::Result<com::Variant> ActiveXControl::Invoke(std::string_view name, com::InvokeKind kind,
                                                  std::span<com::Variant> arguments) {
    com::ComPtr<com::IDispatch> dispatch = Dispatch();
    if (!dispatch)
        return base::Failure{base::DISP_E_MEMBERNOTFOUND};
    base::Result<com::DispId> dispid = com::DispIdOf(*dispatch, name);
    // Any failure to resolve the name becomes DISP_E_MEMBERNOTFOUND, the same answer as for an
    // object without IDispatch.
    if (!dispid)
        return base::Failure{base::DISP_E_MEMBERNOTFOUND};
    com::Variant result;
    com::ExceptionInfo exception;
    base::HRESULT hr = dispatch->Invoke(*dispid, kind, arguments, &result, &exception, nullptr);
    // A member that failed with error info answers its own code; the error info stays on the
    // thread for the caller.
    if (hr == base::DISP_E_EXCEPTION && base::Failed(exception.code))
        hr = exception.code;
    if (base::Failed(hr))
        return base::Failure{hr};
    return result;
}

base::Result<com::Variant> ActiveXControl::OwnGet(std::string_view name, std::span<com::Variant> arguments) {
    return Invoke(name, com::InvokeKind::PropertyGet, arguments);
}

base::Result<void> ActiveXControl::OwnPut(std::string_view name, std::span<com::Variant> arguments) {
    base::Result<com::Variant> done = Invoke(name, com::InvokeKind::PropertyPut, arguments);
    if (!done)
        return base::Failure{done.Error()};
    return {};
}

base::Result<com::Variant> ActiveXControl::OwnCall(std::string_view name, std::span<com::Variant> arguments) {
    // Both kinds are passed because a call by name with arguments may mean a method or a property
    // that takes an index, and the control decides which it has.
    return Invoke(name, com::InvokeKind::Method | com::InvokeKind::PropertyGet, arguments);
}

} // namespace forms
