#pragma once
// A printer for tests: a recording device of a chosen page size at 600 dpi behind every context it
// opens, and one log of the job calls and the drawing between them, in order:
//   StartDoc "DizadAza" | StartPage | EndPage | EndDoc | AbortDoc
// and the recording device's lines, a keyed stretch as its transfer line with " key #RRGGBB"
// after it. Calls can be made to fail, and the printer can have none to open.

#include "hypertext/print/printer_access.h"
#include "support/gdi/recording_device.h"

#include <memory>
#include <string>
#include <vector>

namespace hypertext_test {

class RecordingPrinter final : public hypertext::PrinterAccess {
public:
    RecordingPrinter(int32_t pageWidth, int32_t pageHeight, int32_t dpi = 600);

    bool noPrinter = false;
    bool failStartDoc = false;
    // The StartPage call (counting from 1) that fails; 0 for none.
    int failStartPage = 0;

    base::Result<hypertext::OwnedDc> OpenDefaultPrinter() override;
    base::Result<void> StartDoc(gdi::HDC dc, std::string_view documentName) override;
    base::Result<void> StartPage(gdi::HDC dc) override;
    base::Result<void> EndPage(gdi::HDC dc) override;
    base::Result<void> EndDoc(gdi::HDC dc) override;
    void AbortDoc(gdi::HDC dc) override;
    void TransparentStretchBlt(gdi::HDC dc, const imaging::RectXYWH& destination, gdi::HDC source,
                               const imaging::RectXYWH& block, gdi::ColorRef key) override;

    // Everything so far: job calls and drawing.
    const std::vector<std::string>& Log();
    // Only the lines that start with prefix.
    std::vector<std::string> Lines(const std::string& prefix);
    int Opened() const { return m_opened; }
    // The last context handed out, to check it was deleted.
    gdi::HDC LastContext() const { return m_lastContext; }

private:
    void Flush();
    void Record(std::string line);

    int32_t m_width;
    int32_t m_height;
    int32_t m_dpi;
    std::shared_ptr<gdi_support::RecordingDevice> m_device;
    std::vector<std::string> m_log;
    int m_opened = 0;
    int m_startPages = 0;
    gdi::HDC m_lastContext;
};

} // namespace hypertext_test
