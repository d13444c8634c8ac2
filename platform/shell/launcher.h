#pragma once
// Starting a program of the desktop (the opener of web addresses and help pages) without a
// shell: the arguments go to the program as they are, one argument each, whatever characters
// they hold. The program runs on by itself; its exit is collected in the background, so nothing
// waits for it and no finished child is left behind.

#include "platform/base/result.h"

#include <string>
#include <vector>

namespace shell {

class Launcher {
public:
    virtual ~Launcher() = default;
    // arguments[0] is the program, looked up in PATH. workingFolder "" keeps the current folder.
    // Fails with kOpenerFailed when the program cannot be started.
    [[nodiscard]] virtual base::Result<void> Launch(const std::vector<std::string>& arguments,
                                                    const std::string& workingFolder) = 0;
};

// posix_spawn with an argument vector.
class SpawnLauncher final : public Launcher {
public:
    [[nodiscard]] base::Result<void> Launch(const std::vector<std::string>& arguments,
                                            const std::string& workingFolder) override;
};

// The desktop's opener of addresses and files.
inline constexpr const char* kOpenerProgram = "xdg-open";

} // namespace shell
