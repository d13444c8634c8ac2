#pragma once
// A container for control tests, standing in for the application's form host: a visible
// top-level window, one client site per hosted control (the form host's site) with the ambient
// properties UserMode (settable, run mode by default) and DisplayName (the control's name unless
// set), an object enumeration over everything it hosts, and an event recorder that every
// control's events, property notifications and site calls go to.
//
// Adding a control follows the order controls ask for: the site is set before the persisted
// properties are loaded when the misc status says so (after the load otherwise), then the event
// and property-notification sinks are connected and the control is in-place activated in the
// container's window. A position-rectangle change the control asks for (OnPosRectChange) is
// granted at once with SetObjectRects. Interface thread only.

#include "platform/base/result.h"
#include "platform/com/hosting.h"
#include "platform/com/persist.h"
#include "platform/forms/hosting/control_site.h"
#include "platform/forms/hosting/event_connection.h"
#include "platform/forms/hosting/object_container.h"
#include "platform/user/types.h"
#include "tests/support/container/event_recorder.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace container {

class TestContainer;

// One hosted control and its site.
class HostedControl final : public forms::SiteClient {
public:
    const std::string& Name() const { return m_name; }
    com::IUnknown* Object() const { return m_object.Get(); }
    template <class I> com::ComPtr<I> As() const { return m_object.As<I>(); }
    com::ComPtr<com::IDispatch> Dispatch() const { return As<com::IDispatch>(); }
    // The control's window (IOleWindow), 0 when it has none.
    user::HWND Window() const;
    // What the load of the persisted state answered.
    base::HRESULT LoadResult() const { return m_loadResult; }

    // The ambient DisplayName of this control's site; a change is announced to the control.
    void SetDisplayName(std::string name);
    // OnRequestEdit answers S_FALSE (refusing every edit) while set.
    void SetRefuseEdits(bool refuse) { m_refuseEdits = refuse; }
    bool RefuseEdits() const { return m_refuseEdits; }

    // forms::SiteClient
    bool UserMode() const override;
    std::string DisplayName() const override { return m_displayName; }
    com::WindowHandle SiteWindow() const override;
    com::IOleContainer* Container() const override;
    // The container grants the wish at once.
    base::HRESULT OnPosRectChange(const com::Rect& position) override;
    void OnSiteCall(std::string_view call) override;

private:
    friend class TestContainer;

    TestContainer* m_container = nullptr;
    std::string m_name;
    std::string m_displayName;
    bool m_refuseEdits = false;
    com::ComPtr<com::IUnknown> m_object;
    com::ComPtr<forms::ControlSite> m_site;
    forms::EventConnection m_events;
    uint32_t m_notifyCookie = 0;
    base::HRESULT m_loadResult = base::S_OK;
};

struct AddOptions {
    com::IPropertyBag* bag = nullptr; // load from this bag,
    com::IStream* stream = nullptr;   // or from this stream; neither: InitNew
    int32_t verb = com::kVerbInPlaceActivate;
};

class TestContainer {
public:
    // A visible top-level window at `screenRect`, made the active window.
    static base::Result<std::unique_ptr<TestContainer>> Create(const user::RECT& screenRect,
                                                               const std::string& title = "Test container");
    ~TestContainer();
    TestContainer(const TestContainer&) = delete;
    TestContainer& operator=(const TestContainer&) = delete;

    user::HWND Window() const { return m_window; }
    EventRecorder& Recorder() { return m_recorder; }

    // Ambient UserMode of every site; a change is announced to every control (-709).
    void SetUserMode(bool userMode);
    bool UserMode() const { return m_userMode; }

    // Hosts `control` under `name` at `position` (the container window's client coordinates).
    // Fails when the object is not a control, or when its activation fails (it is removed
    // again); a failed load is kept in LoadResult and the control is hosted all the same.
    base::Result<HostedControl*> Add(const std::string& name, com::IUnknown* control,
                                     const com::Rect& position, const AddOptions& options = {});
    HostedControl* Find(std::string_view name) const;
    // Disconnects the sinks, deactivates and closes the control, takes its site away and
    // releases it. False when no control has that name.
    bool Remove(std::string_view name);
    // Everything hosted, in the order it was added (what EnumObjects lists).
    std::vector<com::ComPtr<com::IUnknown>> Objects() const;
    com::IOleContainer* ContainerInterface() const;

private:
    TestContainer() = default;

    user::HWND m_window = 0;
    bool m_userMode = true;
    EventRecorder m_recorder;
    com::ComPtr<forms::ObjectContainer> m_containerObject;
    std::vector<std::unique_ptr<HostedControl>> m_controls;
};

} // namespace container
