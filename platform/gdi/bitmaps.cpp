/*
 * Builds bitmaps whose pixels callers write directly, and reads or replaces the colour table of
 * 8-bit ones. Each creation call ends in the CreateDIBSection overload that takes a header
 * pointer: it checks the arguments, gathers masks or colours, builds the object and enters it in
 * the handle table. CreateCompatibleBitmap only composes a header for that path. Surfaces hold
 * ColorRefs while headers and callers use RgbQuads, so colours are converted at each crossing.
 */
#include "platform/gdi/bitmaps.h"

#include <cstring>

#include "platform/gdi/device_context.h"
#include "platform/gdi/devices.h"
#include "platform/gdi/palette.h"

namespace gdi {
namespace {

// The colours of an 8-bit header's table: RGBQUADs, or indexes into the context's palette.
std::array<ColorRef, 256> TableOf(const BitmapInfoHeader* header, uint32_t usage,
                                  const DeviceContext* context) {
    std::array<ColorRef, 256> table{};
    // All 256 entries are read, so the header must be followed by 512 bytes of palette indexes or
    // 1024 bytes of quads.
    const uint8_t* colours = reinterpret_cast<const uint8_t*>(header) + sizeof(BitmapInfoHeader);
    for (int i = 0; i < 256; ++i) {
        if (usage == DIB_PAL_COLORS) {
            uint16_t index = 0;
            std::memcpy(&index, colours + 2 * i, 2);
            // Indexes become plain colours here, once; a palette selected later does not change
            // the finished table.
            table[i] = context ? context->Resolve(PaletteIndex(index)) : 0;
        } else {
            RgbQuad quad;
            std::memcpy(&quad, colours + 4 * i, 4);
            table[i] = ToColorRef(quad);
        }
    }
    return table;
}

} // namespace

HBITMAP CreateDIBSection(HDC dc, const BitmapInfoHeader* header, uint32_t usage, void** bits) {
    // Cleared before the first check, so a caller that looks only at *bits sees null after any
    // failure.
    if (bits)
        *bits = nullptr;
    if (!header || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
        return HBITMAP();
    auto context = dc ? LookupContext(dc) : nullptr;
    // A null dc is fine for RGB colours, but a handle that names no context fails even when the
    // context would not be needed.
    if (dc && !context)
        return HBITMAP();
    if (usage == DIB_PAL_COLORS && !context)
        return HBITMAP();
    uint32_t masks[3] = {};
    const uint32_t* maskPointer = nullptr;
    if (header->biBitCount == 16 && header->biCompression == BI_BITFIELDS) {
        std::memcpy(masks, reinterpret_cast<const uint8_t*>(header) + sizeof(BitmapInfoHeader), sizeof masks);
        maskPointer = masks;
    }
    std::array<ColorRef, 256> table{};
    if (header->biBitCount == 8)
        table = TableOf(header, usage, context.get());
    std::shared_ptr<BitmapObject> bitmap = MakeSectionObject(*header, maskPointer, table);
    if (!bitmap)
        return HBITMAP();
    // The pointer is handed out only with a handle, because the object behind the handle owns the
    // pixels.
    HBITMAP handle(InsertObject(bitmap));
    if (handle && bits)
        *bits = bitmap->surface.bits;
    return handle;
}

HBITMAP CreateDIBSection(HDC dc, const BitmapInfo& info, uint32_t usage, void** bits) {
    // Relies on the masks or colours lying directly behind bmiHeader inside BitmapInfo.
    return CreateDIBSection(dc, &info.bmiHeader, usage, bits);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int32_t width, int32_t height) {
    auto context = LookupContext(dc);
    if (!context || width <= 0 || height <= 0)
        return HBITMAP();
    BitmapInfo info;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    // A memory context's own bitmap gives the format; a fresh memory context and devices
    // without pixels take the display's.
    const Surface* pixels = context->device->Pixels();
    PixelFormat format;
    // The stock bitmap is 24-bit, so without the stock test a fresh memory context would answer 24
    // bits on any display.
    if (context->kind == ContextKind::Memory && context->bitmap && !context->bitmap->stock) {
        format = context->bitmap->surface.format;
    } else if (pixels && context->kind != ContextKind::Memory) {
        format = pixels->format;
    } else {
        auto display = base::CurrentDisplay();
        int depth = display->bitsPerPixel;
        format = depth <= 8    ? PixelFormat::Index8
                 : depth == 16 ? (display->is565 ? PixelFormat::Rgb565 : PixelFormat::Rgb555)
                               : PixelFormat::Bgr24;
    }
    // A 32-bit surface gets a 24-bit section, as does a display of 24 or 32 bits in the branch
    // above.
    if (format == PixelFormat::Bgrx32)
        format = PixelFormat::Bgr24;
    info.bmiHeader.biBitCount = static_cast<uint16_t>(BitsPerPixel(format));
    if (format == PixelFormat::Rgb565) {
        info.bmiHeader.biCompression = BI_BITFIELDS;
        info.SetMasks(kMask565[0], kMask565[1], kMask565[2]);
    }
    if (format == PixelFormat::Index8) {
        std::array<ColorRef, 256> table = pixels ? pixels->colourTable : SystemPaletteColours();
        for (int i = 0; i < 256; ++i)
            info.bmiColors[i] = ToRgbQuad(table[i]);
    }
    return CreateDIBSection(dc, info, DIB_RGB_COLORS, nullptr);
}

uint32_t SetDIBColorTable(HDC dc, uint32_t first, std::span<const RgbQuad> colours) {
    auto context = LookupContext(dc);
    if (!context || !context->bitmap || context->bitmap->surface.format != PixelFormat::Index8 ||
        first >= 256)
        return 0;
    // Clipped to the end of the table: with first 250 and 10 colours, 6 are stored and 6 is
    // returned.
    uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(colours.size()), 256 - first);
    for (uint32_t i = 0; i < count; ++i)
        context->bitmap->surface.colourTable[first + i] = ToColorRef(colours[i]);
    return count;
}

uint32_t GetDIBColorTable(HDC dc, uint32_t first, std::span<RgbQuad> out) {
    auto context = LookupContext(dc);
    if (!context || !context->bitmap || context->bitmap->surface.format != PixelFormat::Index8 ||
        first >= 256)
        return 0;
    // Entries of out beyond the returned count keep what they held.
    uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(out.size()), 256 - first);
    for (uint32_t i = 0; i < count; ++i)
        out[i] = ToRgbQuad(context->bitmap->surface.colourTable[first + i]);
    return count;
}

} // namespace gdi
