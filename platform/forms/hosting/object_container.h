#pragma once
// The container object a host hands its controls' sites: its object enumeration lists what the
// host holds, in the host's order, which is how a child control finds the backdrop of its
// screen. Every hosted control counts as an embedding; the container has no links and no other
// objects. Detach makes it list nothing once the host is gone.
//
// Interface thread only.

#include "platform/com/hosting.h"

#include <functional>
#include <vector>

namespace forms {

class ObjectContainer final : public com::Object<com::IOleContainer> {
public:
    using ObjectLister = std::function<std::vector<com::ComPtr<com::IUnknown>>()>;
    explicit ObjectContainer(ObjectLister lister) : m_lister(std::move(lister)) {}

    void Detach() { m_lister = nullptr; }

    base::HRESULT EnumObjects(uint32_t flags, com::IEnumUnknown** objects) override;

private:
    ObjectLister m_lister;
};

} // namespace forms
