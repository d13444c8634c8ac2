/*
 * Stands in for a printer and merges two streams into one ordered log: the job calls, which it
 * writes itself, and the drawing, which a recording device collects on its own. Flush moves the
 * device's lines across before a job line is appended and before the log is read, so drawing done
 * between two calls lands between their lines.
 */
#include "recording_printer.h"

#include "platform/base/hresult.h"
#include "platform/gdi/blit.h"

#include <cstdio>

namespace hypertext_test {

RecordingPrinter::RecordingPrinter(int32_t pageWidth, int32_t pageHeight, int32_t dpi)
    : m_width(pageWidth), m_height(pageHeight), m_dpi(dpi) {}

base::Result<hypertext::OwnedDc> RecordingPrinter::OpenDefaultPrinter() {
    if (noPrinter)
        return base::Failure{base::E_FAIL};
    m_device = std::make_shared<gdi_support::RecordingDevice>(m_width, m_height);
    gdi::DeviceCaps caps = m_device->Caps();
    caps.technology = gdi::DT_RASPRINTER;
    caps.dpiX = m_dpi;
    caps.dpiY = m_dpi;
    m_device->SetCaps(caps);
    ++m_opened;
    m_lastContext = gdi_support::CreateRecordingDC(m_device);
    return hypertext::OwnedDc(m_lastContext);
}

void RecordingPrinter::Flush() {
    // Job calls and reads of the log may come before a printer was opened; there is no device to
    // drain then.
    if (!m_device)
        return;
    for (const std::string& line : m_device->Log())
        m_log.push_back(line);
    // Without this the next Flush would copy the same lines again.
    m_device->Clear();
}

void RecordingPrinter::Record(std::string line) {
    Flush();
    m_log.push_back(std::move(line));
}

base::Result<void> RecordingPrinter::StartDoc(gdi::HDC, std::string_view documentName) {
    Record("StartDoc \"" + std::string(documentName) + "\"");
    // The line is logged before the failure is returned, so a test can see the attempt.
    if (failStartDoc)
        return base::Failure{base::E_FAIL};
    return {};
}

base::Result<void> RecordingPrinter::StartPage(gdi::HDC) {
    Record("StartPage");
    // The count runs over the printer's whole life, not per document. With failStartPage = 2 the
    // first call succeeds and the second fails; 0 never matches, because the count is raised
    // before it is compared.
    if (++m_startPages == failStartPage)
        return base::Failure{base::E_FAIL};
    return {};
}

base::Result<void> RecordingPrinter::EndPage(gdi::HDC) {
    Record("EndPage");
    return {};
}

base::Result<void> RecordingPrinter::EndDoc(gdi::HDC) {
    Record("EndDoc");
    return {};
}

void RecordingPrinter::AbortDoc(gdi::HDC) {
    Record("AbortDoc");
}

void RecordingPrinter::TransparentStretchBlt(gdi::HDC dc, const imaging::RectXYWH& destination,
                                             gdi::HDC source, const imaging::RectXYWH& block,
                                             gdi::ColorRef key) {
    // Drains earlier drawing first, so that a line gained after the stretch can only be its own.
    Flush();
    size_t before = m_log.size();
    (void)gdi::StretchBlt(dc, destination.left, destination.top, destination.width, destination.height,
                          source, block.left, block.top, block.width, block.height, gdi::SRCCOPY);
    Flush();
    // With no new line, the key would be appended to an older line, or to the back of an empty
    // log.
    if (m_log.size() == before)
        return;
    char colour[16];
    // Red comes first in the text although it is the low byte of the value: 0x3264C8 gives " key
    // #C86432", 12 characters and the terminator in a buffer of 16.
    std::snprintf(colour, sizeof colour, " key #%02X%02X%02X", base::RedOf(key), base::GreenOf(key),
                  base::BlueOf(key));
    m_log.back() += colour;
}

const std::vector<std::string>& RecordingPrinter::Log() {
    Flush();
    return m_log;
}

std::vector<std::string> RecordingPrinter::Lines(const std::string& prefix) {
    std::vector<std::string> lines;
    for (const std::string& line : Log()) {
        // Searching backwards from position 0 can match only at the start of the line; an empty
        // prefix matches every line.
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

} // namespace hypertext_test
