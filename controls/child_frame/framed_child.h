#pragma once
// FramedChild: the frame machinery the image, button and scroll controls add to the child frame.
// Their pictures are numbered frames; a frame comes from a handle (LoadFrameHandle), from bytes
// (LoadBlob) or from a file or address through a frame loader (FrameFile), whose notices (TalkLoadProgress)
// drive ReadyState, ReadyStateChange and AsyncProgress. The control fits itself to a new picture
// (AutoSize) or the picture to the control (AutoStretch), and animates a range of its frames
// with an AnimTimer.
//
// Loads: every load that starts is counted once and ended once, by its last notice or by a start
// that failed; each load is known only by the loader's LoadId (a loader deletes itself, so none is
// pointed at), a late notice of a replaced loader never touches the slot of the loader that took
// its place, and a notice for a frame the table no longer holds is dropped (its picture freed).
// Each start sends TalkLoadBegin and each end TalkLoadEnd.
//
// Frames enter through frame_entry.h and travel as owners (FramePtr) to the face's surface entry
// that keeps them; a frame that is refused on the way (frame number out of range, not a valid
// picture) is freed by its owner as the refusal goes back.
//
// Interface thread only (animation ticks come through the thread's queue).

#include "controls/animation/anim_timer.h"
#include "controls/child_frame/child_frame.h"
#include "controls/frame_entry/frame_entry.h"
#include "controls/frame_loader/frame_loader.h"
#include "imaging/surfaces/surface_set.h"

#include <memory>
#include <string>
#include <vector>

namespace controls {

// Where each control keeps its frame members: the DISPIDs of its events.
struct FrameEventIds {
    com::DispId asyncProgress = 10;
    com::DispId readyStateChange = com::kDispIdReadyStateChange;
};

class FramedChild : public ChildFrame {
public:
    // SetFrameDib: a locked frame handed over whole becomes frame n (see the header comment).
    base::HRESULT SetFrameDib(FramePtr frame, int32_t frameIndex);

    // The frame members (bound into each control's member table): the plain ones by descriptor,
    // the others by handler.
    static const com::FieldProperty<FramedChild, int32_t> kReadyState;
    static const com::FieldProperty<FramedChild, int16_t> kAutoStretch;
    static const com::FieldProperty<FramedChild, int16_t> kDither;
    static const com::FieldProperty<FramedChild, int16_t> kStretchMode;
    static const com::FieldProperty<FramedChild, int32_t> kAnimRate;
    static const com::FieldProperty<FramedChild, int16_t> kAnimLoop;
    static const com::FieldProperty<FramedChild, int16_t> kAnimStartFrame;
    static const com::FieldProperty<FramedChild, int16_t> kAnimEndFrame;
    base::HRESULT GetFrameFile(com::DispatchCall& call);
    base::HRESULT PutFrameFile(com::DispatchCall& call);
    base::HRESULT GetAnimEnabled(com::DispatchCall& call);
    base::HRESULT PutAnimEnabled(com::DispatchCall& call);
    base::HRESULT GetCurrentFrame(com::DispatchCall& call);
    base::HRESULT PutCurrentFrame(com::DispatchCall& call);
    base::HRESULT LoadFrameHandle(com::DispatchCall& call);
    base::HRESULT LoadBlob(com::DispatchCall& call);
    base::HRESULT Abort(com::DispatchCall& call);
    base::HRESULT AbortFrame(com::DispatchCall& call);

    // IOleObject: in-place activation, then the fit (ActivateAndFit).
    base::HRESULT DoVerb(int32_t verb, com::IOleClientSite* site, com::WindowHandle parent,
                         const com::Rect& position) override;

    int16_t CurrentFrame() const { return m_currentFrame; }
    int16_t MaxFrames() const { return m_maxFrames; }
    int32_t ReadyState() const { return m_readyState; }
    int32_t PendingLoads() const { return m_pending; }
    bool Animating() const { return m_timer && m_timer->Running(); }
    // The timers animation uses (tests give a fake).
    void SetAnimTimerService(AnimTimerService& service) { m_timerService = &service; }

protected:
    FramedChild(const com::ControlClass& controlClass, ChildFace& face, const ChildEventIds& events,
                const FrameEventIds& frameEvents, ErrorReporter errors, int16_t maxFrames,
                int16_t animFirstFrame);
    ~FramedChild() override;

    // ---- What each control adds ----
    // Its CurrentFrame put, with its checks and effects. By default the frame is only stored (the
    // frame that loads go to), 0 to MaxFrames - 1 in run mode.
    virtual base::HRESULT PutCurrentFrameValue(int16_t frame);
    // Hands the checked frame to the face as frame n: the face's surface entry owns it from then
    // on, or the refusal hands it back.
    [[nodiscard]] virtual imaging::FrameHandover StoreFrameInFace(FramePtr frame, int32_t frameIndex) = 0;
    // The size of the picture the control fits to; false when there is none.
    virtual bool VisiblePictureSize(int32_t& width, int32_t& height) const = 0;
    // Resamples the picture of frame n (or the visible ones) to the control's size.
    [[nodiscard]] virtual base::Result<void> StretchFrameToControl(int32_t frameIndex) = 0;
    // Whether storing frame n fits the control (the button only for its UpFrame).
    virtual bool FitsOnFrame(int32_t frameIndex) const {
        (void)frameIndex;
        return true;
    }
    // The property an animation steps (the image's CurrentFrame).
    virtual int16_t SteppedFrame() const { return m_currentFrame; }
    virtual void SetSteppedFrame(int16_t frame) { (void)PutCurrentFrameValue(frame); }
    // The image and the button step only while the backdrop's Updates is on.
    virtual bool StepsOnlyWithBackdropUpdates() const { return true; }
    // The face's surface set (dither and stretch mode go there).
    virtual imaging::SurfaceSet& FrameSurfaces() = 0;
    // The thumbnail a FrameFile load is given (the image's Thumbnail).
    virtual codec::Thumbnail LoaderThumbnail() const { return codec::Thumbnail::None; }

    // ---- Services for the controls ----
    // Resizes the loader table to n entries, aborting the loads of the frames that go.
    void ResizeLoaderTable(int16_t count);
    void SetCurrentFrameField(int16_t frame) { m_currentFrame = frame; }
    void SetMaxFramesField(int16_t count) { m_maxFrames = count; }
    // Sizes the control to the picture through the in-place site, with AutoSize set aside so the
    // resize is taken and does not fit again.
    void SizeControlToPicture(int32_t width, int32_t height);
    // The fit of activation and of AutoSize put: AutoSize first, else AutoStretch.
    void FitToPicture() override;
    base::HRESULT AbortAllLoads();
    // The PixelColor method of the frame controls: the colour of pixel (x, y) of surface entry
    // `entry` into the by-reference Color argument (0, and 1017 reported, outside its picture).
    base::HRESULT AnswerPixelColor(com::DispatchCall& call, imaging::SurfaceSet& set, int32_t entry);

    // ChildFrame
    base::HRESULT OnOtherRequest(uint32_t request, uintptr_t data) override;
    void OnLeavingBackdrop() override;
    void OnLeftSite() override;

    int16_t AutoStretchValue() const { return m_autoStretch; }
    int16_t AnimLoopValue() const { return m_animLoop; }

private:
    struct RunningLoad {
        uint32_t loadId = 0;
        int32_t frameIndex = 0;
    };

    // The receiver behind every frame entry: frame n takes the checked frame. Not reported.
    base::Result<void> StoreFrame(FramePtr frame, int32_t frameIndex);
    // Delivers a frame that entered (or why none did) to frame n, reporting once.
    base::HRESULT DeliverToFrame(base::Result<FramePtr> entered, int32_t frameIndex);
    base::HRESULT OnLoadNotice(LoadNotice* notice);
    base::HRESULT AnimationStep();
    // Counts a load that starts: pending, ReadyState 1, TalkLoadBegin.
    void BeginLoad();
    // Ends the load once (pending, TalkLoadEnd, ReadyState 2 when none is left); nothing for a load that
    // already ended.
    void EndLoad(uint32_t loadId);
    void AbortSlot(size_t slot);
    void FireReadyStateChange();
    void FireAsyncProgress(bool done, uint32_t total, base::HRESULT result, int32_t frameIndex);
    void StopAnimation();
    bool InAnimRange(int16_t frame) const;

    FrameEventIds m_frameEvents;
    std::string m_frameFile;
    int16_t m_currentFrame = 0;
    int16_t m_maxFrames = 1;
    // One entry per frame: the LoadId of the load running into it, 0 for none.
    std::vector<uint32_t> m_loaderTable;
    std::vector<RunningLoad> m_loads;
    int32_t m_pending = 0;
    int32_t m_readyState = 0;
    int16_t m_autoStretch = 0;
    int16_t m_dither = 1;
    int16_t m_stretchMode = 0;
    int16_t m_animEnabled = 0;
    int32_t m_animRate = 100;
    int16_t m_animLoop = 1;
    int16_t m_animStartFrame = 0;
    int16_t m_animEndFrame = 0;
    int16_t m_animFirstFrame = 0;
    AnimTimerService* m_timerService = &SystemAnimTimerService();
    std::unique_ptr<AnimTimer> m_timer;
};

} // namespace controls
