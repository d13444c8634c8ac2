#pragma once
// The drawing objects behind GDI object handles (bitmaps and DIB sections, palettes, regions,
// brushes, pens, fonts) and the program-wide table that hands out their ids. A device context
// keeps shared ownership of what is selected into it, so deleting a selected object removes its
// handle at once and frees the object when it is deselected; nothing is ever drawn through a
// freed object. Stock objects are never deleted.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/handle_table.h"
#include "platform/gdi/dib_header.h"
#include "platform/gdi/font_instance.h"
#include "platform/gdi/logfont.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

namespace gdi {

struct GdiObject {
    explicit GdiObject(ObjectType kind) : type(kind) {}
    virtual ~GdiObject() = default;
    ObjectType type;
    bool stock = false;
};

// A DIB section: the header it was made from and its rows, laid out exactly as a packed DIB's.
struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(OBJ_BITMAP) {}
    BitmapInfoHeader header;
    DibLayout layout;
    std::array<uint32_t, 3> masks{};
    std::vector<uint32_t> storage; // 4-byte aligned rows
    Surface surface;
    // The context it is selected into (a bitmap lives in at most one), 0 when none.
    base::Handle selectedInto = 0;
};

struct PaletteObject : GdiObject {
    PaletteObject() : GdiObject(OBJ_PAL) {}
    uint16_t version = kPaletteVersion;
    std::vector<PaletteEntry> entries;
};

struct RegionObject : GdiObject {
    RegionObject() : GdiObject(OBJ_REGION) {}
    Region region;
};

struct LogBrush {
    uint32_t lbStyle = BS_SOLID;
    ColorRef lbColor = 0;
    uintptr_t lbHatch = 0;
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(OBJ_BRUSH) {}
    LogBrush brush;
};

struct LogPen {
    uint32_t lopnStyle = PS_SOLID;
    Point lopnWidth; // x is the width
    ColorRef lopnColor = 0;
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(OBJ_PEN) {}
    LogPen pen;
};

struct FontObject : GdiObject {
    FontObject() : GdiObject(OBJ_FONT) {}
    LogFont logFont;
    // Realised on first use at the dpi of the context it is used in.
    std::shared_ptr<FontInstance> instance;
    int32_t instanceDpi = 0;
};

base::HandleTable<GdiObject>& ObjectTable();

// The object behind a handle when it is of the wanted kind.
template <class T> std::shared_ptr<T> LookupObject(HGDIOBJ handle, ObjectType kind) {
    std::shared_ptr<GdiObject> object = ObjectTable().Get(handle.value);
    if (!object || object->type != kind)
        return nullptr;
    return std::static_pointer_cast<T>(object);
}
std::shared_ptr<BitmapObject> LookupBitmap(HBITMAP bitmap);
std::shared_ptr<PaletteObject> LookupPalette(HPALETTE palette);
std::shared_ptr<RegionObject> LookupRegion(HRGN region);
std::shared_ptr<BrushObject> LookupBrush(HBRUSH brush);
std::shared_ptr<PenObject> LookupPen(HPEN pen);
std::shared_ptr<FontObject> LookupFont(HFONT font);

// Stores an object and returns its handle (0 when the table is full).
base::Handle InsertObject(std::shared_ptr<GdiObject> object);

// The realised font of a font object at a dpi (cached on the object).
std::shared_ptr<FontInstance> RealiseFont(FontObject& font, int32_t dpi);

// Object calls.
[[nodiscard]] HGDIOBJ GetStockObject(StockObject which);
bool DeleteObject(HGDIOBJ object);
[[nodiscard]] ObjectType GetObjectType(HGDIOBJ object);

// Descriptions as GetObject gives them.
struct DibSection {
    // dsBm: the bitmap as a device-dependent description.
    int32_t bmType = 0;
    int32_t bmWidth = 0;
    int32_t bmHeight = 0;
    int32_t bmWidthBytes = 0;
    uint16_t bmPlanes = 1;
    uint16_t bmBitsPixel = 0;
    void* bmBits = nullptr;
    BitmapInfoHeader dsBmih;
    std::array<uint32_t, 3> dsBitfields{};
};
[[nodiscard]] bool GetObject(HBITMAP bitmap, DibSection* out);
[[nodiscard]] bool GetObject(HFONT font, LogFont* out);
[[nodiscard]] bool GetObject(HPEN pen, LogPen* out);
[[nodiscard]] bool GetObject(HBRUSH brush, LogBrush* out);
// The number of entries of a palette, or 0.
[[nodiscard]] int32_t GetObject(HPALETTE palette);

// Brushes and pens.
[[nodiscard]] HBRUSH CreateSolidBrush(ColorRef colour);
[[nodiscard]] HBRUSH CreateBrushIndirect(const LogBrush& brush);
[[nodiscard]] HPEN CreatePen(uint32_t style, int32_t width, ColorRef colour);
[[nodiscard]] HPEN CreatePenIndirect(const LogPen& pen);
// A brush of a system colour, owned by the system like a stock object.
[[nodiscard]] HBRUSH GetSysColorBrush(int index);

} // namespace gdi
