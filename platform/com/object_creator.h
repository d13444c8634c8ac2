#pragma once
// Creating objects by class identifier or by name. Names resolve through the registry store
// (a ProgID's CLSID, following CurVer from a version-independent ProgID), then through the
// servers that lie beside the executable (their type libraries name their classes, also in
// the forms' "<Library>Ctl.<Class>" spelling). Classes are created through InprocServer32
// (dlopen, DllGetClassObject, CreateInstance), or, when a class is not registered, through the
// libraries beside the executable, which lets a disc folder run without registration.
//
// Interface thread only. Loaded libraries stay loaded while the creator lives; on
// destruction only those whose DllCanUnloadNow answers S_OK are closed.

#include "platform/base/result.h"
#include "platform/com/module.h"
#include "platform/com/persist.h"
#include "platform/com/registry_store.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace com {

class ObjectCreator {
public:
    // `besideFolder`: where unregistered servers are looked for (the executable's folder by
    // default).
    explicit ObjectCreator(RegistryStore store = RegistryStore::Default(),
                           std::filesystem::path besideFolder = ExecutableFolder());
    ~ObjectCreator();
    ObjectCreator(const ObjectCreator&) = delete;
    ObjectCreator& operator=(const ObjectCreator&) = delete;

    static std::filesystem::path ExecutableFolder();

    // CO_E_CLASSSTRING when no registered ProgID and no server beside the executable knows it.
    base::Result<Clsid> ClassIdFromName(std::string_view name);
    // REGDB_E_CLASSNOTREG when neither the registry nor the libraries beside the executable
    // hold the class.
    base::Result<ComPtr<IClassFactory>> GetClassObject(const Clsid& clsid);
    base::Result<ComPtr<IUnknown>> CreateInstance(const Clsid& clsid, const Iid& iid = IUnknown::kIid);
    // By ProgID, version-independent ProgID or library-qualified class name; a braced CLSID
    // is taken as it is.
    base::Result<ComPtr<IUnknown>> CreateInstance(std::string_view name, const Iid& iid = IUnknown::kIid);

    // A class object the program provides itself; found before the registry.
    void RegisterClassObject(const Clsid& clsid, ComPtr<IClassFactory> factory);
    // For property bags and streams: creates nested objects through this creator.
    ObjectFactory Factory();

    // Closes the libraries whose DllCanUnloadNow answers S_OK. Returns how many were closed.
    size_t FreeUnusedLibraries();
    size_t LoadedLibraryCount() const { return m_libraries.size(); }

private:
    struct Library;
    base::Result<Library*> Load(const std::filesystem::path& path);
    std::vector<Library*> BesideLibraries();
    base::Result<ComPtr<IClassFactory>> ClassObjectFrom(Library& library, const Clsid& clsid);

    RegistryStore m_store;
    std::filesystem::path m_besideFolder;
    bool m_besideScanned = false;
    std::vector<std::unique_ptr<Library>> m_libraries;
    std::vector<std::pair<Clsid, ComPtr<IClassFactory>>> m_programClasses;
};

// The ProgID registered for a class (CLSID\{...}\ProgID), as error info names its source.
// Empty when the class has none in the store.
base::Result<std::string> ProgIdFromClassId(const RegistryStore& store, const Clsid& clsid);

// The type library of a server library loaded by the caller (dlopen handle), through
// DllGetClassObject(kTypeLibraryClsid). The provider keeps the description valid.
base::Result<ComPtr<ITypeLibraryProvider>> TypeLibraryOf(DllGetClassObjectFunction getClassObject);

} // namespace com
