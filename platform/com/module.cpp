/*
 * Serves a module's classes and registers them. A class request finds the matching entry and wraps
 * it in a factory, which calls the entry's create function for each instance; one special class
 * identifier gives the type library's description instead. Registration and unregistration build
 * the same script from the class entries and the type library, then apply it to the default
 * registry store with the module's own path as variables.
 */
#include "platform/com/module.h"

#include "platform/com/registry_store.h"

#include <dlfcn.h>

namespace com {
namespace {

// Holds references to the module and the class entry, not copies, so both must outlive every
// factory handed out.
class ClassFactory final : public Object<IClassFactory> {
public:
    ClassFactory(Module& module, const ClassEntry& entry) : m_module(module), m_entry(entry) {}

    HRESULT CreateInstance(IUnknown* outer, const Iid& iid, void** object) override {
        if (!object)
            return base::E_POINTER;
        *object = nullptr;
        if (outer)
            return base::CLASS_E_NOAGGREGATION;
        // Creation can fail in two ways: an error, which is passed on as it is, or success with a
        // null object, which is reported as out of memory.
        auto created = m_entry.create(m_module);
        if (!created)
            return created.Error();
        if (!*created)
            return base::E_OUTOFMEMORY;
        return (*created)->QueryInterface(iid, object);
    }

    HRESULT LockServer(bool lock) override {
        if (lock)
            m_module.Lock();
        else
            m_module.Unlock();
        return base::S_OK;
    }

private:
    Module& m_module;
    const ClassEntry& m_entry;
};

class TypeLibraryProvider final : public Object<ITypeLibraryProvider> {
public:
    explicit TypeLibraryProvider(const LibraryInfo& library) : m_library(library) {}
    const LibraryInfo& Library() override { return m_library; }

private:
    const LibraryInfo& m_library;
};

} // namespace

// The type library identifier is checked before the class list. An entry without a coclass or a
// create function is passed over, so asking for it ends in CLASS_E_CLASSNOTAVAILABLE.
HRESULT Module::GetClassObject(const Clsid& clsid, const Iid& iid, void** object) {
    if (!object)
        return base::E_POINTER;
    *object = nullptr;
    if (clsid == kTypeLibraryClsid)
        return MakeObject<TypeLibraryProvider>(m_library)->QueryInterface(iid, object);
    for (const ClassEntry& entry : m_classes)
        if (entry.coclass && entry.coclass->clsid == clsid && entry.create)
            return MakeObject<ClassFactory>(*this, entry)->QueryInterface(iid, object);
    return base::CLASS_E_CLASSNOTAVAILABLE;
}

// The module's own address is what identifies the library, so the Module must be a static object
// inside it; one on the heap belongs to no loaded image.
base::Result<std::filesystem::path> Module::ModulePath() const {
    return LibraryPathOf(this);
}

base::Result<std::filesystem::path> LibraryPathOf(const void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return base::Failure{base::E_FAIL};
    std::error_code error;
    // canonical() resolves symbolic links and needs the file to exist; the error_code form reports
    // a failure there instead of throwing.
    std::filesystem::path path = std::filesystem::canonical(info.dli_fname, error);
    if (error)
        return base::Failure{base::E_FAIL};
    return path;
}

base::Result<ScriptVariables> Module::Variables() const {
    auto path = ModulePath();
    if (!path)
        return base::Failure{path.Error()};
    // MODULEDIR ends in exactly one added slash: /opt/app/libx.so gives /opt/app/, while a library
    // directly in / keeps / as it is.
    std::string folder = path->parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return ScriptVariables{{"MODULE", path->string()}, {"MODULEDIR", folder}};
}

// Both registering and unregistering take their keys from here, so a key added to a class script
// is covered in both directions. Class keys come first, in table order, then those of the type
// library.
RegistrationScript Module::FullScript() const {
    RegistrationScript script;
    for (const ClassEntry& entry : m_classes) {
        if (!entry.script)
            continue;
        for (ScriptKey& key : entry.script())
            script.push_back(std::move(key));
    }
    for (ScriptKey& key : TypeLibraryScript(m_library.guid.ToString(), m_library.majorVersion,
                                            m_library.minorVersion, std::string(m_library.helpString)))
        script.push_back(std::move(key));
    return script;
}

HRESULT Module::RegisterServer() {
    // Without the module's path there is nothing valid to write for MODULE, so registration stops
    // before the store is touched.
    auto variables = Variables();
    if (!variables)
        return base::SELFREG_E_CLASS;
    RegistrationScript script = FullScript();
    auto written = RegistryStore::Default().Update([&](RegistryTree& tree) -> base::Result<void> {
        ApplyRegistration(tree, script, *variables);
        return {};
    });
    return written ? base::S_OK : base::SELFREG_E_CLASS;
}

HRESULT Module::UnregisterServer() {
    auto variables = Variables();
    // Unlike registration, removal goes on when the path cannot be found, using an empty set of
    // variables.
    ScriptVariables values = variables ? *variables : ScriptVariables{};
    RegistrationScript script = FullScript();
    auto written = RegistryStore::Default().Update([&](RegistryTree& tree) -> base::Result<void> {
        ApplyUnregistration(tree, script, values);
        return {};
    });
    // Keys that are already gone are no failure; a store that cannot be read or written is,
    // since answering success would leave the caller believing the classes were removed.
    return written ? base::S_OK : base::SELFREG_E_CLASS;
}

} // namespace com
