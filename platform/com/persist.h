#pragma once
// Persistence interfaces: an object saves its state to a stream (IPersistStream,
// IPersistStreamInit) or to a property bag of named values (IPersistPropertyBag).

#include "platform/com/dispatch.h"
#include "platform/com/stream.h"
#include "platform/com/unknown.h"

#include <functional>
#include <string_view>

namespace com {

class IPersist : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0x0000010C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT GetClassID(Clsid* clsid) = 0;

protected:
    ~IPersist() = default;
};

class IPersistStream : public IPersist {
public:
    using Base = IPersist;
    static constexpr Iid kIid{0x00000109, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    // S_OK when changed since the last save that cleared the dirty flag, else S_FALSE.
    virtual HRESULT IsDirty() = 0;
    // Reads the state from the stream's position on.
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, bool clearDirty) = 0;
    // The most bytes Save would write.
    virtual HRESULT GetSizeMax(uint64_t* size) = 0;

protected:
    ~IPersistStream() = default;
};

// As IPersistStream, with InitNew for a fresh object that loads nothing.
class IPersistStreamInit : public IPersist {
public:
    using Base = IPersist;
    static constexpr Iid kIid{0x7FD52380, 0x4E07, 0x101B, {0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, bool clearDirty) = 0;
    virtual HRESULT GetSizeMax(uint64_t* size) = 0;
    virtual HRESULT InitNew() = 0;

protected:
    ~IPersistStreamInit() = default;
};

class IErrorLog : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0x3127CA40, 0x446E, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
    virtual HRESULT AddError(std::string_view propertyName, const ExceptionInfo& error) = 0;

protected:
    ~IErrorLog() = default;
};

class IPropertyBag : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0x55272A00, 0x42CB, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
    // Reads the named value (names match without regard to case). When *value is not Empty on
    // entry, the stored value is converted to its type. E_INVALIDARG when there is no such
    // value; a conversion failure is its code. A stored object is created and loaded.
    virtual HRESULT Read(std::string_view name, Variant* value, IErrorLog* log) = 0;
    // Writes (or replaces) the named value. An object is saved through its stream persistence
    // as its class identifier plus its stream.
    virtual HRESULT Write(std::string_view name, const Variant& value) = 0;

protected:
    ~IPropertyBag() = default;
};

class IPersistPropertyBag : public IPersist {
public:
    using Base = IPersist;
    static constexpr Iid kIid{0x37D84F60, 0x42CB, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
    virtual HRESULT InitNew() = 0;
    virtual HRESULT Load(IPropertyBag* bag, IErrorLog* log) = 0;
    virtual HRESULT Save(IPropertyBag* bag, bool clearDirty, bool saveAllProperties) = 0;

protected:
    ~IPersistPropertyBag() = default;
};

// Creates an object by class identifier, for loading nested objects.
using ObjectFactory = std::function<base::Result<ComPtr<IUnknown>>(const Clsid&)>;
// The classes the object model itself provides (the persistent blob) and the stock classes that
// loaded libraries provide (stock_classes.h); anything else is REGDB_E_CLASSNOTREG.
base::Result<ComPtr<IUnknown>> CreateBuiltInObject(const Clsid& clsid);

// Saves an object through IPersistStreamInit or IPersistStream: its class identifier and its
// bytes. E_NOINTERFACE when it persists to neither.
struct SavedObject {
    Clsid clsid;
    std::vector<uint8_t> bytes;
};
base::Result<SavedObject> SaveObjectToBytes(IUnknown& object, bool clearDirty);
base::Result<ComPtr<IUnknown>> LoadObjectFromBytes(const SavedObject& saved, const ObjectFactory& factory);

} // namespace com
