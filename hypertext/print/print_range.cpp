#include "hypertext/print/print_range.h"

#include "hypertext/engine/text_engine.h"
#include "hypertext/engine/twips.h"
#include "hypertext/layout/break_line.h"
#include "hypertext/layout/format_all_lines.h"
#include "hypertext/layout/record_lookup.h"
#include "hypertext/paint/draw_text_line.h"
#include "hypertext/print/print_frame_image.h"
#include "hypertext/print/printer_fonts.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace hypertext {
namespace {

int32_t Scale(int32_t value, double scale) {
    return static_cast<int32_t>(std::trunc(value * scale));
}

// Where a printed page puts things, in printer pixels.
struct PageGeometry {
    int32_t width = 0;
    int32_t height = 0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    int32_t leftOffset = 0;
    int32_t rightMargin = 0;
    int32_t topY = 0;
    int32_t bottomLimit = 0;
    BevelWidths bevel;
};

PageGeometry GeometryOf(const TextEngine& engine, gdi::HDC printerDc) {
    PageGeometry page;
    page.width = gdi::GetDeviceCaps(printerDc, gdi::HORZRES);
    page.height = gdi::GetDeviceCaps(printerDc, gdi::VERTRES);
    page.scaleX = static_cast<double>(DeviceDpiX(printerDc)) / DeviceDpiX(gdi::HDC());
    page.scaleY = static_cast<double>(DeviceDpiY(printerDc)) / DeviceDpiY(gdi::HDC());
    const Margins& margins = engine.Settings().printMargins;
    page.leftOffset = Scale(margins.left, page.scaleX);
    page.rightMargin = Scale(margins.right, page.scaleX);
    page.topY = Scale(margins.top, page.scaleY);
    page.bottomLimit = page.height - Scale(margins.bottom, page.scaleY);
    const BevelWidths& bevel = engine.Settings().linkBevel;
    page.bevel = BevelWidths{Scale(bevel.top, page.scaleY), Scale(bevel.left, page.scaleX),
                             Scale(bevel.right, page.scaleX), Scale(bevel.bottom, page.scaleY)};
    return page;
}

// One print job on an open printer: the page in progress and the steps that fill it.
class PrintJob {
public:
    PrintJob(TextEngine& engine, PrinterAccess& printer, gdi::HDC dc)
        : m_engine(engine), m_printer(printer), m_dc(dc), m_page(GeometryOf(engine, dc)), m_y(m_page.topY) {}

    // The job over characters first..last; false when it must be cancelled.
    bool Print(int32_t first, int32_t last);

private:
    bool NewPage();
    bool PrintFrame(const FrameRef& reference);
    // The number of characters printed from `current`, or none when no line fits.
    std::optional<int32_t> PrintLine(int32_t current, int32_t last);

    TextEngine& m_engine;
    PrinterAccess& m_printer;
    gdi::HDC m_dc;
    PageGeometry m_page;
    int32_t m_y;
    bool m_beginsParagraph = true;
};

bool PrintJob::NewPage() {
    if (!m_printer.EndPage(m_dc) || !m_printer.StartPage(m_dc))
        return false;
    SetUpPrinterDC(m_dc);
    m_y = m_page.topY;
    return true;
}

bool PrintJob::PrintFrame(const FrameRef& reference) {
    // Only frames of a slot that holds an image are printed; FrameSize answers none for any
    // other number, negative ones included.
    std::optional<gdi::Size> size = m_engine.Surfaces().FrameSize(reference.frameNumber);
    if (!size)
        return true;
    int32_t drawnWidth = Scale(size->cx, m_page.scaleX);
    int32_t drawnHeight = Scale(size->cy, m_page.scaleY);
    int32_t inset = Scale(m_engine.Settings().imageInset, m_page.scaleY);
    int32_t x = (m_page.width - drawnWidth) / 2 + m_page.leftOffset - m_page.rightMargin;
    // A frame taller than the space left starts a new page, unless the page is still empty: a
    // frame taller than a whole page is printed from the top of the page it reached.
    if (int64_t{m_y} + inset + drawnHeight > m_page.bottomLimit && m_y != m_page.topY) {
        if (!NewPage())
            return false;
    } else {
        m_y += inset;
    }
    PrintFrameImage(m_engine.Surfaces(), reference.frameNumber, m_dc,
                    RectXYWH{x, m_y, drawnWidth, drawnHeight}, m_printer);
    m_y += drawnHeight + inset;
    if (m_y >= m_page.bottomLimit)
        return NewPage();
    return true;
}

std::optional<int32_t> PrintJob::PrintLine(int32_t current, int32_t last) {
    std::span<const ParagraphFormat> paragraphs = m_engine.Content().ParagraphsPixels();
    int32_t paragraphIndex = FindParagraph(paragraphs, current);
    ParagraphFormat paragraph =
        paragraphIndex >= 0 ? paragraphs[static_cast<size_t>(paragraphIndex)] : ParagraphFormat{};
    int32_t x = m_page.leftOffset + Scale(paragraph.leftIndent, m_page.scaleX) +
                (m_beginsParagraph ? Scale(paragraph.firstLineIndent, m_page.scaleX) : 0);
    int32_t width = m_page.width - x - m_page.rightMargin - Scale(paragraph.rightIndent, m_page.scaleX);

    BreakRequest request;
    request.firstCharacter = current;
    request.xStart = x;
    request.width = width;
    request.charactersLeft = last - current + 1;
    request.paragraph = paragraphIndex;
    request.target = BreakTarget{FontDevice::Printer, m_page.leftOffset, m_page.scaleX};
    // Line breaking keeps its paragraph flag in the screen layout; the printed lines have their
    // own, and the screen's is put back after the line.
    TextLayout& layout = m_engine.Layout();
    bool screenFlag = layout.nextLineBeginsParagraph;
    layout.nextLineBeginsParagraph = m_beginsParagraph;
    BreakBuffers buffers;
    LineRecord line;
    BreakResult result = BreakLine(m_engine, request, line, buffers);
    layout.nextLineBeginsParagraph = screenFlag;
    int32_t remaining = last - current + 1 - std::max(result.consumed, 0);
    if (result.consumed <= 0 || (!result.breakFound && remaining > 0))
        return std::nullopt;

    line.lastCharacter = std::min(current + result.consumed - 1, last);
    std::span<PieceRecord> pieces(buffers.pieces.data(), static_cast<size_t>(line.pieceCount));
    AlignPieces(pieces, paragraph.alignment, x, width, line.usedWidth);
    line.y = m_y + line.height - line.descent;
    DrawTarget target;
    target.dc = m_dc;
    target.device = FontDevice::Printer;
    target.bevel = m_page.bevel;
    target.frameScaleX = m_page.scaleX;
    target.frameScaleY = m_page.scaleY;
    DrawTextLine(m_engine, line, pieces, target);
    m_y += line.height;
    m_beginsParagraph = line.endsParagraph != 0;
    return line.lastCharacter - current + 1;
}

bool PrintJob::Print(int32_t first, int32_t last) {
    std::span<const FrameRef> references;
    if (m_engine.ShowFrames())
        references = m_engine.FrameRefs().References();
    size_t nextReference = 0;
    int32_t current = first;
    while (current <= last) {
        if (nextReference < references.size() && references[nextReference].textIndex < current) {
            if (!PrintFrame(references[nextReference++]))
                return false;
            continue;
        }
        std::optional<int32_t> printed = PrintLine(current, last);
        if (!printed)
            return false;
        current += *printed;
        if (current <= last && m_y >= m_page.bottomLimit && !NewPage())
            return false;
    }
    return true;
}

} // namespace

int32_t PrintRange(TextEngine& engine, int32_t first, int32_t last, PrinterAccess& printer) {
    int32_t length = engine.Content().TextLength();
    if (first < 0 || last < first || length == 0 || !engine.Formatted() || first > length - 1)
        return 0;
    base::Result<OwnedDc> opened = printer.OpenDefaultPrinter();
    if (!opened || !opened->Get())
        return 0;
    OwnedDc dc = std::move(opened).Value();
    if (!printer.StartDoc(dc.Get(), kPrintJobName))
        return 0;
    if (!printer.StartPage(dc.Get())) {
        printer.AbortDoc(dc.Get());
        return 0;
    }
    CreatePrinterFonts(engine, dc.Get());
    SetUpPrinterDC(dc.Get());
    PrintJob job(engine, printer, dc.Get());
    bool printed = job.Print(first, std::min(last, length - 1));
    // Nothing of the job stays selected in the printer's context when its fonts go.
    gdi::SelectObject(dc.Get(), gdi::HGDIOBJ(gdi::GetStockObject(gdi::SYSTEM_FONT)));
    if (printed && printer.EndPage(dc.Get())) {
        // EndDoc ends the job whatever it answers.
        printed = static_cast<bool>(printer.EndDoc(dc.Get()));
    } else {
        // A job that cannot be finished is cancelled rather than left with part of its pages.
        printer.AbortDoc(dc.Get());
        printed = false;
    }
    DeletePrinterFonts(engine);
    return printed ? 1 : 0;
}

} // namespace hypertext
