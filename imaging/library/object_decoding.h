#pragma once
// How a library object's stored bytes become what the reader hands out, by the object's type:
//   "MM1 "         expanded by the LZW decoder into a new block; the size is the declared size;
//   picture types  decoded into a frame by the picture decoder the reader was given; the size is
//                  the frame block's size;
//   "PAL "         a palette (library_palette.h); the size is 0;
//   anything else  the stored bytes themselves; the size is the entry's size.

#include "imaging/library/library_palette.h"
#include "imaging/library/name_tag.h"
#include "platform/base/display.h"
#include "platform/base/global_memory.h"
#include "platform/base/result.h"

#include <cstdint>
#include <functional>
#include <span>

namespace imaging {

// One object as handed out: a memory block (unlocked, lock count 0) or, for a palette, a GDI
// palette. Whoever holds it owns the block or the palette; each is freed with the object unless
// released.
struct LibraryObject {
    NameTag type = 0;
    int32_t size = 0;
    base::GlobalBlock block;
    OwnedPalette palette;

    bool Empty() const { return !block && !palette; }
};

// Decodes a picture file of the given type into a frame: a packed DIB in a new unlocked block,
// which the caller owns. The bytes stay the caller's. A failure may carry a bare code or an
// HRESULT of the form 0x80040000 + code; the reader keeps the low 16 bits.
using PictureDecoder =
    std::function<base::Result<base::GlobalBlock>(std::span<const uint8_t> bytes, NameTag type)>;

// Turns an object's stored bytes, whose block it takes over, into its handed-out form. Errors:
// 1002 for an "MM1 " object that is not an LZW stream or is corrupt, or a "PAL " object under
// 1024 bytes; 1000 when memory runs out, no picture decoder was given or no palette can be made;
// the decoder's code for a picture it cannot decode. Nothing stays allocated on failure.
[[nodiscard]] base::Result<LibraryObject> DecodeStoredObject(NameTag type, base::GlobalBlock stored,
                                                             const PictureDecoder& pictureDecoder,
                                                             const base::DisplayDescription& display);

// The palette of a "PAL " object's stored bytes; 1002 when they are fewer than 1024, 1000 when
// no palette can be made. The caller owns the palette.
[[nodiscard]] base::Result<OwnedPalette> DecodePaletteObject(std::span<const uint8_t> stored,
                                                             const base::DisplayDescription& display);

} // namespace imaging
