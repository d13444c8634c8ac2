/*
 * Hosts controls in a real window and logs what they do. Add lists a control, sites and loads it,
 * connects its event and notification sinks and then activates it; Remove takes the same things
 * apart, and the destructor runs it for what is still hosted. Sinks and site callbacks write to
 * the container's one recorder under the control's name, which is also the key for Find and
 * Remove. HostedControl reaches the shared user mode, window and recorder through its pointer back
 * to the container.
 */
#include "tests/support/container/test_container.h"

#include "platform/com/connection_point.h"
#include "platform/forms/hosting/hosting_steps.h"
#include "platform/user/constants.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

namespace container {

using base::HRESULT;
using com::ComPtr;

// Knows its control by name and looks it up at each edit request, so it holds no pointer that
// Remove could leave dangling.
class NotifySink final : public com::Object<com::IPropertyNotifySink> {
public:
    NotifySink(TestContainer& container, std::string control)
        : m_container(container), m_control(std::move(control)) {}
    HRESULT OnChanged(com::DispId dispid) override {
        m_container.Recorder().RecordNotice(RecordedNotice{m_control, NoticeKind::Changed, dispid});
        return base::S_OK;
    }
    HRESULT OnRequestEdit(com::DispId dispid) override {
        m_container.Recorder().RecordNotice(RecordedNotice{m_control, NoticeKind::RequestEdit, dispid});
        const HostedControl* hosted = m_container.Find(m_control);
        // A control already taken off the list is not found, and its edit is then allowed.
        return hosted && hosted->RefuseEdits() ? base::S_FALSE : base::S_OK;
    }

private:
    TestContainer& m_container; // outlives every control it hosts
    std::string m_control;
};

namespace {

constexpr const char* kContainerClass = "TestContainerWindow";

// The class outlives a single container, so a later one finds it registered and must not register
// it again.
bool EnsureContainerClass() {
    user::WNDCLASS existing;
    if (user::GetClassInfo(kContainerClass, &existing))
        return true;
    user::WNDCLASS windowClass;
    windowClass.lpfnWndProc = user::DefWindowProc;
    // Window classes take a system colour as its index plus one, which keeps index 0 distinct from
    // a null brush.
    windowClass.hbrBackground = base::COLOR_BTNFACE + 1;
    windowClass.lpszClassName = kContainerClass;
    return user::RegisterClass(windowClass) != 0;
}

} // namespace

// Asks the control afresh at each call, so the answer follows a window that is created or
// destroyed later.
user::HWND HostedControl::Window() const {
    auto window = As<com::IOleWindow>();
    com::WindowHandle handle = 0;
    if (!window || base::Failed(window->GetWindow(&handle)))
        return 0;
    return handle;
}

// The name is stored before the announcement, so a control that reads DisplayName while handling
// it gets the new one. Setting the same name again announces it again.
void HostedControl::SetDisplayName(std::string name) {
    m_displayName = std::move(name);
    if (auto control = As<com::IOleControl>())
        (void)control->OnAmbientPropertyChange(com::kDispIdAmbientDisplayName);
}

bool HostedControl::UserMode() const {
    return m_container->UserMode();
}

com::WindowHandle HostedControl::SiteWindow() const {
    return m_container->Window();
}

com::IOleContainer* HostedControl::Container() const {
    return m_container->ContainerInterface();
}

// The wish is logged before the interface is looked up, so it is on record even when the answer is
// E_NOINTERFACE. The one rectangle serves as both position and clip, so the control is not clipped
// within its own area.
HRESULT HostedControl::OnPosRectChange(const com::Rect& position) {
    m_container->Recorder().RecordSiteCall(SiteCall{m_name, "OnPosRectChange", position});
    auto object = As<com::IOleInPlaceObject>();
    if (!object)
        return base::E_NOINTERFACE;
    return object->SetObjectRects(position, position);
}

void HostedControl::OnSiteCall(std::string_view call) {
    m_container->Recorder().RecordSiteCall(SiteCall{m_name, std::string(call), {}});
}

base::Result<std::unique_ptr<TestContainer>> TestContainer::Create(const user::RECT& screenRect,
                                                                   const std::string& title) {
    if (!EnsureContainerClass())
        return base::Failure{base::E_FAIL};
    std::unique_ptr<TestContainer> container(new TestContainer());
    container->m_window =
        user::CreateWindowEx(0, kContainerClass, title, user::WS_OVERLAPPED | user::WS_VISIBLE,
                             screenRect.left, screenRect.top, screenRect.Width(), screenRect.Height(), 0);
    if (!container->m_window)
        return base::Failure{base::E_FAIL};
    user::SetActiveWindow(container->m_window);
    // The callback keeps a raw pointer. It survives the return below because moving the unique_ptr
    // does not move the container itself.
    TestContainer* self = container.get();
    container->m_containerObject =
        com::MakeObject<forms::ObjectContainer>([self] { return self->Objects(); });
    return container;
}

// Controls go first, while the container window and the object container still exist for them to
// use as they close.
TestContainer::~TestContainer() {
    // Bounded: each pass removes one control.
    for (size_t guard = m_controls.size(); guard > 0 && !m_controls.empty(); --guard)
        Remove(m_controls.back()->Name());
    // The enumeration callback points at this container, so it is detached before the members are
    // destroyed.
    if (m_containerObject)
        m_containerObject->Detach();
    if (m_window && user::IsWindow(m_window))
        user::DestroyWindow(m_window);
}

void TestContainer::SetUserMode(bool userMode) {
    if (userMode == m_userMode)
        return;
    m_userMode = userMode;
    // Objects() returns a counted copy of the list, so a control that gets removed while handling
    // the announcement does not upset the loop. The new mode is already stored by then, for
    // controls that read it back.
    for (const ComPtr<com::IUnknown>& object : Objects()) {
        if (auto control = object.As<com::IOleControl>())
            (void)control->OnAmbientPropertyChange(com::kDispIdAmbientUserMode);
    }
}

base::Result<HostedControl*> TestContainer::Add(const std::string& name, com::IUnknown* control,
                                                const com::Rect& position, const AddOptions& options) {
    // A second control under a used name is refused, since Find, Remove and the recorder tell
    // controls apart by name alone.
    if (!control || Find(name))
        return base::Failure{base::E_INVALIDARG};
    auto object = com::QueryAs<com::IOleObject>(control);
    if (!object)
        return base::Failure{base::E_NOINTERFACE};

    auto hosted = std::make_unique<HostedControl>();
    hosted->m_container = this;
    hosted->m_name = name;
    hosted->m_displayName = name;
    hosted->m_object = com::QueryAs<com::IUnknown>(control);
    hosted->m_site = com::MakeObject<forms::ControlSite>(*hosted);
    HostedControl* added = hosted.get();
    // Listed before siting and loading, so Find already knows the control when it calls back
    // during the load. The list holds unique_ptrs, so `added` stays put when the vector grows; it
    // is good until Remove.
    m_controls.push_back(std::move(hosted));
    auto* site = static_cast<com::IOleClientSite*>(added->m_site.Get());

    added->m_loadResult =
        forms::SiteAndLoad(*object, site, forms::PersistedState{options.bag, options.stream});

    // Events by the class's event table; the sink records them under the control's name.
    EventRecorder* recorder = &m_recorder;
    // The handler captures the recorder and a copy of the name, not the HostedControl. `event` is
    // a local that is copied into the log, so it stays valid for onEvent even if that hook clears
    // the recorder.
    auto events = forms::EventConnection::Connect(
        control, [recorder, name](com::DispId dispid, const com::MemberInfo* member,
                                  std::span<com::Variant> arguments) {
            RecordedEvent event;
            event.control = name;
            event.name = member ? std::string(member->name) : std::string();
            event.dispid = dispid;
            for (const com::Variant& argument : arguments)
                event.arguments.push_back(argument.Referenced());
            recorder->RecordEvent(event);
            if (recorder->onEvent)
                recorder->onEvent(event, arguments);
        });
    // A control whose events cannot be connected is still hosted; it just logs no events. The same
    // holds for the notification sink below, where the cookie then stays 0.
    if (events)
        added->m_events = std::move(*events);
    auto notify = com::MakeObject<NotifySink>(*this, name);
    if (auto cookie = com::Advise(control, com::IPropertyNotifySink::kIid, notify.Get()))
        added->m_notifyCookie = *cookie;

    // Activation comes after both sinks are connected, so events and notifications raised by it
    // are recorded.
    HRESULT hr = object->DoVerb(options.verb, site, m_window, position);
    if (base::Failed(hr)) {
        // Undoes the listing, siting and connections made above. What was recorded up to here
        // stays in the recorder.
        Remove(name);
        return base::Failure{hr};
    }
    return added;
}

HostedControl* TestContainer::Find(std::string_view name) const {
    for (const auto& hosted : m_controls) {
        if (hosted->m_name == name)
            return hosted.get();
    }
    return nullptr;
}

// `name` may be a view of the control's own m_name, as in the destructor; it is not read again
// once the match is found.
bool TestContainer::Remove(std::string_view name) {
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it) {
        if ((*it)->m_name != name)
            continue;
        // Out of the list first, so whatever the control does while it goes finds it gone.
        std::unique_ptr<HostedControl> hosted = std::move(*it);
        // This invalidates `it`, so the function has to return from inside the loop.
        m_controls.erase(it);
        com::IUnknown* control = hosted->m_object.Get();
        // Both sinks are cut before the control is withdrawn, so what it fires while closing is
        // not logged. The site is detached only afterwards, so it still has its client during the
        // closing. `hosted` keeps the object alive until the return.
        hosted->m_events.Cut();
        if (hosted->m_notifyCookie)
            (void)com::Unadvise(control, com::IPropertyNotifySink::kIid, hosted->m_notifyCookie);
        forms::Withdraw(control);
        hosted->m_site->Detach();
        return true;
    }
    return false;
}

std::vector<ComPtr<com::IUnknown>> TestContainer::Objects() const {
    std::vector<ComPtr<com::IUnknown>> objects;
    for (const auto& hosted : m_controls)
        objects.push_back(hosted->m_object);
    return objects;
}

com::IOleContainer* TestContainer::ContainerInterface() const {
    return m_containerObject.Get();
}

} // namespace container
