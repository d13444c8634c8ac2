#pragma once
// Reading a bundle file, in two steps so that the image block goes only where it is taken:
// CheckBundle looks at the bytes and takes nothing; ReadBundle takes the block of an image that
// passed, copies and repairs its contents into a document, and frees it.
//
// A bundle is outside input. The check computes in 64 bits and refuses (4009) an image under
// 3204 bytes, without the magic "TXBN", or with an array that does not lie within its size.
// Everything it lets pass is read: the contents are repaired rather than refused (see
// bundle_repair.h), so no index in the document points outside it.

#include "hypertext/bundle/bundle_format.h"
#include "hypertext/engine/document_blocks.h"
#include "hypertext/engine/document_records.h"
#include "platform/base/global_memory.h"
#include "platform/base/result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace hypertext {

// Where an array lies in the image: count records from offset.
struct BundleArray {
    uint32_t offset = 0;
    uint32_t count = 0;
};

// What CheckBundle found in an image of `size` bytes; every array lies within it.
struct BundleLayout {
    size_t size = 0;
    uint16_t version = 0;
    BundleArray fonts;
    BundleArray text; // count is the length in bytes
    BundleArray runs;
    BundleArray paragraphs;
    BundleArray links;

    // Version 1 files have no options, and a file may end before them.
    bool HoldsOptions() const { return version == kBundleVersion && size >= kBundleRunsOffset; }
};

struct LoadedBundle {
    // The text has a NUL after its last byte, which the length does not count. The links are in
    // file order; the engine sorts them as it adds them.
    Document document;
    BundleLinkColors linkColors;
    BundleMargins margins;
    // Only when the file holds them.
    std::optional<BundleOptions> options;
};

// 4009 when the bytes are no bundle.
[[nodiscard]] base::Result<BundleLayout> CheckBundle(std::span<const uint8_t> image);

// Reads the image block whose first layout.size bytes CheckBundle passed. The block is freed on
// both outcomes: the bundle, or 4008 when a copy could not be allocated.
[[nodiscard]] base::Result<LoadedBundle> ReadBundle(base::GlobalBlock image, const BundleLayout& layout,
                                                    BlockSource& blocks = SystemBlocks());

} // namespace hypertext
