#pragma once
// Printing to the default printer: a printer context over the printable area of the printer's
// sheet (600 pixels per inch; HORZRES, VERTRES, LOGPIXELSX/Y, PHYSICALWIDTH/HEIGHT and
// PHYSICALOFFSETX/Y as GetDeviceCaps gives them) and the job calls on it. Drawing goes through
// the drawing layer's calls on the context; it reaches paper only between StartPage and EndPage.
// Interface thread only.

#include <cstdint>
#include <string_view>

#include "platform/base/result.h"
#include "platform/gdi/gdi_types.h"

namespace print {

// An open printer context, deleted (and any job still open on it aborted) when this goes.
class PrinterDC {
public:
    PrinterDC() = default;
    explicit PrinterDC(gdi::HDC dc) : m_dc(dc) {}
    ~PrinterDC() { Reset(); }
    PrinterDC(PrinterDC&& other) noexcept : m_dc(other.Release()) {}
    PrinterDC& operator=(PrinterDC&& other) noexcept;
    PrinterDC(const PrinterDC&) = delete;
    PrinterDC& operator=(const PrinterDC&) = delete;

    gdi::HDC Get() const { return m_dc; }
    explicit operator bool() const { return static_cast<bool>(m_dc); }
    // The printable area in printer pixels (HORZRES, VERTRES).
    int32_t PageWidth() const;
    int32_t PageHeight() const;
    // Hands the context on: the caller deletes it with DeleteDC.
    [[nodiscard]] gdi::HDC Release();
    void Reset();

private:
    gdi::HDC m_dc;
};

// The default printer of the backend in force (print_backend.h), or kNoPrinter.
[[nodiscard]] base::Result<PrinterDC> OpenDefaultPrinter();

// The job calls, each on a printer context (kNotPrinter for any other context). StartDoc answers
// the job's id; a second StartDoc while a document is open, and pages outside a document, are
// kJobOutOfOrder. EndDoc ends an open page first. EndDoc and AbortDoc end the document whatever
// they answer; a context deleted with its document open aborts it.
[[nodiscard]] base::Result<int32_t> StartDoc(gdi::HDC dc, std::string_view documentName);
[[nodiscard]] base::Result<void> StartPage(gdi::HDC dc);
[[nodiscard]] base::Result<void> EndPage(gdi::HDC dc);
[[nodiscard]] base::Result<void> EndDoc(gdi::HDC dc);
base::Result<void> AbortDoc(gdi::HDC dc);

// StretchBlt onto a printer context that leaves the source pixels of colour key as paper: a
// keyed frame prints without its background. Sampling is COLORONCOLOR, as StretchBlt's.
bool TransparentStretchBlt(gdi::HDC destination, int32_t x, int32_t y, int32_t width, int32_t height,
                           gdi::HDC source, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                           int32_t sourceHeight, gdi::ColorRef key);

} // namespace print
