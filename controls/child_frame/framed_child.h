#pragma once
// FramedChild: the frame machinery the image, button and scroll controls add to the child frame.
// Their pictures are numbered frames; a frame comes from a handle (LoadFrameHandle), from bytes
// (LoadBlob) or from a file or address through a frame loader (FrameFile), whose notices (768)
// drive ReadyState, ReadyStateChange and AsyncProgress. The control fits itself to a new picture
// (AutoSize) or the picture to the control (AutoStretch), and animates a range of its frames
// with an AnimTimer.
//
// Loads: every load that starts is counted once and ended once, by its last notice or by a start
// that failed; each load is known by the loader's LoadId, so a late notice of a replaced loader
// never touches the slot of the loader that took its place, and a notice for a frame the table
// no longer holds is dropped (its picture freed). Each start sends 769 and each end 770.
//
// Frames are locked packed DIBs, the control's from the moment they are handed over: a block
// that is refused (frame number out of range, not a valid picture) is freed.
//
// Interface thread only (animation ticks come through the thread's queue).

#include "controls/animation/anim_timer.h"
#include "controls/child_frame/child_frame.h"
#include "controls/frame_loader/frame_loader.h"
#include "imaging/surfaces/surface_set.h"

#include <memory>
#include <string>
#include <vector>

namespace controls {

// Where each control keeps its frame members: the DISPIDs of its events.
struct FrameEventIds {
    com::DispId asyncProgress = 10;
    com::DispId readyStateChange = -609;
};

class FramedChild : public ChildFrame {
public:
    // SetFrameDib: stores the locked frame `frame` as frame n (see the header comment).
    base::HRESULT SetFrameDib(imaging::PackedDib* frame, int32_t frameIndex);

    // The frame members (bound into each control's member table).
    base::HRESULT GetReadyState(com::DispatchCall& call);
    base::HRESULT GetFrameFile(com::DispatchCall& call);
    base::HRESULT PutFrameFile(com::DispatchCall& call);
    base::HRESULT GetAutoStretch(com::DispatchCall& call);
    base::HRESULT PutAutoStretch(com::DispatchCall& call);
    base::HRESULT GetDither(com::DispatchCall& call);
    base::HRESULT PutDither(com::DispatchCall& call);
    base::HRESULT GetStretchMode(com::DispatchCall& call);
    base::HRESULT PutStretchMode(com::DispatchCall& call);
    base::HRESULT GetAnimEnabled(com::DispatchCall& call);
    base::HRESULT PutAnimEnabled(com::DispatchCall& call);
    base::HRESULT GetAnimRate(com::DispatchCall& call);
    base::HRESULT PutAnimRate(com::DispatchCall& call);
    base::HRESULT GetAnimLoop(com::DispatchCall& call);
    base::HRESULT PutAnimLoop(com::DispatchCall& call);
    base::HRESULT GetAnimStartFrame(com::DispatchCall& call);
    base::HRESULT PutAnimStartFrame(com::DispatchCall& call);
    base::HRESULT GetAnimEndFrame(com::DispatchCall& call);
    base::HRESULT PutAnimEndFrame(com::DispatchCall& call);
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
    // Hands the locked, checked frame to the face as frame n; the face owns it from then on.
    // Answers a bare code (0 success).
    virtual int StoreFrameInFace(imaging::PackedDib* frame, int32_t frameIndex) = 0;
    // The size of the picture the control fits to; false when there is none.
    virtual bool VisiblePictureSize(int32_t& width, int32_t& height) const = 0;
    // Resamples the picture of frame n (or the visible ones) to the control's size. A bare code.
    virtual int StretchFrameToControl(int32_t frameIndex) = 0;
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
        FrameLoader* loader = nullptr; // the loader's own; valid until its last notice
    };

    base::HRESULT OnLoadNotice(LoadNotice* notice);
    base::HRESULT AnimationStep();
    // Counts a load that starts: pending, ReadyState 1, 769.
    void BeginLoad();
    // Ends the load once (pending, 770, ReadyState 2 when none is left); nothing for a load that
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
