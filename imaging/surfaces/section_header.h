#pragma once
// The pieces a DIB section entry is made of, shared by the surface set and resizing: the
// header block of a section, the section itself with its memory context, and their release.

#include "imaging/conversion/dib_access.h"
#include "imaging/frames/packed_dib.h"
#include "platform/base/result.h"
#include "platform/gdi/dib_header.h"
#include "platform/gdi/gdi_types.h"

namespace imaging {

// A new header block for a section (locked and owned by the caller): the model's 40-byte header with the
// given depth and compression (kept only at 16 bits), the height made positive, biSizeImage for the depth,
// and the masks after the header when the compression is 3; a zeroed 256-entry table at 8 bits. 1000 when no
// memory.
[[nodiscard]] base::Result<GlobalPtr<PackedDib>> NewSectionHeader(const BitmapInfoHeader& model, int bitCount,
                                                                  uint32_t compression, DibMasks masks);

// The header, table or masks of an image as the drawing layer takes them.
gdi::BitmapInfo SectionInfo(const PackedDib* header);

// A section made from a header block, with a new memory context compatible with the screen
// (the section is not yet selected into it).
struct NewSection {
    gdi::HDC dc;
    gdi::HBITMAP bitmap;
    gdi::HBITMAP oldBitmap;
    uint8_t* bits = nullptr;
};
[[nodiscard]] base::Result<NewSection> CreateSection(const PackedDib* header);
// Puts the old bitmap back and deletes the section and the context.
void DeleteSection(NewSection& section);

} // namespace imaging
