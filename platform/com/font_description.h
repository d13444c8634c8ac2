#pragma once
// FontDescription: the font behind a stock font object, kept as a description and the GDI font
// made from it (made again whenever the description changes). A new one is "MS Sans Serif",
// 8 points, bold, character set 0, neither italic, underlined nor struck out: the font the
// controls write their captions in until they are given another.
//
// Interface thread only.

#include "platform/gdi/logfont.h"

namespace com {

class FontDescription {
public:
    FontDescription();
    ~FontDescription();
    FontDescription(const FontDescription&) = delete;
    FontDescription& operator=(const FontDescription&) = delete;

    // The font for drawing; owned here, valid until the description changes or this goes.
    gdi::HFONT Handle();
    const gdi::LogFont& Description() const { return m_description; }
    void SetDescription(const gdi::LogFont& description);
    // Points at the screen's 96 dots per inch.
    void SetPointSize(int32_t points);
    int32_t PointSize() const { return m_points; }

private:
    void Release();

    gdi::LogFont m_description;
    int32_t m_points = 8;
    gdi::HFONT m_font;
};

} // namespace com
