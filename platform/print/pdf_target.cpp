/*
 * Runs one document at a time through cairo: StartDoc opens the output and then the PDF stream on
 * it, pages are drawn through m_context, and CloseDocument finishes the stream before the output
 * is delivered or dropped. Cairo calls WriteToOutput when it has bytes, also while finishing, so
 * the output must stay open until the surface is closed.
 */
#include "platform/print/pdf_target.h"

#include <cairo-pdf.h>
#include <string>

#include "platform/print/print_result.h"

namespace print {

PdfTarget::PdfTarget(const Medium& medium, std::unique_ptr<JobOutput> output)
    : m_medium(medium), m_output(std::move(output)) {}

PdfTarget::~PdfTarget() {
    if (m_surface)
        (void)AbortDoc();
}

cairo_status_t PdfTarget::WriteToOutput(void* closure, const unsigned char* data, unsigned int length) {
    auto* target = static_cast<PdfTarget*>(closure);
    if (target->m_discarding || target->m_output->Write(data, length))
        return CAIRO_STATUS_SUCCESS;
    return CAIRO_STATUS_WRITE_ERROR;
}

base::Result<int32_t> PdfTarget::StartDoc(std::string_view documentName) {
    base::Result<int32_t> job = m_output->Begin(documentName);
    if (!job)
        return job;
    // Reset before the stream exists, since cairo may write from then on and an earlier AbortDoc
    // leaves the flag set.
    m_discarding = false;
    m_pages = 0;
    m_surface =
        cairo_pdf_surface_create_for_stream(WriteToOutput, this, m_medium.sheetWidth * kPointsPerPrinterPixel,
                                            m_medium.sheetHeight * kPointsPerPrinterPixel);
    std::string title(documentName);
    cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    m_context = cairo_create(m_surface);
    // A surface that could not be made passes its error on to the context, so this one check
    // covers both.
    if (cairo_status_t status = cairo_status(m_context); status != CAIRO_STATUS_SUCCESS) {
        (void)AbortDoc();
        return base::Failure{status == CAIRO_STATUS_WRITE_ERROR ? kOutputFailed : base::E_OUTOFMEMORY};
    }
    m_page = std::make_unique<CairoPageDevice>(m_context, m_medium, kPointsPerPrinterPixel);
    return job;
}

base::Result<PageDevice*> PdfTarget::StartPage() {
    // cairo begins a page with the first drawing after the last one was shown.
    ++m_pages;
    return m_page.get();
}

base::Result<void> PdfTarget::EndPage() {
    cairo_show_page(m_context);
    // Cairo errors stick to the context, so a drawing that failed earlier in the document shows up
    // here too.
    if (cairo_status(m_context) != CAIRO_STATUS_SUCCESS)
        return base::Failure{kOutputFailed};
    return {};
}

bool PdfTarget::CloseDocument() {
    // Page device, context, surface: each goes before what it was built on.
    m_page.reset();
    bool fine = true;
    if (m_context) {
        fine = cairo_status(m_context) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(m_context);
        m_context = nullptr;
    }
    if (m_surface) {
        // Finishing writes the rest of the PDF, so the surface's status is read only afterwards.
        cairo_surface_finish(m_surface);
        fine = fine && cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
    }
    return fine;
}

base::Result<void> PdfTarget::EndDoc() {
    bool written = CloseDocument();
    if (!written) {
        (void)m_output->Drop();
        return base::Failure{kOutputFailed};
    }
    if (m_pages == 0)
        return m_output->Drop();
    return m_output->Deliver();
}

base::Result<void> PdfTarget::AbortDoc() {
    m_discarding = true;
    CloseDocument();
    return m_output->Drop();
}

} // namespace print
