// CreateSurfaceFromDib: turns the current entry into a DIB section at the display's depth and
// converts a frame into it.

#include "imaging/conversion/colour_tools.h"
#include "imaging/conversion/convert_dib.h"
#include "imaging/conversion/dib_access.h"
#include "imaging/frames/global_ptr.h"
#include "imaging/kavro_error.h"
#include "imaging/surfaces/section_header.h"
#include "imaging/surfaces/surface_set.h"
#include "platform/base/global_memory.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstring>

namespace imaging {

base::Result<GlobalPtr<PackedDib>> NewSectionHeader(const BitmapInfoHeader& model, int bitCount,
                                                    uint32_t compression, DibMasks masks) {
    // An 8-bit header is followed by a 1024-byte colour table, 1064 bytes in all; other depths get
    // room for three masks, 52 bytes, even when none are stored.
    size_t size = kDibHeaderSize + (bitCount == 8 ? kColorTableSize : kBitFieldMasksSize);
    base::Result<GlobalPtr<PackedDib>> made = NewLockedBlock<PackedDib>(size);
    if (!made)
        return made;
    PackedDib* header = made->get();
    // Fields not replaced below, the width among them, stay as the model has them.
    header->bmiHeader = model;
    header->bmiHeader.biSize = kDibHeaderSize;
    header->bmiHeader.biPlanes = 1;
    header->bmiHeader.biBitCount = static_cast<uint16_t>(bitCount);
    header->bmiHeader.biCompression = bitCount == 16 ? compression : kBiRgb;
    // Widened to 64 bits before the sign changes, because negating the lowest 32-bit value would
    // overflow. A top-down height of -480 becomes 480, which makes the section bottom-up.
    int64_t rows = model.biHeight < 0 ? -int64_t{model.biHeight} : model.biHeight;
    header->bmiHeader.biHeight = static_cast<int32_t>(rows);
    // The cap keeps an oversized product from wrapping to a small number when it is narrowed to 32
    // bits.
    header->bmiHeader.biSizeImage =
        static_cast<uint32_t>(std::min<uint64_t>(DibStride(model.biWidth, bitCount) * rows, UINT32_MAX));
    if (header->bmiHeader.biCompression == kBiBitFields) {
        uint32_t stored[3] = {masks.red, masks.green, masks.blue};
        std::memcpy(reinterpret_cast<uint8_t*>(header) + kDibHeaderSize, stored, sizeof stored);
    }
    return made;
}

// Copies out of the block, so the result does not point into it. A 24-bit image, or a 16-bit one
// without bit fields, passes on its header alone.
gdi::BitmapInfo SectionInfo(const PackedDib* header) {
    gdi::BitmapInfo info;
    std::memcpy(static_cast<void*>(&info.bmiHeader), &header->bmiHeader, kDibHeaderSize);
    if (header->bmiHeader.biBitCount == 8) {
        std::memcpy(static_cast<void*>(info.bmiColors.data()), DibColorTable(header), kColorTableSize);
    } else if (header->bmiHeader.biCompression == kBiBitFields) {
        DibMasks masks = MasksOf(header);
        info.SetMasks(masks.red, masks.green, masks.blue);
    }
    return info;
}

base::Result<NewSection> CreateSection(const PackedDib* header) {
    NewSection section;
    section.dc = gdi::CreateCompatibleDC(gdi::HDC());
    if (!section.dc)
        return base::Failure{ErrOutOfMemory};
    void* bits = nullptr;
    // DIB_RGB_COLORS says that the table holds colours, not palette indexes. The pixel memory
    // returned in bits belongs to the bitmap and goes when that is deleted.
    section.bitmap = gdi::CreateDIBSection(section.dc, SectionInfo(header), gdi::DIB_RGB_COLORS, &bits);
    if (!section.bitmap || !bits) {
        gdi::DeleteDC(section.dc);
        return base::Failure{ErrOutOfMemory};
    }
    section.bits = static_cast<uint8_t*>(bits);
    return section;
}

// A bitmap still selected into a context cannot be deleted, so the old one goes back first.
// oldBitmap is null when the section was never selected, and the reset at the end makes a second
// call do nothing.
void DeleteSection(NewSection& section) {
    if (section.oldBitmap)
        gdi::SelectObject(section.dc, section.oldBitmap);
    if (section.bitmap)
        gdi::DeleteObject(section.bitmap);
    if (section.dc)
        gdi::DeleteDC(section.dc);
    section = NewSection{};
}

base::Result<void> SurfaceSet::CreateSurfaceFromDib(PackedDib* frame, uint8_t* frameBits,
                                                    const RgbQuad* table) {
    Surface* entry = Current();
    if (!frame || !entry)
        return {};
    if (frame->bmiHeader.biBitCount < 8)
        return base::Failure{ErrUnsupportedColorDepth};
    // The refusals above come first so that they leave the entry's image alone; a failure from
    // here on leaves it empty. The frame must not be a block this entry owns and frees, because it
    // is read again after this release.
    FreeSurface();
    DisplayFormat display = ProbeDisplayFormat();
    // Depths end up as 8, 16 or 24: 4 becomes 8, 15 becomes 16, and 18 or 32 becomes 24.
    int depth = std::clamp<int>(display.depth, 8, 24);
    if (depth > 8 && depth < 16)
        depth = 16;
    else if (depth > 16 && depth < 24)
        depth = 24;

    // A 16-bit frame's compression must not follow it onto a surface of another format: only a
    // 5-6-5 surface carries bit fields.
    uint32_t compression = depth == 16 && display.compression == kBiBitFields ? kBiBitFields : kBiRgb;
    base::Result<GlobalPtr<PackedDib>> made = NewSectionHeader(
        frame->bmiHeader, depth, compression, DibMasks{display.redMask, display.greenMask, display.blueMask});
    if (!made)
        return base::Failure{ErrOutOfMemory};
    GlobalPtr<PackedDib> header = std::move(made).Value();

    // The table must be filled before CreateSection copies it into the section and before the
    // conversion takes this header as its target. A table passed in wins over the frame's own
    // colours and must have 256 entries.
    if (depth == 8) {
        std::span<RgbQuad, 256> sectionTable(DibColorTable(header.get()), 256);
        if (table) {
            std::memcpy(sectionTable.data(), table, kColorTableSize);
        } else if (frame->bmiHeader.biBitCount > 8 && frameBits) {
            // When no palette can be built from the pixels the table turns black and the surface
            // is still made.
            if (!BuildOptimizedPalette(frame, sectionTable))
                std::fill(sectionTable.begin(), sectionTable.end(), RgbQuad{0, 0, 0, 0});
        } else if (frame->bmiHeader.biBitCount == 8) {
            std::memcpy(sectionTable.data(), DibColorTable(frame), kColorTableSize);
            FillStaticColors(sectionTable);
        }
    }

    base::Result<NewSection> created = CreateSection(header.get());
    if (!created)
        return base::Failure{ErrOutOfMemory};
    NewSection section = created.Value();
    if (frameBits) {
        // An in-place conversion makes no block, so it cannot fail once both images are there.
        (void)ConvertDibToSurface(header.get(), section.bits, frame, frameBits, ConvertMode::InPlace,
                                  dither ? codec::Dither::Yes : codec::Dither::No);
    }
    section.oldBitmap = gdi::SelectObject(section.dc, section.bitmap);
    gdi::HPALETTE palette;
    if (depth == 8) {
        // If this fails, the section is undone here and the header stays with its GlobalPtr, since
        // the entry has taken neither yet.
        palette = CreateIdentityPalette(std::span<const RgbQuad, 256>(DibColorTable(header.get()), 256));
        if (!palette) {
            DeleteSection(section);
            return base::Failure{ErrOutOfMemory};
        }
    }
    // No step from here on reports a failure, so the entry takes the section, header and palette
    // together. Above 8 bits the palette is null.
    entry->dc = section.dc;
    entry->bitmap = section.bitmap;
    entry->oldBitmap = section.oldBitmap;
    entry->bits = section.bits;
    entry->header = header.release();
    entry->palette = palette;
    entry->ownership = kOwnedSection;
    // Storing the same colour again derives its pixel value or palette index for the new header,
    // which must already be in place.
    SetSurfaceKeyColor(entry->keyColor);
    return {};
}

} // namespace imaging
