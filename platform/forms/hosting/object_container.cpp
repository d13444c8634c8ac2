#include "platform/forms/hosting/object_container.h"

namespace forms {

base::HRESULT ObjectContainer::EnumObjects(uint32_t flags, com::IEnumUnknown** objects) {
    if (!objects)
        return base::E_POINTER;
    *objects = nullptr;
    // The caller is a control in its own library: failures come back as codes.
    try {
        std::vector<com::ComPtr<com::IUnknown>> listed;
        if (m_lister && (flags & com::kContainerEmbeddings))
            listed = m_lister();
        *objects = com::CreateEnumUnknown(std::move(listed)).Detach();
        return base::S_OK;
    } catch (...) {
        return base::E_OUTOFMEMORY;
    }
}

} // namespace forms
