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
#include "controls/label_control/caption_font_object.h"
#include "platform/com/class_ids.h"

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

    static const com::InterfaceInfo& DispatchTable() { return KavroButtonInterface(); }
    static const com::ControlClass& ControlClassInfo();

    // IKavroTalk
    base::HRESULT CallControl(uint32_t request, uintptr_t data) override;

    // IKavroButton members of the button's own (the shared ones are the frames').
    base::HRESULT GetFont(com::DispatchCall& call);
    base::HRESULT PutFont(com::DispatchCall& call);
    base::HRESULT GetCaption(com::DispatchCall& call);
    base::HRESULT PutCaption(com::DispatchCall& call);
    base::HRESULT GetBackStyle(com::DispatchCall& call);
    base::HRESULT PutBackStyle(com::DispatchCall& call);
    base::HRESULT GetClickStyle(com::DispatchCall& call);
    base::HRESULT PutClickStyle(com::DispatchCall& call);
    base::HRESULT GetTextColor(com::DispatchCall& call);
    base::HRESULT PutTextColor(com::DispatchCall& call);
    base::HRESULT GetHiLite(com::DispatchCall& call);
    base::HRESULT PutHiLite(com::DispatchCall& call);
    base::HRESULT GetHiLiteColor(com::DispatchCall& call);
    base::HRESULT PutHiLiteColor(com::DispatchCall& call);
    base::HRESULT GetHiLiteWidth(com::DispatchCall& call);
    base::HRESULT PutHiLiteWidth(com::DispatchCall& call);
    base::HRESULT GetTransparentColor(com::DispatchCall& call);
    base::HRESULT PutTransparentColor(com::DispatchCall& call);
    base::HRESULT GetLatchButton(com::DispatchCall& call);
    base::HRESULT PutLatchButton(com::DispatchCall& call);
    base::HRESULT GetShadowText(com::DispatchCall& call);
    base::HRESULT PutShadowText(com::DispatchCall& call);
    base::HRESULT GetMaxFrames(com::DispatchCall& call);
    base::HRESULT PutMaxFrames(com::DispatchCall& call);
    base::HRESULT GetUpFrame(com::DispatchCall& call);
    base::HRESULT PutUpFrame(com::DispatchCall& call);
    base::HRESULT GetDownFrame(com::DispatchCall& call);
    base::HRESULT PutDownFrame(com::DispatchCall& call);
    base::HRESULT GetForceHiLite(com::DispatchCall& call);
    base::HRESULT PutForceHiLite(com::DispatchCall& call);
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
    int StoreFrameInFace(imaging::PackedDib* frame, int32_t frameIndex) override;
    bool VisiblePictureSize(int32_t& width, int32_t& height) const override;
    int StretchFrameToControl(int32_t frameIndex) override;
    bool FitsOnFrame(int32_t frameIndex) const override { return frameIndex == m_upFrame; }
    int16_t SteppedFrame() const override { return m_upFrame; }
    void SetSteppedFrame(int16_t frame) override { (void)PutUpFrameValue(frame); }
    imaging::SurfaceSet& FrameSurfaces() override { return m_face.Surfaces(); }

private:
    base::HRESULT PutUpFrameValue(int16_t frame);
    base::HRESULT PutDownFrameValue(int16_t frame);
    base::HRESULT SetCaptionValue(const std::string& caption);
    // NotifyBackdrop(521), and a redraw request to the container when no backdrop answers.
    void Repaint();
    base::ColorRef Translate(uint32_t oleColour) const;

    ButtonFace m_face;
    com::ComPtr<CaptionFontObject> m_fontObject = com::MakeObject<CaptionFontObject>();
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
