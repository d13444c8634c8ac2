// Fuzz target of the text engine's display path: a document made straight from the input's
// bytes (its records unchecked, as a careless reader might hand them over), laid out on the
// fake metrics face at a width from the input, with inserted frames, then hit tested, marked,
// scrolled and painted on its own small surface and on a clipped composite. Nothing may crash,
// read outside its arrays, or leave a memory block behind.
//
// Input: 8 header bytes (width, height, switches, run, paragraph, link and frame-reference
// counts, frame slots), then the raw records in that order (TextRun 20 bytes, ParagraphFormat
// 96, LinkRecord 16, frame reference 12), then the text.

#include "hypertext/engine/document_blocks.h"
#include "hypertext/engine/text_engine.h"
#include "hypertext/layout/format_all_lines.h"
#include "hypertext/links/hit_test.h"
#include "hypertext/links/marking.h"
#include "hypertext/paint/text_view.h"
#include "hypertext/paint/vertical_positions.h"
#include "imaging/kavro_error.h"
#include "imaging/surfaces/surface_set.h"
#include "platform/base/global_memory.h"
#include "platform/gdi/regions.h"
#include "support/gdi/fake_metrics_font.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace hypertext;

// Hands out the input from front to back and never runs dry: past the end Byte gives 0 and Record
// gives zeros, so an input of any length describes a document. An empty one gives a 1 by 1 engine
// with no records and no text. The offset never passes the size.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte() { return m_offset < m_size ? m_data[m_offset++] : 0; }
    // The next record's bytes, zero-filled past the end.
    template <class T> T Record() {
        T record{};
        // With 5 bytes left, a 20-byte TextRun takes them as its first 5 bytes and keeps zeros in
        // the other 15.
        size_t take = std::min(sizeof(T), m_size - std::min(m_offset, m_size));
        std::memcpy(static_cast<void*>(&record), m_data + m_offset, take);
        m_offset += take;
        return record;
    }
    // Consumes everything left, so it has to come after the last record. The explicit length keeps
    // zero bytes from ending the text.
    std::string Rest() {
        std::string rest(reinterpret_cast<const char*>(m_data) + std::min(m_offset, m_size),
                         m_size - std::min(m_offset, m_size));
        m_offset = m_size;
        return rest;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset = 0;
};

// Copies the records into a locked block for the document to own. A failed copy gives null, which
// Run turns into a count of 0 for text, runs, paragraphs and links.
template <class T> imaging::GlobalPtr<T> Block(const std::vector<T>& records) {
    base::Result<imaging::GlobalPtr<T>> block =
        CopyToLockedBlock(SystemBlocks(), std::span<const T>(records), imaging::ErrOutOfMemory);
    return block ? std::move(block.Value()) : nullptr;
}

// Filled by copying raw input bytes, so field order and widths are the input format: 2 + 2 + 4 + 4
// bytes, without padding.
struct FrameReferenceBytes {
    int16_t frameNumber;
    int16_t linkType;
    int32_t userId;
    int32_t textIndex;
};

// The view needs a host to call, but Run asks for scrolling and painting directly, so the requests
// can be dropped.
class NullHost final : public TextViewHost {
    void SendRepaintRequest(const RectXYWH&) override {}
    void UpdateWindow() override {}
    void RepaintScrollBar() override {}
    void ShowScrollBar(bool) override {}
    void SetScrollBar(int32_t, int32_t, int32_t) override {}
};

// Works on whatever surface the engine draws to at the moment; Run calls it once on the engine's
// own surface and once on the composite. Marking mode stays on afterwards, so the second pass does
// not start from fresh settings.
void Exercise(TextEngine& engine) {
    int32_t width = engine.Width();
    int32_t height = engine.Height();
    // The grid begins 2 pixels outside the top-left edges, so points off the surface are tested
    // too. The steps keep the cost down: an engine of 101 by 51 gets 15 by 11 points.
    for (int32_t y = -2; y < height + 2; y += 5) {
        for (int32_t x = -2; x < width + 2; x += 7) {
            (void)HitTest(engine, x, y, kWordBufferSize);
            (void)HitTestLink(engine, x, y);
        }
    }
    engine.Settings().interactiveMode = InteractiveMode::Marking;
    if (BeginSelection(engine, 3, 3, engine.DrawingDc())) {
        // Drags to the far corner and then back past the starting point (3, 3), so the selection
        // is extended in both directions.
        ExtendSelection(engine, width - 1, height - 1, engine.DrawingDc());
        ExtendSelection(engine, 0, 0, engine.DrawingDc());
    }
    (void)GetSelection(engine);
    // Starts at -1 and may reach the line count itself, to try numbers outside the lines. The odd
    // step alternates the flag: -1 gives false, 2 true, 5 false.
    for (int32_t line = -1; line <= engine.Layout().LineCount(); line += 3)
        (void)MarkLine(engine, line, line % 2 == 0);
    RefreshText(engine);
    (void)ScrollDown(engine, 3, Draw::Yes);
    // Going to the bottom first gives the scroll up that follows somewhere to go when the text is
    // taller than the surface.
    ScrollToBottom(engine, engine.Layout().LineCount(), Draw::Yes);
    (void)ScrollUp(engine, 2, Draw::Yes);
}

void Run(const uint8_t* data, size_t size) {
    Input input(data, size);
    // The added 1 keeps both sizes above zero: width is an odd number from 1 to 511, height 1 to
    // 256.
    int32_t width = 1 + input.Byte() * 2;
    int32_t height = 1 + input.Byte();
    uint8_t switches = input.Byte();
    // The remainders bound the work per input: at most 15 runs, 3 paragraphs, 7 links, 3
    // references and 3 frame slots. The order of these reads, and of the records after them, is
    // the input format.
    int runCount = input.Byte() % 16;
    int paragraphCount = input.Byte() % 4;
    int linkCount = input.Byte() % 8;
    int referenceCount = input.Byte() % 4;
    int frameSlots = input.Byte() % 4;

    std::vector<TextRun> runs;
    for (int i = 0; i < runCount; ++i)
        runs.push_back(input.Record<TextRun>());
    std::vector<ParagraphFormat> paragraphs;
    for (int i = 0; i < paragraphCount; ++i)
        paragraphs.push_back(input.Record<ParagraphFormat>());
    std::vector<LinkRecord> links;
    for (int i = 0; i < linkCount; ++i)
        links.push_back(input.Record<LinkRecord>());
    std::vector<FrameReferenceBytes> references;
    for (int i = 0; i < referenceCount; ++i)
        references.push_back(input.Record<FrameReferenceBytes>());
    std::string text = input.Rest();

    auto made = TextEngine::InitTextEngine();
    if (!made)
        return;
    TextEngine& engine = *made.Value();
    // One byte drives all these settings, so they overlap and vary together. With 0x90 the first
    // two margins are 4 and 2, the shadow is on and the image inset is 0.
    engine.Settings().honorLeadingSpaces = switches & 1;
    engine.Settings().shrinkFrames = switches & 2;
    engine.Settings().backStyle = (switches & 4) ? kBackOpaque : kBackTransparent;
    engine.Settings().margins = Margins{switches >> 5, (switches >> 3) & 3, 1, 1};
    engine.Settings().linkBevel = BevelWidths{1, 2, 1, 2};
    engine.Settings().shadowText = switches & 0x80;
    // The cast makes the top bit a sign, so the depth runs from -8 to 7; 0x90 gives -7. As the
    // same bit turns the shadow on, a shadowed text has a negative depth here.
    engine.Settings().shadowDepth = static_cast<int8_t>(switches) >> 4;
    engine.Settings().imageInset = switches & 7;
    engine.ResizeEngine(width, height);
    (void)engine.SetFrameSlots(frameSlots);
    for (int32_t frame = 0; frame < frameSlots; ++frame) {
        // Sizes stay within 1 to 64 by 1 to 40 and differ between slots: with switches 60 and
        // width 101, frame 1 is 10 by 23.
        base::Result<imaging::GlobalPtr<imaging::PackedDib>> image =
            imaging::CreateBlankDib(1 + (switches + frame * 13) % 64, 1 + (width + frame) % 40, 24);
        if (image)
            (void)engine.LoadFrameImage(frame, std::move(image).Value());
    }
    // The remainder keeps its sign, so an index of -5000 becomes -904 and negative positions still
    // reach the engine.
    for (const FrameReferenceBytes& reference : references)
        (void)engine.FrameRefs().InsertFrameRef(reference.frameNumber, reference.linkType, reference.userId,
                                                reference.textIndex % 4096);

    // Zero-filled first, so copying at most one byte less than the field leaves the name
    // terminated. The two fonts differ in size, 8 and 14 points.
    FontRecord fonts[2]{};
    for (int i = 0; i < 2; ++i) {
        std::strncpy(fonts[i].faceName, gdi_support::kFakeMetricsFace, sizeof fonts[i].faceName - 1);
        fonts[i].pointSize = static_cast<uint8_t>(8 + i * 6);
        fonts[i].weight = 400;
    }
    // Each count is taken from the block that was really made, except for the fixed pair of fonts.
    // The engine takes over the whole document by move.
    Document document;
    document.text = Block(std::vector<uint8_t>(text.begin(), text.end()));
    document.textLength = document.text ? static_cast<int32_t>(text.size()) : 0;
    document.runs = Block(runs);
    document.runCount = document.runs ? runCount : 0;
    document.paragraphs = Block(paragraphs);
    document.paragraphCount = document.paragraphs ? paragraphCount : 0;
    document.links = Block(links);
    document.linkCount = document.links ? linkCount : 0;
    document.fonts = Block(std::vector<FontRecord>(fonts, fonts + 2));
    document.fontCount = 2;
    (void)engine.SetDocument(std::move(document));

    Exercise(engine);
    // Set only after the first pass, so one input covers the default and then the chosen setting.
    engine.SetShowHiddenText(switches & 8);
    NullHost host;
    TextView view(engine, host, 5, 10);
    view.OnVerticalScroll(3, 0);
    view.OnVerticalScroll(2, 0);
    view.PaintAtAnchor();

    // The same on a composite the backdrop clipped to part of the control.
    imaging::SurfaceSet composite;
    if (composite.InitSurfaceSet(1)) {
        imaging::PackedDib model{};
        // Eight pixels larger each way; with the origin at (4, 4) the text area has a border of 4
        // on every side.
        model.bmiHeader = imaging::BitmapInfoHeader{40, width + 8, height + 8, 1, 24, 0, 0, 0, 0, 0, 0};
        if (composite.CreateSurfaceFromDib(&model, nullptr, nullptr)) {
            const imaging::Surface& entry = *composite.Entry(0);
            BackdropSurface surface{entry.dc, entry.palette, entry.header, entry.bits, entry.bitmap};
            engine.AdoptBackdropSurface(&surface);
            engine.SetEngineOrigin(4, 4);
            // For an engine of 101 by 51 the clip is (6, 5) to (54, 29), which cuts into the text
            // area on all four sides.
            gdi::IntersectClipRect(entry.dc, 6, 5, 4 + width / 2, 4 + height / 2);
            Exercise(engine);
            // The surface description and the composite are locals that go away before the engine
            // does, so the engine has to let go of them here.
            engine.AdoptBackdropSurface(nullptr);
        }
    }
}

struct FakeFace {
    gdi_support::ScopedFakeMetricsFont font;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made on the first input and kept for the whole process. It comes before the count so that
    // blocks it might hold are not taken for leaks.
    static FakeFace face;
    size_t blocks = base::GlobalBlockCount();
    // A function of its own, so the engine, view, composite and document are destroyed before the
    // blocks are counted again.
    Run(data, size);
    if (base::GlobalBlockCount() != blocks) {
        std::fprintf(stderr, "memory blocks left behind: %zu\n", base::GlobalBlockCount() - blocks);
        std::abort();
    }
    return 0;
}
