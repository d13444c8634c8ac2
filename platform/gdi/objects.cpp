/*
 * Creates, looks up, describes and deletes drawing objects, all kept in one handle table shared by
 * the program. Creation fills an object and passes it to InsertObject; later calls turn the handle
 * back into shared ownership through the Lookup functions, which answer null for a handle of
 * another kind. Stock objects are built together on the first GetStockObject call, while system
 * colour brushes are made one at a time on request. Both carry the stock flag, which makes
 * DeleteObject leave them alone. Fonts are stored as descriptions and opened only by RealiseFont.
 */
#include "platform/gdi/objects.h"

#include <mutex>

#include "platform/gdi/colours.h"
#include "platform/gdi/font_library.h"

namespace gdi {
namespace {

// The once flag covers handles alone; systemBrushes is filled separately, under the mutex inside
// GetSysColorBrush.
struct StockObjects {
    std::once_flag once;
    std::array<base::Handle, kStockObjectCount> handles{};
    std::array<base::Handle, base::kSystemColourCount> systemBrushes{};
};

StockObjects& Stock() {
    static StockObjects stock;
    return stock;
}

// The flag is set before the object enters the table, so no lookup can find a stock object that
// still looks deletable.
base::Handle InsertStock(std::shared_ptr<GdiObject> object) {
    object->stock = true;
    return InsertObject(std::move(object));
}

base::Handle StockBrush(uint32_t style, ColorRef colour) {
    auto brush = std::make_shared<BrushObject>();
    brush->brush = LogBrush{style, colour, 0};
    return InsertStock(brush);
}

base::Handle StockPen(uint32_t style, ColorRef colour) {
    auto pen = std::make_shared<PenObject>();
    pen->pen = LogPen{style, Point{1, 0}, colour};
    return InsertStock(pen);
}

// Only the description is stored here, so building the stock set opens no face. The heights passed
// in are positive and therefore mean cell heights.
base::Handle StockFont(const char* face, int32_t height, int32_t weight, uint8_t pitchAndFamily) {
    auto font = std::make_shared<FontObject>();
    font->logFont.SetFaceName(face);
    font->logFont.lfHeight = height;
    font->logFont.lfWeight = weight;
    font->logFont.lfPitchAndFamily = pitchAndFamily;
    return InsertStock(font);
}

// Runs inside call_once, so nothing called from here may ask for a stock object again. Indexes 9
// and 14 name no stock object and keep handle 0.
void MakeStockObjects(StockObjects& stock) {
    auto& h = stock.handles;
    h[WHITE_BRUSH] = StockBrush(BS_SOLID, 0xFFFFFF);
    h[LTGRAY_BRUSH] = StockBrush(BS_SOLID, 0xC0C0C0);
    h[GRAY_BRUSH] = StockBrush(BS_SOLID, 0x808080);
    h[DKGRAY_BRUSH] = StockBrush(BS_SOLID, 0x404040);
    h[BLACK_BRUSH] = StockBrush(BS_SOLID, 0x000000);
    h[NULL_BRUSH] = StockBrush(BS_NULL, 0);
    h[WHITE_PEN] = StockPen(PS_SOLID, 0xFFFFFF);
    h[BLACK_PEN] = StockPen(PS_SOLID, 0x000000);
    h[NULL_PEN] = StockPen(PS_NULL, 0);
    h[OEM_FIXED_FONT] = StockFont("Courier", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    h[ANSI_FIXED_FONT] = StockFont("Courier", 13, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    h[ANSI_VAR_FONT] = StockFont("MS Sans Serif", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    h[SYSTEM_FONT] = StockFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    // The default palette: the twenty static colours.
    auto palette = std::make_shared<PaletteObject>();
    // The first ten and last ten system colours become entries 0 to 19, so system entry 246 is
    // entry 10 of this palette.
    auto system = base::DisplayDescription::DefaultSystemPalette();
    for (int i = 0; i < 10; ++i)
        palette->entries.push_back(system[i]);
    for (int i = 246; i < 256; ++i)
        palette->entries.push_back(system[i]);
    h[DEFAULT_PALETTE] = InsertStock(palette);
}

} // namespace

// The table is built on the first call, which lets static initialisers elsewhere use it whatever
// order they run in.
base::HandleTable<GdiObject>& ObjectTable() {
    static base::HandleTable<GdiObject> table(base::HandleKind::GdiObject);
    return table;
}

base::Handle InsertObject(std::shared_ptr<GdiObject> object) {
    return ObjectTable().Insert(std::move(object));
}

// A typed handle can be made from any raw value, so its type proves nothing; the stored kind is
// checked before the cast.
std::shared_ptr<BitmapObject> LookupBitmap(HBITMAP bitmap) {
    return LookupObject<BitmapObject>(bitmap, OBJ_BITMAP);
}
std::shared_ptr<PaletteObject> LookupPalette(HPALETTE palette) {
    return LookupObject<PaletteObject>(palette, OBJ_PAL);
}
std::shared_ptr<RegionObject> LookupRegion(HRGN region) {
    return LookupObject<RegionObject>(region, OBJ_REGION);
}
std::shared_ptr<BrushObject> LookupBrush(HBRUSH brush) {
    return LookupObject<BrushObject>(brush, OBJ_BRUSH);
}
std::shared_ptr<PenObject> LookupPen(HPEN pen) {
    return LookupObject<PenObject>(pen, OBJ_PEN);
}
std::shared_ptr<FontObject> LookupFont(HFONT font) {
    return LookupObject<FontObject>(font, OBJ_FONT);
}

// One instance is cached per font object. Using a font alternately at 96 and 600 dpi realises it
// again at each switch, though holders of the earlier instance keep it alive. A null result is not
// remembered, so the next call tries again. Changing logFont after realisation does not refresh
// the instance.
std::shared_ptr<FontInstance> RealiseFont(FontObject& font, int32_t dpi) {
    if (!font.instance || font.instanceDpi != dpi) {
        font.instance = RealiseFontInstance(font.logFont, dpi);
        font.instanceDpi = dpi;
    }
    return font.instance;
}

// The range test must come first because the value indexes the array. An in-range value without an
// object, such as 9, gives a null handle.
HGDIOBJ GetStockObject(StockObject which) {
    if (which < 0 || which >= kStockObjectCount)
        return HGDIOBJ();
    StockObjects& stock = Stock();
    std::call_once(stock.once, [&stock] { MakeStockObjects(stock); });
    return HGDIOBJ(stock.handles[which]);
}

// Deleting a stock object reports success and changes nothing. For others, found still holds a
// reference during Remove, so the object cannot be destroyed before this function returns.
bool DeleteObject(HGDIOBJ object) {
    std::shared_ptr<GdiObject> found = ObjectTable().Get(object.value);
    if (!found)
        return false;
    if (found->stock)
        return true;
    // A context that has the object selected keeps it alive until it lets go.
    ObjectTable().Remove(object.value);
    return true;
}

ObjectType GetObjectType(HGDIOBJ object) {
    std::shared_ptr<GdiObject> found = ObjectTable().Get(object.value);
    // 0 matches no ObjectType value, so callers can test it as failure.
    return found ? found->type : static_cast<ObjectType>(0);
}

bool GetObject(HBITMAP bitmap, DibSection* out) {
    auto found = LookupBitmap(bitmap);
    if (!found || !out)
        return false;
    out->bmType = 0;
    out->bmWidth = found->layout.width;
    out->bmHeight = found->layout.height;
    out->bmWidthBytes = static_cast<int32_t>(found->layout.stride);
    out->bmPlanes = 1;
    out->bmBitsPixel = static_cast<uint16_t>(BitsPerPixel(found->layout.format));
    // This is the bitmap's own pixel pointer, not a copy, so it must not be used after the bitmap
    // is freed.
    out->bmBits = found->surface.bits;
    out->dsBmih = found->header;
    out->dsBitfields = found->masks;
    return true;
}

bool GetObject(HFONT font, LogFont* out) {
    auto found = LookupFont(font);
    if (!found || !out)
        return false;
    *out = found->logFont;
    return true;
}

bool GetObject(HPEN pen, LogPen* out) {
    auto found = LookupPen(pen);
    if (!found || !out)
        return false;
    *out = found->pen;
    return true;
}

bool GetObject(HBRUSH brush, LogBrush* out) {
    auto found = LookupBrush(brush);
    if (!found || !out)
        return false;
    *out = found->brush;
    return true;
}

// A bad handle and an empty palette both give 0.
int32_t GetObject(HPALETTE palette) {
    auto found = LookupPalette(palette);
    return found ? static_cast<int32_t>(found->entries.size()) : 0;
}

HBRUSH CreateSolidBrush(ColorRef colour) {
    return CreateBrushIndirect(LogBrush{BS_SOLID, colour, 0});
}

// Solid and null are the only styles accepted; any other gives a null handle and stores nothing.
HBRUSH CreateBrushIndirect(const LogBrush& brush) {
    if (brush.lbStyle != BS_SOLID && brush.lbStyle != BS_NULL)
        return HBRUSH();
    auto object = std::make_shared<BrushObject>();
    object->brush = brush;
    return HBRUSH(InsertObject(object));
}

HPEN CreatePen(uint32_t style, int32_t width, ColorRef colour) {
    return CreatePenIndirect(LogPen{style, Point{width, 0}, colour});
}

HPEN CreatePenIndirect(const LogPen& pen) {
    // Only the low four bits choose the style, and the bits above them are dropped from the stored
    // pen. A style of 0x10002 is kept as PS_DOT, while 3 is refused.
    uint32_t style = pen.lopnStyle & 0x0F;
    if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL &&
        style != PS_INSIDEFRAME)
        return HPEN();
    auto object = std::make_shared<PenObject>();
    object->pen = pen;
    object->pen.lopnStyle = style;
    // A width of 0 or less draws one pixel wide.
    object->pen.lopnWidth.x = std::max(1, pen.lopnWidth.x);
    return HPEN(InsertObject(object));
}

// Each index keeps one brush until its system colour changes. The next call then replaces it and
// removes the old handle, so callers should ask again rather than store the result. The mutex
// stops two threads from both filling the same slot.
HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= base::kSystemColourCount)
        return HBRUSH();
    StockObjects& stock = Stock();
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    base::Handle& handle = stock.systemBrushes[index];
    auto brush = LookupBrush(HBRUSH(handle));
    ColorRef colour = GetSysColor(index);
    if (!brush || brush->brush.lbColor != colour) {
        // The table is called directly because DeleteObject would leave a brush with the stock
        // flag in place.
        if (brush)
            ObjectTable().Remove(handle);
        handle = StockBrush(BS_SOLID, colour);
    }
    return HBRUSH(handle);
}

} // namespace gdi
