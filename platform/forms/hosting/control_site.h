#pragma once
// The client site of one hosted control: the embedding site (container, show requests), the
// in-place site (the window to live in, activation notices, position-rectangle wishes) and the
// dispatch interface that answers the ambient properties UserMode and DisplayName. What the
// answers are comes from the host through SiteClient, so the form host and the controls' test
// container share one site.
//
// A site outlives its host when the control keeps a reference to it: Detach cuts it loose, and
// from then on it refuses what it cannot answer (no window, no activation, no ambients).
//
// Interface thread only.

#include "platform/com/dispatch.h"
#include "platform/com/hosting.h"

#include <string>
#include <string_view>

namespace forms {

// What a site asks of the host that made it.
class SiteClient {
public:
    virtual bool UserMode() const = 0;
    virtual std::string DisplayName() const = 0;
    // The window the control is activated in; 0 when there is none.
    virtual com::WindowHandle SiteWindow() const = 0;
    // The container that lists the host's objects; null when there is none.
    virtual com::IOleContainer* Container() const = 0;
    // The control asks to be moved to `position` (its window's parent's client coordinates).
    virtual base::HRESULT OnPosRectChange(const com::Rect& position) = 0;
    // The notices a control gives its site ("ShowObject", "OnInPlaceActivate", ...), for hosts
    // that keep a record of them.
    virtual void OnSiteCall(std::string_view call) { (void)call; }

protected:
    ~SiteClient() = default;
};

// The site's dispatch interface, which answers the ambient properties.
class IAmbientProperties : public com::IDispatch {
public:
    using Base = com::IDispatch;
    static constexpr com::Iid kIid{
        0x5E1A0C01, 0x7D2B, 0x4C3A, {0x9B, 0x11, 0x3A, 0x42, 0x6D, 0x10, 0x00, 0x01}};
};

class ControlSite final : public com::Object<com::IOleClientSite, com::IOleInPlaceSite,
                                             com::DispatchOf<IAmbientProperties, ControlSite>> {
public:
    explicit ControlSite(SiteClient& client) : m_client(&client) {}

    static const com::InterfaceInfo& DispatchTable();
    // The control left its host: the site forgets it.
    void Detach() { m_client = nullptr; }

    base::HRESULT GetUserMode(com::DispatchCall& call);
    base::HRESULT GetDisplayName(com::DispatchCall& call);

    // IOleClientSite
    base::HRESULT GetContainer(com::IOleContainer** container) override;
    base::HRESULT ShowObject() override { return Notice("ShowObject"); }
    base::HRESULT OnShowWindow(bool) override { return Notice("OnShowWindow"); }
    base::HRESULT SaveObject() override { return Notice("SaveObject"); }
    base::HRESULT RequestNewObjectLayout() override { return base::E_NOTIMPL; }

    // IOleWindow and IOleInPlaceSite
    base::HRESULT GetWindow(com::WindowHandle* window) override;
    base::HRESULT CanInPlaceActivate() override { return m_client ? base::S_OK : base::S_FALSE; }
    base::HRESULT OnInPlaceActivate() override { return Notice("OnInPlaceActivate"); }
    base::HRESULT OnUIActivate() override { return Notice("OnUIActivate"); }
    base::HRESULT OnPosRectChange(const com::Rect& position) override;
    base::HRESULT OnUIDeactivate(bool) override { return Notice("OnUIDeactivate"); }
    base::HRESULT OnInPlaceDeactivate() override { return Notice("OnInPlaceDeactivate"); }

private:
    base::HRESULT Notice(std::string_view call) {
        if (m_client)
            m_client->OnSiteCall(call);
        return base::S_OK;
    }

    SiteClient* m_client;
};

} // namespace forms
