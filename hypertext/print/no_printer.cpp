// The machine's printer as the text controls see it, while no print layer is bound: none.

#include "hypertext/print/printer_access.h"

#include "platform/base/hresult.h"

namespace hypertext {
namespace {

// ERROR_INVALID_PRINTER_NAME, as a print layer answers when no printer is set up.
constexpr base::HRESULT kNoPrinter = base::Hr(0x80070709);

class NoPrinter final : public PrinterAccess {
public:
    base::Result<OwnedDc> OpenDefaultPrinter() override { return base::Failure{kNoPrinter}; }
    base::Result<void> StartDoc(gdi::HDC, std::string_view) override { return base::Failure{kNoPrinter}; }
    base::Result<void> StartPage(gdi::HDC) override { return base::Failure{kNoPrinter}; }
    base::Result<void> EndPage(gdi::HDC) override { return base::Failure{kNoPrinter}; }
    base::Result<void> EndDoc(gdi::HDC) override { return base::Failure{kNoPrinter}; }
    void AbortDoc(gdi::HDC) override {}
};

} // namespace

PrinterAccess& DefaultPrinterAccess() {
    static NoPrinter printer;
    return printer;
}

} // namespace hypertext
