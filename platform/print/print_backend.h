#pragma once
// Where printer contexts come from. A PrintBackend finds the default printer and opens it as a
// PrintTarget, which carries out one job at a time on pages of its medium. The backend is chosen
// by one rule, applied afresh by each OpenDefaultTarget (the environment may change):
//   1. a backend a ScopedPrintBackend put in force (tests: the recording backend);
//   2. else, when the environment variable "KAVRO_PRINT_FILE" names a file, the PDF-file backend
//      that writes each job to that file;
//   3. else the CUPS backend: the server's default destination, else its first one.
// Interface thread only.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/base/result.h"
#include "platform/print/medium.h"
#include "platform/print/page_device.h"

namespace print {

// One opened printer. Its printer context calls it in job order only: StartDoc, then pages
// (StartPage, drawing on the page it answers, EndPage), then EndDoc or AbortDoc; a failed StartDoc
// starts nothing, a failed StartPage leaves the document open, and EndDoc and AbortDoc end the
// document whatever they answer. The context never calls it on a page that was not begun.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    virtual Medium PageMedium() const = 0;
    // The job's id.
    [[nodiscard]] virtual base::Result<int32_t> StartDoc(std::string_view documentName) = 0;
    // The page to draw on; it stays the target's and is valid until EndPage.
    [[nodiscard]] virtual base::Result<PageDevice*> StartPage() = 0;
    [[nodiscard]] virtual base::Result<void> EndPage() = 0;
    [[nodiscard]] virtual base::Result<void> EndDoc() = 0;
    virtual base::Result<void> AbortDoc() = 0;
};

class PrintBackend {
public:
    virtual ~PrintBackend() = default;
    // The default printer, or kNoPrinter.
    [[nodiscard]] virtual base::Result<std::unique_ptr<PrintTarget>> OpenDefault() = 0;
};

// The environment variable that sends every job to a PDF file.
constexpr const char* kPrintFileVariable = "KAVRO_PRINT_FILE";

// The default printer of the backend the rule above chooses.
[[nodiscard]] base::Result<std::unique_ptr<PrintTarget>> OpenDefaultTarget();

// Puts a backend in force for its lifetime; the backend must outlive it.
class ScopedPrintBackend {
public:
    explicit ScopedPrintBackend(PrintBackend& backend);
    ~ScopedPrintBackend();
    ScopedPrintBackend(const ScopedPrintBackend&) = delete;
    ScopedPrintBackend& operator=(const ScopedPrintBackend&) = delete;

private:
    PrintBackend* m_previous;
};

} // namespace print
