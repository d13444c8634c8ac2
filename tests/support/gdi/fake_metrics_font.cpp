/*
 * Supplies a font whose measurements follow from a single advance, so layout results can be worked
 * out by hand. The constructor fills the metrics and one shared ink image, and the per-character
 * methods only choose between ink, blank and zero width. The scoped guard registers a factory for
 * the face name and removes it again on destruction.
 */
#include "support/gdi/fake_metrics_font.h"

#include <array>

#include "platform/gdi/font_library.h"

namespace gdi_support {
namespace {

class FakeMetricsFont final : public gdi::FontInstance {
public:
    // An advance below 1 is raised to 1, which keeps the ink width, one less, from going negative;
    // at 1 the ink has no columns and its coverage is empty.
    explicit FakeMetricsFont(int advance) : m_advance(advance < 1 ? 1 : advance) {
        m_metrics.tmHeight = kFakeHeight;
        m_metrics.tmAscent = kFakeAscent;
        m_metrics.tmDescent = kFakeDescent;
        m_metrics.tmInternalLeading = 0;
        m_metrics.tmExternalLeading = 0;
        m_metrics.tmAveCharWidth = m_advance;
        m_metrics.tmMaxCharWidth = m_advance;
        m_metrics.tmWeight = gdi::FW_NORMAL;
        m_metrics.tmPitchAndFamily = gdi::FF_MODERN | 0x06;
        m_ink.left = 0;
        m_ink.top = kFakeInkTop;
        m_ink.width = m_advance - 1;
        m_ink.height = kFakeInkTop;
        m_ink.coverage.assign(static_cast<size_t>(m_ink.width) * m_ink.height, 255);
    }
    const gdi::TextMetric& Metrics() const override { return m_metrics; }
    gdi::DecorationMetrics Decorations() const override { return gdi::DecorationMetrics{1, 1, 4, 1}; }
    int32_t Advance(uint8_t code) override { return code < 0x20 ? 0 : m_advance; }
    gdi::AbcWidths Abc(uint8_t code) override {
        if (code < 0x20)
            return {};
        if (code == 0x20)
            return gdi::AbcWidths{0, static_cast<uint32_t>(m_advance), 0};
        // The three widths add up to the advance: for 8 they are 0 + 7 + 1.
        return gdi::AbcWidths{0, static_cast<uint32_t>(m_advance - 1), 1};
    }
    const gdi::GlyphImage& Glyph(uint8_t code) override { return code <= 0x20 ? m_blank : m_ink; }
    std::string FamilyName() const override { return kFakeMetricsFace; }
    std::string FileName() const override { return {}; }

private:
    int m_advance;
    gdi::TextMetric m_metrics;
    gdi::GlyphImage m_ink;
    gdi::GlyphImage m_blank;
};

} // namespace

std::shared_ptr<gdi::FontInstance> MakeFakeMetricsFont(int advance) {
    return std::make_shared<FakeMetricsFont>(advance);
}

ScopedFakeMetricsFont::ScopedFakeMetricsFont(int advance, std::string face) : m_face(std::move(face)) {
    auto font = MakeFakeMetricsFont(advance);
    // The factory holds a share of the font and returns that same instance whatever height is
    // asked for.
    gdi::RegisterFontFace(m_face, [font](const gdi::LogFont&, int32_t) { return font; });
}

ScopedFakeMetricsFont::~ScopedFakeMetricsFont() {
    gdi::UnregisterFontFace(m_face);
}

} // namespace gdi_support
