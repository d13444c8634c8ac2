/*
 * Holds one optional error record per thread, so no locking is needed and a record is visible only
 * to the thread that set it.
 */
#include "platform/base/error_info.h"

#include <utility>

namespace base {
namespace {

std::optional<ErrorInfo>& Current() {
    thread_local std::optional<ErrorInfo> current;
    return current;
}

} // namespace

void SetThreadErrorInfo(ErrorInfo info) {
    Current() = std::move(info);
}

std::optional<ErrorInfo> TakeThreadErrorInfo() {
    std::optional<ErrorInfo> info = std::move(Current());
    // A moved-from optional still counts as holding a value.
    Current().reset();
    return info;
}

const std::optional<ErrorInfo>& PeekThreadErrorInfo() {
    return Current();
}

void ClearThreadErrorInfo() {
    Current().reset();
}

} // namespace base
