#pragma once
// PrinterDevice: the device behind a printer context. It keeps the job's order (no document,
// document open, page open), passes drawing to the target's page while a page is open and drops
// it otherwise, and reports the medium's capabilities. Releasing it with a document still open
// aborts that document, so a job is always ended, and ended once. Interface thread only.

#include <memory>
#include <string_view>

#include "platform/print/print_backend.h"

namespace print {

class PrinterDevice final : public gdi::Device {
public:
    explicit PrinterDevice(std::unique_ptr<PrintTarget> target);
    ~PrinterDevice() override;
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;

    [[nodiscard]] base::Result<int32_t> StartDoc(std::string_view documentName);
    [[nodiscard]] base::Result<void> StartPage();
    [[nodiscard]] base::Result<void> EndPage();
    // Ends an open page first, so nothing drawn on it is lost.
    [[nodiscard]] base::Result<void> EndDoc();
    base::Result<void> AbortDoc();
    bool DocumentOpen() const { return m_state != State::Idle; }

    gdi::DeviceCaps Caps() const override { return m_caps; }
    gdi::Region DrawableArea() override;
    void FillArea(const gdi::Region& area, const gdi::Paint& paint) override;
    void FillPolygon(std::span<const gdi::Point> points, gdi::PolyFillMode mode, const gdi::Paint& paint,
                     const gdi::Region& clip) override;
    void DrawLine(gdi::Point from, gdi::Point to, int32_t width, const gdi::Paint& paint,
                  const gdi::Region& clip) override;
    void DrawGlyphs(const gdi::GlyphRun& run, const gdi::Region& clip) override;
    void Transfer(const gdi::ImageTransfer& transfer, const gdi::Region& clip) override;
    void TransferKeyed(const gdi::ImageTransfer& transfer, gdi::ColorRef key, const gdi::Region& clip);
    gdi::ColorRef SetPixel(gdi::Point point, gdi::ColorRef colour) override;
    // A page cannot be read back.
    gdi::ColorRef GetPixel(gdi::Point) override { return gdi::CLR_INVALID; }

private:
    enum class State { Idle, Document, Page };

    std::unique_ptr<PrintTarget> m_target;
    gdi::DeviceCaps m_caps;
    State m_state = State::Idle;
    PageDevice* m_page = nullptr; // the target's, while a page is open
};

} // namespace print
