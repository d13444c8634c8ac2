/*
 * Picks the backend afresh for each call and lets a scope override the choice through one
 * process-wide pointer that BackendInForce holds.
 */
#include "platform/print/print_backend.h"

#include <cstdlib>

#include "platform/print/cups_backend.h"
#include "platform/print/pdf_file_backend.h"

namespace print {
namespace {

PrintBackend*& BackendInForce() {
    static PrintBackend* backend = nullptr;
    return backend;
}

} // namespace

base::Result<std::unique_ptr<PrintTarget>> OpenDefaultTarget() {
    if (PrintBackend* backend = BackendInForce())
        return backend->OpenDefault();
    const char* file = std::getenv(kPrintFileVariable);
    if (file && *file)
        return PdfFileBackend(file).OpenDefault();
    return CupsBackend().OpenDefault();
}

// The backend in force before is kept and put back at the end, so scopes nest if they end in
// reverse order.
ScopedPrintBackend::ScopedPrintBackend(PrintBackend& backend) : m_previous(BackendInForce()) {
    BackendInForce() = &backend;
}

ScopedPrintBackend::~ScopedPrintBackend() {
    BackendInForce() = m_previous;
}

} // namespace print
