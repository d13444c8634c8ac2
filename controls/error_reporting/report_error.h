#pragma once
// ReportError: how a control's method or property hands a failure back to its caller. A bare
// engine code (1000 to 0xFFFF) and an HRESULT of the form 0x80040000 + code both become
// 0x80040000 + code, and the thread's error information is set to the code's text from the
// catalog ("Unknown Error" for a code without one), the source ProgID, the catalog's help file
// and the code as help context. Every other value (S_OK, S_FALSE and other success codes, and
// failures of other facilities such as E_FAIL) is passed back unchanged and sets nothing.

#include "controls/error_reporting/error_catalog.h"
#include "platform/base/guid.h"
#include "platform/base/hresult.h"

#include <functional>
#include <string>
#include <string_view>

namespace controls {

// Lowest bare engine code; smaller positive values are success codes such as S_FALSE.
constexpr int kFirstBareCode = 1000;

// The result to hand back to the caller, as described above. When the error information cannot
// be made (no memory) the result is still returned, without error information.
[[nodiscard]] base::HRESULT ReportError(const ErrorCatalog& catalog, std::string_view sourceProgId,
                                        base::HRESULT codeOrResult);

// The same, with the source looked up by class identifier (the registry store's ProgID of the
// class).
using ProgIdLookup = std::function<std::string(const base::Guid& classId)>;
[[nodiscard]] base::HRESULT ReportError(const ErrorCatalog& catalog, const base::Guid& classId,
                                        const ProgIdLookup& lookup, base::HRESULT codeOrResult);

// A control's reporter: its library's catalog and its own ProgID.
class ErrorReporter {
public:
    ErrorReporter(const ErrorCatalog& catalog, std::string sourceProgId)
        : m_catalog(&catalog), m_sourceProgId(std::move(sourceProgId)) {}

    [[nodiscard]] base::HRESULT Report(base::HRESULT codeOrResult) const {
        return ReportError(*m_catalog, m_sourceProgId, codeOrResult);
    }
    const std::string& SourceProgId() const { return m_sourceProgId; }

private:
    const ErrorCatalog* m_catalog;
    std::string m_sourceProgId;
};

} // namespace controls
