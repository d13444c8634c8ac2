#pragma once
// PrinterAccess: how printing reaches a printer. It opens the default printer as a device context
// whose pixels are the printer's (HORZRES by VERTRES of the printable area, its dpi in
// LOGPIXELSX and LOGPIXELSY) and runs the job calls on that context. The context comes back as
// an owner; deleting it ends a job that is still open.
//
// Interface thread only.

#include "hypertext/engine/owned_gdi.h"
#include "imaging/blits/rect_xywh.h"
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
    // Stretches a block of source onto the page, COLORONCOLOR, leaving the source's pixels of the
    // key colour as paper.
    virtual void TransparentStretchBlt(gdi::HDC dc, const imaging::RectXYWH& destination, gdi::HDC source,
                                       const imaging::RectXYWH& block, gdi::ColorRef key) = 0;
};

// The printer the text controls print on: the print layer's default printer (platform/print),
// found afresh for every job.
PrinterAccess& DefaultPrinterAccess();

} // namespace hypertext
