#pragma once
// StockFont: the stock font object, behind the Font property of the controls of both libraries
// (button, label, text). A caller reads and changes its Name, Size (points), Bold, Italic,
// Underline, Strikethrough, Weight and Charset late-bound; the control takes the GDI font from it
// before each drawing, so a change shows at the next repaint. A font put on a control is copied
// into the control's own object.
//
// It is a stock class of the runtime (stock_classes.h), so any property bag or stream of the
// process re-creates a saved font whichever control library saved it, and no library's unloading
// takes the class away.
//
// Interface thread only.

#include "platform/com/class_ids.h"
#include "platform/com/dispatch.h"
#include "platform/com/font_description.h"
#include "platform/com/persist.h"
#include "platform/com/unknown.h"

#include <functional>

namespace com {

class IFontDisp : public IDispatch {
public:
    using Base = IDispatch;
    static constexpr Iid kIid =
        MakeGuid(0xBEF6E003, 0xA874, 0x101A, 0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB);

protected:
    ~IFontDisp() = default;
};

// The class identifier under which a control saves its font: the stock font class.
constexpr Clsid kClsidStockFont =
    MakeGuid(0x0BE35203, 0x8F91, 0x11CE, 0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51);

// The font persists to a stream as: u16 face-name length and its bytes (UTF-8, at most 31 bytes
// of the name are kept), i32 size in points, u16 weight, u8 character set, u8 style bits (1
// italic, 2 underline, 4 strike-out).
class StockFont final : public Object<DispatchOf<IFontDisp, StockFont>, IPersistStream> {
public:
    static const InterfaceInfo& DispatchTable();

    base::HRESULT GetClassID(Clsid* clsid) override;
    base::HRESULT IsDirty() override;
    base::HRESULT Load(IStream* stream) override;
    base::HRESULT Save(IStream* stream, bool clearDirty) override;
    base::HRESULT GetSizeMax(uint64_t* size) override;

    FontDescription& Font() { return m_font; }
    // Copies the description of another font object, read through its properties by name.
    // E_INVALIDARG when it has none of them.
    [[nodiscard]] base::HRESULT CopyFrom(IDispatch& other);
    // What a control's Font put does with its value: copies the font object given (nothing when
    // it is this object); E_INVALIDARG for anything that is not a font object.
    [[nodiscard]] base::HRESULT TakeFrom(const Variant& value);
    // The object as a Font get answers it.
    Variant AsVariant() { return Variant::FromObject(static_cast<IFontDisp*>(this)); }

    base::HRESULT GetName(DispatchCall& call);
    base::HRESULT PutName(DispatchCall& call);
    base::HRESULT GetSize(DispatchCall& call);
    base::HRESULT PutSize(DispatchCall& call);
    base::HRESULT GetBold(DispatchCall& call);
    base::HRESULT PutBold(DispatchCall& call);
    base::HRESULT GetItalic(DispatchCall& call);
    base::HRESULT PutItalic(DispatchCall& call);
    base::HRESULT GetUnderline(DispatchCall& call);
    base::HRESULT PutUnderline(DispatchCall& call);
    base::HRESULT GetStrikethrough(DispatchCall& call);
    base::HRESULT PutStrikethrough(DispatchCall& call);
    base::HRESULT GetWeight(DispatchCall& call);
    base::HRESULT PutWeight(DispatchCall& call);
    base::HRESULT GetCharset(DispatchCall& call);
    base::HRESULT PutCharset(DispatchCall& call);

private:
    void Change(const std::function<void(gdi::LogFont&)>& edit);
    void SetPoints(int32_t points);

    FontDescription m_font;
    bool m_dirty = false;
};

// A new stock font object, as the stock class creates it.
[[nodiscard]] base::Result<ComPtr<IUnknown>> CreateStockFont(const Clsid& clsid);

} // namespace com
