#pragma once
// PdfTarget: a printer whose jobs are PDF documents: each document is a cairo PDF surface whose
// pages are the medium's sheet, titled with the document name, written to the printer's
// JobOutput as cairo produces it. A document without pages prints nothing. Interface thread only.

#include <memory>

#include <cairo.h>

#include "platform/print/cairo_page_device.h"
#include "platform/print/job_output.h"
#include "platform/print/print_backend.h"

namespace print {

class PdfTarget final : public PrintTarget {
public:
    PdfTarget(const Medium& medium, std::unique_ptr<JobOutput> output);
    ~PdfTarget() override;

    Medium PageMedium() const override { return m_medium; }
    base::Result<int32_t> StartDoc(std::string_view documentName) override;
    base::Result<PageDevice*> StartPage() override;
    base::Result<void> EndPage() override;
    base::Result<void> EndDoc() override;
    base::Result<void> AbortDoc() override;

private:
    static cairo_status_t WriteToOutput(void* closure, const unsigned char* data, unsigned int length);
    // Finishes the document's surface; false when cairo failed at any point of it.
    bool CloseDocument();

    Medium m_medium;
    std::unique_ptr<JobOutput> m_output;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_context = nullptr;
    std::unique_ptr<CairoPageDevice> m_page;
    int32_t m_pages = 0;
    // While a document is dropped, what cairo still writes goes nowhere.
    bool m_discarding = false;
};

} // namespace print
