/*
 * Turns a bundle image into a document in two stages that share a BundleLayout. CheckBundle proves
 * that the arrays lie within the image; CopyDocument then copies from those offsets without
 * testing them again, so the layout must belong to the same, unchanged bytes. Records pass through
 * vectors, where they are repaired, before they are copied into blocks from the BlockSource. A
 * failed allocation at either stage comes out as kBundleOutOfMemory.
 */
#include "hypertext/bundle/bundle_reader.h"

#include "hypertext/bundle/bundle_repair.h"

#include <cassert>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace hypertext {
namespace {

// Counts end up as int32_t in the document, so larger ones are refused.
constexpr uint64_t kMaxCount = std::numeric_limits<int32_t>::max();

// An array lies within the image when its end, computed in 64 bits, does.
bool LiesWithin(uint32_t offset, uint32_t count, uint64_t recordSize, size_t imageSize) {
    // In 32 bits, offset 0xFFFFFFF0 plus 0x20 bytes would wrap to 0x10 and pass. An empty array
    // must still have its offset within the image or at its end.
    return count <= kMaxCount && uint64_t{offset} + uint64_t{count} * recordSize <= imageSize;
}

template <class Record>
std::vector<Record> RecordsAt(std::span<const uint8_t> image, const BundleArray& array) {
    // The records are copied out because a file offset need not be aligned for Record.
    std::vector<Record> records(array.count);
    if (array.count > 0)
        std::memcpy(records.data(), image.data() + array.offset, records.size() * sizeof(Record));
    return records;
}

BundleLinkColors LinkColorsOf(const BundleHeader& header) {
    BundleLinkColors colors;
    // The file keeps three parallel arrays of colours; here they are regrouped by link type.
    for (size_t type = 0; type < colors.size(); ++type)
        colors[type] =
            LinkColors{header.lightColors[type], header.fillColors[type], header.shadowColors[type]};
    return colors;
}

BundleOptions OptionsAt(std::span<const uint8_t> image) {
    // Needs an image of at least 3204 + 32 = 3236 bytes, which HoldsOptions establishes before the
    // call.
    BundleOptionsRecord record;
    std::memcpy(&record, image.data() + kBundleHeaderSize, sizeof record);
    // The depth is stored unsigned and read as signed: 0xFFFF becomes -1.
    return BundleOptions{record.textColor, record.backColor, record.shadowColor, record.shadowText,
                         static_cast<int16_t>(record.shadowDepth)};
}

template <class Record>
[[nodiscard]] bool CopyInto(BlockSource& blocks, const std::vector<Record>& records,
                            imaging::GlobalPtr<Record>& array, int32_t& count) {
    // On failure neither array nor count is changed, so the two stay in step.
    auto copy = CopyToLockedBlock(blocks, std::span<const Record>(records), kBundleOutOfMemory);
    if (!copy)
        return false;
    array = std::move(*copy);
    // Counted after the repair, which can add or drop records, so it may differ from the count in
    // the header.
    count = static_cast<int32_t>(records.size());
    return true;
}

base::Result<LoadedBundle> CopyDocument(std::span<const uint8_t> image, const BundleLayout& layout,
                                        BlockSource& blocks) {
    // Read again for the colours and margins only; array positions come from the checked layout.
    BundleHeader header;
    std::memcpy(&header, image.data(), sizeof header);
    auto textLength = static_cast<int32_t>(layout.text.count);
    auto fontCount = static_cast<int32_t>(layout.fonts.count);

    // The font count goes along so that font indices can be checked against the fonts copied
    // below.
    std::vector<TextRun> runs = RepairRuns(RecordsAt<TextRun>(image, layout.runs), textLength, fontCount);
    std::vector<ParagraphFormat> paragraphs =
        RepairParagraphs(RecordsAt<ParagraphFormat>(image, layout.paragraphs), textLength);
    std::vector<LinkRecord> links = RepairLinks(RecordsAt<BundleLinkRecord>(image, layout.links), textLength);
    std::vector<FontRecord> fonts = RecordsAt<FontRecord>(image, layout.fonts);
    RepairFaceNames(fonts);

    LoadedBundle bundle;
    Document& document = bundle.document;
    if (!CopyInto(blocks, runs, document.runs, document.runCount) ||
        !CopyInto(blocks, paragraphs, document.paragraphs, document.paragraphCount) ||
        !CopyInto(blocks, links, document.links, document.linkCount) ||
        !CopyInto(blocks, fonts, document.fonts, document.fontCount))
        return base::Failure{kBundleOutOfMemory};
    // Every document text ends in a spare NUL, so code that looks for the end never reads past it.
    document.text = AllocateLockedBytes(blocks, layout.text.count + size_t{1});
    if (!document.text)
        return base::Failure{kBundleOutOfMemory};
    if (textLength > 0)
        std::memcpy(document.text.get(), image.data() + layout.text.offset, layout.text.count);
    document.textLength = textLength;
    ColorTable colors;
    std::memcpy(colors.data(), header.colorTable, sizeof header.colorTable);
    // The sixteen colours travel as one ColorTable record, hence a span of length 1.
    auto colorTable = CopyToLockedBlock(blocks, std::span<const ColorTable>(&colors, 1), kBundleOutOfMemory);
    if (!colorTable)
        return base::Failure{colorTable.Error()};
    document.colorTable = std::move(*colorTable);

    bundle.linkColors = LinkColorsOf(header);
    bundle.margins = BundleMargins{header.leftMargin, header.rightMargin};
    // Otherwise options stays empty, which tells the caller that the file held none.
    if (layout.HoldsOptions())
        bundle.options = OptionsAt(image);
    return bundle;
}

} // namespace

base::Result<BundleLayout> CheckBundle(std::span<const uint8_t> image) {
    // The whole header must be present before it is copied out.
    if (image.size() < kBundleHeaderSize)
        return base::Failure{kInvalidBundle};
    BundleHeader header;
    std::memcpy(&header, image.data(), sizeof header);
    if (std::memcmp(header.magic, kBundleMagic, sizeof kBundleMagic) != 0)
        return base::Failure{kInvalidBundle};
    // The arrays are measured against the bytes actually present; the header's own fileSize is not
    // consulted.
    size_t size = image.size();
    // The text's spare NUL must fit in a 32-bit length too.
    if (!LiesWithin(header.fontsOffset, header.fontCount, sizeof(FontRecord), size) ||
        !LiesWithin(header.textOffset, header.textLength, 1, size) || header.textLength >= kMaxCount ||
        !LiesWithin(header.runsOffset, header.runCount, sizeof(TextRun), size) ||
        !LiesWithin(header.paragraphsOffset, header.paragraphCount, sizeof(ParagraphFormat), size) ||
        !LiesWithin(header.linksOffset, header.linkCount, sizeof(BundleLinkRecord), size))
        return base::Failure{kInvalidBundle};
    BundleLayout layout;
    layout.size = size;
    // Recorded but not checked: a version other than 2 only means that the options are not read.
    layout.version = header.version;
    layout.fonts = {header.fontsOffset, header.fontCount};
    layout.text = {header.textOffset, header.textLength};
    layout.runs = {header.runsOffset, header.runCount};
    layout.paragraphs = {header.paragraphsOffset, header.paragraphCount};
    layout.links = {header.linksOffset, header.linkCount};
    return layout;
}

base::Result<LoadedBundle> ReadBundle(base::GlobalBlock image, const BundleLayout& layout,
                                      BlockSource& blocks) {
    // A local is destroyed before the parameters, so the block is unlocked before image frees it.
    base::GlobalLockGuard lock(image.Get());
    // The layout comes from CheckBundle over this very block.
    assert(lock && lock.Size() >= layout.size);
    // Repeats the assertion as a real test, because assert disappears when NDEBUG is defined.
    if (!lock || lock.Size() < layout.size)
        return base::Failure{kInvalidBundle};
    try {
        // A global block can be larger than the size asked for, so the span is cut to the size
        // that was checked.
        return CopyDocument(std::span<const uint8_t>(lock.Bytes(), layout.size), layout, blocks);
    } catch (const std::bad_alloc&) {
        // Growing the vectors throws, while a failed block is returned as a result; both reach the
        // caller as the same code.
        return base::Failure{kBundleOutOfMemory};
    }
}

} // namespace hypertext
