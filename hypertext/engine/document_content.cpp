/*
 * Turns a reader's document into the engine's own content. Check compares the counts with the real
 * sizes of the global blocks, and Take relies on that, indexing the arrays without further tests.
 * Take does all that can fail first, then moves the blocks over.
 */
#include "hypertext/engine/document_content.h"

#include "hypertext/engine/engine_settings.h"
#include "hypertext/engine/twips.h"
#include "imaging/kavro_error.h"
#include "platform/base/global_memory.h"

#include <cstring>
#include <new>

namespace hypertext {
namespace {

// Zero for a null pointer or one with no global block behind it. The size is the block's own,
// which can exceed what was asked for.
size_t BlockSizeOf(const void* pointer) {
    base::HGLOBAL block = pointer ? base::GlobalHandle(pointer) : 0;
    return block ? base::GlobalSize(block) : 0;
}

template <class Record> bool Holds(const imaging::GlobalPtr<Record>& array, int32_t count) {
    if (count < 0)
        return false;
    if (count == 0)
        return true;
    // The product is formed in 64 bits, so a huge count cannot wrap round to a small size and
    // pass.
    return array && uint64_t{BlockSizeOf(array.get())} >= uint64_t(count) * sizeof(Record);
}

int16_t Scaled(int16_t twips, int32_t dpi) {
    return static_cast<int16_t>(TwipsToPixels(twips, dpi));
}

// Puts a zero byte after the text: into the block when it has room, else the text moves into a
// block one byte larger. 1000 when that block cannot be had; the text is then unchanged.
base::Result<void> Terminate(imaging::GlobalPtr<uint8_t>& text, int32_t length) {
    if (length == 0)
        return {};
    // Ten characters in a block of 16 get their zero at index 10; in a block of exactly 10 they
    // move to one of 11.
    if (BlockSizeOf(text.get()) > static_cast<size_t>(length)) {
        text.get()[length] = 0;
        return {};
    }
    base::GlobalBlock block =
        base::GlobalBlock::Allocate(static_cast<size_t>(length) + 1, base::Fill::Zeroed);
    auto* bytes = block ? static_cast<uint8_t*>(base::GlobalLock(block.Get())) : nullptr;
    if (!bytes)
        return base::Failure{imaging::ErrOutOfMemory};
    (void)block.Release();
    // The copy must come before reset, which frees the old block. The zero fill already supplies
    // the last byte.
    std::memcpy(bytes, text.get(), static_cast<size_t>(length));
    text.reset(bytes);
    return {};
}

} // namespace

ParagraphFormat ParagraphInPixels(const ParagraphFormat& twips, int32_t dpiX, int32_t dpiY) {
    ParagraphFormat pixels = twips;
    pixels.leftIndent = Scaled(twips.leftIndent, dpiX);
    pixels.rightIndent = Scaled(twips.rightIndent, dpiX);
    pixels.firstLineIndent = Scaled(twips.firstLineIndent, dpiX);
    for (int stop = 0; stop < kTabStopCount; ++stop)
        pixels.tabStops[stop] = Scaled(twips.tabStops[stop], dpiX);
    pixels.lineSpacing = Scaled(twips.lineSpacing, dpiY);
    pixels.spaceAboveLines = Scaled(twips.spaceAboveLines, dpiY);
    pixels.spaceAfter = Scaled(twips.spaceAfter, dpiY);
    pixels.spaceBefore = Scaled(twips.spaceBefore, dpiY);
    return pixels;
}

base::Result<void> DocumentContent::Check(const Document& document) {
    // The colour table has no count and may be absent; when present it must hold one whole table.
    if (!Holds(document.text, document.textLength) || !Holds(document.paragraphs, document.paragraphCount) ||
        !Holds(document.runs, document.runCount) || !Holds(document.links, document.linkCount) ||
        !Holds(document.fonts, document.fontCount) || (document.colorTable && !Holds(document.colorTable, 1)))
        return base::Failure{imaging::ErrBadParameter};
    return {};
}

base::Result<DocumentContent> DocumentContent::Take(Document& document, int32_t dpiX, int32_t dpiY,
                                                    std::pmr::memory_resource* memory) {
    DocumentContent content(memory);
    try {
        // Reserving here means the push_back calls below cannot run out of memory. A negative
        // count would become an enormous size, raising an exception this handler does not catch,
        // so Check must come first.
        content.m_paragraphsPixels.reserve(static_cast<size_t>(document.paragraphCount));
    } catch (const std::bad_alloc&) {
        return base::Failure{imaging::ErrOutOfMemory};
    }
    if (base::Result<void> terminated = Terminate(document.text, document.textLength); !terminated)
        return base::Failure{terminated.Error()};
    // Reads the twips formats while the document still owns them, so this has to precede the
    // moves.
    for (int32_t i = 0; i < document.paragraphCount; ++i)
        content.m_paragraphsPixels.push_back(ParagraphInPixels(document.paragraphs.get()[i], dpiX, dpiY));
    content.m_text = std::move(document.text);
    content.m_textLength = document.textLength;
    content.m_runs = std::move(document.runs);
    content.m_runCount = document.runCount;
    content.m_paragraphsTwips = std::move(document.paragraphs);
    content.m_paragraphCount = document.paragraphCount;
    content.m_fontRecords = std::move(document.fonts);
    content.m_fontCount = document.fontCount;
    // The colours are copied by value, so their block can be freed at once.
    content.m_colors = document.colorTable ? *document.colorTable : kDefaultColorTable;
    document.colorTable.reset();
    return content;
}

} // namespace hypertext
