#pragma once
// KavroLabel: writes a caption on a backdrop, aligned in the control's rectangle, on one line or
// word wrapped, in a font and colour with an optional shadow, over a transparent background or
// a raised box in BackColor, with an optional highlight outline while the pointer is over it.
// It has no pictures, frames, loads or animation: the backdrop talk is ChildFrame's; this class
// adds the label face and the label's own members.
//
// Interface thread only.

#include "controls/child_frame/child_frame.h"
#include "controls/label_control/label_control_class.h"
#include "controls/label_control/label_face.h"
#include "platform/com/class_ids.h"
#include "platform/com/stock_font.h"

#include <memory>

namespace controls {

class IKavroLabel : public com::IDispatch {
public:
    using Base = com::IDispatch;
    static constexpr com::Iid kIid = com::kIidKavroLabel;

protected:
    ~IKavroLabel() = default;
};

class KavroLabel final
    : public ChildControl<ChildFrame, IKavroTalk, com::DispatchOf<IKavroLabel, KavroLabel>> {
public:
    explicit KavroLabel(com::Module* module = nullptr);

    // The member table (the dispatch interface and its type information); in the class's file.
    static const com::InterfaceInfo& DispatchTable();
    static const com::ControlClass& ControlClassInfo();

    // IKavroTalk
    base::HRESULT CallControl(uint32_t request, uintptr_t data) override;

    // The label's members with behaviour of their own (the plain ones are declared by descriptor
    // in the member table).
    base::HRESULT GetFont(com::DispatchCall& call);
    base::HRESULT PutFont(com::DispatchCall& call);
    base::HRESULT GetCaption(com::DispatchCall& call);
    base::HRESULT PutCaption(com::DispatchCall& call);
    base::HRESULT GetLabelAutoSize(com::DispatchCall& call);
    base::HRESULT PutLabelAutoSize(com::DispatchCall& call);
    base::HRESULT Clear(com::DispatchCall& call);

    // The text extent of the caption (width and height in pixels); S_FALSE without a caption.
    base::HRESULT TextExtent(int32_t& width, int32_t& height);

    LabelFace& LabelFaceEngine() { return m_face; }
    const std::string& CaptionText() const { return m_caption; }
    com::FontDescription& Font() { return m_fontObject->Font(); }

protected:
    // ChildFrame
    IKavroTalk* TalkSelf() override { return this; }
    void ClearContent() override;
    void DrawDesignContent(user::HDC dc, const user::RECT& bounds) override;
    void OnClientSiteChanged(com::IOleClientSite* site) override;
    void OnObjectRectsChanged(const com::Rect& previous) override;

private:
    base::HRESULT SetCaptionValue(const std::string& caption);
    void SetAutoSizeValue(int16_t value);
    // NotifyBackdrop(TalkRepaint), and a redraw request to the container when no backdrop answers or in
    // design mode.
    void Repaint();

    LabelFace m_face;
    com::ComPtr<com::StockFont> m_fontObject = com::MakeObject<com::StockFont>();
    std::unique_ptr<com::ModuleObject> m_counted;
    std::string m_caption;
    uint32_t m_textColor = 0;
    uint32_t m_hiLiteColor = 0;
    uint32_t m_backColor = 0x8000000F;
    int32_t m_hAlign = HAlignLeft;
    int32_t m_vAlign = VAlignTop;
    int32_t m_backStyle = 1;
    int16_t m_hiLite = 0;
    int16_t m_hiLiteWidth = 2;
    int16_t m_shadowText = 1;
    int16_t m_wordWrap = 0;
    int16_t m_autoSize = 0;
};

} // namespace controls
