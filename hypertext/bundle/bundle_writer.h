#pragma once
// Writing a bundle file: the document as the engine keeps it, with the link colours, the margins
// and the display options, through a sink that either takes the whole file or none of it.

#include "hypertext/bundle/bundle_format.h"
#include "hypertext/engine/document_records.h"
#include "platform/base/result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace hypertext {

// What a bundle is written from. Every span stays the caller's.
struct BundleDescription {
    std::span<const uint8_t> text;
    std::span<const TextRun> runs;
    std::span<const ParagraphFormat> paragraphs; // twips
    // In list order. Highlight marks (type 0) are not saved.
    std::span<const LinkRecord> links;
    // As BuildFontTable makes them.
    std::span<const FontRecord> fonts;
    ColorTable colorTable{};
    BundleLinkColors linkColors{};
    BundleMargins margins;
    BundleOptions options;
};

// Where the bytes of a bundle go, in order.
class BundleSink {
public:
    virtual ~BundleSink() = default;
    // kBundleWriteFault when the bytes could not all be written.
    [[nodiscard]] virtual base::Result<void> Write(std::span<const uint8_t> bytes) = 0;
    // Called once every byte is written: the bundle takes the place of what was there before.
    // kBundleWriteFault, or kBundleNotWritten when the target cannot be replaced.
    [[nodiscard]] virtual base::Result<void> Commit() = 0;
};

// Writes the bundle and commits it. kBundleNotWritten for a description without text (nothing
// is written then); a failing write is passed on and the sink is never committed.
[[nodiscard]] base::Result<void> WriteBundle(const BundleDescription& bundle, BundleSink& sink);

// The font records a bundle saves for the engine's fonts: each record as the engine keeps it,
// its own size whatever FontScale the fonts were built at (so that saving and loading never
// shrinks or grows the text), quality 3 and a NUL-terminated face.
std::vector<FontRecord> BuildFontTable(std::span<const FontRecord> engineFonts);

} // namespace hypertext
