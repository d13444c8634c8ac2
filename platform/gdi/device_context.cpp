/*
 * Holds the device contexts in a handle table, along with the state drawing depends on: selected
 * objects, colours, modes, origins and clip. The creation functions fill a context through
 * NewContext and insert it; later calls find it by handle and answer a failure value when it is
 * gone. ToDevice, EffectiveClip and Resolve turn the stored state into the device pixels, region
 * and colours that drawing calls pass on. SelectObject and DeleteDC also maintain each bitmap's
 * record of the context that holds it.
 */
#include "platform/gdi/device_context.h"

#include <algorithm>

#include "platform/gdi/devices.h"
#include "platform/gdi/palette.h"

namespace gdi {
namespace {

// Each selected object is kept twice: the pointer is used for drawing and keeps the object alive,
// the handle is what SelectObject gives back as the previous one. The two must change together. No
// bitmap is set here, since only memory contexts have one.
std::shared_ptr<DeviceContext> NewContext(ContextKind kind, std::shared_ptr<Device> device) {
    auto context = std::make_shared<DeviceContext>();
    context->kind = kind;
    context->device = std::move(device);
    context->brush = LookupBrush(HBRUSH(GetStockObject(WHITE_BRUSH).value));
    context->brushHandle = GetStockObject(WHITE_BRUSH).value;
    context->pen = LookupPen(HPEN(GetStockObject(BLACK_PEN).value));
    context->penHandle = GetStockObject(BLACK_PEN).value;
    context->font = LookupFont(HFONT(GetStockObject(SYSTEM_FONT).value));
    context->fontHandle = GetStockObject(SYSTEM_FONT).value;
    context->palette = LookupPalette(HPALETTE(GetStockObject(DEFAULT_PALETTE).value));
    context->paletteHandle = GetStockObject(DEFAULT_PALETTE).value;
    return context;
}

// 2 to the 29th, or 536870912. Two coordinates at opposite limits differ by 2 to the 30th, so
// widths and heights still fit in 32 bits.
constexpr int64_t kCoordinateRange = int64_t{1} << 29;

template <class T> T Exchange(T& field, T value) {
    T previous = field;
    field = value;
    return previous;
}

// The 1 x 1 bitmap every memory context starts with (shared, never deleted).
base::Handle DefaultBitmap() {
    // Built on the first call and then shared by all later ones.
    static base::Handle handle = [] {
        BitmapInfoHeader header;
        header.biWidth = 1;
        header.biHeight = 1;
        header.biBitCount = 24;
        std::array<ColorRef, 256> table{};
        std::shared_ptr<BitmapObject> bitmap = MakeSectionObject(header, nullptr, table);
        // The stock mark makes SelectObject and DeleteDC skip the owner record, so many contexts
        // can hold this one bitmap at the same time.
        bitmap->stock = true;
        return InsertObject(bitmap);
    }();
    return handle;
}

} // namespace

DeviceCaps DeviceCaps::FromDisplay() {
    auto display = base::CurrentDisplay();
    DeviceCaps caps;
    caps.technology = DT_RASDISPLAY;
    caps.bitsPerPixel = display->bitsPerPixel;
    caps.paletteDevice = display->paletteDevice;
    caps.dpiX = display->dotsPerInch;
    caps.dpiY = display->dotsPerInch;
    caps.width = display->width;
    caps.height = display->height;
    // The whole display is drawable, so the physical size equals the drawable one and the offsets
    // keep their default of 0.
    caps.physicalWidth = display->width;
    caps.physicalHeight = display->height;
    return caps;
}

Point DeviceContext::ToDevice(Point logical) const {
    Point origin = device->DeviceOrigin();
    // Far-off coordinates saturate instead of wrapping, so nothing lands on screen by overflow.
    auto place = [](int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, -kCoordinateRange, kCoordinateRange));
    };
    // Widening the first operand makes the whole sum 64-bit. Logical x 10 with window origin 4,
    // viewport origin 100 and device origin 200 gives 10 - 4 + 100 + 200 = 306.
    return Point{place(int64_t{logical.x} - windowOrigin.x + viewportOrigin.x + origin.x),
                 place(int64_t{logical.y} - windowOrigin.y + viewportOrigin.y + origin.y)};
}

Rect DeviceContext::ToDevice(const Rect& logical) const {
    // The corners saturate separately, so a rectangle wholly beyond the range collapses to an
    // empty one instead of appearing elsewhere.
    Point topLeft = ToDevice(Point{logical.left, logical.top});
    Point bottomRight = ToDevice(Point{logical.right, logical.bottom});
    return Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

Region DeviceContext::EffectiveClip() const {
    Region area = device->DrawableArea();
    if (!clip)
        return area;
    // Works on a copy: the stored clip stays relative to the context's pixel (0, 0), so it follows
    // the device origin when that moves. The window and viewport origins do not shift it.
    Region selected = *clip;
    Point origin = device->DeviceOrigin();
    selected.Offset(origin.x, origin.y);
    return area.Intersect(selected);
}

ColorRef DeviceContext::Resolve(ColorRef colour) const {
    switch (colour >> 24) {
    case 0x01: {
        uint32_t index = colour & 0xFFFF;
        if (!palette || palette->entries.empty())
            return 0;
        // An index past the end falls back to entry 0, so a palette shorter than expected still
        // gives a colour.
        const PaletteEntry& entry = palette->entries[index < palette->entries.size() ? index : 0];
        return base::Rgb(entry.red, entry.green, entry.blue);
    }
    default:
        // Drops the tag byte, so the nearest-RGB form 0x02112233 resolves to 0x112233 with no
        // palette search.
        return colour & 0x00FFFFFF;
    }
}

std::shared_ptr<FontInstance> DeviceContext::Font() {
    if (!font)
        return nullptr;
    return RealiseFont(*font, device->Caps().dpiY);
}

base::HandleTable<DeviceContext>& ContextTable() {
    // Created on first use, so it does not depend on the order in which static objects of
    // different files are set up.
    static base::HandleTable<DeviceContext> table(base::HandleKind::DeviceContext);
    return table;
}

std::shared_ptr<DeviceContext> LookupContext(HDC dc) {
    // The caller shares ownership, so a context deleted during a call stays valid until that call
    // lets go of it.
    return ContextTable().Get(dc.value);
}

HDC CreateCompatibleDC(HDC dc) {
    // The dc is only checked for being alive; none of its state is carried into the new context.
    if (dc && !LookupContext(dc))
        return HDC();
    auto device = std::make_shared<MemoryDevice>();
    auto context = NewContext(ContextKind::Memory, device);
    // The context and its device each hold the bitmap, one for its state and one for the pixels,
    // so both must be given the same one.
    context->bitmapHandle = DefaultBitmap();
    context->bitmap = LookupBitmap(HBITMAP(context->bitmapHandle));
    device->SetBitmap(context->bitmap);
    return HDC(ContextTable().Insert(context));
}

HDC CreateWindowDC(std::shared_ptr<FramebufferSource> source) {
    if (!source)
        return HDC();
    auto context = NewContext(ContextKind::Window, std::make_shared<WindowDevice>(std::move(source)));
    return HDC(ContextTable().Insert(context));
}

HDC CreateDeviceDC(std::shared_ptr<Device> device) {
    if (!device)
        return HDC();
    return HDC(ContextTable().Insert(NewContext(ContextKind::Device, std::move(device))));
}

bool DeleteDC(HDC dc) {
    // Removing the entry kills the handle at once, while the returned pointer keeps the context
    // long enough to release its bitmap.
    std::shared_ptr<DeviceContext> context = ContextTable().Remove(dc.value);
    if (!context)
        return false;
    // Clears the owner so that the bitmap is free to be selected into another context.
    if (context->bitmap && !context->bitmap->stock)
        context->bitmap->selectedInto = 0;
    return true;
}

std::shared_ptr<Device> DeviceOf(HDC dc) {
    auto context = LookupContext(dc);
    return context ? context->device : nullptr;
}

// Answers the handle that was selected before, for the caller to put back later; regions are the
// exception and answer their kind.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    auto context = LookupContext(dc);
    std::shared_ptr<GdiObject> found = ObjectTable().Get(object.value);
    if (!context || !found)
        return HGDIOBJ();
    switch (found->type) {
    case OBJ_BRUSH:
        context->brush = std::static_pointer_cast<BrushObject>(found);
        return HGDIOBJ(Exchange(context->brushHandle, object.value));
    case OBJ_PEN:
        context->pen = std::static_pointer_cast<PenObject>(found);
        return HGDIOBJ(Exchange(context->penHandle, object.value));
    case OBJ_FONT:
        context->font = std::static_pointer_cast<FontObject>(found);
        return HGDIOBJ(Exchange(context->fontHandle, object.value));
    case OBJ_BITMAP: {
        // Besides refusing other contexts, this test is what makes the cast to MemoryDevice below
        // valid.
        if (context->kind != ContextKind::Memory)
            return HGDIOBJ();
        // Selecting a bitmap again into the context that holds it is allowed, and an owner handle
        // no longer in the table does not block it.
        auto bitmap = std::static_pointer_cast<BitmapObject>(found);
        // A bitmap is drawn through one context at a time.
        if (!bitmap->stock && bitmap->selectedInto != 0 && bitmap->selectedInto != dc.value &&
            ContextTable().Contains(bitmap->selectedInto))
            return HGDIOBJ();
        // The old bitmap is released before the new one is marked. If both are the same bitmap,
        // the reverse order would leave it selected but recorded as free.
        if (context->bitmap && !context->bitmap->stock)
            context->bitmap->selectedInto = 0;
        if (!bitmap->stock)
            bitmap->selectedInto = dc.value;
        context->bitmap = bitmap;
        static_cast<MemoryDevice&>(*context->device).SetBitmap(bitmap);
        return HGDIOBJ(Exchange(context->bitmapHandle, object.value));
    }
    case OBJ_REGION: {
        auto region = std::static_pointer_cast<RegionObject>(found);
        // The region is copied, so changing or deleting the region object afterwards does not
        // affect the clip.
        context->clip = region->region;
        return HGDIOBJ(static_cast<base::Handle>(region->region.Kind()));
    }
    default:
        // Other types, palettes included, cannot be selected through this call.
        return HGDIOBJ();
    }
}

HGDIOBJ GetCurrentObject(HDC dc, ObjectType kind) {
    auto context = LookupContext(dc);
    if (!context)
        return HGDIOBJ();
    switch (kind) {
    case OBJ_BRUSH:
        return HGDIOBJ(context->brushHandle);
    case OBJ_PEN:
        return HGDIOBJ(context->penHandle);
    case OBJ_FONT:
        return HGDIOBJ(context->fontHandle);
    case OBJ_PAL:
        return HGDIOBJ(context->paletteHandle);
    case OBJ_BITMAP:
        return HGDIOBJ(context->bitmapHandle);
    // A clip region ends up here too: only a copy of it is stored, so there is no handle to give
    // back.
    default:
        return HGDIOBJ();
    }
}

// Defines a setter that answers the previous value and a getter. Values are stored unchecked, so
// attributes with a limited set of valid values have functions of their own below.
#define GDI_ATTRIBUTE(Setter, Getter, Type, field, failure)                                                  \
    Type Setter(HDC dc, Type value) {                                                                        \
        auto context = LookupContext(dc);                                                                    \
        return context ? Exchange(context->field, value) : failure;                                          \
    }                                                                                                        \
    Type Getter(HDC dc) {                                                                                    \
        auto context = LookupContext(dc);                                                                    \
        return context ? context->field : failure;                                                           \
    }

// The failure values are ones a caller would not set: 0 would not do, being black as a colour and
// left-top as an alignment.
GDI_ATTRIBUTE(SetTextColor, GetTextColor, ColorRef, textColour, CLR_INVALID)
GDI_ATTRIBUTE(SetBkColor, GetBkColor, ColorRef, backColour, CLR_INVALID)
GDI_ATTRIBUTE(SetTextAlign, GetTextAlign, uint32_t, textAlign, 0xFFFFFFFF)
#undef GDI_ATTRIBUTE

int32_t SetBkMode(HDC dc, int32_t mode) {
    auto context = LookupContext(dc);
    // 0 can signal failure because it is neither of the two accepted modes.
    if (!context || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return Exchange(context->backgroundMode, mode);
}

int32_t GetBkMode(HDC dc) {
    auto context = LookupContext(dc);
    return context ? context->backgroundMode : 0;
}

int32_t SetStretchBltMode(HDC dc, int32_t mode) {
    auto context = LookupContext(dc);
    if (!context || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return Exchange(context->stretchMode, mode);
}

int32_t GetStretchBltMode(HDC dc) {
    auto context = LookupContext(dc);
    return context ? context->stretchMode : 0;
}

int32_t SetPolyFillMode(HDC dc, int32_t mode) {
    auto context = LookupContext(dc);
    if (!context || (mode != ALTERNATE && mode != WINDING))
        return 0;
    return Exchange(context->polyFillMode, mode);
}

int32_t SetMapMode(HDC dc, int32_t mode) {
    auto context = LookupContext(dc);
    // Only the text mapping mode is drawn; the callers ask for nothing else.
    if (!context || mode != MM_TEXT)
        return 0;
    return Exchange(context->mapMode, mode);
}

int32_t GetMapMode(HDC dc) {
    auto context = LookupContext(dc);
    return context ? context->mapMode : 0;
}

bool SetViewportOrgEx(HDC dc, int32_t x, int32_t y, Point* previous) {
    auto context = LookupContext(dc);
    if (!context)
        return false;
    // ToDevice adds this origin, so a viewport origin of (10, 0) moves later drawing 10 pixels to
    // the right.
    Point old = Exchange(context->viewportOrigin, Point{x, y});
    if (previous)
        *previous = old;
    return true;
}

bool SetWindowOrgEx(HDC dc, int32_t x, int32_t y, Point* previous) {
    auto context = LookupContext(dc);
    if (!context)
        return false;
    // ToDevice subtracts this origin, so a window origin of (10, 0) moves later drawing 10 pixels
    // to the left.
    Point old = Exchange(context->windowOrigin, Point{x, y});
    if (previous)
        *previous = old;
    return true;
}

bool GetViewportOrgEx(HDC dc, Point* out) {
    auto context = LookupContext(dc);
    // Here a null pointer is a failure, whereas the setters take a null previous to mean the old
    // value is not wanted.
    if (!context || !out)
        return false;
    *out = context->viewportOrigin;
    return true;
}

bool GetWindowOrgEx(HDC dc, Point* out) {
    auto context = LookupContext(dc);
    if (!context || !out)
        return false;
    *out = context->windowOrigin;
    return true;
}

int32_t GetDeviceCaps(HDC dc, int32_t index) {
    auto context = LookupContext(dc);
    if (!context)
        return 0;
    DeviceCaps caps = context->device->Caps();
    // Both conditions are needed: a palette device running deeper than 8 bits reports no palette.
    bool palette = caps.paletteDevice && caps.bitsPerPixel <= 8;
    switch (index) {
    case TECHNOLOGY:
        return caps.technology;
    case HORZSIZE:
        // Pixels to millimetres at 25.4 per inch, kept in integers by scaling both sides by ten:
        // 1024 pixels at 96 dpi give 260096 / 960, cut to 270. A dpi of 0 answers 0 rather than
        // dividing by it.
        return caps.dpiX > 0 ? caps.width * 254 / (caps.dpiX * 10) : 0;
    case VERTSIZE:
        return caps.dpiY > 0 ? caps.height * 254 / (caps.dpiY * 10) : 0;
    case HORZRES:
        return caps.width;
    case VERTRES:
        return caps.height;
    case BITSPIXEL:
        return caps.bitsPerPixel;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // A palette device reports its static colours; deeper devices -1.
        if (caps.bitsPerPixel <= 8)
            return GetSystemPaletteUse(dc) == SYSPAL_NOSTATIC ? 2 : 20;
        return -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB | (palette ? RC_PALETTE : 0);
    case LOGPIXELSX:
        return caps.dpiX;
    case LOGPIXELSY:
        return caps.dpiY;
    case SIZEPALETTE:
        return palette ? 256 : 0;
    case NUMRESERVED:
        return palette ? 20 : 0;
    case COLORRES:
        return palette ? 18 : 24;
    case PHYSICALWIDTH:
        return caps.physicalWidth;
    case PHYSICALHEIGHT:
        return caps.physicalHeight;
    case PHYSICALOFFSETX:
        return caps.physicalOffsetX;
    case PHYSICALOFFSETY:
        return caps.physicalOffsetY;
    default:
        return 0;
    }
}

} // namespace gdi
