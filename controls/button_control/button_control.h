#pragma once
// KavroButton: a push button drawn on a backdrop from two of its frames, an up picture and a
// down picture, with an optional caption in a font, colour and shadow, an optional highlight
// outline, a latching mode and keyboard events. The frame machinery is FramedChild's, the
// backdrop talk ChildFrame's; this class adds the button face and the button's own members.
//
// Interface thread only.

#include "controls/button_control/button_control_class.h"
#include "controls/button_control/button_face.h"
#include "controls/child_frame/framed_child.h"
#include "platform/com/class_ids.h"
#include "platform/com/stock_font.h"

namespace controls {

class IKavroButton : public com::IDispatch {
public:
    using Base = com::IDispatch;
    static constexpr com::Iid kIid = com::kIidKavroButton;

protected:
    ~IKavroButton() = default;
};

class KavroButton final
    : public ChildControl<FramedChild, IKavroTalk, com::DispatchOf<IKavroButton, KavroButton>> {
public:
    explicit KavroButton(com::Module* module = nullptr);

    // The member table (the dispatch interface and its type information); in the class's file.
    static const com::InterfaceInfo& DispatchTable();
    static const com::ControlClass& ControlClassInfo();

    // IKavroTalk
    base::HRESULT CallControl(uint32_t request, uintptr_t data) override;

    // IKavroButton members of the button's own with behaviour of their own (the plain ones are
    // declared by descriptor in the member table, the shared ones are the frames').
    base::HRESULT GetFont(com::DispatchCall& call);
    base::HRESULT PutFont(com::DispatchCall& call);
    base::HRESULT GetCaption(com::DispatchCall& call);
    base::HRESULT PutCaption(com::DispatchCall& call);
    base::HRESULT GetMaxFrames(com::DispatchCall& call);
    base::HRESULT PutMaxFrames(com::DispatchCall& call);
    base::HRESULT UnlatchButton(com::DispatchCall& call);
    base::HRESULT Clear(com::DispatchCall& call);
    base::HRESULT PixelColor(com::DispatchCall& call);

    ButtonFace& ButtonFaceEngine() { return m_face; }
    const std::string& CaptionText() const { return m_caption; }
    int16_t UpFrame() const { return m_upFrame; }
    int16_t DownFrame() const { return m_downFrame; }

    // The keyboard messages (run mode only).
    user::LRESULT OnKey(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool& handled);
    user::LRESULT OnPress(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool& handled);

protected:
    // ChildFrame
    IKavroTalk* TalkSelf() override { return this; }
    void DrawDesignContent(user::HDC dc, const user::RECT& bounds) override;
    void OnClientSiteChanged(com::IOleClientSite* site) override;
    std::span<const com::MessageRoute> MessageRoutes() const override;
    // FramedChild
    imaging::FrameHandover StoreFrameInFace(FramePtr frame, int32_t frameIndex) override;
    bool VisiblePictureSize(int32_t& width, int32_t& height) const override;
    base::Result<void> StretchFrameToControl(int32_t frameIndex) override;
    bool FitsOnFrame(int32_t frameIndex) const override { return frameIndex == m_upFrame; }
    int16_t SteppedFrame() const override { return m_upFrame; }
    void SetSteppedFrame(int16_t frame) override;
    imaging::SurfaceSet& FrameSurfaces() override { return m_face.Surfaces(); }

private:
    bool InFrameTable(int16_t frame) const { return frame >= 0 && frame < MaxFrames(); }
    // The up and down pictures follow UpFrame and DownFrame.
    void ShowUpFrame();
    void ShowDownFrame();
    base::HRESULT SetCaptionValue(const std::string& caption);
    // NotifyBackdrop(TalkRepaint), and a redraw request to the container when no backdrop answers.
    void Repaint();

    ButtonFace m_face;
    com::ComPtr<com::StockFont> m_fontObject = com::MakeObject<com::StockFont>();
    std::unique_ptr<com::ModuleObject> m_counted;
    std::string m_caption;
    uint32_t m_textColor = 0;
    uint32_t m_transparentColor = 0xFF00FF;
    uint32_t m_hiLiteColor = 0;
    int32_t m_backStyle = 1;
    int32_t m_clickStyle = 1;
    int16_t m_hiLite = 0;
    int16_t m_forceHiLite = 0;
    int16_t m_latchButton = 0;
    int16_t m_shadowText = 1;
    int16_t m_hiLiteWidth = 2;
    int16_t m_upFrame = 0;
    int16_t m_downFrame = 1;
};

} // namespace controls
