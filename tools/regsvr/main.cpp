// kavro-regsvr [/u] <library>: registers an in-process server library into the registry store
// (KAVRO_REGISTRY, else the XDG config folder), or with /u unregisters it.

#include "platform/com/module.h"
#include "platform/com/registry_store.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>

int main(int argc, char** argv) {
    bool unregister = false;
    const char* library = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "/u") == 0 || std::strcmp(argv[i], "-u") == 0)
            unregister = true;
        else if (!library)
            library = argv[i];
        else
            library = nullptr, i = argc;
    }
    if (!library) {
        std::fprintf(stderr, "usage: kavro-regsvr [/u] <library>\n");
        return 2;
    }
    void* handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "kavro-regsvr: cannot load %s: %s\n", library, ::dlerror());
        return 1;
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto function = reinterpret_cast<com::DllRegisterServerFunction>(::dlsym(handle, entry));
    if (!function) {
        std::fprintf(stderr, "kavro-regsvr: %s has no %s\n", library, entry);
        return 1;
    }
    base::HRESULT hr = function();
    if (base::Failed(hr)) {
        std::fprintf(stderr, "kavro-regsvr: %s failed in %s (0x%08X)\n", entry, library,
                     static_cast<unsigned>(hr));
        return 1;
    }
    std::printf("%s succeeded in %s (store %s)\n", entry, library, com::RegistryStore::DefaultPath().c_str());
    return 0;
}
