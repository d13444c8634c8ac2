/*
 * Implements the font object over a single FontDescription, which callers reach through the
 * late-bound member table or through a stream. Property puts, copying from another font and
 * loading all make their edits through Change or SetPoints, which also mark the object dirty.
 * CopyFrom reads the other font by property name, so it works with any dispatch object that has
 * such properties. Load and Save share one byte layout, and GetSizeMax has to follow it.
 */
#include "platform/com/stock_font.h"

#include "platform/com/stream.h"

#include <algorithm>
#include <functional>
#include <new>

namespace com {
namespace {

// Name has identifier 0, by dispatch convention an object's default member; 1 is left unused.
enum FontDispId : DispId {
    kFontName = 0,
    kFontSize = 2,
    kFontBold = 3,
    kFontItalic = 4,
    kFontUnderline = 5,
    kFontStrikethrough = 6,
    kFontWeight = 7,
    kFontCharset = 8,
};

using F = StockFont;

// Each entry ties a name, identifier and type to its getter and putter. CopyFrom asks for most of
// these names as literal strings, so a renamed property would silently be skipped when one stock
// font is copied to another.
constexpr auto kMembers = MemberTable(
    Property<F, &F::GetName, &F::PutName>("Name", kFontName, VariantType::String),
    Property<F, &F::GetSize, &F::PutSize>("Size", kFontSize, VariantType::I4),
    Property<F, &F::GetBold, &F::PutBold>("Bold", kFontBold, VariantType::Bool),
    Property<F, &F::GetItalic, &F::PutItalic>("Italic", kFontItalic, VariantType::Bool),
    Property<F, &F::GetUnderline, &F::PutUnderline>("Underline", kFontUnderline, VariantType::Bool),
    Property<F, &F::GetStrikethrough, &F::PutStrikethrough>("Strikethrough", kFontStrikethrough,
                                                            VariantType::Bool),
    Property<F, &F::GetWeight, &F::PutWeight>("Weight", kFontWeight, VariantType::I2),
    Property<F, &F::GetCharset, &F::PutCharset>("Charset", kFontCharset, VariantType::I2));

constexpr InterfaceInfo kInterface{IFontDisp::kIid, "IFontDisp", InterfaceKind::Dispatch, kMembers, "Font"};

} // namespace

const InterfaceInfo& StockFont::DispatchTable() {
    return kInterface;
}

// Edits a copy and sets it back whole, so the font description takes in all fields of one edit
// together. The object becomes dirty even when the edit changes nothing.
void StockFont::Change(const std::function<void(gdi::LogFont&)>& edit) {
    gdi::LogFont description = m_font.Description();
    edit(description);
    m_font.SetDescription(description);
    m_dirty = true;
}

base::HRESULT StockFont::TakeFrom(const Variant& value) {
    IUnknown* given = value.AsObject();
    if (!given)
        return base::E_INVALIDARG;
    ComPtr<IDispatch> other = QueryAs<IDispatch>(given);
    if (!other)
        return base::E_INVALIDARG;
    // A font assigned to itself succeeds without passing through CopyFrom, which would mark it
    // dirty for no change.
    if (other.Get() == static_cast<IDispatch*>(static_cast<IFontDisp*>(this)))
        return base::S_OK;
    return CopyFrom(*other);
}

// A property the other object lacks leaves this font's own value in place; one that can be read is
// enough for success.
base::HRESULT StockFont::CopyFrom(IDispatch& other) {
    bool any = false;
    if (auto name = GetProperty(other, "Name")) {
        std::string face = name->AsString();
        Change([&](gdi::LogFont& font) { font.SetFaceName(face); });
        any = true;
    }
    if (auto size = GetProperty(other, "Size")) {
        SetPoints(size->AsI4());
        any = true;
    }
    // Bold is not copied separately, because it is only a view of the weight: copying 700 already
    // makes this font bold.
    if (auto weight = GetProperty(other, "Weight")) {
        int32_t value = weight->AsI2();
        Change([&](gdi::LogFont& font) { font.lfWeight = value; });
        any = true;
    }
    // The pointer to member lets one body serve the three style bytes, and any true value is
    // stored as 1.
    auto flag = [&](std::string_view property, uint8_t gdi::LogFont::*field) {
        if (auto value = GetProperty(other, property)) {
            uint8_t on = value->AsBoolValue() ? 1 : 0;
            Change([&](gdi::LogFont& font) { font.*field = on; });
            any = true;
        }
    };
    flag("Italic", &gdi::LogFont::lfItalic);
    flag("Underline", &gdi::LogFont::lfUnderline);
    flag("Strikethrough", &gdi::LogFont::lfStrikeOut);
    if (auto charset = GetProperty(other, "Charset")) {
        uint8_t value = static_cast<uint8_t>(charset->AsI2());
        Change([&](gdi::LogFont& font) { font.lfCharSet = value; });
        any = true;
    }
    return any ? base::S_OK : base::E_INVALIDARG;
}

base::HRESULT StockFont::GetName(DispatchCall& call) {
    call.SetResult(Variant::FromString(m_font.Description().FaceName()));
    return base::S_OK;
}

base::HRESULT StockFont::PutName(DispatchCall& call) {
    std::string face = call.Value().AsString();
    Change([&](gdi::LogFont& font) { font.SetFaceName(face); });
    return base::S_OK;
}

base::HRESULT StockFont::GetSize(DispatchCall& call) {
    call.SetResult(Variant::FromI4(m_font.PointSize()));
    return base::S_OK;
}

// Accepts 1 to 1000 points; 0 or 1001 is refused before anything changes.
base::HRESULT StockFont::PutSize(DispatchCall& call) {
    int32_t points = call.Value().AsI4();
    if (points <= 0 || points > 1000)
        return base::E_INVALIDARG;
    SetPoints(points);
    return base::S_OK;
}

// Bold has no field of its own: a weight of 700 or more reads as true, while 600 reads as false.
base::HRESULT StockFont::GetBold(DispatchCall& call) {
    call.SetResult(Variant::FromBool(m_font.Description().lfWeight >= 700));
    return base::S_OK;
}

// Overwrites the exact weight: true turns 900 into 700, and false turns it into 400.
base::HRESULT StockFont::PutBold(DispatchCall& call) {
    bool bold = call.Value().AsBoolValue() != 0;
    Change([&](gdi::LogFont& font) { font.lfWeight = bold ? 700 : 400; });
    return base::S_OK;
}

// Generates the getter and putter of a style stored as a byte. The getter takes any non-zero byte
// as true, and the putter stores just 0 or 1.
#define STOCK_FONT_FLAG(Name, field)                                                                         \
    base::HRESULT StockFont::Get##Name(DispatchCall& call) {                                                 \
        call.SetResult(Variant::FromBool(m_font.Description().field != 0));                                  \
        return base::S_OK;                                                                                   \
    }                                                                                                        \
    base::HRESULT StockFont::Put##Name(DispatchCall& call) {                                                 \
        uint8_t on = call.Value().AsBoolValue() ? 1 : 0;                                                     \
        Change([&](gdi::LogFont& font) { font.field = on; });                                                \
        return base::S_OK;                                                                                   \
    }

STOCK_FONT_FLAG(Italic, lfItalic)
STOCK_FONT_FLAG(Underline, lfUnderline)
STOCK_FONT_FLAG(Strikethrough, lfStrikeOut)

#undef STOCK_FONT_FLAG

base::HRESULT StockFont::GetWeight(DispatchCall& call) {
    // A weight set through PutWeight arrived as 16 bits, so narrowing gives it back unchanged.
    call.SetResult(Variant::FromI2(static_cast<int16_t>(m_font.Description().lfWeight)));
    return base::S_OK;
}

base::HRESULT StockFont::PutWeight(DispatchCall& call) {
    int32_t weight = call.Value().AsI2();
    Change([&](gdi::LogFont& font) { font.lfWeight = weight; });
    return base::S_OK;
}

base::HRESULT StockFont::GetCharset(DispatchCall& call) {
    call.SetResult(Variant::FromI2(m_font.Description().lfCharSet));
    return base::S_OK;
}

base::HRESULT StockFont::PutCharset(DispatchCall& call) {
    // Keeps the low byte, as the field is 8 bits wide: 238 stays 238, and 256 becomes 0.
    uint8_t charset = static_cast<uint8_t>(call.Value().AsI2());
    Change([&](gdi::LogFont& font) { font.lfCharSet = charset; });
    return base::S_OK;
}

// The size is set on the font description directly and not through Change, so the dirty flag has
// to be set here as well.
void StockFont::SetPoints(int32_t points) {
    m_font.SetPointSize(points);
    m_dirty = true;
}

base::HRESULT StockFont::GetClassID(Clsid* clsid) {
    if (!clsid)
        return base::E_POINTER;
    *clsid = kClsidStockFont;
    return base::S_OK;
}

// S_FALSE is a success code too, so a caller must compare with S_OK and not merely test for
// failure.
base::HRESULT StockFont::IsDirty() {
    return m_dirty ? base::S_OK : base::S_FALSE;
}

// Everything is read into locals before the font is touched, so a stream that ends early leaves
// the font as it was, though the stream has moved on.
base::HRESULT StockFont::Load(IStream* stream) {
    if (!stream)
        return base::E_POINTER;
    auto length = ReadU16(*stream);
    if (!length)
        return length.Error();
    // A face name is at most 31 bytes; a longer length is not a font of ours.
    if (*length >= gdi::kFaceNameSize)
        return base::STG_E_READFAULT;
    std::string face(*length, '\0');
    if (auto read = ReadExact(*stream, face.data(), *length); !read)
        return read.Error();
    auto points = ReadU32(*stream);
    // A failed size read is passed on as the weight's error, so the one test below covers both and
    // `*points` can be used further down.
    auto weight = points ? ReadU16(*stream) : base::Result<uint16_t>(base::Failure{points.Error()});
    if (!weight)
        return weight.Error();
    // The first byte is the character set and the second the style bits: 5 means italic (1) and
    // strike-out (4).
    uint8_t charsetAndStyle[2];
    if (auto read = ReadExact(*stream, charsetAndStyle, sizeof charsetAndStyle); !read)
        return read.Error();
    Change([&](gdi::LogFont& font) {
        font.SetFaceName(face);
        font.lfWeight = *weight;
        font.lfCharSet = charsetAndStyle[0];
        font.lfItalic = (charsetAndStyle[1] & 1) != 0;
        font.lfUnderline = (charsetAndStyle[1] & 2) != 0;
        font.lfStrikeOut = (charsetAndStyle[1] & 4) != 0;
    });
    SetPoints(static_cast<int32_t>(*points));
    // Must come last, since both Change and SetPoints set the flag; a font just loaded equals its
    // saved form.
    m_dirty = false;
    return base::S_OK;
}

// Each write runs only if the one before it succeeded, so the first error is the one returned. The
// order of fields must match Load.
base::HRESULT StockFont::Save(IStream* stream, bool clearDirty) {
    if (!stream)
        return base::E_POINTER;
    const gdi::LogFont& font = m_font.Description();
    std::string face = font.FaceName();
    uint8_t charsetAndStyle[2] = {font.lfCharSet,
                                  static_cast<uint8_t>((font.lfItalic ? 1 : 0) | (font.lfUnderline ? 2 : 0) |
                                                       (font.lfStrikeOut ? 4 : 0))};
    auto written = WriteU16(*stream, static_cast<uint16_t>(face.size()));
    if (written)
        written = WriteAll(*stream, face.data(), static_cast<uint32_t>(face.size()));
    if (written)
        written = WriteU32(*stream, static_cast<uint32_t>(m_font.PointSize()));
    // Clamping makes the weight fit the unsigned 16-bit field: -5 is saved as 0 instead of
    // wrapping to 65531.
    if (written)
        written = WriteU16(*stream, static_cast<uint16_t>(std::clamp(font.lfWeight, 0, 1000)));
    if (written)
        written = WriteAll(*stream, charsetAndStyle, sizeof charsetAndStyle);
    if (!written)
        return written.Error();
    // Reached only after all writes succeeded; a failed save, or one made without clearDirty,
    // leaves the flag alone.
    if (clearDirty)
        m_dirty = false;
    return base::S_OK;
}

// Adds up what Save writes for the longest name: 2 for the length, 31 for the name, 4 for the
// size, 2 for the weight and 2 for character set and style, 41 bytes in all.
base::HRESULT StockFont::GetSizeMax(uint64_t* size) {
    if (!size)
        return base::E_POINTER;
    *size = 2 + (gdi::kFaceNameSize - 1) + 4 + 2 + 2;
    return base::S_OK;
}

// The identifier is ignored because this creator makes a single class. Running out of memory
// becomes an error code here, so callers of the stock table get a Result and not that exception.
base::Result<ComPtr<IUnknown>> CreateStockFont(const Clsid&) {
    try {
        ComPtr<StockFont> font = MakeObject<StockFont>();
        return ComPtr<IUnknown>(font->Unknown());
    } catch (const std::bad_alloc&) {
        return base::Failure{base::E_OUTOFMEMORY};
    }
}

} // namespace com
