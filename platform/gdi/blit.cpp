/*
 * Turns block transfers and brush fills from logical coordinates into operations on the
 * destination's device, with its effective clip. BitBlt and StretchBlt work out two rectangles and
 * share Transfer, which finds the source pixels and copies them first when source and destination
 * are one surface. StretchDIBits instead wraps the caller's memory in a temporary Surface, and
 * PatBlt, having no source, fills a region. The raster operation decides whether a source is
 * needed at all.
 */
#include "platform/gdi/blit.h"

#include <cstring>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/pixel_kernels.h"

namespace gdi {
namespace {

// The far edges are added in 64 bits and clamped, since a wrapped sum would turn negative. With x
// 2147483000 and width 1000 the right edge becomes 2147483647; ToDevice then saturates both edges
// to the same value and the block is empty.
Rect Block(const DeviceContext& context, int32_t x, int32_t y, int32_t width, int32_t height) {
    return context.ToDevice(
        Rect{x, y, static_cast<int32_t>(std::clamp<int64_t>(int64_t{x} + width, INT32_MIN, INT32_MAX)),
             static_cast<int32_t>(std::clamp<int64_t>(int64_t{y} + height, INT32_MIN, INT32_MAX))});
}

// A null brush gives 0, which is also black; code that must tell the two apart looks at the brush
// style itself, as PatBlt does.
ColorRef BrushColour(const DeviceContext& context) {
    if (!context.brush || context.brush->brush.lbStyle == BS_NULL)
        return 0;
    return context.Resolve(context.brush->brush.lbColor);
}

// A copy of a surface's pixels, for transfers whose source and destination are one surface.
struct SurfaceCopy {
    // Words rather than bytes, so the copied rows start on a 4-byte boundary. surface.bits points
    // in here, so the storage must outlive every use of surface.
    std::vector<uint32_t> storage;
    Surface surface;
};

// The rectangles are in different units: to is already in the destination's device pixels, while
// from is still logical and goes through the source context's origins below.
bool Transfer(HDC destination, const Rect& to, HDC source, const Rect& from, uint32_t rop) {
    auto target = LookupContext(destination);
    if (!target)
        return false;
    // Nothing to draw (far off the device) is not a failure.
    if (to.IsEmpty())
        return true;
    uint8_t code = RopCode(rop);
    ImageTransfer transfer;
    transfer.destination = to;
    transfer.rop = code;
    transfer.brushColour = BrushColour(*target);
    // Declared outside the block because transfer.pixels may point into it until the device call
    // at the end.
    SurfaceCopy copy;
    if (RopUsesSource(code)) {
        // The source handle is looked up only when the operation reads it, so a pure fill such as
        // BLACKNESS works with a null source.
        auto origin = LookupContext(source);
        if (!origin)
            return false;
        const Surface* pixels = origin->device->Pixels();
        if (!pixels)
            return false;
        transfer.source = origin->ToDevice(from);
        if (transfer.source.IsEmpty())
            return true;
        transfer.pixels = pixels;
        const Surface* own = target->device->Pixels();
        // Surfaces are compared by address, so two contexts over the same pixels also count as
        // one. Without the copy, moving a block one row onto itself could read rows that the
        // transfer had just overwritten.
        if (own && own->bits == pixels->bits) {
            copy.surface = *pixels;
            // Rounded up to whole words: a stride of 12 and a height of 3 make 36 bytes, which
            // take 9 words.
            copy.storage.resize(static_cast<size_t>((pixels->stride * pixels->height + 3) / 4));
            std::memcpy(copy.storage.data(), pixels->bits,
                        static_cast<size_t>(pixels->stride * pixels->height));
            // The struct copy brought over size, format and colour table but still pointed at the
            // live pixels.
            copy.surface.bits = reinterpret_cast<uint8_t*>(copy.storage.data());
            transfer.pixels = &copy.surface;
        }
    }
    target->device->Transfer(transfer, target->EffectiveClip());
    return true;
}

} // namespace

bool BitBlt(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t sourceX,
            int32_t sourceY, uint32_t rop) {
    auto target = LookupContext(destination);
    if (!target || width <= 0 || height <= 0)
        return false;
    Rect to = Block(*target, x, y, width, height);
    // The source takes its size from the converted destination, so the two match and nothing is
    // scaled, even where the destination was cut by saturation.
    Rect from{sourceX, sourceY, sourceX + (to.right - to.left), sourceY + (to.bottom - to.top)};
    return Transfer(destination, to, source, from, rop);
}

bool StretchBlt(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, HDC source,
                int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, uint32_t rop) {
    auto target = LookupContext(destination);
    if (!target || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return false;
    Rect to = Block(*target, x, y, width, height);
    // Only the upper limit needs guarding, as the sizes are known to be positive here.
    Rect from{sourceX, sourceY,
              static_cast<int32_t>(std::min<int64_t>(int64_t{sourceX} + sourceWidth, INT32_MAX)),
              static_cast<int32_t>(std::min<int64_t>(int64_t{sourceY} + sourceHeight, INT32_MAX))};
    return Transfer(destination, to, source, from, rop);
}

int32_t StretchDIBits(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceX,
                      int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, const void* bits,
                      const BitmapInfoHeader* header, uint32_t usage, uint32_t rop) {
    auto target = LookupContext(destination);
    if (!target || !header || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return 0;
    uint8_t code = RopCode(rop);
    // Null bits are accepted only when the operation ignores the source.
    if (RopUsesSource(code) && !bits)
        return 0;
    const uint8_t* after = reinterpret_cast<const uint8_t*>(header) + sizeof(BitmapInfoHeader);
    uint32_t masks[3] = {};
    if (header->biBitCount == 16 && header->biCompression == BI_BITFIELDS)
        std::memcpy(masks, after, sizeof masks);
    // The masks stay zero unless the header is 16-bit with bit fields.
    std::optional<DibLayout> layout = DescribeDib(*header, masks);
    if (!layout || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
        return 0;
    Surface source;
    source.bits = const_cast<uint8_t*>(static_cast<const uint8_t*>(bits)); // read only
    source.width = layout->width;
    source.height = layout->height;
    source.stride = layout->stride;
    source.bottomUp = layout->bottomUp;
    source.format = layout->format;
    if (layout->format == PixelFormat::Index8) {
        for (int i = 0; i < 256; ++i) {
            if (usage == DIB_PAL_COLORS) {
                uint16_t index = 0;
                std::memcpy(&index, after + 2 * i, 2);
                // A DIB has no context of its own, so its indexes are looked up in the
                // destination's palette.
                source.colourTable[i] = target->Resolve(PaletteIndex(index));
            } else {
                RgbQuad quad;
                std::memcpy(&quad, after + 4 * i, 4);
                source.colourTable[i] = ToColorRef(quad);
            }
        }
    }
    ImageTransfer transfer;
    transfer.destination = Block(*target, x, y, width, height);
    // These are pixels of the DIB itself, so no context origin is applied to them.
    transfer.source = Rect{
        sourceX, sourceY, static_cast<int32_t>(std::min<int64_t>(int64_t{sourceX} + sourceWidth, INT32_MAX)),
        static_cast<int32_t>(std::min<int64_t>(int64_t{sourceY} + sourceHeight, INT32_MAX))};
    transfer.pixels = RopUsesSource(code) ? &source : nullptr;
    transfer.rop = code;
    transfer.brushColour = BrushColour(*target);
    target->device->Transfer(transfer, target->EffectiveClip());
    // This is the requested destination height, whatever the clip left of it.
    return height;
}

int32_t StretchDIBits(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceX,
                      int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, const void* bits,
                      const BitmapInfo& info, uint32_t usage, uint32_t rop) {
    return StretchDIBits(destination, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight, bits,
                         &info.bmiHeader, usage, rop);
}

bool PatBlt(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop) {
    auto context = LookupContext(dc);
    uint8_t code = RopCode(rop);
    if (!context || RopUsesSource(code))
        return false;
    // Negative sizes extend left and up from (x, y).
    int64_t left = width >= 0 ? x : int64_t{x} + width;
    int64_t top = height >= 0 ? y : int64_t{y} + height;
    // With x 100 and width -20 the left edge is 80 and the right edge 100; 64-bit sums keep
    // extreme sizes from wrapping before they are clamped.
    int64_t right = left + std::llabs(int64_t{width});
    int64_t bottom = top + std::llabs(int64_t{height});
    auto limit = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    Rect rect = context->ToDevice(Rect{limit(left), limit(top), limit(right), limit(bottom)});
    if (rect.IsEmpty())
        return true;
    // Without this test a null brush would paint black, the colour BrushColour gives for it.
    // Operations that ignore the brush, such as DSTINVERT, still run.
    if (RopUsesPattern(code) && context->brush && context->brush->brush.lbStyle == BS_NULL)
        return true;
    // FillArea expects an area that is already clipped, hence the intersection here.
    context->device->FillArea(context->EffectiveClip().Intersect(rect), Paint{BrushColour(*context), code});
    return true;
}

} // namespace gdi
