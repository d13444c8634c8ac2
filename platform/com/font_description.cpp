/*
 * Keeps a font description and makes the GDI font from it on the first request for a handle. Each
 * change of description deletes the font made so far, and the next request builds a new one.
 */
#include "platform/com/font_description.h"

#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"

#include <cstdlib>

namespace com {
namespace {

constexpr int32_t kScreenDpi = 96;

// A negative lfHeight asks GDI for a character height rather than a cell height. For 8 points: (8
// * 96 + 36) / 72 = 804 / 72, which gives 11, so the result is -11.
int32_t EmHeightOfPoints(int32_t points) {
    // Rounded to the nearest pixel, as the font object sizes itself.
    int64_t pixels = (static_cast<int64_t>(std::abs(points)) * kScreenDpi + 36) / 72;
    return -static_cast<int32_t>(pixels);
}

} // namespace

FontDescription::FontDescription() {
    m_description.SetFaceName("MS Sans Serif");
    m_description.lfWeight = 700;
    m_description.lfCharSet = 0;
    m_description.lfHeight = EmHeightOfPoints(m_points);
}

FontDescription::~FontDescription() {
    Release();
}

void FontDescription::Release() {
    if (m_font)
        gdi::DeleteObject(m_font);
    // The emptied handle makes Handle() build the font again and keeps a second Release() from
    // deleting it twice.
    m_font = gdi::HFONT{};
}

gdi::HFONT FontDescription::Handle() {
    if (!m_font)
        m_font = gdi::CreateFontIndirect(m_description);
    return m_font;
}

void FontDescription::SetDescription(const gdi::LogFont& description) {
    Release();
    m_description = description;
}

void FontDescription::SetPointSize(int32_t points) {
    m_points = points;
    gdi::LogFont description = m_description;
    description.lfHeight = EmHeightOfPoints(points);
    SetDescription(description);
}

} // namespace com
