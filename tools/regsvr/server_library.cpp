/*
 * Opens a library in stages, each with its own error text, and builds the object only once the
 * file exists, the loader accepts it and every entry point resolves, so the stored function
 * pointers stay callable until the destructor closes the handle.
 */
#include "tools/regsvr/server_library.h"

#include <dlfcn.h>
#include <filesystem>

namespace regsvr {
namespace {

constexpr const char* kEntryPoints[] = {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                        "DllUnregisterServer"};

} // namespace

std::unique_ptr<ServerLibrary> ServerLibrary::Open(const std::string& path, std::string& error) {
    std::error_code failed;
    std::filesystem::path file = std::filesystem::absolute(path, failed);
    if (failed || !std::filesystem::is_regular_file(file, failed)) {
        error = "cannot load " + path + ": no such file";
        return nullptr;
    }
    // RTLD_NOW makes unresolved functions fail here instead of midway through a registration.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        error = "cannot load " + path + ": " + (reason ? reason : "unknown reason");
        return nullptr;
    }
    for (const char* entry : kEntryPoints) {
        if (!::dlsym(handle, entry)) {
            ::dlclose(handle);
            // `entry` points at a literal in kEntryPoints, not into the library, so it is still
            // readable after dlclose.
            error = path + " is not a server: it does not export " + entry;
            return nullptr;
        }
    }
    std::unique_ptr<ServerLibrary> library(new ServerLibrary());
    library->m_path = path;
    library->m_handle = handle;
    library->m_register = reinterpret_cast<EntryPoint>(::dlsym(handle, "DllRegisterServer"));
    library->m_unregister = reinterpret_cast<EntryPoint>(::dlsym(handle, "DllUnregisterServer"));
    return library;
}

ServerLibrary::~ServerLibrary() {
    if (m_handle)
        ::dlclose(m_handle);
}

} // namespace regsvr
