#pragma once
// CaptionFontObject: the font object behind the Font property of the button and the label. A
// caller reads and changes its Name, Size (points), Bold, Italic, Underline, Strikethrough,
// Weight and Charset late-bound; the control takes the GDI font from it before each drawing,
// so a change shows at the next repaint. A font put on the control is copied into the
// control's own object.
//
// Interface thread only.

#include "controls/label_control/caption_font.h"
#include "platform/com/class_ids.h"
#include "platform/com/unknown.h"

#include "platform/com/dispatch.h"
#include "platform/com/persist.h"

#include <functional>

namespace controls {

class IFontDisp : public com::IDispatch {
public:
    using Base = com::IDispatch;
    static constexpr com::Iid kIid =
        com::MakeGuid(0xBEF6E003, 0xA874, 0x101A, 0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB);

protected:
    ~IFontDisp() = default;
};

// The class identifier under which a control saves its font: the stock font class, which this
// object provides to every bag and stream of the process while the library is loaded.
constexpr com::Clsid kCaptionFontClsid =
    com::MakeGuid(0x0BE35203, 0x8F91, 0x11CE, 0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51);

// The font persists to a stream as: u16 face-name length and its bytes (UTF-8, at most 31 bytes
// of the name are kept), i32 size in points, u16 weight, u8 character set, u8 style bits (1
// italic, 2 underline, 4 strike-out).
class CaptionFontObject final
    : public com::Object<com::DispatchOf<IFontDisp, CaptionFontObject>, com::IPersistStream> {
public:
    static const com::InterfaceInfo& DispatchTable();

    base::HRESULT GetClassID(com::Clsid* clsid) override;
    base::HRESULT IsDirty() override;
    base::HRESULT Load(com::IStream* stream) override;
    base::HRESULT Save(com::IStream* stream, bool clearDirty) override;
    base::HRESULT GetSizeMax(uint64_t* size) override;

    CaptionFont& Font() { return m_font; }
    // Copies the description of another font object, read through its properties by name.
    // E_INVALIDARG when it has none of them.
    [[nodiscard]] base::HRESULT CopyFrom(com::IDispatch& other);
    // What a control's Font put does with its value: copies the font object given (nothing when
    // it is this object); E_INVALIDARG for anything that is not a font object.
    [[nodiscard]] base::HRESULT TakeFrom(const com::Variant& value);
    // The object as a Font get answers it.
    com::Variant AsVariant() { return com::Variant::FromObject(static_cast<IFontDisp*>(this)); }

    base::HRESULT GetName(com::DispatchCall& call);
    base::HRESULT PutName(com::DispatchCall& call);
    base::HRESULT GetSize(com::DispatchCall& call);
    base::HRESULT PutSize(com::DispatchCall& call);
    base::HRESULT GetBold(com::DispatchCall& call);
    base::HRESULT PutBold(com::DispatchCall& call);
    base::HRESULT GetItalic(com::DispatchCall& call);
    base::HRESULT PutItalic(com::DispatchCall& call);
    base::HRESULT GetUnderline(com::DispatchCall& call);
    base::HRESULT PutUnderline(com::DispatchCall& call);
    base::HRESULT GetStrikethrough(com::DispatchCall& call);
    base::HRESULT PutStrikethrough(com::DispatchCall& call);
    base::HRESULT GetWeight(com::DispatchCall& call);
    base::HRESULT PutWeight(com::DispatchCall& call);
    base::HRESULT GetCharset(com::DispatchCall& call);
    base::HRESULT PutCharset(com::DispatchCall& call);

private:
    void Change(const std::function<void(gdi::LogFont&)>& edit);
    void SetPoints(int32_t points);

    CaptionFont m_font;
    bool m_dirty = false;
};

} // namespace controls
