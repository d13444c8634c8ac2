/*
 * Opens a scalable font file with FreeType and serves its metrics and glyphs as a FontInstance,
 * with a plain metrics-only font as a last resort. OpenFreeTypeFont loads the face and hands it to
 * FreeTypeFont, whose constructor runs Measure once to fix the size, the character map and the
 * text metrics. After that, each byte code is rendered on first use by Load and kept, so advance,
 * widths and image come from the same rendering. Calls into FreeType share one process-wide mutex,
 * which is not recursive.
 */
#include "platform/gdi/freetype_font.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "platform/base/code_page.h"
#include "platform/gdi/symbol_map.h"

namespace gdi {
namespace {

// One FreeType library for the process; FreeType objects are not thread-safe, so every call
// into it holds this lock.
struct Library {
    std::mutex mutex;
    FT_Library library = nullptr;
    // If initialisation fails, the pointer stays null and OpenFreeTypeFont returns null for every
    // request.
    Library() { FT_Init_FreeType(&library); }
    ~Library() {
        if (library)
            FT_Done_FreeType(library);
    }
};

Library& TheLibrary() {
    static Library* library = new Library(); // lives for the process: faces may outlive statics
    return *library;
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t Round(double value) {
    return static_cast<int32_t>(std::lround(value));
}

class FreeTypeFont final : public FontInstance {
public:
    // Takes ownership of the face, which the destructor releases. The caller must not hold the
    // FreeType lock, because the body takes it before calling Measure.
    FreeTypeFont(FT_Face face, const FreeTypeRequest& request) : m_face(face), m_request(request) {
        m_family = request.face.family;
        m_file = request.face.file;
        std::lock_guard lock(TheLibrary().mutex);
        Measure();
    }
    ~FreeTypeFont() override {
        std::lock_guard lock(TheLibrary().mutex);
        FT_Done_Face(m_face);
    }

    const TextMetric& Metrics() const override { return m_metrics; }
    DecorationMetrics Decorations() const override { return m_decorations; }
    // This and the other per-code getters go through Load, so whichever is called first pays for
    // rendering the glyph and the rest read the stored entry.
    int32_t Advance(uint8_t code) override { return Load(code).advance; }
    AbcWidths Abc(uint8_t code) override { return Load(code).abc; }
    const GlyphImage& Glyph(uint8_t code) override { return Load(code).image; }
    std::string FamilyName() const override { return m_family; }
    std::string FileName() const override { return m_file; }
    uint32_t EmSquare() const override { return m_face->units_per_EM ? m_face->units_per_EM : 2048; }
    int32_t FaceIndex() const override { return m_request.face.index; }
    uint32_t GlyphIndex(uint8_t code) override { return Load(code).glyphIndex; }
    uint32_t CodePoint(uint8_t code) override { return Load(code).codePoint; }
    double EmSize() const override { return m_em; }
    bool SyntheticBold() const override { return m_request.face.syntheticBold; }
    bool SyntheticOblique() const override { return m_request.face.syntheticItalic; }

private:
    // What is known of one byte code. The initial values describe a code with no width that draws
    // nothing, and they remain for control bytes.
    struct Entry {
        bool loaded = false;
        uint32_t glyphIndex = 0;
        uint32_t codePoint = 0;
        int32_t advance = 0;
        AbcWidths abc;
        GlyphImage image;
    };

    // Derives the em size and metrics from the request and the face tables. It needs the FreeType
    // lock, and must run before any Load because it sets the size and character map that Load
    // uses.
    void Measure() {
        FT_Face face = m_face;
        double unitsPerEm = face->units_per_EM ? face->units_per_EM : 2048;
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
        double winAscent = os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender;
        // The descender is negative below the baseline, hence the sign change. A zero usWinDescent
        // beside a non-zero usWinAscent is taken as a real value and not replaced.
        double winDescent =
            os2 && (os2->usWinAscent || os2->usWinDescent) ? os2->usWinDescent : -face->descender;
        // A face without usable heights gets an 80 to 20 split, which also keeps the divisions
        // below from dividing by zero.
        if (winAscent + winDescent <= 0) {
            winAscent = unitsPerEm * 0.8;
            winDescent = unitsPerEm * 0.2;
        }
        double em;
        // A negative height is the em itself, a positive one the full cell of ascent plus descent.
        // With 1000 units per em, ascent 900 and descent 300, a height of 24 gives 24 * 1000 /
        // 1200 = 20, the same em as a height of -20. Zero means 12 points, which is 16 pixels at
        // 96 dpi.
        if (m_request.height < 0)
            em = -static_cast<double>(m_request.height);
        else if (m_request.height > 0)
            em = m_request.height * unitsPerEm / (winAscent + winDescent);
        else
            em = 12.0 * m_request.dpi / 72.0;
        em = std::clamp(em, 1.0, 2000.0);
        m_em = em;
        double scale = em / unitsPerEm;
        // For a cell height the scale is taken from the request again, so that clamping the em
        // does not change the cell. In the example it is 24 / 1200 = 0.02, giving ascent 18,
        // descent 6 and an internal leading of 4.
        if (m_request.height > 0)
            scale = m_request.height / (winAscent + winDescent);

        double average = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth * scale : em / 2;
        double emX = em;
        // A requested width stretches only the horizontal size. With an em of 20 and an average
        // width of 10, asking for 5 gives emX 10, and tmAveCharWidth comes out as 5.
        if (m_request.width > 0 && average > 0)
            emX = std::clamp(em * m_request.width / average, 1.0, 2000.0);
        // Sizes are passed in 64ths of a point, and at 72 dpi a point is one pixel, so the em in
        // pixels is simply multiplied by 64.
        FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(std::lround(emX * 64)),
                         static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);

        if (m_request.symbol) {
            for (int i = 0; i < face->num_charmaps; ++i) {
                if (face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) {
                    FT_Set_Charmap(face, face->charmaps[i]);
                    m_symbolCharmap = true;
                    break;
                }
            }
        }
        // A symbol request on a face without a symbol map also lands here; FindGlyph then
        // translates its bytes to Unicode.
        if (!m_symbolCharmap)
            FT_Select_Charmap(face, FT_ENCODING_UNICODE);

        TextMetric& tm = m_metrics;
        tm.tmAscent = Round(winAscent * scale);
        tm.tmDescent = Round(winDescent * scale);
        tm.tmHeight = tm.tmAscent + tm.tmDescent;
        tm.tmInternalLeading = std::max(0, tm.tmHeight - Round(em));
        if (hhea) {
            // The Windows cell may already include part of the line gap, so only the remainder
            // counts. A gap of 200, a cell of 1200 and an hhea height of 1100 leave 100 units, or
            // 2 pixels at scale 0.02.
            double gap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
            tm.tmExternalLeading = std::max(0, Round(gap * scale));
        }
        tm.tmAveCharWidth = std::max(1, Round(average * emX / em));
        tm.tmMaxCharWidth = std::max(1, Round((face->bbox.xMax - face->bbox.xMin) * scale * emX / em));
        // Matches the extra pixel that Load adds to the advance of each emboldened glyph.
        if (m_request.face.syntheticBold) {
            tm.tmAveCharWidth += 1;
            tm.tmMaxCharWidth += 1;
        }
        tm.tmWeight = m_request.weight > 0 ? m_request.weight : FW_NORMAL;
        tm.tmDigitizedAspectX = m_request.dpi;
        tm.tmDigitizedAspectY = m_request.dpi;
        tm.tmCharSet = m_request.symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
        // The low bit set means a variable pitch; 0x02 vector, 0x04 outline.
        uint8_t family = m_request.pitchAndFamily & 0xF0;
        // The requested family is reported when there is one; otherwise it is derived from the
        // pitch of the face.
        if (family == 0)
            family = FT_IS_FIXED_WIDTH(face) ? FF_MODERN : FF_SWISS;
        tm.tmPitchAndFamily = static_cast<uint8_t>(family | 0x06 | (FT_IS_FIXED_WIDTH(face) ? 0 : 1));

        DecorationMetrics& d = m_decorations;
        // FreeType gives the position as negative below the baseline, while underlineOffset counts
        // downwards. The minimum of 1 keeps the line off the baseline at small sizes.
        d.underlineOffset = std::max(1, Round(-face->underline_position * scale));
        d.underlineThickness = std::max(1, Round(face->underline_thickness * scale));
        if (os2 && os2->yStrikeoutSize > 0) {
            d.strikeOutOffset = Round(os2->yStrikeoutPosition * scale);
            d.strikeOutThickness = std::max(1, Round(os2->yStrikeoutSize * scale));
        } else {
            // Without a strike-out size in the face, the line sits at a third of the ascent, so 6
            // pixels up for an ascent of 18.
            d.strikeOutOffset = tm.tmAscent / 3;
            d.strikeOutThickness = d.underlineThickness;
        }
    }

    // The glyph a byte draws and the code point it stands for. A face with a symbol character
    // map keeps the bytes in the private-use page at 0xF000.
    void FindGlyph(uint8_t code, Entry& entry) const {
        if (m_symbolCharmap) {
            entry.codePoint = 0xF000u + code;
            entry.glyphIndex = FT_Get_Char_Index(m_face, entry.codePoint);
            // Some symbol faces map the plain byte instead, so that is tried second, and codePoint
            // is changed to the value that was looked up.
            if (!entry.glyphIndex) {
                entry.codePoint = code;
                entry.glyphIndex = FT_Get_Char_Index(m_face, code);
            }
            return;
        }
        entry.codePoint = m_request.symbol ? SymbolToUnicode(code, m_request.symbolEncoding)
                                           : static_cast<uint32_t>(base::CodePointOfWindows1252(code));
        entry.glyphIndex = entry.codePoint ? FT_Get_Char_Index(m_face, entry.codePoint) : 0;
    }

    const Entry& Load(uint8_t code) {
        // The entries lock is taken before the FreeType lock. Keep that order in new code, or two
        // threads could deadlock.
        std::lock_guard entries(m_entriesMutex);
        Entry& entry = m_entries[code];
        if (entry.loaded)
            return entry;
        // Set before the work starts, so a glyph that fails to load is remembered as empty and not
        // tried again.
        entry.loaded = true;
        // Control bytes have no width and draw nothing.
        if (code < 0x20)
            return entry;
        std::lock_guard lock(TheLibrary().mutex);
        FT_Int32 flags =
            m_request.monochrome ? (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) : FT_LOAD_TARGET_NORMAL;
        FindGlyph(code, entry);
        // Embedded bitmaps are refused because the synthetic styles below can only be applied to
        // an outline.
        if (FT_Load_Glyph(m_face, entry.glyphIndex, flags | FT_LOAD_NO_BITMAP) != 0)
            return entry;
        FT_GlyphSlot slot = m_face->glyph;
        // The advance is in 64ths of a pixel, and adding 32 rounds it to the nearest: 600 becomes
        // 632 >> 6 = 9, and 620 becomes 652 >> 6 = 10.
        int32_t advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (m_request.face.syntheticItalic)
                FT_GlyphSlot_Oblique(slot);
            if (m_request.face.syntheticBold) {
                // The outline grows by 64 units, one pixel, horizontally and not at all
                // vertically. This does not touch the stored advance, so it is widened by hand.
                FT_Outline_EmboldenXY(&slot->outline, 64, 0);
                advance += 1;
            }
        }
        FT_Render_Mode mode = m_request.monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
        entry.advance = std::max(0, advance);
        // The slot belongs to the face and is overwritten by the next glyph, so the pixels are
        // copied while the lock is still held.
        if (FT_Render_Glyph(slot, mode) == 0) {
            const FT_Bitmap& bitmap = slot->bitmap;
            GlyphImage& image = entry.image;
            image.left = slot->bitmap_left;
            image.top = slot->bitmap_top;
            image.width = static_cast<int32_t>(bitmap.width);
            image.height = static_cast<int32_t>(bitmap.rows);
            image.coverage.assign(static_cast<size_t>(image.width) * image.height, 0);
            for (int32_t row = 0; row < image.height; ++row) {
                // Source rows are bitmap.pitch bytes apart, which can be more than the pixel
                // width, whereas coverage is packed without padding.
                const uint8_t* source = bitmap.buffer + static_cast<int64_t>(row) * bitmap.pitch;
                uint8_t* out = image.coverage.data() + static_cast<int64_t>(row) * image.width;
                for (int32_t column = 0; column < image.width; ++column) {
                    // Monochrome rows hold eight pixels per byte, leftmost in the highest bit.
                    // Column 10 is read from byte 1 with mask 0x80 >> 2 = 0x20, and a set bit
                    // becomes full coverage.
                    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                        out[column] = (source[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
                    else
                        out[column] = source[column];
                }
            }
        }
        // A, B and C add up to the advance. Left 1, width 7 and advance 9 give C = 1; C is
        // negative when the glyph reaches past its advance. A glyph without an image, such as a
        // space, puts its whole advance in B.
        if (entry.image.width > 0) {
            entry.abc.abcA = entry.image.left;
            entry.abc.abcB = static_cast<uint32_t>(entry.image.width);
            entry.abc.abcC = entry.advance - entry.image.left - entry.image.width;
        } else {
            entry.abc = AbcWidths{0, static_cast<uint32_t>(entry.advance), 0};
        }
        return entry;
    }

    FT_Face m_face;
    FreeTypeRequest m_request;
    std::string m_family;
    std::string m_file;
    // Set once by Measure. FindGlyph relies on the face keeping the character map selected there.
    bool m_symbolCharmap = false;
    double m_em = 0;
    TextMetric m_metrics;
    DecorationMetrics m_decorations;
    // Entries are filled once and never change after, so a returned entry stays valid.
    std::mutex m_entriesMutex;
    std::array<Entry, 256> m_entries;
};

// Stands in when no face can be opened: text still has plausible sizes for layout, but draws
// nothing because each glyph is the same empty image.
class MetricsOnly final : public FontInstance {
public:
    explicit MetricsOnly(int32_t em) : m_em(std::max(1, em)) {
        // The descent is the remainder, so the two add up to the em exactly: 16 gives 12 and 4.
        // The average width is then 8.
        m_metrics.tmAscent = m_em * 4 / 5;
        m_metrics.tmDescent = m_em - m_metrics.tmAscent;
        m_metrics.tmHeight = m_em;
        m_metrics.tmAveCharWidth = std::max(1, m_em / 2);
        m_metrics.tmMaxCharWidth = std::max(1, m_em / 2);
        m_metrics.tmWeight = FW_NORMAL;
    }
    const TextMetric& Metrics() const override { return m_metrics; }
    DecorationMetrics Decorations() const override { return {}; }
    int32_t Advance(uint8_t code) override { return code < 0x20 ? 0 : m_metrics.tmAveCharWidth; }
    AbcWidths Abc(uint8_t code) override { return AbcWidths{0, static_cast<uint32_t>(Advance(code)), 0}; }
    const GlyphImage& Glyph(uint8_t) override { return m_empty; }
    std::string FamilyName() const override { return {}; }
    std::string FileName() const override { return {}; }
    bool HasOutlines() const override { return false; }

private:
    int32_t m_em;
    TextMetric m_metrics;
    GlyphImage m_empty;
};

} // namespace

std::shared_ptr<FontInstance> OpenFreeTypeFont(const FreeTypeRequest& request) {
    Library& library = TheLibrary();
    FT_Face face = nullptr;
    {
        std::lock_guard lock(library.mutex);
        // An empty file name means that no face was chosen, which is treated like a failed open.
        if (!library.library || request.face.file.empty())
            return nullptr;
        if (FT_New_Face(library.library, request.face.file.c_str(), request.face.index, &face) != 0)
            return nullptr;
        // Bitmap-only faces are refused, since Measure and Load depend on design units and
        // outlines.
        if (!FT_IS_SCALABLE(face)) {
            FT_Done_Face(face);
            return nullptr;
        }
    }
    // The lock has to be released by now, because the constructor takes the same mutex.
    return std::make_shared<FreeTypeFont>(face, request);
}

// An em below 1 is raised to 1, so the result never has a zero height.
std::shared_ptr<FontInstance> MetricsOnlyFont(int32_t em) {
    return std::make_shared<MetricsOnly>(em);
}

} // namespace gdi
