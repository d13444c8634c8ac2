#include <cmath>

#include "platform/base/code_page.h"
#include "platform/print/face_cache.h"
#include "platform/print/page_glyph_run.h"

namespace print {
namespace {

// Outlines exactly as designed: hinting would move glyphs off the advances they were laid out at.
cairo_font_options_t* UnhintedOptions() {
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* made = cairo_font_options_create();
        cairo_font_options_set_hint_style(made, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(made, CAIRO_HINT_METRICS_OFF);
        return made;
    }();
    return options;
}

} // namespace

void DrawPageGlyphRun(cairo_t* context, const PageGlyphRun& run) {
    if (run.glyphs.empty() || !(run.emSize > 0) || !std::isfinite(run.emSize))
        return;
    cairo_font_face_t* face =
        CairoFaceOf(FaceKey{run.facePath, run.faceIndex, run.syntheticBold, run.syntheticOblique});
    if (!face)
        return;
    // One cluster per drawn glyph: its character's UTF-8 bytes and the glyph, so a reader of the
    // page gets the text back character by character.
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::string text;
    glyphs.reserve(run.glyphs.size());
    clusters.reserve(run.glyphs.size());
    double penX = run.origin.x;
    for (const PageGlyph& glyph : run.glyphs) {
        if (glyph.codePoint != 0) {
            size_t before = text.size();
            // A code point that is no character is attached as the replacement character.
            bool character =
                glyph.codePoint <= 0x10FFFF && (glyph.codePoint < 0xD800 || glyph.codePoint > 0xDFFF);
            base::AppendUtf8(text, character ? glyph.codePoint : 0xFFFD);
            glyphs.push_back(cairo_glyph_t{glyph.glyphId, penX, static_cast<double>(run.origin.y)});
            clusters.push_back(cairo_text_cluster_t{static_cast<int>(text.size() - before), 1});
        }
        penX += glyph.advance;
    }
    if (glyphs.empty())
        return;
    cairo_save(context);
    cairo_set_font_face(context, face);
    cairo_set_font_size(context, run.emSize);
    cairo_set_font_options(context, UnhintedOptions());
    cairo_set_source_rgb(context, base::RedOf(run.colour) / 255.0, base::GreenOf(run.colour) / 255.0,
                         base::BlueOf(run.colour) / 255.0);
    cairo_show_text_glyphs(context, text.data(), static_cast<int>(text.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(),
                           static_cast<int>(clusters.size()), cairo_text_cluster_flags_t(0));
    cairo_restore(context);
}

} // namespace print
