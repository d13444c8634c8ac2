// The text controls' printer: the print layer's default printer and its job calls.

#include "hypertext/print/printer_access.h"

#include "platform/print/printer.h"

namespace hypertext {
namespace {

// Adapts the print layer's results to the interface PrintRange works through. It keeps no state:
// the context passed to each call identifies the job.
class PrintLayerPrinter final : public PrinterAccess {
public:
    base::Result<OwnedDc> OpenDefaultPrinter() override {
        base::Result<print::PrinterDC> printer = print::OpenDefaultPrinter();
        if (!printer)
            return base::Failure{printer.Error()};
        // Release hands the context over, leaving the returned OwnedDc as its one owner.
        return OwnedDc(printer->Release());
    }
    base::Result<void> StartDoc(gdi::HDC dc, std::string_view documentName) override {
        // The job number is dropped, since callers need only success or the error.
        base::Result<int32_t> job = print::StartDoc(dc, documentName);
        if (!job)
            return base::Failure{job.Error()};
        return {};
    }
    base::Result<void> StartPage(gdi::HDC dc) override { return print::StartPage(dc); }
    base::Result<void> EndPage(gdi::HDC dc) override { return print::EndPage(dc); }
    base::Result<void> EndDoc(gdi::HDC dc) override { return print::EndDoc(dc); }
    // The interface has no way to report a failed cancel, so the result is discarded.
    void AbortDoc(gdi::HDC dc) override { (void)print::AbortDoc(dc); }
    void TransparentStretchBlt(gdi::HDC dc, const imaging::RectXYWH& destination, gdi::HDC source,
                               const imaging::RectXYWH& block, gdi::ColorRef key) override {
        (void)print::TransparentStretchBlt(dc, destination.left, destination.top, destination.width,
                                           destination.height, source, block.left, block.top, block.width,
                                           block.height, key);
    }
};

} // namespace

// Defines the same function as no_printer.cpp, so a program can link only one of the two. The
// object is created on the first call and shared afterwards.
PrinterAccess& DefaultPrinterAccess() {
    static PrintLayerPrinter printer;
    return printer;
}

} // namespace hypertext
