/*
 * Connects drawing contexts to printer jobs. A job call goes through OnPrinter, which finds the
 * PrinterDevice behind the HDC and hands the call over, so no job state is kept here.
 * OpenDefaultPrinter builds that chain: the default target goes into a PrinterDevice, the device
 * into a context, and the context into a PrinterDC, which owns it. TransparentStretchBlt takes its
 * own way, turning both rectangles into device coordinates and passing the source's pixels to the
 * printer as one keyed transfer.
 */
#include "platform/print/printer.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/device_context.h"
#include "platform/print/print_result.h"
#include "platform/print/printer_device.h"

namespace print {
namespace {

// Null when the context has no device or one of another kind; the shared pointer keeps the device
// alive through the call.
std::shared_ptr<PrinterDevice> PrinterOf(gdi::HDC dc) {
    return std::dynamic_pointer_cast<PrinterDevice>(gdi::DeviceOf(dc));
}

// A job call on the printer behind dc; kNotPrinter for any other context.
template <class Call>
auto OnPrinter(gdi::HDC dc, Call call) -> decltype(call(std::declval<PrinterDevice&>())) {
    auto printer = PrinterOf(dc);
    if (!printer)
        return base::Failure{kNotPrinter};
    return call(*printer);
}

// An edge past the int32_t range stays at its limit instead of wrapping: 2147483000 + 1000 becomes
// 2147483647.
int32_t Limit(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

PrinterDC& PrinterDC::operator=(PrinterDC&& other) noexcept {
    // Moving onto itself would otherwise delete the context it is to keep.
    if (this != &other) {
        Reset();
        m_dc = other.Release();
    }
    return *this;
}

int32_t PrinterDC::PageWidth() const {
    return gdi::GetDeviceCaps(m_dc, gdi::HORZRES);
}

int32_t PrinterDC::PageHeight() const {
    return gdi::GetDeviceCaps(m_dc, gdi::VERTRES);
}

gdi::HDC PrinterDC::Release() {
    return std::exchange(m_dc, gdi::HDC());
}

void PrinterDC::Reset() {
    // Release empties m_dc first, so a second Reset finds nothing to delete.
    if (m_dc)
        gdi::DeleteDC(Release());
}

base::Result<PrinterDC> OpenDefaultPrinter() {
    base::Result<std::unique_ptr<PrintTarget>> target = OpenDefaultTarget();
    if (!target)
        return base::Failure{target.Error()};
    gdi::HDC dc = gdi::CreateDeviceDC(std::make_shared<PrinterDevice>(std::move(*target)));
    if (!dc)
        return base::Failure{base::E_OUTOFMEMORY};
    return PrinterDC(dc);
}

base::Result<int32_t> StartDoc(gdi::HDC dc, std::string_view documentName) {
    return OnPrinter(dc, [&](PrinterDevice& printer) { return printer.StartDoc(documentName); });
}

base::Result<void> StartPage(gdi::HDC dc) {
    return OnPrinter(dc, [](PrinterDevice& printer) { return printer.StartPage(); });
}

base::Result<void> EndPage(gdi::HDC dc) {
    return OnPrinter(dc, [](PrinterDevice& printer) { return printer.EndPage(); });
}

base::Result<void> EndDoc(gdi::HDC dc) {
    return OnPrinter(dc, [](PrinterDevice& printer) { return printer.EndDoc(); });
}

base::Result<void> AbortDoc(gdi::HDC dc) {
    return OnPrinter(dc, [](PrinterDevice& printer) { return printer.AbortDoc(); });
}

bool TransparentStretchBlt(gdi::HDC destination, int32_t x, int32_t y, int32_t width, int32_t height,
                           gdi::HDC source, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                           int32_t sourceHeight, gdi::ColorRef key) {
    auto target = gdi::LookupContext(destination);
    auto origin = gdi::LookupContext(source);
    auto printer = PrinterOf(destination);
    if (!target || !origin || !printer || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return false;
    const gdi::Surface* pixels = origin->device->Pixels();
    if (!pixels)
        return false;
    gdi::ImageTransfer transfer;
    transfer.destination =
        target->ToDevice(gdi::Rect{x, y, Limit(int64_t{x} + width), Limit(int64_t{y} + height)});
    transfer.source = origin->ToDevice(gdi::Rect{sourceX, sourceY, Limit(int64_t{sourceX} + sourceWidth),
                                                 Limit(int64_t{sourceY} + sourceHeight)});
    transfer.pixels = pixels;
    transfer.rop = 0xCC;
    // A rectangle that is empty after mapping counts as success with nothing drawn, unlike a zero
    // or negative size from the caller, which is refused above.
    if (transfer.destination.IsEmpty() || transfer.source.IsEmpty())
        return true;
    printer->TransferKeyed(transfer, target->Resolve(key), target->EffectiveClip());
    return true;
}

} // namespace print
