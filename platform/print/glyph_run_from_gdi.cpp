#include "platform/print/glyph_run_from_gdi.h"

#include "platform/base/code_page.h"
#include "platform/gdi/symbol_map.h"
#include "platform/print/face_cache.h"

namespace print {
namespace {

// What the page needs of a realised font beyond its metrics, found from its face file: the
// face's index in the file, each byte's glyph and character, the em size and the styles the
// screen synthesises. It answers as the screen's FreeType font draws: symbol fonts through the
// face's symbol character map when it has one (the bytes at 0xF000 up), else through the symbol
// table; every other font by the byte's Windows-1252 character. Faces are taken as the first
// in their file, and an oblique the face lacks is not known here, so it prints upright.
class FontFacts {
public:
    explicit FontFacts(gdi::FontInstance& font) : m_font(font), m_face(FreeTypeFaceOf(font.FileName(), 0)) {
        m_symbol = font.Metrics().tmCharSet == gdi::SYMBOL_CHARSET;
        if (m_face && m_symbol)
            for (int i = 0; i < m_face->num_charmaps; ++i)
                if (m_face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL)
                    m_symbolCharmap = m_face->charmaps[i];
    }

    bool Usable() const { return m_face != nullptr; }
    int32_t FaceIndex() const { return 0; }
    double EmSize() const { return m_font.Metrics().tmHeight - m_font.Metrics().tmInternalLeading; }
    bool SyntheticBold() const {
        return m_font.Metrics().tmWeight >= 600 && !(m_face->style_flags & FT_STYLE_FLAG_BOLD);
    }
    bool SyntheticOblique() const { return false; }

    // 0 for bytes that draw nothing (control bytes, and symbol bytes without a character).
    uint32_t CodePoint(uint8_t code) const {
        if (code < 0x20)
            return 0;
        if (m_symbolCharmap)
            return SymbolCharmapIndex(0xF000u + code) ? 0xF000u + code : code;
        return m_symbol ? gdi::SymbolToUnicode(code)
                        : static_cast<uint32_t>(base::CodePointOfWindows1252(code));
    }
    uint32_t GlyphIndex(uint8_t code) const {
        uint32_t codePoint = CodePoint(code);
        if (!codePoint)
            return 0;
        if (m_symbolCharmap)
            return SymbolCharmapIndex(codePoint);
        FT_Select_Charmap(m_face, FT_ENCODING_UNICODE);
        return FT_Get_Char_Index(m_face, codePoint);
    }

private:
    uint32_t SymbolCharmapIndex(uint32_t codePoint) const {
        FT_Set_Charmap(m_face, m_symbolCharmap);
        return FT_Get_Char_Index(m_face, codePoint);
    }

    gdi::FontInstance& m_font;
    FT_Face m_face;
    bool m_symbol = false;
    FT_CharMap m_symbolCharmap = nullptr;
};

} // namespace

PageGlyphRun PageGlyphRunOf(const gdi::GlyphRun& run) {
    PageGlyphRun page;
    if (!run.font)
        return page;
    FontFacts facts(*run.font);
    if (!facts.Usable())
        return page;
    page.facePath = run.font->FileName();
    page.faceIndex = facts.FaceIndex();
    page.emSize = facts.EmSize();
    page.syntheticBold = facts.SyntheticBold();
    page.syntheticOblique = facts.SyntheticOblique();
    page.origin = run.origin;
    page.colour = run.textColour;
    page.glyphs.reserve(run.bytes.size());
    for (size_t i = 0; i < run.bytes.size(); ++i) {
        uint8_t code = static_cast<uint8_t>(run.bytes[i]);
        int32_t advance = i < run.advances.size() ? run.advances[i] : 0;
        page.glyphs.push_back(PageGlyph{facts.GlyphIndex(code), facts.CodePoint(code), advance});
    }
    return page;
}

} // namespace print
