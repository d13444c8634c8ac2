#pragma once
// Opening a document or a web address with the desktop's handler for it (the "open" operation
// of the user's web browser for an address). The shell layer provides the real executor, which
// hands the file to its handler as one argument and never through a command interpreter; tests
// record.
//
// Interface thread only.

#include "platform/base/hresult.h"
#include "platform/base/result.h"

#include <cstdint>
#include <string_view>

namespace forms {

struct ShellRequest {
    uint32_t owner = 0;         // the window the request comes from
    std::string_view operation; // "open"
    std::string_view file;
    std::string_view parameters;
    std::string_view folder; // the working folder of the handler
    int32_t showCommand = 1; // 1: a normal window
};

class ShellExecutor {
public:
    virtual ~ShellExecutor() = default;
    [[nodiscard]] virtual base::Result<void> Execute(const ShellRequest& request) = 0;
};

} // namespace forms
