#pragma once
// PrinterAccess: how printing reaches a printer. It opens the default printer as a device context
// whose pixels are the printer's (HORZRES by VERTRES of the printable area, its dpi in
// LOGPIXELSX and LOGPIXELSY) and runs the job calls on that context. The context comes back as
// an owner; deleting it ends a job that is still open.
//
// Interface thread only.

#include "hypertext/engine/owned_gdi.h"
#include "platform/base/result.h"
#include "platform/gdi/gdi_types.h"

#include <string_view>

namespace hypertext {

class PrinterAccess {
public:
    virtual ~PrinterAccess() = default;
    // The default printer's context; a failure when there is no printer.
    [[nodiscard]] virtual base::Result<OwnedDc> OpenDefaultPrinter() = 0;
    [[nodiscard]] virtual base::Result<void> StartDoc(gdi::HDC dc, std::string_view documentName) = 0;
    [[nodiscard]] virtual base::Result<void> StartPage(gdi::HDC dc) = 0;
    [[nodiscard]] virtual base::Result<void> EndPage(gdi::HDC dc) = 0;
    // Ends an open page first.
    [[nodiscard]] virtual base::Result<void> EndDoc(gdi::HDC dc) = 0;
    // Cancels the job: nothing of it is printed.
    virtual void AbortDoc(gdi::HDC dc) = 0;
};

// The printer the text controls print on. Until a print layer is bound here the machine has no
// printer: every open fails and nothing is printed.
PrinterAccess& DefaultPrinterAccess();

} // namespace hypertext
