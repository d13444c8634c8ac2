#pragma once
// Type information, built from the same member tables that drive dispatch: the classes of a
// library (class identifier, ProgIDs, default and event interface) and the library itself
// (name, GUID, version, help string). A server hands its library description out through the
// class object kTypeLibraryClsid, so the type-information printer and the object creator can
// read it with no entry point beyond DllGetClassObject.

#include "platform/com/dispatch.h"

#include <span>
#include <string>
#include <string_view>

namespace com {

struct CoclassInfo {
    Clsid clsid;
    std::string_view name;                     // "KavroImage"
    std::string_view progId;                   // "KavroImage.KavroImage.1"; empty when none
    std::string_view versionIndependentProgId; // "KavroImage.KavroImage"
    std::string_view description;              // "KavroImage Control V2.0"
    const InterfaceInfo* defaultInterface = nullptr;
    const InterfaceInfo* eventInterface = nullptr;
    bool creatable = true; // false for classes that only describe interfaces
};

struct LibraryInfo {
    Guid guid;
    std::string_view name; // "KAVRO200Lib"
    uint16_t majorVersion = 1;
    uint16_t minorVersion = 0;
    std::string_view helpString;
    std::span<const CoclassInfo* const> classes;
    std::span<const InterfaceInfo* const> interfaces; // those not reached through a class
};

// Answered by an object that knows its class (the controls).
class IProvideClassInfo : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0xB196B283, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    // The description lives as long as the module that holds it.
    virtual const CoclassInfo* ClassInfo() = 0;

protected:
    ~IProvideClassInfo() = default;
};

// The class object a server answers for kTypeLibraryClsid.
class ITypeLibraryProvider : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0x7A3C51D0, 0x2B64, 0x4E1F, {0x9A, 0x08, 0x51, 0x6E, 0xC2, 0x47, 0x10, 0x01}};
    // The description lives as long as the module that holds it.
    virtual const LibraryInfo& Library() = 0;

protected:
    ~ITypeLibraryProvider() = default;
};

// Reserved class identifier: DllGetClassObject answers it with the library's
// ITypeLibraryProvider.
constexpr Clsid kTypeLibraryClsid{
    0x7A3C51D0, 0x2B64, 0x4E1F, {0x9A, 0x08, 0x51, 0x6E, 0xC2, 0x47, 0x10, 0x02}};

// "I2", "String", "Variant" ... as the printer shows a type.
std::string_view TypeNameForPrint(VariantType type);
// The readable listing of a library: its header, then each class and each interface with its
// members (DISPID, kind, name, arguments, result).
std::string DescribeLibrary(const LibraryInfo& library);
std::string DescribeInterface(const InterfaceInfo& info);

// The class of `library` that a name means: its ProgID, its version-independent ProgID, its
// plain name, or the library-qualified forms "<Library>.<Class>" and "<Library>Ctl.<Class>"
// that forms use. Names match without regard to case.
const CoclassInfo* FindClassByName(const LibraryInfo& library, std::string_view name);
const CoclassInfo* FindClass(const LibraryInfo& library, const Clsid& clsid);

} // namespace com
