/*
 * Guards a print target with a three-state job order. Each job call checks m_state first and
 * answers kJobOutOfOrder without touching the target when the order is wrong. StartPage keeps the
 * page that the target lends in m_page, and the drawing calls forward to it or do nothing while it
 * is null. m_page is set only in the Page state, so drawing tests the pointer and not the state.
 */
#include "platform/print/printer_device.h"

#include "platform/print/print_result.h"

namespace print {

// Members are built in the order of their declaration, so m_target is ready when m_caps asks it
// for its medium. The target must not be null.
PrinterDevice::PrinterDevice(std::unique_ptr<PrintTarget> target)
    : m_target(std::move(target)), m_caps(PrinterCaps(m_target->PageMedium())) {}

PrinterDevice::~PrinterDevice() {
    if (m_state != State::Idle)
        (void)AbortDoc();
}

base::Result<int32_t> PrinterDevice::StartDoc(std::string_view documentName) {
    if (m_state != State::Idle)
        return base::Failure{kJobOutOfOrder};
    // The state moves on only when the target has started the job, so after a failure StartDoc can
    // be called again.
    base::Result<int32_t> job = m_target->StartDoc(documentName);
    if (job)
        m_state = State::Document;
    return job;
}

base::Result<void> PrinterDevice::StartPage() {
    if (m_state != State::Document)
        return base::Failure{kJobOutOfOrder};
    base::Result<PageDevice*> page = m_target->StartPage();
    if (!page)
        return base::Failure{page.Error()};
    m_page = *page;
    m_state = State::Page;
    return {};
}

base::Result<void> PrinterDevice::EndPage() {
    if (m_state != State::Page)
        return base::Failure{kJobOutOfOrder};
    // The page is dropped before the target is called, so even when EndPage fails nothing draws
    // through the old pointer and the document stays open.
    m_page = nullptr;
    m_state = State::Document;
    return m_target->EndPage();
}

base::Result<void> PrinterDevice::EndDoc() {
    if (m_state == State::Idle)
        return base::Failure{kJobOutOfOrder};
    // Starts as a success, so without an open page the document's result is the answer. When
    // ending the page fails, the document is still ended, but the page's failure is reported.
    base::Result<void> page;
    if (m_state == State::Page)
        page = EndPage();
    m_state = State::Idle;
    base::Result<void> document = m_target->EndDoc();
    return page ? document : page;
}

base::Result<void> PrinterDevice::AbortDoc() {
    if (m_state == State::Idle)
        return base::Failure{kJobOutOfOrder};
    m_page = nullptr;
    m_state = State::Idle;
    return m_target->AbortDoc();
}

gdi::Region PrinterDevice::DrawableArea() {
    return gdi::Region(gdi::Rect{0, 0, m_caps.width, m_caps.height});
}

void PrinterDevice::FillArea(const gdi::Region& area, const gdi::Paint& paint) {
    if (m_page)
        m_page->FillArea(area, paint);
}

void PrinterDevice::FillPolygon(std::span<const gdi::Point> points, gdi::PolyFillMode mode,
                                const gdi::Paint& paint, const gdi::Region& clip) {
    if (m_page)
        m_page->FillPolygon(points, mode, paint, clip);
}

void PrinterDevice::DrawLine(gdi::Point from, gdi::Point to, int32_t width, const gdi::Paint& paint,
                             const gdi::Region& clip) {
    if (m_page)
        m_page->DrawLine(from, to, width, paint, clip);
}

void PrinterDevice::DrawGlyphs(const gdi::GlyphRun& run, const gdi::Region& clip) {
    if (m_page)
        m_page->DrawGlyphs(run, clip);
}

void PrinterDevice::Transfer(const gdi::ImageTransfer& transfer, const gdi::Region& clip) {
    if (m_page)
        m_page->Transfer(transfer, clip);
}

void PrinterDevice::TransferKeyed(const gdi::ImageTransfer& transfer, gdi::ColorRef key,
                                  const gdi::Region& clip) {
    if (m_page)
        m_page->TransferKeyed(transfer, key, clip);
}

gdi::ColorRef PrinterDevice::SetPixel(gdi::Point point, gdi::ColorRef colour) {
    if (!m_page)
        return gdi::CLR_INVALID;
    return m_page->SetPixel(point, colour);
}

} // namespace print
