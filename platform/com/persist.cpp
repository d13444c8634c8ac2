/*
 * Turns an object into its class identifier plus a byte array and back, by way of a memory stream.
 * Both directions try IPersistStreamInit first and IPersistStream second, and E_NOINTERFACE
 * remains when the object has neither. Property bags store nested objects in this form.
 */
#include "platform/com/persist.h"

namespace com {

base::Result<SavedObject> SaveObjectToBytes(IUnknown& object, bool clearDirty) {
    auto stream = CreateMemoryStream();
    SavedObject saved;
    HRESULT hr = base::E_NOINTERFACE;
    if (auto init = QueryAs<IPersistStreamInit>(&object)) {
        hr = init->GetClassID(&saved.clsid);
        if (base::Succeeded(hr))
            hr = init->Save(stream.Get(), clearDirty);
    } else if (auto plain = QueryAs<IPersistStream>(&object)) {
        hr = plain->GetClassID(&saved.clsid);
        if (base::Succeeded(hr))
            hr = plain->Save(stream.Get(), clearDirty);
    }
    if (base::Failed(hr))
        return base::Failure{hr};
    auto bytes = StreamBytes(*stream);
    if (!bytes)
        return base::Failure{bytes.Error()};
    saved.bytes = std::move(*bytes);
    return saved;
}

base::Result<ComPtr<IUnknown>> LoadObjectFromBytes(const SavedObject& saved, const ObjectFactory& factory) {
    // An empty factory limits loading to the built-in and stock classes. ObjectCreator::Factory
    // supplies one that also reaches registered servers and those beside the executable.
    auto created = factory ? factory(saved.clsid) : CreateBuiltInObject(saved.clsid);
    if (!created)
        return base::Failure{created.Error()};
    ComPtr<IUnknown> object = *created;
    auto stream = CreateMemoryStream(saved.bytes);
    HRESULT hr = base::E_NOINTERFACE;
    if (auto init = object.As<IPersistStreamInit>())
        hr = init->Load(stream.Get());
    else if (auto plain = object.As<IPersistStream>())
        hr = plain->Load(stream.Get());
    if (base::Failed(hr))
        return base::Failure{hr};
    return object;
}

} // namespace com
