/*
 * Puts a control into its host and takes it out again; one misc status bit decides whether the
 * site is set before or after the state is loaded.
 */
#include "platform/forms/hosting/hosting_steps.h"

namespace forms {

uint32_t MiscStatusOf(com::IOleObject& object) {
    uint32_t misc = 0;
    // A failed query counts as no bits set, so SiteAndLoad then sets the site after the load.
    if (base::Failed(object.GetMiscStatus(com::kAspectContent, &misc)))
        return 0;
    return misc;
}

base::HRESULT SiteAndLoad(com::IOleObject& object, com::IOleClientSite* site, const PersistedState& state) {
    const bool siteFirst = (MiscStatusOf(object) & com::kMiscSetClientSiteFirst) != 0;
    if (siteFirst)
        (void)object.SetClientSite(site);

    base::HRESULT loaded = base::S_OK;
    // The bag wins when both sources are given. With neither source, a control without
    // IPersistStreamInit is not an error and the answer stays S_OK.
    if (state.bag) {
        auto persist = com::QueryAs<com::IPersistPropertyBag>(&object);
        loaded = persist ? persist->Load(state.bag, nullptr) : base::E_NOINTERFACE;
    } else if (state.stream) {
        auto persist = com::QueryAs<com::IPersistStreamInit>(&object);
        loaded = persist ? persist->Load(state.stream) : base::E_NOINTERFACE;
    } else if (auto persist = com::QueryAs<com::IPersistStreamInit>(&object)) {
        loaded = persist->InitNew();
    }
    if (!siteFirst)
        (void)object.SetClientSite(site);
    return loaded;
}

void Withdraw(com::IUnknown* control) {
    if (auto inPlace = com::QueryAs<com::IOleInPlaceObject>(control))
        (void)inPlace->InPlaceDeactivate();
    if (auto object = com::QueryAs<com::IOleObject>(control)) {
        (void)object->Close(com::CloseOption::NoSave);
        (void)object->SetClientSite(nullptr);
    }
}

} // namespace forms
