// Stream and property-bag persistence of a control: the class's persistence map, in its order,
// read through the control's own dispatch interface on save and put back through it on load (so
// a load runs every put with its checks and notifications), followed by whatever the control
// adds of its own.

#include "platform/com/control/control_base.h"

namespace com {

base::Result<ComPtr<IUnknown>> ControlBase::CreateNestedObject(const Clsid& clsid) {
    return CreateBuiltInObject(clsid);
}

ObjectFactory ControlBase::NestedFactory() {
    return [this](const Clsid& clsid) { return CreateNestedObject(clsid); };
}

HRESULT ControlBase::IsDirty() {
    return m_dirty ? base::S_OK : base::S_FALSE;
}

HRESULT ControlBase::InitNew() {
    m_dirty = false;
    return base::S_OK;
}

HRESULT ControlBase::Load(IStream* stream) {
    if (!stream)
        return base::E_POINTER;
    auto keep = KeepAlive();
    auto dispatch = Dispatch();
    if (!dispatch)
        return base::E_NOINTERFACE;
    auto loaded = LoadPropertiesFromStream(*dispatch, m_class.persisted, *stream, NestedFactory());
    if (loaded)
        loaded = LoadMoreFromStream(*stream);
    if (!loaded)
        return loaded.Error();
    m_dirty = false;
    return base::S_OK;
}

HRESULT ControlBase::Save(IStream* stream, bool clearDirty) {
    if (!stream)
        return base::E_POINTER;
    auto keep = KeepAlive();
    auto dispatch = Dispatch();
    if (!dispatch)
        return base::E_NOINTERFACE;
    auto saved = SavePropertiesToStream(*dispatch, m_class.persisted, *stream);
    if (saved)
        saved = SaveMoreToStream(*stream);
    if (!saved)
        return saved.Error();
    if (clearDirty)
        m_dirty = false;
    return base::S_OK;
}

HRESULT ControlBase::GetSizeMax(uint64_t* size) {
    if (!size)
        return base::E_POINTER;
    auto dispatch = Dispatch();
    if (!dispatch)
        return base::E_NOINTERFACE;
    auto properties = PropertiesStreamSize(*dispatch, m_class.persisted);
    if (!properties)
        return properties.Error();
    *size = *properties + MoreStreamSize();
    return base::S_OK;
}

HRESULT ControlBase::Load(IPropertyBag* bag, IErrorLog* log) {
    if (!bag)
        return base::E_POINTER;
    auto keep = KeepAlive();
    auto dispatch = Dispatch();
    if (!dispatch)
        return base::E_NOINTERFACE;
    // A value that cannot be put is logged and loading goes on; the first failure is the result.
    auto loaded = LoadPropertiesFromBag(*dispatch, m_class.persisted, *bag, log);
    auto more = LoadMoreFromBag(*bag, log);
    m_dirty = false;
    if (!loaded)
        return loaded.Error();
    return more ? base::S_OK : more.Error();
}

HRESULT ControlBase::Save(IPropertyBag* bag, bool clearDirty, bool saveAllProperties) {
    (void)saveAllProperties; // every entry of the map is always written
    if (!bag)
        return base::E_POINTER;
    auto keep = KeepAlive();
    auto dispatch = Dispatch();
    if (!dispatch)
        return base::E_NOINTERFACE;
    auto saved = SavePropertiesToBag(*dispatch, m_class.persisted, *bag);
    if (saved)
        saved = SaveMoreToBag(*bag);
    if (!saved)
        return saved.Error();
    if (clearDirty)
        m_dirty = false;
    return base::S_OK;
}

} // namespace com
