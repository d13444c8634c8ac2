/*
 * Takes a document from its checked records to laid-out lines, holding it back while no drawing
 * surface exists. Content, links and fonts for a new document are built beside the current ones
 * and swapped in together, then the lines are formatted. The surface comes first because fonts are
 * measured on a context tied to it: gaining one installs a waiting document, and a new size
 * remakes an own one and formats again. Formatting and scrolling are free functions that receive
 * the engine itself and work on its shared layout.
 */
#include "hypertext/engine/text_engine.h"

#include "hypertext/engine/twips.h"
#include "hypertext/layout/format_all_lines.h"
#include "hypertext/layout/line_search.h"
#include "hypertext/paint/vertical_positions.h"
#include "imaging/kavro_error.h"
#include "platform/gdi/colours.h"
#include "platform/gdi/device_context.h"

#include <algorithm>
#include <new>

namespace hypertext {

namespace {
constexpr int16_t kDefaultTabWidthTwips = 720;
constexpr int32_t kDefaultImageInsetTwips = 360;
} // namespace

// m_memory is declared first in the class, so it is set, with null replaced by the default
// resource, before the members built from it.
TextEngine::TextEngine(const EngineOptions& options)
    : m_memory(options.memory ? options.memory : std::pmr::get_default_resource()),
      m_bitsPerPixel(options.bitsPerPixel), m_content(m_memory), m_fonts(m_memory), m_layout(m_memory),
      m_links(m_memory), m_frameRefs(m_memory), m_backColor(gdi::GetSysColor(base::COLOR_BTNFACE)) {
    // The null context means screen dpi: at 96 dpi, 360 twips give 360 x 96 / 1440 = 24 pixels.
    m_settings.imageInset = TwipsToPixelsY(gdi::HDC(), kDefaultImageInsetTwips);
    // Stops lie 720 twips apart; the 32nd is 23040, still within int16_t.
    for (int32_t stop = 0; stop < kTabStopCount; ++stop)
        SetTabStop(stop, static_cast<int16_t>(kDefaultTabWidthTwips * (stop + 1)));
}

base::Result<std::unique_ptr<TextEngine>> TextEngine::InitTextEngine(EngineOptions options) {
    std::unique_ptr<TextEngine> engine(new (std::nothrow) TextEngine(options));
    if (!engine)
        return base::Failure{imaging::ErrOutOfMemory};
    // On failure the unique_ptr destroys the engine, so ReleaseTextEngine also runs on surfaces
    // whose Init did not succeed.
    if (base::Result<void> surfaces = engine->m_surfaces.Init(); !surfaces)
        return base::Failure{surfaces.Error()};
    return engine;
}

void TextEngine::ReleaseTextEngine() {
    FreeDocument();
    // FreeDocument keeps links and frame references for the next document, so they are cleared
    // separately here.
    m_links.Clear();
    m_frameRefs.Clear();
    // The fonts go before the measuring context and the surfaces they were measured on.
    m_fonts.Clear();
    m_measuringDc.Reset();
    m_surfaces.Release();
}

// --- The document ---

base::Result<bool> TextEngine::SetDocument(Document document) {
    // Checked before any waiting, because a failure in a deferred install reaches no caller.
    if (base::Result<void> checked = DocumentContent::Check(document); !checked)
        return base::Failure{checked.Error()};
    // This may install a document that was already waiting; the new one then replaces it below.
    if (!Ready())
        EnsureDrawingSurface();
    if (!Ready()) {
        // Only one document waits: a later one replaces it. The document currently installed is
        // left alone.
        m_deferred = std::move(document);
        return false;
    }
    return Install(std::move(document));
}

base::Result<bool> TextEngine::Install(Document document) {
    // Everything the new document needs is had before the current one is let go, so a failure
    // leaves the shown document as it was.
    gdi::HDC measuring = MeasuringDc();
    base::Result<DocumentContent> content =
        DocumentContent::Take(document, DeviceDpiX(measuring), DeviceDpiY(measuring), m_memory);
    if (!content)
        return base::Failure{content.Error()};
    // Starts from a copy holding the links added on their own, so m_links stays intact if a later
    // step fails.
    base::Result<LinkList> links = m_links.WithoutDocumentLinks();
    if (!links)
        return base::Failure{links.Error()};
    for (int32_t i = 0; i < document.linkCount; ++i) {
        const LinkRecord& link = document.links.get()[i];
        base::Result<bool> inserted = links->InsertLink(link.startIndex, link.endIndex, link.userId,
                                                        link.linkType, LinkOrigin::Document);
        // Tests for failure only. A refused duplicate is a success holding false, so a document
        // link equal to a kept one is passed over and the kept one stays Added.
        if (!inserted)
            return base::Failure{inserted.Error()};
    }
    DocumentFonts fonts(m_memory);
    if (base::Result<void> made =
            fonts.CreateDocumentFonts(measuring, content->FontRecords(), m_settings.fontScale);
        !made)
        return base::Failure{made.Error()};

    // From here on no step returns an error. Layout and selection refer to characters of the old
    // text, so they go before the new content arrives.
    FreeDocument();
    m_content = std::move(content.Value());
    m_links = std::move(links.Value());
    m_fonts = std::move(fonts);
    // ReformatText compares this with the setting to decide whether the fonts must be made again.
    m_builtFontScale = m_settings.fontScale;
    if (!m_fonts.Empty() && FormatAllLines(*this))
        ScrollToTop(*this, 0, Draw::No);
    return m_layout.formatted;
}

void TextEngine::FreeDocument() {
    m_deferred.reset();
    m_content = DocumentContent(m_memory);
    m_fonts.Clear();
    m_layout.Clear();
    m_frameRefs.ResetSliceLines();
    m_selection.Reset();
}

std::string TextEngine::CopyText(int32_t first, int32_t last) const {
    std::string_view text = m_content.Text();
    // With 5 bytes of text, -2..9 becomes 0..4. Empty text makes last -1, so the result is empty.
    first = std::max(first, 0);
    last = std::min<int32_t>(last, static_cast<int32_t>(text.size()) - 1);
    if (first > last)
        return {};
    std::string_view range = text.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
    return std::string(range.substr(0, range.find('\0')));
}

int32_t TextEngine::LineFirstCharacter(int32_t line) const {
    return m_layout.ValidLine(line) ? m_layout.lines[static_cast<size_t>(line)].firstCharacter : -1;
}

int32_t TextEngine::LineLastCharacter(int32_t line) const {
    return m_layout.ValidLine(line) ? m_layout.lines[static_cast<size_t>(line)].lastCharacter : -1;
}

// --- Surfaces and size ---

bool TextEngine::EnsureDrawingSurface() {
    if (m_surfaces.HasDrawingImage()) {
        // A borrowed surface needs a separate measuring context, made once and kept until the
        // surface changes.
        if (!m_surfaces.DrawingIsOwn() && !m_measuringDc) {
            m_measuringDc.Reset(gdi::CreateCompatibleDC(m_surfaces.DrawingDc()));
            gdi::SetMapMode(m_measuringDc.Get(), gdi::MM_TEXT);
            gdi::SetTextAlign(m_measuringDc.Get(), gdi::TA_BASELINE);
        }
    } else if (m_width > 0 && m_height > 0) {
        // An own surface is measured on its own context, so one left from a borrowed surface is
        // dropped.
        m_measuringDc.Reset();
        (void)m_surfaces.CreateOwnDrawingSurface(m_width, m_height, m_bitsPerPixel);
    }
    if (!Ready())
        return false;
    if (m_surfaces.DrawingIsOwn())
        m_surfaces.SetDrawingStyle(m_settings.backStyle, m_backColor);
    if (m_deferred) {
        // Moving out of the optional leaves it engaged, so it is reset at once; otherwise a failed
        // Install would leave an emptied document waiting.
        Document waiting = std::move(*m_deferred);
        m_deferred.reset();
        // A document that waited has no caller left to hear of a failure; it is freed.
        (void)Install(std::move(waiting));
    } else if (m_surfaces.DrawingIsOwn()) {
        (void)m_surfaces.FillDrawingRect(RectXYWH{0, 0, m_width, m_height}, m_backColor);
    }
    return true;
}

void TextEngine::AdoptBackdropSurface(const BackdropSurface* surface) {
    if (!surface || !surface->dc || !surface->header || !surface->bits) {
        m_surfaces.DropDrawingSurface();
        m_measuringDc.Reset();
        return;
    }
    // The same surface keeps its measuring context, and nothing is installed or filled again.
    if (m_surfaces.Borrowed() == *surface && Ready())
        return;
    // The old measuring context must go before EnsureDrawingSurface, which makes one only when
    // none is held.
    m_surfaces.BorrowDrawingSurface(*surface);
    m_measuringDc.Reset();
    EnsureDrawingSurface();
}

base::Result<void> TextEngine::SetBackdropPicture(imaging::GlobalPtr<imaging::PackedDib> frame) {
    // Noted before the move, which hands the frame over.
    bool loaded = static_cast<bool>(frame);
    if (base::Result<void> set = m_surfaces.SetBackdropPicture(std::move(frame)); !set)
        return set;
    if (loaded && m_settings.stretchBackdrop && m_width > 0 && m_height > 0)
        return m_surfaces.ResizeBackdropPicture(m_width, m_height);
    return {};
}

void TextEngine::ResizeEngine(int32_t width, int32_t height) {
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    // A borrowed surface survives this. With a zero size no own surface is remade, so the engine
    // is not ready and the old layout stays until a usable size comes.
    m_surfaces.ReleaseOwnDrawingSurface();
    EnsureDrawingSurface();
    if (Ready() && !m_content.Empty())
        ReformatText();
}

void TextEngine::SetEngineOrigin(int32_t x, int32_t y) {
    m_origin = gdi::Point{x, y};
}

// --- Formatting ---

bool TextEngine::ReformatText() {
    int32_t top = m_layout.topLine;
    int32_t remembered =
        m_layout.ValidLine(top) ? m_layout.lines[static_cast<size_t>(top)].firstCharacter : 0;
    m_layout.Clear();
    if (m_settings.fontScale != m_builtFontScale)
        RebuildFonts();
    if (m_fonts.Empty() || !FormatAllLines(*this))
        return false;
    // A negative answer means no line holds the remembered character, so the view returns to the
    // start.
    if (FindLineOfChar(m_layout, remembered) >= 0)
        ScrollCharToTop(*this, remembered, Draw::No);
    else
        ScrollToTop(*this, 0, Draw::No);
    return true;
}

void TextEngine::RebuildFonts() {
    // Without a surface there may be no context to measure on. m_builtFontScale then stays behind
    // the setting, so the next ReformatText tries again.
    if (!Ready())
        return;
    // A table that cannot be had keeps the fonts as they were.
    if (m_fonts.CreateDocumentFonts(MeasuringDc(), m_content.FontRecords(), m_settings.fontScale))
        m_builtFontScale = m_settings.fontScale;
}

void TextEngine::ReformatIfFormatted() {
    if (m_layout.formatted)
        ReformatText();
}

// --- Links and frames ---

base::Result<void> TextEngine::SetFrameSlots(int32_t count) {
    return m_surfaces.SetFrameSlots(count, m_framesBackStyle, m_transparentColor);
}

base::Result<void> TextEngine::LoadFrameImage(int32_t frame, imaging::GlobalPtr<imaging::PackedDib> image) {
    // A control 400 wide with margins of 10 on both sides leaves 380. Margins wider than the
    // control give 0, the same value passed when ShrinkFrames is off.
    int32_t textWidth = m_width - m_settings.margins.left - m_settings.margins.right;
    return m_surfaces.LoadFrameImage(frame, std::move(image), m_framesBackStyle, m_transparentColor,
                                     m_settings.shrinkFrames ? std::max(textWidth, 0) : 0);
}

void TextEngine::DeleteFrames(FramesToDelete what) {
    m_frameRefs.Clear();
    if (what == FramesToDelete::ReferencesAndImages)
        m_surfaces.FreeFrameImages();
}

// --- Settings ---

void TextEngine::SetBackColor(base::ColorRef colour) {
    // Without a surface the colour is just stored; EnsureDrawingSurface applies it once an own one
    // exists.
    m_backColor = colour;
    if (m_surfaces.HasDrawingImage())
        m_surfaces.SetDrawingStyle(m_settings.backStyle, colour);
}

void TextEngine::SetShowHiddenText(bool show) {
    m_showHiddenText = show;
    ReformatIfFormatted();
}

void TextEngine::SetShowFrames(bool show) {
    m_showFrames = show;
    if (!m_frameRefs.Empty())
        ReformatIfFormatted();
}

void TextEngine::SetFramesBackStyle(int32_t style) {
    m_framesBackStyle = style;
    m_surfaces.ApplyFrameStyle(m_framesBackStyle, m_transparentColor);
}

void TextEngine::SetTransparentColor(base::ColorRef colour) {
    m_transparentColor = colour;
    m_surfaces.ApplyFrameStyle(m_framesBackStyle, m_transparentColor);
}

void TextEngine::InitAltColorTable() {
    // Copies the present TextColor; changing TextColor later does not alter the table.
    m_settings.altTextColors.fill(m_settings.textColor);
}

void TextEngine::SetTabStop(int32_t index, int16_t twips) {
    if (index < 0 || index >= kTabStopCount)
        return;
    m_tabStopsTwips[static_cast<size_t>(index)] = twips;
    // Both tables change together, the pixels at screen dpi: 720 twips at 96 dpi give 48. An
    // existing layout is not redone here.
    m_tabStopsPixels[static_cast<size_t>(index)] = TwipsToPixelsX(gdi::HDC(), twips);
}

base::ColorRef TextEngine::RunColor(uint32_t colorIndex) const {
    // Index 0 and those above 15 take TextColor, which also keeps the lookups below within 16
    // entries.
    if (colorIndex < 1 || colorIndex > 15)
        return m_settings.textColor;
    return m_settings.useAltColorTable ? m_settings.altTextColors[colorIndex]
                                       : m_content.Colors()[colorIndex];
}

} // namespace hypertext
