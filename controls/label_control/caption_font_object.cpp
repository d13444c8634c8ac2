#include "controls/label_control/caption_font_object.h"

#include <functional>

namespace controls {
namespace {

using com::Bind;
using com::VariantType;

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

} // namespace

const com::InterfaceInfo& CaptionFontObject::DispatchTable() {
    return kInterface;
}

void CaptionFontObject::Change(const std::function<void(gdi::LogFont&)>& edit) {
    gdi::LogFont description = m_font.Description();
    edit(description);
    m_font.SetDescription(description);
}

base::HRESULT CaptionFontObject::CopyFrom(com::IDispatch& other) {
    bool any = false;
    if (auto name = com::GetProperty(other, "Name")) {
        std::string face = name->AsString();
        Change([&](gdi::LogFont& font) { font.SetFaceName(face); });
        any = true;
    }
    if (auto size = com::GetProperty(other, "Size")) {
        m_font.SetPointSize(size->AsI4());
        any = true;
    }
    if (auto weight = com::GetProperty(other, "Weight")) {
        int32_t value = weight->AsI2();
        Change([&](gdi::LogFont& font) { font.lfWeight = value; });
        any = true;
    }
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
    if (points <= 0 || points > 1000)
        return base::E_INVALIDARG;
    m_font.SetPointSize(points);
    return base::S_OK;
}

base::HRESULT CaptionFontObject::GetBold(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromBool(m_font.Description().lfWeight >= 700));
    return base::S_OK;
}

base::HRESULT CaptionFontObject::PutBold(com::DispatchCall& call) {
    bool bold = call.Value().AsBoolValue() != 0;
    Change([&](gdi::LogFont& font) { font.lfWeight = bold ? 700 : 400; });
    return base::S_OK;
}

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
    call.SetResult(com::Variant::FromI2(m_font.Description().lfCharSet));
    return base::S_OK;
}

base::HRESULT CaptionFontObject::PutCharset(com::DispatchCall& call) {
    uint8_t charset = static_cast<uint8_t>(call.Value().AsI2());
    Change([&](gdi::LogFont& font) { font.lfCharSet = charset; });
    return base::S_OK;
}

} // namespace controls
