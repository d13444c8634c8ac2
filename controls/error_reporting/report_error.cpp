#include "controls/error_reporting/report_error.h"

#include "platform/base/error_info.h"

#include <new>
#include <optional>

namespace controls {
namespace {

// The engine code a value stands for, or nothing when the value passes through unchanged.
std::optional<int> EngineCodeOf(base::HRESULT value) {
    if (value >= kFirstBareCode && value <= 0xFFFF)
        return value;
    if (base::IsInterfaceError(value))
        return static_cast<int>(static_cast<uint32_t>(value) & 0xFFFFu);
    return std::nullopt;
}

// Cuts a text to the loader's limit without splitting a UTF-8 sequence.
std::string_view Truncated(std::string_view text) {
    if (text.size() <= kMaxErrorTextLength)
        return text;
    size_t length = kMaxErrorTextLength;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return text.substr(0, length);
}

} // namespace

base::HRESULT ReportError(const ErrorCatalog& catalog, std::string_view sourceProgId,
                          base::HRESULT codeOrResult) {
    std::optional<int> code = EngineCodeOf(codeOrResult);
    if (!code)
        return codeOrResult;
    base::HRESULT result = base::InterfaceError(static_cast<uint32_t>(*code));
    try {
        base::ErrorInfo info;
        info.interfaceId = base::kNullGuid;
        info.source = std::string(sourceProgId);
        info.description = std::string(Truncated(catalog.Text(*code).value_or(kUnknownErrorText)));
        info.helpFile = std::string(catalog.helpFile);
        info.helpContext = static_cast<uint32_t>(*code);
        base::SetThreadErrorInfo(std::move(info));
    } catch (const std::bad_alloc&) {
        // No error information, but the caller still learns of the failure.
    }
    return result;
}

base::HRESULT ReportError(const ErrorCatalog& catalog, const base::Guid& classId, const ProgIdLookup& lookup,
                          base::HRESULT codeOrResult) {
    std::string progId;
    if (lookup && EngineCodeOf(codeOrResult)) {
        try {
            progId = lookup(classId);
        } catch (const std::bad_alloc&) {
            progId.clear();
        }
    }
    return ReportError(catalog, progId, codeOrResult);
}

} // namespace controls
