#pragma once
// A launcher that records what would be started instead of starting it.

#include "platform/base/result.h"
#include "platform/shell/launcher.h"
#include "platform/shell/shell_errors.h"

#include <string>
#include <vector>

namespace shellfixture {

class RecordingLauncher final : public shell::Launcher {
public:
    base::Result<void> Launch(const std::vector<std::string>& arguments,
                              const std::string& workingFolder) override {
        launched.push_back(arguments);
        folders.push_back(workingFolder);
        if (fails)
            return base::Failure{shell::kOpenerFailed};
        return {};
    }

    std::vector<std::vector<std::string>> launched;
    std::vector<std::string> folders;
    // Answer every launch as a program that could not be started.
    bool fails = false;
};

} // namespace shellfixture
