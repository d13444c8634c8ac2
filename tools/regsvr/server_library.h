#pragma once
// An in-process server library opened for registration: loaded, and checked to export the four
// entry points of a server before anyone calls one of them.

#include "platform/base/hresult.h"

#include <memory>
#include <string>

namespace regsvr {

class ServerLibrary {
public:
    // The library at `path` (a bare name counts as a file of the current folder, not a name for
    // the loader to search). On failure `error` says what is wrong, naming the library.
    static std::unique_ptr<ServerLibrary> Open(const std::string& path, std::string& error);
    ~ServerLibrary();
    ServerLibrary(const ServerLibrary&) = delete;
    ServerLibrary& operator=(const ServerLibrary&) = delete;

    const std::string& Path() const { return m_path; }
    base::HRESULT Register() const { return m_register(); }
    base::HRESULT Unregister() const { return m_unregister(); }

private:
    using EntryPoint = base::HRESULT (*)();
    ServerLibrary() = default;

    std::string m_path;
    void* m_handle = nullptr;
    EntryPoint m_register = nullptr;
    EntryPoint m_unregister = nullptr;
};

} // namespace regsvr
