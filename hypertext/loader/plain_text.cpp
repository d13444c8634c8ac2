/*
 * Turns a control's raw text and font into a document the text engine can hold: the bytes in a
 * block of their own, then one paragraph format, one run, one font record and a colour table, each
 * copied into a locked block. PlainTextFontOf reduces a GDI font to the few values that
 * MakePlainTextDocument writes into the font record. The blocks are made one after another, and
 * the first that fails ends the call with its error instead of a partly filled document.
 */
#include "hypertext/loader/plain_text.h"

#include "imaging/kavro_error.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace hypertext {

PlainTextFont PlainTextFontOf(const gdi::LogFont& font, int32_t screenDpiY) {
    PlainTextFont plain;
    plain.face = font.FaceName();
    // GDI weights run from 0 to 1000, so the clamp also keeps the cast to 16 bits exact.
    plain.weight = static_cast<uint16_t>(std::clamp<int32_t>(font.lfWeight, 0, 1000));
    plain.italic = font.lfItalic != 0;
    plain.strikeOut = font.lfStrikeOut != 0;
    // lfHeight is negative when it gives the character height, so only its size counts; widening
    // first keeps the absolute value of INT32_MIN representable.
    int64_t height = std::llabs(int64_t{font.lfHeight});
    // A height of -16 at 96 dpi gives 16 * 72 / 96 = 12 points; -13 gives 9.75, cut to 9. A dpi of
    // zero or less gives 0 instead of a division by zero.
    plain.pointSize = static_cast<int32_t>(screenDpiY > 0 ? height * 72 / screenDpiY : 0);
    return plain;
}

base::Result<Document> MakePlainTextDocument(std::span<const uint8_t> text, const PlainTextFont& font,
                                             const std::array<int16_t, kTabStopCount>& tabStopsTwips,
                                             const ColorTable& colours, BlockSource& blocks) {
    constexpr base::Code kOutOfMemory = imaging::ErrOutOfMemory;
    // Character indexes are int32_t, and the block takes one byte more than the text.
    if (text.size() > static_cast<size_t>(INT32_MAX) - 1)
        return base::Failure{kOutOfMemory};
    Document document;
    int32_t length = static_cast<int32_t>(text.size());
    if (length > 0) {
        document.text = AllocateLockedBytes(blocks, text.size() + 1);
        if (!document.text)
            return base::Failure{kOutOfMemory};
        std::memcpy(document.text.get(), text.data(), text.size());
        document.textLength = length;

        ParagraphFormat paragraph{};
        paragraph.firstCharacter = 0;
        // Last indexes are inclusive: a text of 5 bytes is covered by 0 to 4.
        paragraph.lastCharacter = length - 1;
        std::copy(tabStopsTwips.begin(), tabStopsTwips.end(), paragraph.tabStops);
        base::Result<imaging::GlobalPtr<ParagraphFormat>> paragraphs =
            CopyToLockedBlock(blocks, std::span<const ParagraphFormat>(&paragraph, 1), kOutOfMemory);
        if (!paragraphs)
            return base::Failure{paragraphs.Error()};
        document.paragraphs = std::move(paragraphs).Value();
        document.paragraphCount = 1;

        TextRun run{};
        run.firstCharacter = 0;
        run.lastCharacter = length - 1;
        base::Result<imaging::GlobalPtr<TextRun>> runs =
            CopyToLockedBlock(blocks, std::span<const TextRun>(&run, 1), kOutOfMemory);
        if (!runs)
            return base::Failure{runs.Error()};
        document.runs = std::move(runs).Value();
        document.runCount = 1;
    }

    FontRecord record{};
    // Copies at most one byte less than the field holds; the record starts zeroed, so a longer
    // face name is cut and still ends in a zero.
    std::strncpy(record.faceName, font.face.c_str(), sizeof record.faceName - 1);
    record.weight = font.weight;
    record.italic = font.italic ? 1 : 0;
    record.strikeOut = font.strikeOut ? 1 : 0;
    // The record keeps the size in one byte, so 300 points become 255 rather than wrapping to 44.
    record.pointSize = static_cast<uint8_t>(std::clamp(font.pointSize, 0, 255));
    base::Result<imaging::GlobalPtr<FontRecord>> fonts =
        CopyToLockedBlock(blocks, std::span<const FontRecord>(&record, 1), kOutOfMemory);
    if (!fonts)
        return base::Failure{fonts.Error()};
    document.fonts = std::move(fonts).Value();
    document.fontCount = 1;

    base::Result<imaging::GlobalPtr<ColorTable>> table =
        CopyToLockedBlock(blocks, std::span<const ColorTable>(&colours, 1), kOutOfMemory);
    if (!table)
        return base::Failure{table.Error()};
    document.colorTable = std::move(table).Value();
    return document;
}

} // namespace hypertext
