/*
 * Answers a hosted control's questions about its surroundings by asking the SiteClient. Ambient
 * properties come in through the dispatch table, which leads to the two getters; the container,
 * the window and move requests come through the site interfaces. The control may keep the site
 * after Detach has cleared the client pointer, so it is tested before each use.
 */
#include "platform/forms/hosting/control_site.h"

namespace forms {

using base::HRESULT;

namespace {

constexpr com::MemberInfo kAmbientMembers[] = {
    com::PropertyGet("UserMode", com::kDispIdAmbientUserMode, com::VariantType::Bool,
                     com::Bind<ControlSite, &ControlSite::GetUserMode>()),
    com::PropertyGet("DisplayName", com::kDispIdAmbientDisplayName, com::VariantType::String,
                     com::Bind<ControlSite, &ControlSite::GetDisplayName>()),
};
constexpr com::InterfaceInfo kAmbientInterface{
    IAmbientProperties::kIid, "IAmbientProperties", com::InterfaceKind::Dispatch, kAmbientMembers, {}};

} // namespace

const com::InterfaceInfo& ControlSite::DispatchTable() {
    return kAmbientInterface;
}

HRESULT ControlSite::GetUserMode(com::DispatchCall& call) {
    if (!m_client)
        return base::E_UNEXPECTED;
    call.SetResult(com::Variant::FromBool(m_client->UserMode()));
    return base::S_OK;
}

HRESULT ControlSite::GetDisplayName(com::DispatchCall& call) {
    if (!m_client)
        return base::E_UNEXPECTED;
    // Building the string can throw, and no exception may cross a COM call, so it becomes an error
    // code.
    try {
        call.SetResult(com::Variant::FromString(m_client->DisplayName()));
    } catch (...) {
        return base::E_OUTOFMEMORY;
    }
    return base::S_OK;
}

HRESULT ControlSite::GetContainer(com::IOleContainer** container) {
    if (!container)
        return base::E_POINTER;
    *container = m_client ? m_client->Container() : nullptr;
    // The caller's pointer is already null when this fails. On success it receives a counted
    // reference that it must release.
    if (!*container)
        return base::E_NOINTERFACE;
    (*container)->AddRef();
    return base::S_OK;
}

HRESULT ControlSite::GetWindow(com::WindowHandle* window) {
    if (!window)
        return base::E_POINTER;
    *window = m_client ? m_client->SiteWindow() : 0;
    // A detached site and a host without a window give the same answer: 0 and E_FAIL.
    return *window ? base::S_OK : base::E_FAIL;
}

HRESULT ControlSite::OnPosRectChange(const com::Rect& position) {
    if (!m_client)
        return base::E_UNEXPECTED;
    return m_client->OnPosRectChange(position);
}

} // namespace forms
