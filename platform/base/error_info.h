#pragma once
// The per-thread error information that a failing method leaves for its caller: description,
// source (the ProgID of the class that failed), help file, help context and interface.

#include "platform/base/guid.h"

#include <cstdint>
#include <optional>
#include <string>

namespace base {

struct ErrorInfo {
    Guid interfaceId;
    std::string source;
    std::string description;
    std::string helpFile;
    uint32_t helpContext = 0;
};

// Makes this the thread's current error information (replacing any before it).
void SetThreadErrorInfo(ErrorInfo info);
// Takes the thread's current error information; the thread has none afterwards.
std::optional<ErrorInfo> TakeThreadErrorInfo();
// Looks without taking.
const std::optional<ErrorInfo>& PeekThreadErrorInfo();
void ClearThreadErrorInfo();

} // namespace base
