/*
 * Stands in for a printer by writing job calls and drawing operations as lines of text into one
 * log. OpenDefault makes a target, the target lends out its page from StartPage, and all of them
 * share the printer's State, which holds the medium, the log, the next job number and the failures
 * to play. A call made to fail logs a line ending in "failed" and returns the code set for it.
 * Because the State is shared, a target can still log after the printer is gone.
 */
#include "support/print/recording_printer.h"

#include <cstdio>

#include "support/gdi/recording_device.h"

namespace print_support {
namespace {

// A page that forwards each operation to a recording device and moves what it logged into the
// printer's log, so job calls and drawing stand in one sequence.
class RecordingPage final : public print::PageDevice {
public:
    RecordingPage(std::shared_ptr<RecordingPrinter::State> state)
        : m_state(std::move(state)),
          m_device(m_state->medium.printableWidth, m_state->medium.printableHeight) {
        // Caps is answered by the inner device, so the medium's capabilities have to be put there
        // first.
        m_device.SetCaps(print::PrinterCaps(m_state->medium));
    }

    gdi::DeviceCaps Caps() const override { return m_device.Caps(); }
    gdi::Region DrawableArea() override { return m_device.DrawableArea(); }
    void FillArea(const gdi::Region& area, const gdi::Paint& paint) override {
        m_device.FillArea(area, paint);
        Collect();
    }
    void FillPolygon(std::span<const gdi::Point> points, gdi::PolyFillMode mode, const gdi::Paint& paint,
                     const gdi::Region& clip) override {
        m_device.FillPolygon(points, mode, paint, clip);
        Collect();
    }
    void DrawLine(gdi::Point from, gdi::Point to, int32_t width, const gdi::Paint& paint,
                  const gdi::Region& clip) override {
        m_device.DrawLine(from, to, width, paint, clip);
        Collect();
    }
    void DrawGlyphs(const gdi::GlyphRun& run, const gdi::Region& clip) override {
        m_device.DrawGlyphs(run, clip);
        Collect();
    }
    void Transfer(const gdi::ImageTransfer& transfer, const gdi::Region& clip) override {
        m_device.Transfer(transfer, clip);
        Collect();
    }
    void TransferKeyed(const gdi::ImageTransfer& transfer, gdi::ColorRef key,
                       const gdi::Region& clip) override {
        // The inner device sees a plain transfer; the key is added to its log line afterwards, so
        // red 255, green 0, blue 255 ends the line with " key #FF00FF".
        m_device.Transfer(transfer, clip);
        Collect();
        char colour[16];
        std::snprintf(colour, sizeof colour, "#%02X%02X%02X", base::RedOf(key), base::GreenOf(key),
                      base::BlueOf(key));
        // Must follow Collect, which has just put the transfer's line at the end of the shared
        // log.
        m_state->log.back() += std::string(" key ") + colour;
    }
    gdi::ColorRef SetPixel(gdi::Point point, gdi::ColorRef colour) override {
        gdi::ColorRef set = m_device.SetPixel(point, colour);
        Collect();
        return set;
    }
    gdi::ColorRef GetPixel(gdi::Point point) override { return m_device.GetPixel(point); }

private:
    // Each drawing method calls this right after forwarding, or its lines would land behind later
    // job calls.
    void Collect() {
        for (const std::string& line : m_device.Log())
            m_state->log.push_back(line);
        // Without this the next operation would copy the same lines again.
        m_device.Clear();
    }

    // Must stay declared before m_device, whose constructor arguments are read through it.
    std::shared_ptr<RecordingPrinter::State> m_state;
    gdi_support::RecordingDevice m_device;
};

class RecordingTarget final : public print::PrintTarget {
public:
    // The page is built from m_state, not from the parameter, which has been moved from by then.
    explicit RecordingTarget(std::shared_ptr<RecordingPrinter::State> state)
        : m_state(std::move(state)), m_page(m_state) {}
    // Marks in the log when the caller let go of the target, whether or not the document was
    // ended.
    ~RecordingTarget() override { m_state->log.push_back("release"); }

    print::Medium PageMedium() const override { return m_state->medium; }

    base::Result<int32_t> StartDoc(std::string_view documentName) override {
        // A failed start uses up no number: with nextJob at 5, a failure leaves it at 5 and the
        // next success logs "job 5". The counter lives in the State, so numbers run on across
        // targets.
        int32_t job = m_state->nextJob;
        std::string line = "startdoc \"" + std::string(documentName) + "\"";
        if (m_state->failStartDoc) {
            m_state->log.push_back(line + " failed");
            return base::Failure{m_state->failStartDoc};
        }
        ++m_state->nextJob;
        // Page numbers start at 1 again in each document.
        m_pages = 0;
        m_state->log.push_back(line + " job " + std::to_string(job));
        return job;
    }

    base::Result<print::PageDevice*> StartPage() override {
        int32_t page = m_pages + 1;
        std::string line = "startpage " + std::to_string(page);
        // Both a code and a matching page number are needed. With failPage 2 the first page starts
        // normally and the second call fails; m_pages then stays 1, so another try is page 2 again
        // and fails too.
        if (m_state->failStartPage && m_state->failPage == page) {
            m_state->log.push_back(line + " failed");
            return base::Failure{m_state->failStartPage};
        }
        m_pages = page;
        m_state->log.push_back(line);
        // The target keeps ownership and lends the same device for every page, so the pointer is
        // good only while the target lives.
        return &m_page;
    }

    base::Result<void> EndPage() override {
        // Names the page last started, or 0 when none has been in this document.
        m_state->log.push_back("endpage " + std::to_string(m_pages));
        return {};
    }

    base::Result<void> EndDoc() override {
        if (m_state->failEndDoc) {
            m_state->log.push_back("enddoc failed");
            return base::Failure{m_state->failEndDoc};
        }
        m_state->log.push_back("enddoc");
        return {};
    }

    // Succeeds without any condition and leaves the page count alone; the next StartDoc resets it.
    base::Result<void> AbortDoc() override {
        m_state->log.push_back("abortdoc");
        return {};
    }

private:
    std::shared_ptr<RecordingPrinter::State> m_state;
    RecordingPage m_page;
    int32_t m_pages = 0;
};

} // namespace

RecordingPrinter::RecordingPrinter(const print::Medium& medium) : m_state(std::make_shared<State>()) {
    m_state->medium = medium;
}

base::Result<std::unique_ptr<print::PrintTarget>> RecordingPrinter::OpenDefault() {
    // No target is made on this path, so no "release" line follows "open failed".
    if (m_state->failOpen) {
        m_state->log.push_back("open failed");
        return base::Failure{m_state->failOpen};
    }
    m_state->log.push_back("open");
    std::unique_ptr<print::PrintTarget> target = std::make_unique<RecordingTarget>(m_state);
    return target;
}

} // namespace print_support
