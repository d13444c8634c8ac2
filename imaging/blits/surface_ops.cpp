/*
 * Copies, fills, reads, hit-tests and draws the images of a surface set. Each operation looks up
 * its entry, makes sure it has an image, and then chooses a path by depth, by style or by whether
 * the entry has a device context. Blocks are clipped and single pixels tested against the image
 * before memory is touched; for copies CopyDibRect does the cutting. The entry holds its
 * transparent key as a COLORREF and in two derived forms that fit only its own image, so
 * CopySurface derives the key again when it works from a temporary copy.
 */
#include "imaging/blits/surface_ops.h"

#include "imaging/blits/copy_dib_rect.h"
#include "imaging/conversion/colour_tools.h"
#include "imaging/conversion/convert_dib.h"
#include "imaging/conversion/dib_access.h"
#include "imaging/frames/global_ptr.h"
#include "imaging/kavro_error.h"
#include "imaging/surfaces/section_header.h"
#include "platform/gdi/gdi.h"

#include <cstring>

namespace imaging {
namespace {

bool Inside(const PackedDib* header, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < DibWidth(header) && y < DibHeight(header);
}

// The caller has already tested (x, y) with Inside. The result is the raw pixel, so a 16-bit value
// still needs the image's layout to be read: bytes 0x00 0xF8 give 0xF800.
uint32_t ReadPixelValue(const Surface& entry, int32_t x, int32_t y) {
    const uint8_t* pixel =
        DibRow(entry.header, entry.bits, y) + static_cast<uint64_t>(x) * (DibDepth(entry.header) / 8);
    switch (DibDepth(entry.header)) {
    case 8:
        return pixel[0];
    case 16:
        return uint32_t{pixel[0]} | (uint32_t{pixel[1]} << 8);
    default:
        // Blue, green, red in memory: as 0x00RRGGBB.
        return uint32_t{pixel[0]} | (uint32_t{pixel[1]} << 8) | (uint32_t{pixel[2]} << 16);
    }
}

// The key of an entry for an image of the given header's format.
uint32_t KeyFor(const Surface& entry, const PackedDib* header, bool derivedForHeader) {
    // derivedForHeader says that the stored index or 16-bit pixel was worked out for this very
    // image. A converted copy can have another colour table or layout, so its key is looked up
    // from keyColor instead. At 24 bits the COLORREF serves in both cases.
    switch (DibDepth(header)) {
    case 8:
        return static_cast<uint32_t>(derivedForHeader ? entry.keyIndex
                                                      : NearestPaletteIndex(header, entry.keyColor));
    case 16:
        return derivedForHeader ? entry.keyPixel16 : ColorTo16Bit(entry.keyColor, header);
    default:
        return entry.keyColor;
    }
}

} // namespace

base::Result<void> CopySurface(SurfaceSet& set, int32_t index, int32_t width, int32_t height, int32_t style) {
    Surface* target = set.Entry(index);
    Surface* current = set.Current();
    if (!HasImage(target) || !HasImage(current))
        return base::Failure{ErrBadParameter};
    if (style == kStyleOfEntry)
        style = current->style;
    base::Result<GlobalPtr<PackedDib>> converted =
        ConvertDibToSurface(target->header, target->bits, current->header, current->bits,
                            ConvertMode::ReplaceSource, set.dither ? codec::Dither::Yes : codec::Dither::No);
    if (!converted)
        return base::Failure{converted.Error()};
    // Empty after a success when no conversion was needed; the current image's own pixels are then
    // used.
    GlobalPtr<PackedDib> temporary = std::move(converted).Value();
    // Only a frame the set owns takes its converted copy in its place; sections, borrowed frames
    // and frames kept while freeFrames is off keep theirs, and the copy serves this call only.
    if (temporary && current->ownership == kOwnedFrame && set.freeFrames && !current->dc) {
        // The move leaves temporary empty, so the lines below pick up the new frame through
        // current. The key colour is set again because the index and 16-bit forms were derived for
        // the old format, and keyDerived then counts on them.
        set.ReplaceEntryFrame(*current, std::move(temporary));
        set.SetSurfaceKeyColor(current->keyColor);
    }
    PackedDib* source = temporary ? temporary.get() : current->header;
    uint8_t* sourceRows = temporary ? DibBits(temporary.get()) : current->bits;
    // The entry's derived key fits its own image, not a temporary copy.
    bool keyDerived = !temporary;
    // Any style other than keyed, unknown values included, falls through to the opaque copy.
    if (style == kStyleKeyed)
        return CopyDibRectKeyed(target->header, target->bits, source, sourceRows, target->originX,
                                target->originY, width, height, current->originX, current->originY,
                                KeyFor(*current, source, keyDerived));
    return CopyDibRect(target->header, target->bits, source, sourceRows, target->originX, target->originY,
                       width, height, current->originX, current->originY);
}

base::Result<void> FillSurfaceRect(SurfaceSet& set, int32_t index, const RectXYWH& rect,
                                   base::ColorRef colour) {
    Surface* entry = set.Entry(index);
    if (!HasImage(entry))
        return base::Failure{ErrBadParameter};
    int depth = DibDepth(entry->header);
    if (depth != 8 && depth != 16 && depth != 24)
        return base::Failure{ErrUnsupportedColorDepth};
    RectXYWH clipped = rect;
    // The size is tested as well because ClipXYWH can answer true with a width of 0 or with a
    // negative size passed in.
    if (!ClipXYWH(clipped, DibWidth(entry->header), DibHeight(entry->header)) || clipped.width <= 0 ||
        clipped.height <= 0)
        return {};
    uint32_t pixel = colour;
    if (depth == 8) {
        pixel = static_cast<uint32_t>(NearestPaletteIndex(entry->header, colour));
    } else if (depth == 16) {
        pixel = ColorTo16Bit(colour, entry->header);
    } else if (entry->dc) {
        // The mask drops the top byte, which GDI would read as a palette selector. FillRect leaves
        // out the right and bottom edges, so left + width and top + height cover exactly the
        // clipped block.
        gdi::HBRUSH brush = gdi::CreateSolidBrush(colour & 0x00FFFFFF);
        gdi::FillRect(
            entry->dc,
            gdi::Rect{clipped.left, clipped.top, clipped.left + clipped.width, clipped.top + clipped.height},
            brush);
        gdi::DeleteObject(brush);
        return {};
    }
    // The block's first row in memory: its bottom row in a bottom-up image.
    bool bottomUp = entry->header->bmiHeader.biHeight > 0;
    // FillDibRect moves up in memory from firstRow. In a bottom-up image lower rows come first, so
    // top 2 and height 3 start at row 4 and end at row 2.
    int32_t firstRowY = bottomUp ? clipped.top + clipped.height - 1 : clipped.top;
    uint8_t* firstRow =
        DibRow(entry->header, entry->bits, firstRowY) + static_cast<uint64_t>(clipped.left) * (depth / 8);
    FillDibRect(firstRow, depth, clipped.width, clipped.height, DibWidth(entry->header), pixel);
    return {};
}

base::Result<base::ColorRef> PixelColor(const SurfaceSet& set, int32_t x, int32_t y) {
    const Surface* entry = set.Current();
    if (!HasImage(entry) || !Inside(entry->header, x, y))
        return base::Failure{ErrBadParameter};
    uint32_t pixel = ReadPixelValue(*entry, x, y);
    base::ColorRef result = 0;
    switch (DibDepth(entry->header)) {
    case 8: {
        const RgbQuad& quad = DibColorTable(entry->header)[pixel & 0xFF];
        result = base::Rgb(quad.rgbRed, quad.rgbGreen, quad.rgbBlue);
        break;
    }
    case 16:
        // Channels are widened by multiplying, which leaves the low bits 0: a 565 pixel of 0xFFFF
        // reads as 248, 252, 248 and a 555 pixel of 0x7FFF as 248 three times.
        if (Is565(entry->header))
            result = base::Rgb(static_cast<uint8_t>((pixel >> 11 & 0x1F) * 8),
                               static_cast<uint8_t>((pixel >> 5 & 0x3F) * 4),
                               static_cast<uint8_t>((pixel & 0x1F) * 8));
        else
            result = base::Rgb(static_cast<uint8_t>((pixel >> 10 & 0x1F) * 8),
                               static_cast<uint8_t>((pixel >> 5 & 0x1F) * 8),
                               static_cast<uint8_t>((pixel & 0x1F) * 8));
        break;
    default:
        // The raw value has red in its third byte while a COLORREF has it in the lowest, so
        // returning pixel itself would exchange red and blue.
        result = base::Rgb(static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                           static_cast<uint8_t>(pixel));
        break;
    }
    return result;
}

bool HitTestSurface(const SurfaceSet& set, int32_t x, int32_t y) {
    const Surface* entry = set.Current();
    if (!HasImage(entry) || !Inside(entry->header, x, y))
        return false;
    // An opaque entry is hit at every pixel inside the image, whatever its key. All other styles
    // go on to the comparison.
    if (entry->style == kStyleOpaque)
        return true;
    // The key is brought into the form ReadPixelValue returns, or equal colours would not compare
    // equal. At 24 bits a keyColor of 0x00FF8040 becomes 0x004080FF.
    uint32_t pixel = ReadPixelValue(*entry, x, y);
    uint32_t key = 0;
    switch (DibDepth(entry->header)) {
    case 8:
        key = static_cast<uint32_t>(entry->keyIndex) & 0xFF;
        break;
    case 16:
        key = entry->keyPixel16 & 0xFFFF;
        break;
    default:
        // The COLORREF with red and blue exchanged: the pixel's byte order.
        key =
            ((entry->keyColor & 0xFF) << 16) | (entry->keyColor & 0xFF00) | ((entry->keyColor >> 16) & 0xFF);
        break;
    }
    return pixel != key;
}

void BlitSurface(SurfaceSet& set, int32_t index, gdi::HDC dc, const RectXYWH& rect) {
    Surface* entry = set.Entry(index);
    if (!HasImage(entry))
        return;
    RectXYWH source{entry->originX, entry->originY, rect.width, rect.height};
    if (!ClipXYWH(source, DibWidth(entry->header), DibHeight(entry->header)) || source.width <= 0 ||
        source.height <= 0)
        return;
    // Where clipping moved the source corner, the drawing moves as far. With originX -3 and width
    // 10 the source becomes left 0, width 7, and is drawn 3 pixels right of rect.left.
    int32_t x = rect.left + (source.left - entry->originX);
    int32_t y = rect.top + (source.top - entry->originY);
    if (entry->dc) {
        // The entry's raster operation plays no part here; it applies to frames only.
        gdi::BitBlt(dc, x, y, source.width, source.height, entry->dc, source.left, source.top, gdi::SRCCOPY);
        return;
    }
    if (DibDepth(entry->header) == 8) {
        // The header is taken afresh on every call: the set's one index header serves frames of
        // every size.
        gdi::BitmapInfo& indexHeader = set.IndexHeader();
        // Only the header fields are replaced. The table behind them stays, and DIB_PAL_COLORS
        // makes GDI read it as 16-bit indices into the context's palette instead of as colours.
        std::memcpy(static_cast<void*>(&indexHeader.bmiHeader), &entry->header->bmiHeader, kDibHeaderSize);
        gdi::StretchDIBits(dc, x, y, source.width, source.height, source.left, source.top, source.width,
                           source.height, entry->bits, indexHeader, gdi::DIB_PAL_COLORS, entry->rasterOp);
        return;
    }
    gdi::StretchDIBits(dc, x, y, source.width, source.height, source.left, source.top, source.width,
                       source.height, entry->bits, SectionInfo(entry->header), gdi::DIB_RGB_COLORS,
                       entry->rasterOp);
}

} // namespace imaging
