/*
 * Lays a document out as one contiguous bundle file and hands it to a sink piece by piece.
 * WriteBundle drops the links that are not saved, chains the section sizes into offsets, fills the
 * header and options from them, and then writes the parts and commits. The offsets and the writes
 * are two separate lists of the same sections, so both must keep the order runs, paragraphs,
 * links, fonts, text. Records go out as their raw memory, so a change to a record's layout changes
 * the file.
 */
#include "hypertext/bundle/bundle_writer.h"

#include <cstring>
#include <limits>

namespace hypertext {
namespace {

// The quality saved bundles ask their fonts to be drawn in.
constexpr uint8_t kSavedFontQuality = 3;

template <class Record> std::span<const uint8_t> BytesOf(std::span<const Record> records) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(records.data()), records.size_bytes());
}

// Takes any type, a vector included, and would then give the bytes of the vector object itself.
// That is why WriteBundle wraps its links in a span first, which selects the overload above.
template <class Record> std::span<const uint8_t> BytesOf(const Record& record) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(&record), sizeof record);
}

std::vector<BundleLinkRecord> SavedLinks(std::span<const LinkRecord> links) {
    std::vector<BundleLinkRecord> saved;
    for (const LinkRecord& link : links) {
        if (link.linkType == 0)
            continue;
        saved.push_back(BundleLinkRecord{0, static_cast<uint16_t>(link.linkType), link.startIndex,
                                         link.endIndex, link.userId});
    }
    return saved;
}

} // namespace

base::Result<void> WriteBundle(const BundleDescription& bundle, BundleSink& sink) {
    if (bundle.text.empty())
        return base::Failure{kBundleNotWritten};
    // Filtered before the offsets are worked out, because the link count and the places of the
    // fonts and text depend on what is kept: 5 links with 2 of type 0 count as 3.
    std::vector<BundleLinkRecord> links = SavedLinks(bundle.links);

    // The sums are 64-bit so that a total too large for the file's fields is seen below instead of
    // wrapping. The runs follow the header and options without padding, so kBundleRunsOffset must
    // equal the size of those two records together.
    uint64_t paragraphsOffset = kBundleRunsOffset + uint64_t{bundle.runs.size()} * sizeof(TextRun);
    uint64_t linksOffset = paragraphsOffset + uint64_t{bundle.paragraphs.size()} * sizeof(ParagraphFormat);
    uint64_t fontsOffset = linksOffset + uint64_t{links.size()} * sizeof(BundleLinkRecord);
    uint64_t textOffset = fontsOffset + uint64_t{bundle.fonts.size()} * sizeof(FontRecord);
    uint64_t fileSize = textOffset + bundle.text.size();
    // Offsets and sizes are 32-bit in the file.
    if (fileSize > std::numeric_limits<uint32_t>::max())
        return base::Failure{kBundleNotWritten};

    BundleHeader header{};
    std::memcpy(header.magic, kBundleMagic, sizeof kBundleMagic);
    header.fileSize = static_cast<uint32_t>(fileSize);
    header.headerSize = kBundleHeaderSize;
    header.version = kBundleVersion;
    header.fontsOffset = static_cast<uint32_t>(fontsOffset);
    header.fontCount = static_cast<uint32_t>(bundle.fonts.size());
    header.textOffset = static_cast<uint32_t>(textOffset);
    header.textLength = static_cast<uint32_t>(bundle.text.size());
    header.runsOffset = kBundleRunsOffset;
    header.runCount = static_cast<uint32_t>(bundle.runs.size());
    header.paragraphsOffset = static_cast<uint32_t>(paragraphsOffset);
    header.paragraphCount = static_cast<uint32_t>(bundle.paragraphs.size());
    header.textOffsetRepeated = static_cast<uint32_t>(textOffset);
    header.linksOffset = static_cast<uint32_t>(linksOffset);
    header.linkCount = static_cast<uint32_t>(links.size());
    for (size_t type = 0; type < bundle.linkColors.size(); ++type) {
        header.lightColors[type] = bundle.linkColors[type].light;
        header.fillColors[type] = bundle.linkColors[type].fill;
        header.shadowColors[type] = bundle.linkColors[type].shadow;
    }
    header.leftMargin = bundle.margins.left;
    header.rightMargin = bundle.margins.right;
    std::memcpy(header.colorTable, bundle.colorTable.data(), sizeof header.colorTable);

    BundleOptionsRecord options{};
    options.textColor = bundle.options.textColor;
    options.backColor = bundle.options.backColor;
    options.shadowColor = bundle.options.shadowColor;
    options.shadowText = bundle.options.shadowText;
    options.shadowDepth = static_cast<uint16_t>(bundle.options.shadowDepth);

    // The sink gets the parts in file order, without empty ones. The first failure returns at
    // once, before Commit.
    for (std::span<const uint8_t> part :
         {BytesOf(header), BytesOf(options), BytesOf(bundle.runs), BytesOf(bundle.paragraphs),
          BytesOf(std::span<const BundleLinkRecord>(links)), BytesOf(bundle.fonts), bundle.text}) {
        if (part.empty())
            continue;
        if (base::Result<void> written = sink.Write(part); !written)
            return written;
    }
    return sink.Commit();
}

std::vector<FontRecord> BuildFontTable(std::span<const FontRecord> engineFonts) {
    std::vector<FontRecord> saved(engineFonts.begin(), engineFonts.end());
    for (FontRecord& font : saved) {
        // The last byte is given up for the NUL, so a name that fills the array loses its final
        // character. The engine's own records stay as they are, since this works on a copy.
        font.faceName[sizeof font.faceName - 1] = '\0';
        font.quality = kSavedFontQuality;
    }
    return saved;
}

} // namespace hypertext
