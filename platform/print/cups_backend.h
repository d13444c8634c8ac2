#pragma once
// The CUPS backend: the default printer is the print server's default destination (the user's
// own default first, as CUPS settles it), else the first destination the server lists. Its sheet
// and printable area are the destination's default medium, A4 without margins when the server
// does not say. A job is created on the server at StartDoc under the document's name, its pages
// are spooled as one PDF, sent at EndDoc, and AbortDoc cancels the job on the server.

#include "platform/print/print_backend.h"

namespace print {

class CupsBackend final : public PrintBackend {
public:
    base::Result<std::unique_ptr<PrintTarget>> OpenDefault() override;
};

} // namespace print
