#include "tests/support/container/test_container.h"

#include "platform/com/connection_point.h"
#include "platform/com/type_info.h"
#include "platform/user/constants.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

namespace container {

using base::HRESULT;
using com::ComPtr;

// The site's dispatch interface, which answers the ambient properties.
class IAmbientProperties : public com::IDispatch {
public:
    using Base = com::IDispatch;
    static constexpr com::Iid kIid{
        0x5E1A0C01, 0x7D2B, 0x4C3A, {0x9B, 0x11, 0x3A, 0x42, 0x6D, 0x10, 0x00, 0x01}};
};

class TestSite final : public com::Object<com::IOleClientSite, com::IOleInPlaceSite,
                                          com::DispatchOf<IAmbientProperties, TestSite>> {
public:
    TestSite(TestContainer& container, HostedControl& hosted) : m_container(&container), m_hosted(&hosted) {}

    static const com::InterfaceInfo& DispatchTable();
    // The control left the container: the site forgets both.
    void Detach() {
        m_container = nullptr;
        m_hosted = nullptr;
    }

    HRESULT GetUserMode(com::DispatchCall& call) {
        if (!m_container)
            return base::E_UNEXPECTED;
        call.SetResult(com::Variant::FromBool(m_container->UserMode()));
        return base::S_OK;
    }
    HRESULT GetDisplayName(com::DispatchCall& call) {
        if (!m_hosted)
            return base::E_UNEXPECTED;
        call.SetResult(com::Variant::FromString(m_hosted->DisplayName()));
        return base::S_OK;
    }

    // IOleClientSite
    HRESULT GetContainer(com::IOleContainer** container) override {
        if (!container)
            return base::E_POINTER;
        *container = m_container ? m_container->ContainerInterface() : nullptr;
        if (!*container)
            return base::E_NOINTERFACE;
        (*container)->AddRef();
        return base::S_OK;
    }
    HRESULT ShowObject() override { return Record("ShowObject"); }
    HRESULT OnShowWindow(bool) override { return Record("OnShowWindow"); }
    HRESULT SaveObject() override { return Record("SaveObject"); }
    HRESULT RequestNewObjectLayout() override { return base::E_NOTIMPL; }

    // IOleWindow and IOleInPlaceSite
    HRESULT GetWindow(com::WindowHandle* window) override {
        if (!window)
            return base::E_POINTER;
        *window = m_container ? m_container->Window() : 0;
        return *window ? base::S_OK : base::E_FAIL;
    }
    HRESULT CanInPlaceActivate() override { return m_container ? base::S_OK : base::S_FALSE; }
    HRESULT OnInPlaceActivate() override { return Record("OnInPlaceActivate"); }
    HRESULT OnUIActivate() override { return Record("OnUIActivate"); }
    HRESULT OnPosRectChange(const com::Rect& position) override {
        if (!m_container || !m_hosted)
            return base::E_UNEXPECTED;
        m_container->Recorder().RecordSiteCall(SiteCall{m_hosted->Name(), "OnPosRectChange", position});
        // The container grants the wish at once.
        auto object = m_hosted->As<com::IOleInPlaceObject>();
        if (!object)
            return base::E_NOINTERFACE;
        return object->SetObjectRects(position, position);
    }
    HRESULT OnUIDeactivate(bool) override { return Record("OnUIDeactivate"); }
    HRESULT OnInPlaceDeactivate() override { return Record("OnInPlaceDeactivate"); }

private:
    HRESULT Record(const char* call) {
        if (m_container && m_hosted)
            m_container->Recorder().RecordSiteCall(SiteCall{m_hosted->Name(), call, {}});
        return base::S_OK;
    }

    TestContainer* m_container;
    HostedControl* m_hosted;
};

constexpr com::MemberInfo kAmbientMembers[] = {
    com::PropertyGet("UserMode", com::kDispIdAmbientUserMode, com::VariantType::Bool,
                     com::Bind<TestSite, &TestSite::GetUserMode>()),
    com::PropertyGet("DisplayName", com::kDispIdAmbientDisplayName, com::VariantType::String,
                     com::Bind<TestSite, &TestSite::GetDisplayName>()),
};
constexpr com::InterfaceInfo kAmbientInterface{
    IAmbientProperties::kIid, "ITestAmbientProperties", com::InterfaceKind::Dispatch, kAmbientMembers, {}};

const com::InterfaceInfo& TestSite::DispatchTable() {
    return kAmbientInterface;
}

class ContainerObject final : public com::Object<com::IOleContainer> {
public:
    explicit ContainerObject(TestContainer& container) : m_container(&container) {}
    void Detach() { m_container = nullptr; }

    HRESULT EnumObjects(uint32_t flags, com::IEnumUnknown** objects) override {
        if (!objects)
            return base::E_POINTER;
        std::vector<ComPtr<com::IUnknown>> listed;
        // Every hosted control is an embedding.
        if (m_container && (flags & com::kContainerEmbeddings))
            listed = m_container->Objects();
        *objects = com::CreateEnumUnknown(std::move(listed)).Detach();
        return base::S_OK;
    }

private:
    TestContainer* m_container;
};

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
        return hosted && hosted->RefuseEdits() ? base::S_FALSE : base::S_OK;
    }

private:
    TestContainer& m_container; // outlives every control it hosts
    std::string m_control;
};

namespace {

constexpr const char* kContainerClass = "TestContainerWindow";

bool EnsureContainerClass() {
    user::WNDCLASS existing;
    if (user::GetClassInfo(kContainerClass, &existing))
        return true;
    user::WNDCLASS windowClass;
    windowClass.lpfnWndProc = user::DefWindowProc;
    windowClass.hbrBackground = base::COLOR_BTNFACE + 1;
    windowClass.lpszClassName = kContainerClass;
    return user::RegisterClass(windowClass) != 0;
}

} // namespace

user::HWND HostedControl::Window() const {
    auto window = As<com::IOleWindow>();
    com::WindowHandle handle = 0;
    if (!window || base::Failed(window->GetWindow(&handle)))
        return 0;
    return handle;
}

void HostedControl::SetDisplayName(std::string name) {
    m_displayName = std::move(name);
    if (auto control = As<com::IOleControl>())
        (void)control->OnAmbientPropertyChange(com::kDispIdAmbientDisplayName);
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
    container->m_containerObject = com::MakeObject<ContainerObject>(*container);
    return container;
}

TestContainer::~TestContainer() {
    // Bounded: each pass removes one control.
    for (size_t guard = m_controls.size(); guard > 0 && !m_controls.empty(); --guard)
        Remove(m_controls.back()->Name());
    if (m_containerObject)
        m_containerObject->Detach();
    if (m_window && user::IsWindow(m_window))
        user::DestroyWindow(m_window);
}

void TestContainer::SetUserMode(bool userMode) {
    if (userMode == m_userMode)
        return;
    m_userMode = userMode;
    for (const ComPtr<com::IUnknown>& object : Objects()) {
        if (auto control = object.As<com::IOleControl>())
            (void)control->OnAmbientPropertyChange(com::kDispIdAmbientUserMode);
    }
}

base::Result<HostedControl*> TestContainer::Add(const std::string& name, com::IUnknown* control,
                                                const com::Rect& position, const AddOptions& options) {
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
    hosted->m_site = com::MakeObject<TestSite>(*this, *hosted);
    HostedControl* added = hosted.get();
    m_controls.push_back(std::move(hosted));
    auto* site = static_cast<com::IOleClientSite*>(added->m_site.Get());

    uint32_t misc = 0;
    (void)object->GetMiscStatus(com::kAspectContent, &misc);
    bool siteFirst = (misc & com::kMiscSetClientSiteFirst) != 0;
    if (siteFirst)
        (void)object->SetClientSite(site);

    if (options.bag) {
        auto persist = com::QueryAs<com::IPersistPropertyBag>(control);
        added->m_loadResult = persist ? persist->Load(options.bag, nullptr) : base::E_NOINTERFACE;
    } else if (options.stream) {
        auto persist = com::QueryAs<com::IPersistStreamInit>(control);
        added->m_loadResult = persist ? persist->Load(options.stream) : base::E_NOINTERFACE;
    } else if (auto persist = com::QueryAs<com::IPersistStreamInit>(control)) {
        added->m_loadResult = persist->InitNew();
    }
    if (!siteFirst)
        (void)object->SetClientSite(site);

    // Events by the class's event table; the sink records them under the control's name.
    if (auto classInfo = com::QueryAs<com::IProvideClassInfo>(control)) {
        const com::CoclassInfo* coclass = classInfo->ClassInfo();
        if (coclass && coclass->eventInterface) {
            EventRecorder* recorder = &m_recorder;
            std::string controlName = name;
            auto sink = com::CreateEventSink(
                *coclass->eventInterface,
                [recorder, controlName](com::DispId dispid, const com::MemberInfo* member,
                                        std::span<com::Variant> arguments) {
                    RecordedEvent event;
                    event.control = controlName;
                    event.name = member ? std::string(member->name) : std::string();
                    event.dispid = dispid;
                    for (const com::Variant& argument : arguments)
                        event.arguments.push_back(argument.Referenced());
                    recorder->RecordEvent(event);
                    if (recorder->onEvent)
                        recorder->onEvent(event, arguments);
                });
            auto cookie = com::Advise(control, coclass->eventInterface->iid, sink.Get());
            if (cookie) {
                added->m_eventsIid = coclass->eventInterface->iid;
                added->m_eventsCookie = *cookie;
            }
        }
    }
    auto notify = com::MakeObject<NotifySink>(*this, name);
    if (auto cookie = com::Advise(control, com::IPropertyNotifySink::kIid, notify.Get()))
        added->m_notifyCookie = *cookie;

    HRESULT hr = object->DoVerb(options.verb, site, m_window, position);
    if (base::Failed(hr)) {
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

bool TestContainer::Remove(std::string_view name) {
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it) {
        if ((*it)->m_name != name)
            continue;
        // Out of the list first, so whatever the control does while it goes finds it gone.
        std::unique_ptr<HostedControl> hosted = std::move(*it);
        m_controls.erase(it);
        com::IUnknown* control = hosted->m_object.Get();
        if (hosted->m_eventsCookie)
            (void)com::Unadvise(control, hosted->m_eventsIid, hosted->m_eventsCookie);
        if (hosted->m_notifyCookie)
            (void)com::Unadvise(control, com::IPropertyNotifySink::kIid, hosted->m_notifyCookie);
        if (auto inPlace = hosted->As<com::IOleInPlaceObject>())
            (void)inPlace->InPlaceDeactivate();
        if (auto object = hosted->As<com::IOleObject>()) {
            (void)object->Close(com::CloseOption::NoSave);
            (void)object->SetClientSite(nullptr);
        }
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
