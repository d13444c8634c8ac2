/*
 * Moves an object's listed properties between its dispatch interface and a stream or property bag.
 * Saving fetches each map entry with GetProperty and writes the variant out; loading reads a
 * variant and passes it to Put, which invokes the property. The stream form carries no names from
 * the map, so loading needs the same map in the same order as saving, while the bag form finds
 * each value by its entry's name.
 */
#include "platform/com/property_map.h"

#include "platform/com/variant_stream.h"

namespace com {
namespace {

using base::Failure;
using base::Result;

// Invoke takes a mutable span, hence the local copy. An object value is offered as PropertyPutRef
// first; only when that answers DISP_E_MEMBERNOTFOUND does the same argument go through
// PropertyPut, for properties that have just a plain put.
Result<void> Put(IDispatch& object, DispId dispid, const Variant& value) {
    Variant argument = value;
    InvokeKind kind =
        value.Type() == VariantType::Object ? InvokeKind::PropertyPutRef : InvokeKind::PropertyPut;
    HRESULT hr = object.Invoke(dispid, kind, std::span<Variant>(&argument, 1), nullptr, nullptr, nullptr);
    if (hr == base::DISP_E_MEMBERNOTFOUND && kind == InvokeKind::PropertyPutRef)
        hr = object.Invoke(dispid, InvokeKind::PropertyPut, std::span<Variant>(&argument, 1), nullptr,
                           nullptr, nullptr);
    if (base::Failed(hr))
        return Failure{hr};
    return {};
}

} // namespace

// A failure midway returns at once and leaves the earlier values in the stream.
Result<void> SavePropertiesToStream(IDispatch& object, std::span<const PersistEntry> map, IStream& stream) {
    for (const PersistEntry& entry : map) {
        auto value = GetProperty(object, entry.dispid);
        if (!value)
            return Failure{value.Error()};
        auto ok = WriteVariant(stream, *value);
        if (!ok)
            return ok;
    }
    return {};
}

// Properties put before a failure keep their new values; nothing is rolled back.
Result<void> LoadPropertiesFromStream(IDispatch& object, std::span<const PersistEntry> map, IStream& stream,
                                      const ObjectFactory& factory) {
    for (const PersistEntry& entry : map) {
        auto value = ReadVariant(stream, factory);
        if (!value)
            return Failure{value.Error()};
        auto ok = Put(object, entry.dispid, *value);
        if (!ok)
            return ok;
    }
    return {};
}

// Runs a real save into a memory stream and takes its size, so every property is read and a
// failing read fails the measurement too.
Result<uint64_t> PropertiesStreamSize(IDispatch& object, std::span<const PersistEntry> map) {
    auto stream = CreateMemoryStream();
    auto ok = SavePropertiesToStream(object, map, *stream);
    if (!ok)
        return Failure{ok.Error()};
    StreamStat stat;
    HRESULT hr = stream->Stat(&stat);
    if (base::Failed(hr))
        return Failure{hr};
    return stat.size;
}

Result<void> SavePropertiesToBag(IDispatch& object, std::span<const PersistEntry> map, IPropertyBag& bag) {
    for (const PersistEntry& entry : map) {
        auto value = GetProperty(object, entry.dispid);
        if (!value)
            return Failure{value.Error()};
        HRESULT hr = bag.Write(entry.name, *value);
        if (base::Failed(hr))
            return Failure{hr};
    }
    return {};
}

Result<void> LoadPropertiesFromBag(IDispatch& object, std::span<const PersistEntry> map, IPropertyBag& bag,
                                   IErrorLog* log) {
    HRESULT first = base::S_OK;
    for (const PersistEntry& entry : map) {
        Variant value;
        HRESULT hr = bag.Read(entry.name, &value, log);
        // Tested before the put, so an E_INVALIDARG coming from Put itself still counts as a
        // failure.
        if (hr == base::E_INVALIDARG)
            continue; // not in the bag: the property keeps its value
        if (base::Succeeded(hr)) {
            auto ok = Put(object, entry.dispid, value);
            hr = ok ? base::S_OK : ok.Error();
        }
        if (base::Failed(hr)) {
            if (log) {
                ExceptionInfo error;
                error.code = hr;
                error.description = "The property could not be loaded";
                (void)log->AddError(entry.name, error);
            }
            if (base::Succeeded(first))
                first = hr;
        }
    }
    if (base::Failed(first))
        return Failure{first};
    return {};
}

} // namespace com
