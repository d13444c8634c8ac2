#pragma once
// The steps every host takes with a control, in the order controls ask for them:
//   SiteAndLoad: the client site goes in before the persisted state is loaded when the misc
//   status asks for it (SetClientSiteFirst), after the load otherwise, so that ambient UserMode
//   is known while the properties are loaded; the state comes from a property bag, a stream, or
//   neither (InitNew).
//   Withdraw: in-place deactivation, close without saving, and the site taken away.
//
// Interface thread only.

#include "platform/com/hosting.h"
#include "platform/com/persist.h"

namespace forms {

struct PersistedState {
    com::IPropertyBag* bag = nullptr; // load from this bag,
    com::IStream* stream = nullptr;   // or from this stream; neither: InitNew
};

// Answers what the load answered (E_NOINTERFACE when the control persists to neither); the
// site is in place whatever the load did.
base::HRESULT SiteAndLoad(com::IOleObject& object, com::IOleClientSite* site, const PersistedState& state);

// The misc status bits of the control's content aspect (0 when it does not say).
uint32_t MiscStatusOf(com::IOleObject& object);

void Withdraw(com::IUnknown* control);

} // namespace forms
