#pragma once
// A font with fixed metrics for layout tests: every byte from 32 up advances the same number of
// pixels (8 unless told), the cell is 16 pixels high with ascent 12 and descent 4, external
// leading 0. Each glyph but the blank inks a solid box one column narrower than its advance,
// from 10 pixels above the baseline to the baseline, so drawn text is easy to find in pixels.
// Bytes below 32 have no width. Installed under a face name of its own while the guard lives.

#include <memory>
#include <string>

#include "platform/gdi/font_instance.h"

namespace gdi_support {

constexpr const char* kFakeMetricsFace = "Fake Metrics";
constexpr int kFakeHeight = 16;
constexpr int kFakeAscent = 12;
constexpr int kFakeDescent = 4;
constexpr int kFakeInkTop = 10;

std::shared_ptr<gdi::FontInstance> MakeFakeMetricsFont(int advance = 8);

// Registers the face so that CreateFontIndirect with its name (any height) realises the fake.
class ScopedFakeMetricsFont {
public:
    explicit ScopedFakeMetricsFont(int advance = 8, std::string face = kFakeMetricsFace);
    ~ScopedFakeMetricsFont();
    ScopedFakeMetricsFont(const ScopedFakeMetricsFont&) = delete;
    ScopedFakeMetricsFont& operator=(const ScopedFakeMetricsFont&) = delete;

private:
    std::string m_face;
};

} // namespace gdi_support
