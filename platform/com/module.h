#pragma once
// In-process servers. A server library holds one Module: its library description, its class
// table and the counts of live objects and locks that DllCanUnloadNow reports. The four entry
// points that a server exports (and nothing else, see InprocServer.cmake) come from
// KAVRO_INPROC_SERVER_ENTRY_POINTS.
//
//   com::Module& TheModule() {
//       static com::Module module(kLibrary, kClasses);
//       return module;
//   }
//   KAVRO_INPROC_SERVER_ENTRY_POINTS(TheModule)

#include "platform/base/result.h"
#include "platform/com/registration_script.h"
#include "platform/com/type_info.h"
#include "platform/com/unknown.h"

#include <atomic>
#include <filesystem>
#include <span>

namespace com {

class IClassFactory : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    // CLASS_E_NOAGGREGATION when `outer` is given; *object gets a new object answered as `iid`.
    virtual HRESULT CreateInstance(IUnknown* outer, const Iid& iid, void** object) = 0;
    // Keeps the server loaded while locked (counted).
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

class Module;

// Creates one object of a class; the object counts itself in the module (ModuleObject).
using CreateFunction = base::Result<ComPtr<IUnknown>> (*)(Module& module);
using ScriptFunction = RegistrationScript (*)();

struct ClassEntry {
    const CoclassInfo* coclass;
    CreateFunction create;
    ScriptFunction script; // null: the class is not registered
};

class Module {
public:
    // `library` and `classes` are static tables of the server; the Module must itself be a
    // static of the server library (its address tells which file the server was loaded from).
    Module(const LibraryInfo& library, std::span<const ClassEntry> classes)
        : m_library(library), m_classes(classes) {}
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    const LibraryInfo& Library() const { return m_library; }
    std::span<const ClassEntry> Classes() const { return m_classes; }

    void ObjectCreated() { m_objects.fetch_add(1); }
    void ObjectDestroyed() { m_objects.fetch_sub(1); }
    void Lock() { m_locks.fetch_add(1); }
    void Unlock() { m_locks.fetch_sub(1); }
    int32_t ObjectCount() const { return m_objects.load(); }
    int32_t LockCount() const { return m_locks.load(); }

    // Entry points.
    HRESULT CanUnloadNow() const {
        return ObjectCount() == 0 && LockCount() == 0 ? base::S_OK : base::S_FALSE;
    }
    // A class object (IClassFactory) of the table, or the library's ITypeLibraryProvider for
    // kTypeLibraryClsid; CLASS_E_CLASSNOTAVAILABLE for anything else.
    HRESULT GetClassObject(const Clsid& clsid, const Iid& iid, void** object);
    // Runs every class's script and the type library's into the registry store
    // (RegistryStore::Default()); SELFREG_E_CLASS when the store cannot be written.
    HRESULT RegisterServer();
    // Removes what the scripts wrote: S_OK, also when nothing was registered; SELFREG_E_CLASS
    // only when the store cannot be read or written.
    HRESULT UnregisterServer();

    // The full path of the library file this module lies in (symbolic links resolved).
    base::Result<std::filesystem::path> ModulePath() const;
    // The variables scripts expand: MODULE and MODULEDIR.
    base::Result<ScriptVariables> Variables() const;
    // Every class's script and the type library's, in table order.
    RegistrationScript FullScript() const;

private:
    const LibraryInfo& m_library;
    std::span<const ClassEntry> m_classes;
    std::atomic<int32_t> m_objects{0};
    std::atomic<int32_t> m_locks{0};
};

// A member of every server object: counts the object in its module for as long as it lives.
class ModuleObject {
public:
    explicit ModuleObject(Module& module) : m_module(module) { m_module.ObjectCreated(); }
    ModuleObject(const ModuleObject&) = delete;
    ModuleObject& operator=(const ModuleObject&) = delete;
    ~ModuleObject() { m_module.ObjectDestroyed(); }
    Module& Owner() const { return m_module; }

private:
    Module& m_module;
};

// The full path of the loaded file (a library, or the program) that holds `address`, symbolic
// links resolved.
base::Result<std::filesystem::path> LibraryPathOf(const void* address);

// The entry points' signatures, as the object creator looks them up.
using DllGetClassObjectFunction = HRESULT (*)(const Clsid* clsid, const Iid* iid, void** object);
using DllCanUnloadNowFunction = HRESULT (*)();
using DllRegisterServerFunction = HRESULT (*)();

} // namespace com

#define KAVRO_INPROC_SERVER_ENTRY_POINTS(moduleFunction)                                                     \
    extern "C" __attribute__((visibility("default"))) ::base::HRESULT DllCanUnloadNow() {                    \
        return moduleFunction().CanUnloadNow();                                                              \
    }                                                                                                        \
    extern "C" __attribute__((visibility("default"))) ::base::HRESULT DllGetClassObject(                     \
        const ::com::Clsid* clsid, const ::com::Iid* iid, void** object) {                                   \
        if (!object)                                                                                         \
            return ::base::E_POINTER;                                                                        \
        *object = nullptr;                                                                                   \
        if (!clsid || !iid)                                                                                  \
            return ::base::E_INVALIDARG;                                                                     \
        return moduleFunction().GetClassObject(*clsid, *iid, object);                                        \
    }                                                                                                        \
    extern "C" __attribute__((visibility("default"))) ::base::HRESULT DllRegisterServer() {                  \
        return moduleFunction().RegisterServer();                                                            \
    }                                                                                                        \
    extern "C" __attribute__((visibility("default"))) ::base::HRESULT DllUnregisterServer() {                \
        return moduleFunction().UnregisterServer();                                                          \
    }
