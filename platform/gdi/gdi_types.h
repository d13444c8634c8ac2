#pragma once
// The vocabulary of the drawing layer: points, rectangles, typed handles and the constants the
// callers pass (raster operations, pen and brush styles, stock objects, text and DrawText flags,
// device capability indexes). Handles are 32-bit ids from base's handle tables; each kind of
// handle is its own type so a brush can never be passed where a palette is expected.

#include <cstdint>

#include "platform/base/display.h"
#include "platform/base/handle_table.h"

namespace gdi {

using base::ColorRef;
using base::PaletteEntry;

constexpr ColorRef CLR_INVALID = 0xFFFFFFFF;
// COLORREF forms that name a palette entry (0x01 000000 + index) or ask for the nearest
// palette colour (0x02 BBGGRR).
constexpr ColorRef PaletteIndex(uint16_t index) {
    return 0x01000000u | index;
}
constexpr ColorRef PaletteRgb(uint8_t red, uint8_t green, uint8_t blue) {
    return 0x02000000u | base::Rgb(red, green, blue);
}

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int32_t cx = 0;
    int32_t cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle that includes left and top and excludes right and bottom.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A handle of one kind. The raw value is what crosses interfaces (records, talk requests).
template <class Tag> struct TypedHandle {
    base::Handle value = 0;
    constexpr TypedHandle() = default;
    constexpr explicit TypedHandle(base::Handle raw) : value(raw) {}
    explicit operator bool() const { return value != 0; }
    friend bool operator==(const TypedHandle&, const TypedHandle&) = default;
};

// Any object that SelectObject, DeleteObject and GetObject take.
struct HGDIOBJ : TypedHandle<struct GdiObjectTag> {
    using TypedHandle::TypedHandle;
};

template <class Tag> struct TypedObjectHandle : TypedHandle<Tag> {
    using TypedHandle<Tag>::TypedHandle;
    operator HGDIOBJ() const { return HGDIOBJ(this->value); }
};

using HDC = TypedHandle<struct DeviceContextTag>;
using HBITMAP = TypedObjectHandle<struct BitmapTag>;
using HPALETTE = TypedObjectHandle<struct PaletteTag>;
using HRGN = TypedObjectHandle<struct RegionTag>;
using HBRUSH = TypedObjectHandle<struct BrushTag>;
using HPEN = TypedObjectHandle<struct PenTag>;
using HFONT = TypedObjectHandle<struct FontTag>;

// Object kinds as GetObjectType reports them.
enum ObjectType : uint32_t {
    OBJ_PEN = 1,
    OBJ_BRUSH = 2,
    OBJ_DC = 3,
    OBJ_PAL = 5,
    OBJ_FONT = 6,
    OBJ_BITMAP = 7,
    OBJ_REGION = 8,
    OBJ_MEMDC = 10,
};

// Raster operations (ternary: pattern, source, destination).
constexpr uint32_t SRCCOPY = 0x00CC0020;
constexpr uint32_t SRCPAINT = 0x00EE0086;
constexpr uint32_t SRCAND = 0x008800C6;
constexpr uint32_t SRCINVERT = 0x00660046;
constexpr uint32_t SRCERASE = 0x00440328;
constexpr uint32_t NOTSRCCOPY = 0x00330008;
constexpr uint32_t NOTSRCERASE = 0x001100A6;
constexpr uint32_t MERGECOPY = 0x00C000CA;
constexpr uint32_t MERGEPAINT = 0x00BB0226;
constexpr uint32_t PATCOPY = 0x00F00021;
constexpr uint32_t PATPAINT = 0x00FB0A09;
constexpr uint32_t PATINVERT = 0x005A0049;
constexpr uint32_t DSTINVERT = 0x00550009;
constexpr uint32_t BLACKNESS = 0x00000042;
constexpr uint32_t WHITENESS = 0x00FF0062;

// Stretch modes.
enum StretchMode : int32_t { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };

// Background modes.
enum BackgroundMode : int32_t { TRANSPARENT = 1, OPAQUE = 2 };

// Polygon fill modes.
enum PolyFillMode : int32_t { ALTERNATE = 1, WINDING = 2 };

// Mapping modes; only MM_TEXT is drawn (one logical unit is one pixel).
enum MapMode : int32_t { MM_TEXT = 1 };

// DIB colour usage.
enum DibUsage : uint32_t { DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1 };

// Pen styles.
enum PenStyle : uint32_t { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_NULL = 5, PS_INSIDEFRAME = 6 };

// Brush styles.
enum BrushStyle : uint32_t { BS_SOLID = 0, BS_NULL = 1 };

// Stock objects.
enum StockObject : int32_t {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    OEM_FIXED_FONT = 10,
    ANSI_FIXED_FONT = 11,
    ANSI_VAR_FONT = 12,
    SYSTEM_FONT = 13,
    DEFAULT_PALETTE = 15,
    kStockObjectCount = 16,
};

// Region combination modes and region kinds.
enum CombineMode : int32_t { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum RegionKind : int32_t { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

// Text alignment.
constexpr uint32_t TA_NOUPDATECP = 0;
constexpr uint32_t TA_UPDATECP = 1;
constexpr uint32_t TA_LEFT = 0;
constexpr uint32_t TA_RIGHT = 2;
constexpr uint32_t TA_CENTER = 6;
constexpr uint32_t TA_TOP = 0;
constexpr uint32_t TA_BOTTOM = 8;
constexpr uint32_t TA_BASELINE = 24;

// DrawText formats.
constexpr uint32_t DT_TOP = 0x0000;
constexpr uint32_t DT_LEFT = 0x0000;
constexpr uint32_t DT_CENTER = 0x0001;
constexpr uint32_t DT_RIGHT = 0x0002;
constexpr uint32_t DT_VCENTER = 0x0004;
constexpr uint32_t DT_BOTTOM = 0x0008;
constexpr uint32_t DT_WORDBREAK = 0x0010;
constexpr uint32_t DT_SINGLELINE = 0x0020;
constexpr uint32_t DT_EXPANDTABS = 0x0040;
constexpr uint32_t DT_NOCLIP = 0x0100;
constexpr uint32_t DT_EXTERNALLEADING = 0x0200;
constexpr uint32_t DT_CALCRECT = 0x0400;
constexpr uint32_t DT_NOPREFIX = 0x0800;

// Font constants.
constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_BOLD = 700;
enum CharacterSet : uint8_t { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2 };
enum OutputPrecision : uint8_t { OUT_DEFAULT_PRECIS = 0, OUT_TT_ONLY_PRECIS = 7 };
enum FontQuality : uint8_t {
    DEFAULT_QUALITY = 0,
    DRAFT_QUALITY = 1,
    PROOF_QUALITY = 2,
    NONANTIALIASED_QUALITY = 3,
    ANTIALIASED_QUALITY = 4,
};
// Pitch in the low two bits, family in the high four.
constexpr uint8_t DEFAULT_PITCH = 0;
constexpr uint8_t FIXED_PITCH = 1;
constexpr uint8_t VARIABLE_PITCH = 2;
constexpr uint8_t FF_DONTCARE = 0x00;
constexpr uint8_t FF_ROMAN = 0x10;
constexpr uint8_t FF_SWISS = 0x20;
constexpr uint8_t FF_MODERN = 0x30;
constexpr uint8_t FF_SCRIPT = 0x40;
constexpr uint8_t FF_DECORATIVE = 0x50;
constexpr int kFaceNameSize = 32; // 31 characters and the terminator

// GetDeviceCaps indexes.
enum DeviceCapIndex : int32_t {
    TECHNOLOGY = 2,
    HORZSIZE = 4,
    VERTSIZE = 6,
    HORZRES = 8,
    VERTRES = 10,
    BITSPIXEL = 12,
    PLANES = 14,
    NUMCOLORS = 24,
    RASTERCAPS = 38,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    SIZEPALETTE = 104,
    NUMRESERVED = 106,
    COLORRES = 108,
    PHYSICALWIDTH = 110,
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,
    PHYSICALOFFSETY = 113,
};
enum Technology : int32_t { DT_RASDISPLAY = 1, DT_RASPRINTER = 2 };
constexpr int32_t RC_BITBLT = 0x0001;
constexpr int32_t RC_PALETTE = 0x0100;
constexpr int32_t RC_DIBTODEV = 0x0200;
constexpr int32_t RC_STRETCHBLT = 0x0800;
constexpr int32_t RC_STRETCHDIB = 0x2000;

// Palette entry flags and system palette use.
constexpr uint8_t PC_RESERVED = 0x01;
constexpr uint8_t PC_EXPLICIT = 0x02;
constexpr uint8_t PC_NOCOLLAPSE = 0x04;
enum SystemPaletteUse : uint32_t { SYSPAL_ERROR = 0, SYSPAL_STATIC = 1, SYSPAL_NOSTATIC = 2 };
constexpr uint16_t kPaletteVersion = 0x300;

} // namespace gdi
