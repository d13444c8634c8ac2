#pragma once
// KavroScroll: a scroll bar built from pictures and drawn on a backdrop. Frames 0 and 1 are the
// pressed-arrow overlays, 2 the ruler, 3 and up the thumb pictures (ThumbFrame picks the one
// shown). It keeps a value between MinValue and MaxValue, moved by LineInc on the arrows, by
// PageInc on the track beside the thumb (both repeating while the button is held: window timer 1,
// 400 ms, then every 50 ms) and by dragging the thumb, and reports each change through events.
// The engine is ScrollEngine; the frame machinery FramedChild's, the backdrop talk ChildFrame's.
//
// Interface thread only.

#include "controls/child_frame/framed_child.h"
#include "controls/scroll_control/scroll_control_class.h"
#include "controls/scroll_control/scroll_engine.h"
#include "platform/com/class_ids.h"

namespace controls {

class IKavroScroll : public com::IDispatch {
public:
    using Base = com::IDispatch;
    static constexpr com::Iid kIid = com::kIidKavroScroll;

protected:
    ~IKavroScroll() = default;
};

// The auto-repeat timer: its id and its two periods.
constexpr uintptr_t kRepeatTimerId = 1;
constexpr int32_t kRepeatFirstDelayMs = 400;
constexpr int32_t kRepeatDelayMs = 50;

class KavroScroll final
    : public ChildControl<FramedChild, IKavroTalk, com::DispatchOf<IKavroScroll, KavroScroll>> {
public:
    explicit KavroScroll(com::Module* module = nullptr);

    // The member table (the dispatch interface and its type information); in the class's file.
    static const com::InterfaceInfo& DispatchTable();
    static const com::ControlClass& ControlClassInfo();

    // IKavroTalk
    base::HRESULT CallControl(uint32_t request, uintptr_t data) override {
        return ChildCallControl(request, data);
    }

    // IKavroScroll members of the scroll's own with behaviour of their own (the plain ones are
    // declared by descriptor in the member table, the shared ones are the frames').
    base::HRESULT GetThumbPosition(com::DispatchCall& call);
    base::HRESULT PutThumbPosition(com::DispatchCall& call);
    base::HRESULT GetMaxFrames(com::DispatchCall& call);
    base::HRESULT PutMaxFrames(com::DispatchCall& call);
    base::HRESULT Clear(com::DispatchCall& call);

    ScrollEngine& Engine() { return m_engine; }
    int32_t ThumbPositionValue() const { return m_thumbPosition; }
    int32_t RepeatDelay() const { return m_repeatDelay; }

    // The window messages of the scroll beyond the shared ones.
    user::LRESULT OnPress(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool& handled);
    user::LRESULT OnRelease(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool& handled);
    user::LRESULT OnTimer(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool& handled);
    user::LRESULT OnCancel(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool& handled);

protected:
    // ChildFrame
    IKavroTalk* TalkSelf() override { return this; }
    void BeginReports() override;
    void FireOwnActions(MouseActions actions, ButtonShift buttonShift, int32_t x, int32_t y) override;
    std::span<const com::MessageRoute> MessageRoutes() const override;
    // FramedChild
    imaging::FrameHandover StoreFrameInFace(FramePtr frame, int32_t frameIndex) override;
    bool VisiblePictureSize(int32_t& width, int32_t& height) const override;
    base::Result<void> StretchFrameToControl(int32_t frameIndex) override;
    int16_t SteppedFrame() const override { return m_thumbFrame; }
    void SetSteppedFrame(int16_t frame) override;
    bool StepsOnlyWithBackdropUpdates() const override { return false; }
    imaging::SurfaceSet& FrameSurfaces() override { return m_engine.Surfaces(); }

private:
    bool IsThumbFrame(int16_t frame) const { return frame >= kFirstThumbFrame && frame < MaxFrames(); }
    // The engine shows ThumbFrame's picture.
    void ShowThumbFrame();
    // Stores a new bound, re-clamps the value and reports a value pushed into the new range.
    void ApplyRange();
    void StopRepeat();

    ScrollEngine m_engine;
    std::unique_ptr<com::ModuleObject> m_counted;
    int32_t m_thumbPosition = 0;
    // The value's change since the report before (the events' Increment).
    int32_t m_increment = 0;
    int32_t m_minValue = 0;
    int32_t m_maxValue = 100;
    int32_t m_lineInc = 1;
    int32_t m_pageInc = 10;
    int16_t m_rulerStyle = 1;
    int16_t m_thumbStyle = 1;
    int16_t m_rulerClickStyle = 1;
    int16_t m_thumbClickStyle = 1;
    int16_t m_thumbFrame = 3;
    uint32_t m_transparentColor = 0xFF00FF;
    // 0 (no repeat), 400 (the first delay) or 50.
    int32_t m_repeatDelay = 0;
};

} // namespace controls
