#include "platform/print/glyph_run_from_gdi.h"

namespace print {

// The realised font knows the face it draws with (file, index within the file, the styles it
// synthesises) and, for each byte, the glyph and the character the screen draws; the page takes
// them as they are, so paper shows the screen's glyphs.
PageGlyphRun PageGlyphRunOf(const gdi::GlyphRun& run) {
    PageGlyphRun page;
    if (!run.font || run.font->FileName().empty())
        return page;
    gdi::FontInstance& font = *run.font;
    page.facePath = font.FileName();
    page.faceIndex = font.FaceIndex();
    page.emSize = font.EmSize();
    page.syntheticBold = font.SyntheticBold();
    page.syntheticOblique = font.SyntheticOblique();
    page.origin = run.origin;
    page.colour = run.textColour;
    page.glyphs.reserve(run.bytes.size());
    for (size_t i = 0; i < run.bytes.size(); ++i) {
        uint8_t code = static_cast<uint8_t>(run.bytes[i]);
        int32_t advance = i < run.advances.size() ? run.advances[i] : 0;
        page.glyphs.push_back(PageGlyph{font.GlyphIndex(code), font.CodePoint(code), advance});
    }
    return page;
}

} // namespace print
