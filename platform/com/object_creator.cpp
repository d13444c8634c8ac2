/*
 * Turns a name into a class identifier, finds a class object for that identifier and has it create
 * the object. Name lookup and class lookup both bring server files in through Load, which keeps
 * one entry per file in m_libraries, so resolving a name can leave libraries loaded that creation
 * then reuses. The registry store is asked before the libraries beside the executable, and a
 * failure there leads on to those libraries instead of ending the search. Library pointers handed
 * between the methods hold until FreeUnusedLibraries erases their entries.
 */
#include "platform/com/object_creator.h"

#include "platform/com/hresults.h"

#include <algorithm>
#include <dlfcn.h>
#include <unistd.h>

namespace com {
namespace {

using base::Failure;
using base::Result;

// How many CurVer links a name may follow before it counts as a loop.
constexpr int kMaxCurVerDepth = 8;

// Filters by name alone; Load decides whether the file really is a server. "libimage.so" and
// "libimage.so.2" pass, while a file named just ".so" does not.
bool LooksLikeServer(const std::filesystem::path& path) {
    std::string name = path.filename().string();
    return name.size() > 3 && (name.ends_with(".so") || name.find(".so.") != std::string::npos);
}

} // namespace

// One loaded file. It has no destructor that closes `handle`, so whoever drops an entry calls
// dlclose first, and releases `typeLibrary` before that because the provider's code lies in the
// library.
struct ObjectCreator::Library {
    std::filesystem::path path;
    void* handle = nullptr;
    DllGetClassObjectFunction getClassObject = nullptr;
    DllCanUnloadNowFunction canUnloadNow = nullptr;
    ComPtr<ITypeLibraryProvider> typeLibrary; // null when the server has none
};

Result<ComPtr<ITypeLibraryProvider>> TypeLibraryOf(DllGetClassObjectFunction getClassObject) {
    if (!getClassObject)
        return Failure{base::E_POINTER};
    void* object = nullptr;
    HRESULT hr = getClassObject(&kTypeLibraryClsid, &ITypeLibraryProvider::kIid, &object);
    // A server that reports success but hands back null counts as E_FAIL, so a successful result
    // holds an object. Adopt takes over the reference the server already added.
    if (base::Failed(hr) || !object)
        return Failure{base::Failed(hr) ? hr : base::E_FAIL};
    return ComPtr<ITypeLibraryProvider>::Adopt(static_cast<ITypeLibraryProvider*>(object));
}

Result<std::string> ProgIdFromClassId(const RegistryStore& store, const Clsid& clsid) {
    auto value = store.QueryValue("CLSID\\" + clsid.ToString() + "\\ProgID");
    if (!value)
        return Failure{value.Error()};
    // A class without a ProgID is an empty string, not an error; an error means the store itself
    // could not be queried.
    return value->value_or(std::string());
}

ObjectCreator::ObjectCreator(RegistryStore store, std::filesystem::path besideFolder)
    : m_store(std::move(store)), m_besideFolder(std::move(besideFolder)) {}

ObjectCreator::~ObjectCreator() {
    // Objects the program still holds may live in a library; such a library stays loaded.
    for (auto& library : m_libraries) {
        // The provider must go while its code is still mapped: releasing it after dlclose would
        // call into unloaded memory. A library without DllCanUnloadNow is not closed.
        library->typeLibrary = nullptr;
        if (library->canUnloadNow && library->canUnloadNow() == base::S_OK)
            ::dlclose(library->handle);
    }
}

std::filesystem::path ObjectCreator::ExecutableFolder() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // The empty path tells BesideLibraries that there is no folder to scan.
    if (error)
        return {};
    return self.parent_path();
}

Result<ObjectCreator::Library*> ObjectCreator::Load(const std::filesystem::path& path) {
    std::error_code error;
    // Two spellings of a path, or a symbolic link and its target, give the same canonical path and
    // so share one entry and one handle.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    if (error)
        canonical = path;
    for (auto& library : m_libraries)
        if (library->path == canonical)
            return library.get();
    // RTLD_NOW makes a missing symbol fail here rather than in a later call. RTLD_LOCAL keeps the
    // servers' equally named entry points out of the symbol lookup of libraries loaded later.
    void* handle = ::dlopen(canonical.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return Failure{CO_E_DLLNOTFOUND};
    auto getClassObject = reinterpret_cast<DllGetClassObjectFunction>(::dlsym(handle, "DllGetClassObject"));
    if (!getClassObject) {
        ::dlclose(handle);
        return Failure{CO_E_ERRORINDLL};
    }
    auto library = std::make_unique<Library>();
    library->path = canonical;
    library->handle = handle;
    library->getClassObject = getClassObject;
    library->canUnloadNow = reinterpret_cast<DllCanUnloadNowFunction>(::dlsym(handle, "DllCanUnloadNow"));
    // A server without a type library is still kept; it can create classes but takes no part in
    // name lookup.
    if (auto provider = TypeLibraryOf(getClassObject))
        library->typeLibrary = *provider;
    m_libraries.push_back(std::move(library));
    // The vector holds unique_ptrs, so this address stays good when later loads make the vector
    // grow.
    return m_libraries.back().get();
}

std::vector<ObjectCreator::Library*> ObjectCreator::BesideLibraries() {
    if (!m_besideScanned && !m_besideFolder.empty()) {
        // Set before the scan, so an unreadable folder is not tried again on each lookup;
        // FreeUnusedLibraries resets it.
        m_besideScanned = true;
        std::vector<std::filesystem::path> candidates;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_besideFolder, error))
            if (entry.is_regular_file(error) && LooksLikeServer(entry.path()))
                candidates.push_back(entry.path());
        // Directory order is unspecified. Sorting fixes the load order, and with it which of two
        // newly found servers is asked first about a class both hold.
        std::sort(candidates.begin(), candidates.end());
        for (const auto& candidate : candidates)
            (void)Load(candidate); // a file that is no server is simply passed over
    }
    std::vector<Library*> beside;
    std::error_code error;
    std::filesystem::path folder = std::filesystem::weakly_canonical(m_besideFolder, error);
    // Goes through m_libraries rather than the candidates, so servers in this folder that were
    // loaded through the registry are included.
    for (auto& library : m_libraries)
        if (library->path.parent_path() == folder)
            beside.push_back(library.get());
    return beside;
}

Result<ComPtr<IClassFactory>> ObjectCreator::ClassObjectFrom(Library& library, const Clsid& clsid) {
    void* object = nullptr;
    HRESULT hr = library.getClassObject(&clsid, &IClassFactory::kIid, &object);
    if (base::Failed(hr) || !object)
        return Failure{base::Failed(hr) ? hr : base::E_FAIL};
    return ComPtr<IClassFactory>::Adopt(static_cast<IClassFactory*>(object));
}

Result<Clsid> ObjectCreator::ClassIdFromName(std::string_view name) {
    if (auto braced = base::Guid::Parse(name))
        return *braced;
    auto tree = m_store.Read();
    if (tree) {
        std::string current(name);
        // Eight keys are looked at in all, the given name's included, so two names whose CurVer
        // values point at each other end the loop. Typically "Kavro.Image" has a CurVer of
        // "Kavro.Image.1", whose key holds the CLSID, and the second pass returns it.
        for (int depth = 0; depth < kMaxCurVerDepth; ++depth) {
            RegistryKey* key = tree->Find(current);
            // Find takes whole paths, so a name with a backslash could reach a key that is no
            // ProgID. This applies to CurVer values as well. Each break here gives up the ProgID
            // step only; the type libraries are still tried.
            if (!key || current.find('\\') != std::string::npos)
                break;
            if (RegistryKey* clsidKey = key->Child("CLSID"); clsidKey && clsidKey->DefaultValue()) {
                if (auto clsid = base::Guid::Parse(*clsidKey->DefaultValue()))
                    return *clsid;
                break;
            }
            RegistryKey* curVer = key->Child("CurVer");
            if (!curVer || !curVer->DefaultValue())
                break;
            current = *curVer->DefaultValue();
        }
    }
    // A library-qualified name ("KAVRO200LibCtl.KavroImage"): the registered type libraries.
    if (tree && name.find('.') != std::string_view::npos) {
        if (RegistryKey* libraries = tree->Find("TypeLib")) {
            for (const std::string& guid : libraries->ChildNames()) {
                RegistryKey* versions = libraries->Child(guid);
                for (const std::string& version : versions->ChildNames()) {
                    RegistryKey* file = tree->Find("TypeLib\\" + guid + "\\" + version + "\\Module");
                    if (!file || !file->DefaultValue())
                        continue;
                    // Class names are read from the library's own description, so the file has to
                    // be loaded, and it stays loaded even when it does not know the name.
                    auto library = Load(*file->DefaultValue());
                    if (library && (*library)->typeLibrary)
                        if (const CoclassInfo* coclass =
                                FindClassByName((*library)->typeLibrary->Library(), name))
                            return coclass->clsid;
                }
            }
        }
    }
    // Reached also when the store could not be read, and for names without a dot.
    for (Library* library : BesideLibraries())
        if (library->typeLibrary)
            if (const CoclassInfo* coclass = FindClassByName(library->typeLibrary->Library(), name))
                return coclass->clsid;
    return Failure{base::CO_E_CLASSSTRING};
}

Result<ComPtr<IClassFactory>> ObjectCreator::GetClassObject(const Clsid& clsid) {
    for (const auto& [known, factory] : m_programClasses)
        if (known == clsid)
            return factory;
    // An unreadable store, an empty value, a file that does not load and a server that refuses the
    // class all fall through to the libraries beside the executable. Their own error codes are
    // dropped in favour of REGDB_E_CLASSNOTREG.
    auto server = m_store.QueryValue("CLSID\\" + clsid.ToString() + "\\InprocServer32");
    if (server && *server && !(*server)->empty()) {
        auto library = Load(**server);
        if (library) {
            auto factory = ClassObjectFrom(**library, clsid);
            if (factory)
                return factory;
        }
    }
    for (Library* library : BesideLibraries()) {
        auto factory = ClassObjectFrom(*library, clsid);
        if (factory)
            return factory;
    }
    return Failure{base::REGDB_E_CLASSNOTREG};
}

Result<ComPtr<IUnknown>> ObjectCreator::CreateInstance(const Clsid& clsid, const Iid& iid) {
    // Built-in and stock classes come before GetClassObject, so a class object registered by the
    // program under one of their identifiers is not used here.
    if (auto builtIn = CreateBuiltInObject(clsid)) {
        void* object = nullptr;
        HRESULT hr = (*builtIn)->QueryInterface(iid, &object);
        if (base::Failed(hr))
            return Failure{hr};
        // The pointer is the one answered for `iid`, merely held as IUnknown. It carries its own
        // reference, so it outlives `builtIn`.
        return ComPtr<IUnknown>::Adopt(static_cast<IUnknown*>(object));
    }
    auto factory = GetClassObject(clsid);
    if (!factory)
        return Failure{factory.Error()};
    void* object = nullptr;
    HRESULT hr = (*factory)->CreateInstance(nullptr, iid, &object);
    if (base::Failed(hr) || !object)
        return Failure{base::Failed(hr) ? hr : base::E_FAIL};
    return ComPtr<IUnknown>::Adopt(static_cast<IUnknown*>(object));
}

Result<ComPtr<IUnknown>> ObjectCreator::CreateInstance(std::string_view name, const Iid& iid) {
    auto clsid = ClassIdFromName(name);
    if (!clsid)
        return Failure{clsid.Error()};
    return CreateInstance(*clsid, iid);
}

void ObjectCreator::RegisterClassObject(const Clsid& clsid, ComPtr<IClassFactory> factory) {
    for (auto& [known, existing] : m_programClasses)
        if (known == clsid) {
            // Registering an identifier again replaces the earlier class object, so each
            // identifier occurs once in the table.
            existing = std::move(factory);
            return;
        }
    m_programClasses.emplace_back(clsid, std::move(factory));
}

ObjectFactory ObjectCreator::Factory() {
    // The function captures this creator by pointer, so whatever keeps it, such as a property bag,
    // must not call it after the creator is gone.
    return [this](const Clsid& clsid) { return CreateInstance(clsid); };
}

size_t ObjectCreator::FreeUnusedLibraries() {
    size_t closed = 0;
    for (auto it = m_libraries.begin(); it != m_libraries.end();) {
        Library& library = **it;
        library.typeLibrary = nullptr; // the provider is itself no object of the module count
        if (library.canUnloadNow && library.canUnloadNow() == base::S_OK) {
            ::dlclose(library.handle);
            it = m_libraries.erase(it);
            ++closed;
        } else {
            // The library stays, so it needs its provider back, or its class names could no longer
            // be resolved.
            if (auto provider = TypeLibraryOf(library.getClassObject))
                library.typeLibrary = *provider;
            ++it;
        }
    }
    // The next lookup scans the folder again; otherwise a server closed here would not be found
    // any more.
    m_besideScanned = false;
    return closed;
}

} // namespace com
