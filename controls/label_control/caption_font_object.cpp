/*
 * Implements a font object whose properties are read and written late-bound through a member
 * table, and which can copy another font object or persist itself to a stream. Edits reach m_font
 * through Change or SetPoints, and both mark the object dirty; Load and a Save with clearDirty
 * reset that mark. A static registration object offers the class to the stock class list, so that
 * a saved font can be created again from its class identifier.
 */
#include "controls/label_control/caption_font_object.h"

#include "platform/com/stock_classes.h"
#include "platform/com/stream.h"

#include <algorithm>
#include <functional>

namespace controls {
namespace {

using com::Bind;
using com::VariantType;

// Id 0 is the default member in Automation, so a caller that uses the object as a plain value gets
// its Name.
enum FontDispId : com::DispId {
    kFontName = 0,
    kFontSize = 2,
    kFontBold = 3,
    kFontItalic = 4,
    kFontUnderline = 5,
    kFontStrikethrough = 6,
    kFontWeight = 7,
    kFontCharset = 8,
};

// One name yields the property's text, its kFont id and its Get and Put methods, so the four must
// be spelled alike. The text is also what CopyFrom asks for when the other object is a
// CaptionFontObject.
#define CAPTION_FONT_PROPERTY(Name, Type)                                                                    \
    com::PropertyGet(#Name, kFont##Name, VariantType::Type,                                                  \
                     Bind<CaptionFontObject, &CaptionFontObject::Get##Name>()),                              \
        com::PropertyPut(#Name, kFont##Name, VariantType::Type,                                              \
                         Bind<CaptionFontObject, &CaptionFontObject::Put##Name>())

constexpr com::MemberInfo kMembers[] = {
    CAPTION_FONT_PROPERTY(Name, String),    CAPTION_FONT_PROPERTY(Size, I4),
    CAPTION_FONT_PROPERTY(Bold, Bool),      CAPTION_FONT_PROPERTY(Italic, Bool),
    CAPTION_FONT_PROPERTY(Underline, Bool), CAPTION_FONT_PROPERTY(Strikethrough, Bool),
    CAPTION_FONT_PROPERTY(Weight, I2),      CAPTION_FONT_PROPERTY(Charset, I2),
};

#undef CAPTION_FONT_PROPERTY

constexpr com::InterfaceInfo kInterface{IFontDisp::kIid, "IFontDisp", com::InterfaceKind::Dispatch, kMembers,
                                        "Font"};

base::Result<com::ComPtr<com::IUnknown>> CreateCaptionFont(const com::Clsid&) {
    // An allocation failure is turned into a result here, so the exception does not travel into
    // the code that asked for the object.
    try {
        com::ComPtr<CaptionFontObject> font = com::MakeObject<CaptionFontObject>();
        return com::ComPtr<com::IUnknown>(font->Unknown());
    } catch (const std::bad_alloc&) {
        return base::Failure{base::E_OUTOFMEMORY};
    }
}

// Saved fonts can be loaded by any bag or stream while this code is loaded.
struct StockFontRegistration {
    StockFontRegistration() { com::AddStockClass(kCaptionFontClsid, CreateCaptionFont); }
    // Withdrawing the class matters when the library is unloaded, as CreateCaptionFont goes away
    // with it.
    ~StockFontRegistration() { com::RemoveStockClass(kCaptionFontClsid); }
};
// Its constructor runs during static initialisation. The interface tables are constexpr, so they
// are ready by then.
const StockFontRegistration kStockFontRegistration;

} // namespace

const com::InterfaceInfo& CaptionFontObject::DispatchTable() {
    return kInterface;
}

// Edits a copy of the description and hands the whole of it back, so each change passes through
// SetDescription. The object becomes dirty even when the new value equals the old one.
void CaptionFontObject::Change(const std::function<void(gdi::LogFont&)>& edit) {
    gdi::LogFont description = m_font.Description();
    edit(description);
    m_font.SetDescription(description);
    m_dirty = true;
}

base::HRESULT CaptionFontObject::TakeFrom(const com::Variant& value) {
    com::IUnknown* given = value.AsObject();
    if (!given)
        return base::E_INVALIDARG;
    com::ComPtr<com::IDispatch> other = com::QueryAs<com::IDispatch>(given);
    if (!other)
        return base::E_INVALIDARG;
    // Both sides are compared as IDispatch pointers. Putting a font on itself succeeds without a
    // copy, which would mark an unchanged font dirty.
    if (other.Get() == static_cast<com::IDispatch*>(static_cast<IFontDisp*>(this)))
        return base::S_OK;
    return CopyFrom(*other);
}

// Each property is optional: one that cannot be read leaves the present value alone, and a single
// readable one is enough for S_OK.
base::HRESULT CaptionFontObject::CopyFrom(com::IDispatch& other) {
    bool any = false;
    if (auto name = com::GetProperty(other, "Name")) {
        std::string face = name->AsString();
        Change([&](gdi::LogFont& font) { font.SetFaceName(face); });
        any = true;
    }
    if (auto size = com::GetProperty(other, "Size")) {
        SetPoints(size->AsI4());
        any = true;
    }
    // Weight brings boldness with it: a copied 700 makes GetBold answer true.
    if (auto weight = com::GetProperty(other, "Weight")) {
        int32_t value = weight->AsI2();
        Change([&](gdi::LogFont& font) { font.lfWeight = value; });
        any = true;
    }
    // The three style flags differ only in property name and LogFont field, so the field is passed
    // as a member pointer. Values are stored as 0 or 1.
    auto flag = [&](std::string_view property, uint8_t gdi::LogFont::*field) {
        if (auto value = com::GetProperty(other, property)) {
            uint8_t on = value->AsBoolValue() ? 1 : 0;
            Change([&](gdi::LogFont& font) { font.*field = on; });
            any = true;
        }
    };
    flag("Italic", &gdi::LogFont::lfItalic);
    flag("Underline", &gdi::LogFont::lfUnderline);
    flag("Strikethrough", &gdi::LogFont::lfStrikeOut);
    if (auto charset = com::GetProperty(other, "Charset")) {
        uint8_t value = static_cast<uint8_t>(charset->AsI2());
        Change([&](gdi::LogFont& font) { font.lfCharSet = value; });
        any = true;
    }
    return any ? base::S_OK : base::E_INVALIDARG;
}

base::HRESULT CaptionFontObject::GetName(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromString(m_font.Description().FaceName()));
    return base::S_OK;
}

base::HRESULT CaptionFontObject::PutName(com::DispatchCall& call) {
    std::string face = call.Value().AsString();
    Change([&](gdi::LogFont& font) { font.SetFaceName(face); });
    return base::S_OK;
}

base::HRESULT CaptionFontObject::GetSize(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(m_font.PointSize()));
    return base::S_OK;
}

base::HRESULT CaptionFontObject::PutSize(com::DispatchCall& call) {
    int32_t points = call.Value().AsI4();
    // Sizes from 1 to 1000 points are accepted; others are refused before the font or its dirty
    // mark changes.
    if (points <= 0 || points > 1000)
        return base::E_INVALIDARG;
    SetPoints(points);
    return base::S_OK;
}

base::HRESULT CaptionFontObject::GetBold(com::DispatchCall& call) {
    // Bold is not stored but read from the weight: 600 answers false, 700 and 900 answer true.
    call.SetResult(com::Variant::FromBool(m_font.Description().lfWeight >= 700));
    return base::S_OK;
}

base::HRESULT CaptionFontObject::PutBold(com::DispatchCall& call) {
    bool bold = call.Value().AsBoolValue() != 0;
    // This replaces the exact weight: a font of weight 900 set to bold becomes 700, and one set to
    // not bold becomes 400.
    Change([&](gdi::LogFont& font) { font.lfWeight = bold ? 700 : 400; });
    return base::S_OK;
}

// Defines the getter and putter of a style flag. A true VARIANT_BOOL is -1, so the putter reduces
// it to 1 before storing it in the byte field.
#define CAPTION_FONT_FLAG(Name, field)                                                                       \
    base::HRESULT CaptionFontObject::Get##Name(com::DispatchCall& call) {                                    \
        call.SetResult(com::Variant::FromBool(m_font.Description().field != 0));                             \
        return base::S_OK;                                                                                   \
    }                                                                                                        \
    base::HRESULT CaptionFontObject::Put##Name(com::DispatchCall& call) {                                    \
        uint8_t on = call.Value().AsBoolValue() ? 1 : 0;                                                     \
        Change([&](gdi::LogFont& font) { font.field = on; });                                                \
        return base::S_OK;                                                                                   \
    }

CAPTION_FONT_FLAG(Italic, lfItalic)
CAPTION_FONT_FLAG(Underline, lfUnderline)
CAPTION_FONT_FLAG(Strikethrough, lfStrikeOut)

#undef CAPTION_FONT_FLAG

base::HRESULT CaptionFontObject::GetWeight(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI2(static_cast<int16_t>(m_font.Description().lfWeight)));
    return base::S_OK;
}

base::HRESULT CaptionFontObject::PutWeight(com::DispatchCall& call) {
    int32_t weight = call.Value().AsI2();
    Change([&](gdi::LogFont& font) { font.lfWeight = weight; });
    return base::S_OK;
}

base::HRESULT CaptionFontObject::GetCharset(com::DispatchCall& call) {
    // The field is an unsigned byte, so character set 204 is answered as 204 and not as a negative
    // number.
    call.SetResult(com::Variant::FromI2(m_font.Description().lfCharSet));
    return base::S_OK;
}

base::HRESULT CaptionFontObject::PutCharset(com::DispatchCall& call) {
    uint8_t charset = static_cast<uint8_t>(call.Value().AsI2());
    Change([&](gdi::LogFont& font) { font.lfCharSet = charset; });
    return base::S_OK;
}

// The size has its own path because it is set in points through SetPointSize and not as a LogFont
// field, so it must mark the object dirty itself.
void CaptionFontObject::SetPoints(int32_t points) {
    m_font.SetPointSize(points);
    m_dirty = true;
}

base::HRESULT CaptionFontObject::GetClassID(com::Clsid* clsid) {
    if (!clsid)
        return base::E_POINTER;
    *clsid = kCaptionFontClsid;
    return base::S_OK;
}

base::HRESULT CaptionFontObject::IsDirty() {
    // S_FALSE is also a success code, so a caller has to compare with S_OK and not merely test for
    // failure.
    return m_dirty ? base::S_OK : base::S_FALSE;
}

// Reads the fields in the order Save writes them. The font is changed only after the last read has
// succeeded, so a short or failing stream leaves it as it was.
base::HRESULT CaptionFontObject::Load(com::IStream* stream) {
    if (!stream)
        return base::E_POINTER;
    auto length = com::ReadU16(*stream);
    if (!length)
        return length.Error();
    // A face name is at most 31 bytes; a longer length is not a font of ours.
    if (*length >= gdi::kFaceNameSize)
        return base::STG_E_READFAULT;
    std::string face(*length, '\0');
    if (auto read = com::ReadExact(*stream, face.data(), *length); !read)
        return read.Error();
    auto points = com::ReadU32(*stream);
    // A failed size read is passed on as the weight's error, so the one test below covers both
    // reads.
    auto weight = points ? com::ReadU16(*stream) : base::Result<uint16_t>(base::Failure{points.Error()});
    if (!weight)
        return weight.Error();
    uint8_t charsetAndStyle[2];
    if (auto read = com::ReadExact(*stream, charsetAndStyle, sizeof charsetAndStyle); !read)
        return read.Error();
    Change([&](gdi::LogFont& font) {
        font.SetFaceName(face);
        font.lfWeight = *weight;
        font.lfCharSet = charsetAndStyle[0];
        // The second byte holds the style bits: a value of 5 means italic and strike-out without
        // underline.
        font.lfItalic = (charsetAndStyle[1] & 1) != 0;
        font.lfUnderline = (charsetAndStyle[1] & 2) != 0;
        font.lfStrikeOut = (charsetAndStyle[1] & 4) != 0;
    });
    SetPoints(static_cast<int32_t>(*points));
    // Change and SetPoints have both just marked the object dirty, so the mark is cleared after
    // them: a font fresh from its stream has nothing to save.
    m_dirty = false;
    return base::S_OK;
}

base::HRESULT CaptionFontObject::Save(com::IStream* stream, bool clearDirty) {
    if (!stream)
        return base::E_POINTER;
    const gdi::LogFont& font = m_font.Description();
    std::string face = font.FaceName();
    uint8_t charsetAndStyle[2] = {font.lfCharSet,
                                  static_cast<uint8_t>((font.lfItalic ? 1 : 0) | (font.lfUnderline ? 2 : 0) |
                                                       (font.lfStrikeOut ? 4 : 0))};
    // Each write runs only if the one before it succeeded, so the first error is the one returned.
    // What was written before it stays in the stream.
    auto written = com::WriteU16(*stream, static_cast<uint16_t>(face.size()));
    if (written)
        written = com::WriteAll(*stream, face.data(), static_cast<uint32_t>(face.size()));
    if (written)
        written = com::WriteU32(*stream, static_cast<uint32_t>(m_font.PointSize()));
    // The clamp keeps the cast to u16 meaningful: a weight of -5 accepted by PutWeight is saved as
    // 0, where the bare cast would give 65531.
    if (written)
        written = com::WriteU16(*stream, static_cast<uint16_t>(std::clamp(font.lfWeight, 0, 1000)));
    if (written)
        written = com::WriteAll(*stream, charsetAndStyle, sizeof charsetAndStyle);
    if (!written)
        return written.Error();
    // The mark goes only after a complete write and only on request, so saving a copy with
    // clearDirty false leaves the object dirty.
    if (clearDirty)
        m_dirty = false;
    return base::S_OK;
}

// Adds up the fields Save writes, with the longest name: 2 + 31 + 4 + 2 + 2 = 41 bytes. A field
// added to Save must be added here and to Load as well.
base::HRESULT CaptionFontObject::GetSizeMax(uint64_t* size) {
    if (!size)
        return base::E_POINTER;
    *size = 2 + (gdi::kFaceNameSize - 1) + 4 + 2 + 2;
    return base::S_OK;
}

} // namespace controls
