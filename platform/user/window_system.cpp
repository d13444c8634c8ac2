/*
 * Picks the backend from the caller's choice and the environment, then installs it in the shared
 * window system state. Each successful path of InitializeWindowSystem ends in InstallBackend, so
 * its refusal to swap backends while windows exist holds for them all.
 */
#include "platform/user/window_system.h"

#include <cstdlib>

#include "platform/base/hresult.h"
#include "platform/user/detail/state.h"
#include "platform/user/detail/thread_queue.h"
#include "platform/user/headless_backend.h"
#include "platform/user/sdl_backend.h"

namespace user {

namespace {

// A variable that is set but empty counts as not set.
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

bool DisplayPresent() {
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

} // namespace

base::Result<void> InstallBackend(std::unique_ptr<Backend> backend) {
    detail::WindowSystem& system = detail::System();
    if (!backend || system.windows.Count() != 0)
        return base::Failure{base::E_FAIL};
    // Cleared before the next line destroys the old backend, so this pointer does not outlive its
    // target.
    system.eventBackend = nullptr;
    system.backend = std::move(backend);
    // The installing thread becomes the interface thread.
    system.interfaceThread = detail::CurrentThreadId();
    if (system.backend->HasEventSource())
        system.eventBackend = system.backend.get();
    // The new backend has not seen the current cursor shape yet, so it is told here.
    system.backend->SetCursorShape(system.shownCursor);
    return {};
}

base::Result<void> InitializeWindowSystem(BackendChoice choice) {
    if (choice == BackendChoice::Headless)
        return InstallBackend(std::make_unique<HeadlessBackend>());
    if (choice == BackendChoice::Automatic && !DisplayPresent())
        return InstallBackend(std::make_unique<HeadlessBackend>());
    // Without a display SDL is not started at all (its probes would only print their failures),
    // unless the caller named its driver.
    if (choice == BackendChoice::Sdl && !DisplayPresent() && !IsSet("SDL_VIDEODRIVER"))
        return base::Failure{base::E_FAIL};
    base::Result<std::unique_ptr<Backend>> sdl = CreateSdlBackend();
    if (!sdl.Ok()) {
        // An explicit request for SDL reports the error; Automatic goes on headless.
        if (choice == BackendChoice::Sdl)
            return base::Failure{sdl.Error()};
        return InstallBackend(std::make_unique<HeadlessBackend>());
    }
    return InstallBackend(std::move(sdl).Value());
}

Backend& ActiveBackend() {
    return detail::CurrentBackend();
}

} // namespace user
