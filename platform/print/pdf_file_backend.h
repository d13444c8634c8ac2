#pragma once
// The PDF-file backend: the default printer is a file. Each job is written beside the file under
// a name of its own and takes the file's name only when it is complete, so an aborted or failed
// job leaves an earlier file as it was and never a partial one. The sheet is A4 and all of it is
// printable.

#include <string>

#include "platform/print/print_backend.h"

namespace print {

class PdfFileBackend final : public PrintBackend {
public:
    explicit PdfFileBackend(std::string path) : m_path(std::move(path)) {}
    base::Result<std::unique_ptr<PrintTarget>> OpenDefault() override;

private:
    std::string m_path;
};

} // namespace print
