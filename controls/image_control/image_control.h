#pragma once
// KavroImage: shows one of its frames on a backdrop, keyed against a transparent colour or
// opaque; reacts to the pointer over the picture or over rectangular hot spots (regions); draws
// a highlight outline; animates a range of its frames. The frame machinery is FramedChild's,
// the backdrop talk ChildFrame's; this class adds the image face and the image's own members.
// A picture button of the application is an image control with three frames.
//
// Interface thread only.

#include "controls/child_frame/framed_child.h"
#include "controls/image_control/image_control_class.h"
#include "controls/image_control/image_face.h"
#include "platform/com/class_ids.h"

namespace controls {

class IKavroImage : public com::IDispatch {
public:
    using Base = com::IDispatch;
    static constexpr com::Iid kIid = com::kIidKavroImage;

protected:
    ~IKavroImage() = default;
};

class KavroImage final
    : public ChildControl<FramedChild, IKavroTalk, com::DispatchOf<IKavroImage, KavroImage>> {
public:
    explicit KavroImage(com::Module* module = nullptr);

    // The member table (the dispatch interface and its type information); in the class's file.
    static const com::InterfaceInfo& DispatchTable();
    static const com::ControlClass& ControlClassInfo();

    // IKavroTalk
    base::HRESULT CallControl(uint32_t request, uintptr_t data) override {
        return ChildCallControl(request, data);
    }

    // IKavroImage members of the image's own with behaviour of their own (the plain ones are
    // declared by descriptor in the member table, the shared ones are the frames').
    base::HRESULT GetMaxFrames(com::DispatchCall& call);
    base::HRESULT PutMaxFrames(com::DispatchCall& call);
    base::HRESULT GetHotSpotLeft(com::DispatchCall& call) {
        return HotSpotField(call, &RectXYWH::left, false);
    }
    base::HRESULT PutHotSpotLeft(com::DispatchCall& call) {
        return HotSpotField(call, &RectXYWH::left, true);
    }
    base::HRESULT GetHotSpotTop(com::DispatchCall& call) { return HotSpotField(call, &RectXYWH::top, false); }
    base::HRESULT PutHotSpotTop(com::DispatchCall& call) { return HotSpotField(call, &RectXYWH::top, true); }
    base::HRESULT GetHotSpotWidth(com::DispatchCall& call) {
        return HotSpotField(call, &RectXYWH::width, false);
    }
    base::HRESULT PutHotSpotWidth(com::DispatchCall& call) {
        return HotSpotField(call, &RectXYWH::width, true);
    }
    base::HRESULT GetHotSpotHeight(com::DispatchCall& call) {
        return HotSpotField(call, &RectXYWH::height, false);
    }
    base::HRESULT PutHotSpotHeight(com::DispatchCall& call) {
        return HotSpotField(call, &RectXYWH::height, true);
    }
    base::HRESULT GetFrameWidth(com::DispatchCall& call);
    base::HRESULT GetFrameHeight(com::DispatchCall& call);
    base::HRESULT Clear(com::DispatchCall& call);
    base::HRESULT MoveFrame(com::DispatchCall& call);
    base::HRESULT PixelColor(com::DispatchCall& call);

    ImageFace& ImageFaceEngine() { return m_face; }

protected:
    // ChildFrame
    IKavroTalk* TalkSelf() override { return this; }
    void FireOwnActions(MouseActions actions, ButtonShift buttonShift, int32_t x, int32_t y) override;
    void DrawDesignContent(user::HDC dc, const user::RECT& bounds) override;
    // FramedChild
    base::HRESULT PutCurrentFrameValue(int16_t frame) override;
    imaging::FrameHandover StoreFrameInFace(FramePtr frame, int32_t frameIndex) override;
    bool VisiblePictureSize(int32_t& width, int32_t& height) const override;
    base::Result<void> StretchFrameToControl(int32_t frameIndex) override;
    imaging::SurfaceSet& FrameSurfaces() override { return m_face.Surfaces(); }
    codec::Thumbnail LoaderThumbnail() const override;

private:
    base::HRESULT HotSpotField(com::DispatchCall& call, int32_t RectXYWH::*field, bool put);

    ImageFace m_face;
    std::unique_ptr<com::ModuleObject> m_counted;
    uint32_t m_transparentColor = 0xFF00FF;
    int32_t m_clickStyle = 1;
    int32_t m_backStyle = 1;
    int16_t m_hiLite = 0;
    uint32_t m_hiLiteColor = 0;
    int16_t m_hiLiteWidth = 2;
    int16_t m_numHotSpots = 0;
    int32_t m_thumbnail = 0;
};

} // namespace controls
