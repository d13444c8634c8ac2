#pragma once
// TextEngine: the layout and drawing object of one text control. It holds one document at a
// time (text, runs, paragraph formats, fonts and colour table), the hot links and the
// inserted-frame references (both kept apart from the document), the layout of the document for
// the control's width, and the surfaces it draws on: its own off-screen surface, or a view of
// the composite of the backdrop the control sits on. Distances inside the engine are pixels of
// the screen.
//
// An engine is ready once it has a drawing surface. A document given before that waits and is
// installed when the engine becomes ready.
//
// Layout (hypertext/layout), painting and positioning (hypertext/paint), and hit testing and
// marking (hypertext/links) work on an engine through the accessors below.
//
// Interface thread only.

#include "hypertext/engine/document_content.h"
#include "hypertext/engine/document_fonts.h"
#include "hypertext/engine/document_records.h"
#include "hypertext/engine/engine_settings.h"
#include "hypertext/engine/engine_surfaces.h"
#include "hypertext/engine/frame_ref_list.h"
#include "hypertext/engine/link_list.h"
#include "hypertext/engine/owned_gdi.h"
#include "hypertext/layout/layout_records.h"
#include "platform/base/result.h"

#include <array>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>

namespace hypertext {

struct EngineOptions {
    // Depth of the own off-screen surface's frame; 0 for the display's.
    int32_t bitsPerPixel = 0;
    // Where the engine's working arrays (fonts, paragraph copies, links, lines) come from.
    std::pmr::memory_resource* memory = std::pmr::get_default_resource();
};

// The Marking-mode selection: anchor and end characters, the character last under the pointer
// (-1 when none) and the cell inverted last, one pixel larger to the right and bottom.
struct SelectionMarks {
    int32_t anchor = -1;
    int32_t end = -1;
    int32_t lastUnderPointer = -1;
    gdi::Rect invertedCell;
    void Reset() { *this = SelectionMarks{}; }
};

class TextEngine {
public:
    // A new engine with its three surfaces and the defaults. 1000 when no memory.
    [[nodiscard]] static base::Result<std::unique_ptr<TextEngine>> InitTextEngine(EngineOptions options = {});
    // Releases the document and one waiting, the fonts, every link, frame reference and frame
    // image, the measuring context and the surfaces.
    ~TextEngine() { ReleaseTextEngine(); }
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // --- The document ---

    // Installs a document; the engine takes every array of it. Answers whether the document was
    // laid out (false when it has no fonts, no line could be fitted, or the engine is not ready
    // and keeps it for later). 1017 for a document whose arrays are smaller than its counts; 1000
    // when no memory, the document shown before staying in place. Either way the given arrays
    // are freed. The document's links replace the previous document's links and every mark;
    // links added on their own and the frame references stay.
    [[nodiscard]] base::Result<bool> SetDocument(Document document);
    // Frees the document, its fonts and its layout (and a document waiting for a surface).
    // Links and frame references stay.
    void FreeDocument();
    const DocumentContent& Content() const { return m_content; }
    bool HasDeferredDocument() const { return m_deferred.has_value(); }
    // Characters first..last (inclusive, cut to the text) as bytes, ending early at a zero byte.
    std::string CopyText(int32_t first, int32_t last) const;
    // The first and last character of a line; -1 for a line outside the layout.
    int32_t LineFirstCharacter(int32_t line) const;
    int32_t LineLastCharacter(int32_t line) const;

    // --- Surfaces and size ---

    // Makes the drawing surface ready: the backdrop's view when one is held, else an own
    // off-screen surface of the control's size (none while the size is 0). A document waiting
    // is then installed, else an own surface is filled with BackColor. Answers Ready().
    bool EnsureDrawingSurface();
    bool Ready() const { return static_cast<bool>(DrawingDc()); }
    gdi::HDC DrawingDc() const { return m_surfaces.DrawingDc(); }
    // The context fonts are measured on: the own surface's, or a memory context made beside a
    // borrowed one.
    gdi::HDC MeasuringDc() const { return m_surfaces.DrawingIsOwn() ? DrawingDc() : m_measuringDc.Get(); }
    bool DrawingSurfaceIsOwn() const { return m_surfaces.DrawingIsOwn(); }
    EngineSurfaces& Surfaces() { return m_surfaces; }
    const EngineSurfaces& Surfaces() const { return m_surfaces; }
    // The backdrop's composite to draw into, or none: the engine is then not ready. The same
    // surface as before changes nothing.
    void AdoptBackdropSurface(const BackdropSurface* surface);
    // The control's backdrop picture (owned), stretched to the control when StretchBackdrop is
    // on; none empties it. On failure the frame is freed and the error returned.
    [[nodiscard]] base::Result<void> SetBackdropPicture(imaging::GlobalPtr<imaging::PackedDib> frame);

    // The control's size; a change remakes an own surface and lays a document out again.
    void ResizeEngine(int32_t width, int32_t height);
    // Where the control lies inside a borrowed drawing surface.
    void SetEngineOrigin(int32_t x, int32_t y);
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    gdi::Point Origin() const { return m_origin; }
    // The offset drawing adds: the origin on a borrowed surface, none on an own one.
    gdi::Point DrawingOffset() const { return m_surfaces.DrawingIsOwn() ? gdi::Point{} : m_origin; }

    // --- Formatting ---

    // Lays the document out again, keeping the character at the top line at the top; fonts are
    // made again first when FontScale changed since they were made. Answers the formatted flag.
    bool ReformatText();
    // Makes the fonts again at the FontScale in force.
    void RebuildFonts();
    DocumentFonts& Fonts() { return m_fonts; }
    const DocumentFonts& Fonts() const { return m_fonts; }
    int32_t BuiltFontScale() const { return m_builtFontScale; }
    TextLayout& Layout() { return m_layout; }
    const TextLayout& Layout() const { return m_layout; }
    bool Formatted() const { return m_layout.formatted; }

    // --- Links and frames ---

    LinkList& Links() { return m_links; }
    const LinkList& Links() const { return m_links; }
    FrameRefList& FrameRefs() { return m_frameRefs; }
    const FrameRefList& FrameRefs() const { return m_frameRefs; }
    // n frame slots (0..960): slots from n on are freed, those below keep their images and take
    // FramesBackStyle and TransparentColor. 1017 outside the range, 1000 when no memory.
    [[nodiscard]] base::Result<void> SetFrameSlots(int32_t count);
    int32_t MaxFrames() const { return m_surfaces.MaxFrames(); }
    // The frame becomes slot n's image (owned), narrowed to the text width when ShrinkFrames is
    // on. 1005 for a slot outside 0..MaxFrames-1, 1002 for a frame that is not valid; the frame
    // is freed on failure.
    [[nodiscard]] base::Result<void> LoadFrameImage(int32_t frame,
                                                    imaging::GlobalPtr<imaging::PackedDib> image);
    // Removes every frame reference; unless only the references are asked for, frees every
    // frame image too.
    enum class FramesToDelete { ReferencesOnly, ReferencesAndImages };
    void DeleteFrames(FramesToDelete what);

    // --- Settings ---

    EngineSettings& Settings() { return m_settings; }
    const EngineSettings& Settings() const { return m_settings; }
    base::ColorRef BackColor() const { return m_backColor; }
    // Also the key colour of the drawing surface.
    void SetBackColor(base::ColorRef colour);
    bool ShowHiddenText() const { return m_showHiddenText; }
    // Lays a formatted document out again.
    void SetShowHiddenText(bool show);
    bool ShowFrames() const { return m_showFrames; }
    // Lays a formatted document out again when frame references exist.
    void SetShowFrames(bool show);
    int32_t FramesBackStyle() const { return m_framesBackStyle; }
    base::ColorRef TransparentColor() const { return m_transparentColor; }
    // Both are applied to every frame slot at once.
    void SetFramesBackStyle(int32_t style);
    void SetTransparentColor(base::ColorRef colour);
    // All 16 alternate colours become TextColor.
    void InitAltColorTable();
    // The 32 tab stops for plain-text documents, in twips and in pixels.
    const std::array<int16_t, kTabStopCount>& TabStopsTwips() const { return m_tabStopsTwips; }
    const std::array<int32_t, kTabStopCount>& TabStopsPixels() const { return m_tabStopsPixels; }
    void SetTabStop(int32_t index, int16_t twips);
    // The colour a run's colour index draws in: 1..15 from the document colour table (the
    // alternate table when UseAltColorTable is on), anything else TextColor.
    base::ColorRef RunColor(uint32_t colorIndex) const;

    // --- Marking ---

    SelectionMarks& Selection() { return m_selection; }
    const SelectionMarks& Selection() const { return m_selection; }

private:
    explicit TextEngine(const EngineOptions& options);
    void ReleaseTextEngine();
    [[nodiscard]] base::Result<bool> Install(Document document);
    void ReformatIfFormatted();

    std::pmr::memory_resource* m_memory;
    int32_t m_bitsPerPixel;
    EngineSurfaces m_surfaces;
    OwnedDc m_measuringDc;
    int32_t m_width = 0;
    int32_t m_height = 0;
    gdi::Point m_origin;

    DocumentContent m_content;
    std::optional<Document> m_deferred;
    DocumentFonts m_fonts;
    int32_t m_builtFontScale = 100;
    TextLayout m_layout;
    LinkList m_links;
    FrameRefList m_frameRefs;
    SelectionMarks m_selection;

    EngineSettings m_settings;
    base::ColorRef m_backColor;
    bool m_showHiddenText = false;
    bool m_showFrames = true;
    int32_t m_framesBackStyle = kBackTransparent;
    base::ColorRef m_transparentColor = 0xFF00FF;
    std::array<int16_t, kTabStopCount> m_tabStopsTwips{};
    std::array<int32_t, kTabStopCount> m_tabStopsPixels{};
};

} // namespace hypertext
