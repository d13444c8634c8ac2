/*
 * Supplies a fixed-pitch font computed from three numbers and installs it under a face name for
 * the lifetime of a guard object. ScopedTestFont builds one BoxFont and registers a factory that
 * returns it for every request, so layouts come out the same whatever size is asked for. The
 * destructor unregisters by the stored name.
 */
#include "hypertext/engine/support/test_fonts.h"

#include "platform/gdi/font_library.h"

#include <memory>

namespace hypertext_test {
namespace {

class BoxFont final : public gdi::FontInstance {
public:
    BoxFont(std::string face, int advance, int ascent, int descent)
        : m_face(std::move(face)), m_advance(advance) {
        m_metrics.tmAscent = ascent;
        m_metrics.tmDescent = descent;
        m_metrics.tmHeight = ascent + descent;
        m_metrics.tmAveCharWidth = advance;
        m_metrics.tmMaxCharWidth = advance;
        m_ink.top = ascent;
        // The ink is kept at least one column wide: an advance of 8 gives 7 columns, an advance of
        // 1 gives 1.
        m_ink.width = advance > 1 ? advance - 1 : 1;
        m_ink.height = ascent;
        m_ink.coverage.assign(static_cast<size_t>(m_ink.width) * m_ink.height, 255);
    }
    const gdi::TextMetric& Metrics() const override { return m_metrics; }
    gdi::DecorationMetrics Decorations() const override { return {}; }
    // Control codes take no width, so a stray tab or line break byte adds nothing to a measured
    // text. Abc draws the same line at 0x20, which keeps the two width queries in agreement.
    int32_t Advance(uint8_t code) override { return code < 0x20 ? 0 : m_advance; }
    gdi::AbcWidths Abc(uint8_t code) override {
        return code < 0x20 ? gdi::AbcWidths{} : gdi::AbcWidths{0, static_cast<uint32_t>(m_advance), 0};
    }
    // The comparison includes 0x20, unlike the one in Advance: the blank moves the pen but has no
    // ink.
    const gdi::GlyphImage& Glyph(uint8_t code) override { return code <= 0x20 ? m_blank : m_ink; }
    std::string FamilyName() const override { return m_face; }
    std::string FileName() const override { return {}; }

private:
    std::string m_face;
    int m_advance;
    gdi::TextMetric m_metrics;
    gdi::GlyphImage m_ink;
    gdi::GlyphImage m_blank;
};

} // namespace

ScopedTestFont::ScopedTestFont(std::string face, int advance, int ascent, int descent)
    : m_face(std::move(face)) {
    auto font = std::make_shared<BoxFont>(m_face, advance, ascent, descent);
    // The factory holds its own shared reference, so the font lives as long as the registration
    // needs it.
    gdi::RegisterFontFace(m_face, [font](const gdi::LogFont&, int32_t) { return font; });
}

ScopedTestFont::~ScopedTestFont() {
    gdi::UnregisterFontFace(m_face);
}

} // namespace hypertext_test
