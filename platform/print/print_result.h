#pragma once
// Result codes of the print layer. Printing failures are plain values: the caller ends the job
// and goes on; none of them is shown to the user.

#include "platform/base/hresult.h"

namespace print {

using base::HRESULT;

// No printer: none is set up, or the print server did not answer in time.
constexpr HRESULT kNoPrinter = base::Hr(0x80070709); // ERROR_INVALID_PRINTER_NAME
// A job call out of order (StartPage outside a document, a second StartDoc, ...).
constexpr HRESULT kJobOutOfOrder = base::E_UNEXPECTED;
// The context is not a printer context.
constexpr HRESULT kNotPrinter = base::E_HANDLE;
// The printer or its server refused or lost the job.
constexpr HRESULT kJobRefused = base::Hr(0x8007003F); // ERROR_PRINT_CANCELLED
// The job's output could not be written.
constexpr HRESULT kOutputFailed = base::STG_E_WRITEFAULT;

} // namespace print
