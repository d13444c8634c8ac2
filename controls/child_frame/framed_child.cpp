/*
 * Feeds numbered frames to the control's face and runs the loads and the animation that go with
 * them. Handles, blobs, whole frames and finished file loads meet in DeliverToFrame, which passes
 * the frame to StoreFrame for the hand-over, the fit and the repaint. PutFrameFile records a load
 * by its id in m_loads and in the frame's slot of m_loaderTable before the loader starts; its
 * notices come back through OnOtherRequest to OnLoadNotice, and EndLoad closes it. PutAnimEnabled
 * builds the timer, whose ticks arrive by the same request route and move the frame on in
 * AnimationStep.
 */
#include "controls/child_frame/framed_child.h"

#include "imaging/blits/surface_ops.h"
#include "imaging/kavro_error.h"
#include "platform/base/global_memory.h"

#include <algorithm>
#include <utility>

namespace controls {
namespace {

bool IsActivationVerb(int32_t verb) {
    return verb == com::kVerbPrimary || verb == com::kVerbShow || verb == com::kVerbInPlaceActivate ||
           verb == com::kVerbUiActivate;
}

} // namespace

// ---- Plain settings ----

const com::FieldProperty<FramedChild, int32_t> FramedChild::kReadyState =
    com::Field(&FramedChild::m_readyState);
const com::FieldProperty<FramedChild, int16_t> FramedChild::kAutoStretch =
    com::Field(&FramedChild::m_autoStretch);
const com::FieldProperty<FramedChild, int16_t> FramedChild::kDither =
    com::Field(&FramedChild::m_dither).OnChange([](FramedChild& self) {
        self.FrameSurfaces().dither = self.m_dither != 0;
    });
const com::FieldProperty<FramedChild, int16_t> FramedChild::kStretchMode =
    com::Field(&FramedChild::m_stretchMode).OnChange([](FramedChild& self) {
        self.FrameSurfaces().stretchMode = self.m_stretchMode;
    });
// A rate of 0 is accepted here, but PutAnimEnabled starts no timer for it. A new rate reaches a
// timer that already exists; otherwise it is only stored until the next AnimEnabled put.
const com::FieldProperty<FramedChild, int32_t> FramedChild::kAnimRate =
    com::Field(&FramedChild::m_animRate)
        .Range([](const FramedChild&, int32_t rate) { return rate >= 0; }, imaging::ErrIndexOutOfRange)
        .OnChange([](FramedChild& self) {
            if (self.m_timer)
                (void)self.m_timer->SetAnimRate(static_cast<uint32_t>(self.m_animRate));
        });
const com::FieldProperty<FramedChild, int16_t> FramedChild::kAnimLoop = com::Field(&FramedChild::m_animLoop);
// The range starts at the control's own first animation frame, not at 0: with first frame 1 and
// MaxFrames 5, the values 1 to 4 are taken.
const com::FieldProperty<FramedChild, int16_t> FramedChild::kAnimStartFrame =
    com::Field(&FramedChild::m_animStartFrame)
        .Range([](const FramedChild& self, int16_t frame) { return self.InAnimRange(frame); },
               imaging::ErrInvalidFrame);
const com::FieldProperty<FramedChild, int16_t> FramedChild::kAnimEndFrame =
    com::Field(&FramedChild::m_animEndFrame)
        .Range([](const FramedChild& self, int16_t frame) { return self.InAnimRange(frame); },
               imaging::ErrInvalidFrame);

FramedChild::FramedChild(const com::ControlClass& controlClass, ChildFace& face, const ChildEventIds& events,
                         const FrameEventIds& frameEvents, ErrorReporter errors, int16_t maxFrames,
                         int16_t animFirstFrame)
    : ChildFrame(controlClass, face, events, std::move(errors)), m_frameEvents(frameEvents),
      m_maxFrames(maxFrames), m_loaderTable(static_cast<size_t>(std::max<int16_t>(maxFrames, 0)), 0u),
      m_animStartFrame(animFirstFrame), m_animEndFrame(animFirstFrame), m_animFirstFrame(animFirstFrame) {
    InitAutoSize(1);
}

FramedChild::~FramedChild() {
    m_timer.reset();
}

// ---- Storing a frame ----

base::HRESULT FramedChild::SetFrameDib(FramePtr frame, int32_t frameIndex) {
    return DeliverToFrame(CheckedFrame(std::move(frame)), frameIndex);
}

base::HRESULT FramedChild::DeliverToFrame(base::Result<FramePtr> entered, int32_t frameIndex) {
    return DeliverFrame(std::move(entered), Errors(), [this, frameIndex](FramePtr frame) {
        return StoreFrame(std::move(frame), frameIndex);
    });
}

base::Result<void> FramedChild::StoreFrame(FramePtr frame, int32_t frameIndex) {
    // Checked before the index is narrowed to int16_t and made current below; returning here
    // leaves the current frame untouched and sends no repaint.
    if (frameIndex < 0 || frameIndex >= m_maxFrames)
        return base::Failure{base::E_FAIL};
    // The frame's own number is current while it is stored, so the control's effects of a frame
    // change (the image's fit) apply to it; the caller's number comes back afterwards. The put
    // of a number in the table cannot be refused.
    int16_t saved = m_currentFrame;
    (void)PutCurrentFrameValue(static_cast<int16_t>(frameIndex));
    base::Result<void> result;
    // A refused hand-over only sets the result. The code still runs on to the end, because the
    // caller's frame number must be put back on this path too.
    if (imaging::FrameHandover stored = StoreFrameInFace(std::move(frame), frameIndex); !stored) {
        result = stored.AsResult();
    } else if (FitsOnFrame(frameIndex)) {
        int32_t width = 0;
        int32_t height = 0;
        // AutoSize wins over AutoStretch: once it is on, the picture is not resampled here, even
        // when it has no visible size to fit to.
        if (AutoSize()) {
            if (VisiblePictureSize(width, height))
                SizeControlToPicture(width, height);
        } else if (m_autoStretch && ClientSite()) {
            result = StretchFrameToControl(frameIndex);
        }
    }
    (void)PutCurrentFrameValue(saved);
    NotifyBackdrop(TalkRepaint);
    return result;
}

void FramedChild::SizeControlToPicture(int32_t width, int32_t height) {
    if (!InPlaceSite())
        return;
    bool autoSize = AutoSize();
    SetAutoSize(false);
    (void)SetControlSize(width, height);
    SetAutoSize(autoSize);
}

void FramedChild::FitToPicture() {
    int32_t width = 0;
    int32_t height = 0;
    if (!VisiblePictureSize(width, height))
        return;
    if (AutoSize() && ClientSite()) {
        SizeControlToPicture(width, height);
    } else if (m_autoStretch) {
        // The fit runs inside activation and AutoSize puts, which do not fail for it: the
        // failure is left in the thread's error info only.
        if (base::Result<void> stretched = StretchFrameToControl(m_currentFrame); !stretched)
            (void)Report(stretched.Error());
    }
}

base::HRESULT FramedChild::DoVerb(int32_t verb, com::IOleClientSite* site, com::WindowHandle parent,
                                  const com::Rect& position) {
    // The base class activates first, since the fit needs the control to be in place. The verb's
    // own result is returned whatever becomes of the fit.
    base::HRESULT result = ChildFrame::DoVerb(verb, site, parent, position);
    if (base::Succeeded(result) && InPlaceActive() && IsActivationVerb(verb))
        FitToPicture();
    return result;
}

// ---- Loading ----

base::HRESULT FramedChild::LoadFrameHandle(com::DispatchCall& call) {
    // Going through uint32_t keeps a handle with its top bit set from being sign-extended: the I4
    // value -2147483632 becomes 0x80000010, with no ones above it should HGLOBAL be wider.
    auto handle = static_cast<base::HGLOBAL>(static_cast<uint32_t>(call.I4(0)));
    return DeliverToFrame(FrameFromHandle(handle), m_currentFrame);
}

base::HRESULT FramedChild::LoadBlob(com::DispatchCall& call) {
    return DeliverToFrame(FrameFromBlob(call.String(0), call.I4(1)), m_currentFrame);
}

base::HRESULT FramedChild::GetFrameFile(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromString(m_frameFile));
    return base::S_OK;
}

base::HRESULT FramedChild::PutFrameFile(com::DispatchCall& call) {
    m_frameFile = call.Value().AsString();
    // An empty name is stored but starts nothing, and a load already running into the frame goes
    // on.
    if (m_frameFile.empty())
        return base::S_FALSE;
    int32_t frameIndex = m_currentFrame;
    // The bound is the table's size because the index is used on m_loaderTable directly below.
    if (frameIndex < 0 || static_cast<size_t>(frameIndex) >= m_loaderTable.size())
        return Report(imaging::ErrInvalidFrame);
    // The slot's earlier load is aborted before the new id goes in; afterwards AbortSlot would
    // find the new load there instead.
    AbortSlot(static_cast<size_t>(frameIndex));

    base::Result<std::unique_ptr<FrameLoader>> made =
        FrameLoader::InitFrameLoader(TalkSelf(), frameIndex, LoadKind::Frame);
    if (!made)
        return Report(made.Error());
    // The id is read now because the loader is moved away when it starts, and EndLoad needs the id
    // after that.
    uint32_t loadId = (*made)->LoadId();
    // The load is recorded before it starts, since its last notice may arrive during the start
    // call. OnLoadNotice drops a notice whose id is not in m_loads, so a later entry would lose
    // that picture.
    m_loads.push_back(RunningLoad{loadId, frameIndex});
    m_loaderTable[static_cast<size_t>(frameIndex)] = loadId;
    BeginLoad();
    (*made)->SetLoaderThumbnail(LoaderThumbnail());
    base::Result<LoadStart> start =
        FrameLoader::LoadFrameSource(std::move(*made), m_frameFile, Decoding::Progressive);
    if (!start) {
        // Nothing started and no notice will come: the load ends here, once.
        EndLoad(loadId);
        return Report(start.Error());
    }
    if (start->ended)
        EndLoad(loadId); // its last notice ended it already; this only makes sure
    return base::S_OK;
}

void FramedChild::BeginLoad() {
    ++m_pending;
    // The event fires only on the change to 1: a second load started while the first still runs
    // raises m_pending to 2 and fires nothing.
    if (m_readyState != 1) {
        m_readyState = 1;
        FireReadyStateChange();
    }
    (void)SendToBackdrop(TalkLoadBegin, 0);
}

void FramedChild::EndLoad(uint32_t loadId) {
    auto found = std::find_if(m_loads.begin(), m_loads.end(),
                              [loadId](const RunningLoad& load) { return load.loadId == loadId; });
    if (found == m_loads.end())
        return;
    // The record goes first, so a second call with the same id finds nothing and returns. That is
    // what lets PutFrameFile and OnLoadNotice both end a load while m_pending drops by one.
    m_loads.erase(found);
    // Slots are matched by id, not by frame number, so ending a replaced load leaves its
    // successor's slot alone.
    for (uint32_t& entry : m_loaderTable)
        if (entry == loadId)
            entry = 0;
    --m_pending;
    (void)SendToBackdrop(TalkLoadEnd, 0);
    // Of two running loads, the first to end takes m_pending from 2 to 1 and ReadyState stays 1;
    // the second takes it to 0, and only then does ReadyState become 2.
    if (m_readyState == 1 && m_pending <= 0) {
        m_pending = 0;
        m_readyState = 2;
        FireReadyStateChange();
    }
}

void FramedChild::AbortSlot(size_t slot) {
    if (slot >= m_loaderTable.size())
        return;
    // The slot is cleared before the abort, so a notice that comes back during the abort already
    // finds it empty.
    uint32_t loadId = std::exchange(m_loaderTable[slot], 0u);
    // The abort's last notice comes back through TalkLoadProgress and ends the load; a load that is no longer
    // running answers S_FALSE and nothing else happens.
    if (loadId)
        (void)AbortRunningLoad(loadId);
}

base::HRESULT FramedChild::AbortAllLoads() {
    for (size_t slot = 0; slot < m_loaderTable.size(); ++slot)
        AbortSlot(slot);
    return base::S_OK;
}

base::HRESULT FramedChild::AnswerPixelColor(com::DispatchCall& call, imaging::SurfaceSet& set,
                                            int32_t entry) {
    // Starting out as a failure covers an entry that is missing or cannot be selected, so those
    // cases share the path of a pixel that cannot be read.
    base::Result<base::ColorRef> colour = base::Failure{imaging::ErrBadParameter};
    if (set.Entry(entry) && set.SelectSurface(entry))
        colour = imaging::PixelColor(set, call.I2(0), call.I2(1));
    // Color is written before the failure is reported, so the caller's variable holds 0 then and
    // not its old value.
    call.SetArgument(2, com::Variant::FromI4(colour ? static_cast<int32_t>(*colour) : 0));
    if (!colour)
        return Report(imaging::ErrBadParameter);
    return base::S_OK;
}

base::HRESULT FramedChild::Abort(com::DispatchCall&) {
    return AbortAllLoads();
}

base::HRESULT FramedChild::AbortFrame(com::DispatchCall& call) {
    int16_t frame = call.I2(0);
    com::PutCheck check = CheckPutRange(frame >= 0 && frame < m_maxFrames, com::RangeRule::RunModeOnly,
                                        [&] { return Report(imaging::ErrInvalidFrame); });
    if (!check.apply)
        return check.result;
    AbortSlot(static_cast<size_t>(frame));
    return base::S_OK;
}

void FramedChild::ResizeLoaderTable(int16_t count) {
    size_t size = static_cast<size_t>(std::max<int16_t>(count, 0));
    // Slots about to go are aborted while they still hold their ids. Going from 5 frames to 3
    // aborts slots 3 and 4; when the table grows, the loop does nothing and the new slots start at
    // 0.
    for (size_t slot = size; slot < m_loaderTable.size(); ++slot)
        AbortSlot(slot);
    m_loaderTable.resize(size, 0u);
}

base::HRESULT FramedChild::OnLoadNotice(LoadNotice* notice) {
    if (!notice)
        return base::E_POINTER;
    // A failed result ends the load even when done is not set. Only a last notice gives up its
    // data; progress notices leave it with the sender.
    bool last = notice->done != 0 || base::Failed(notice->result);
    // The last notice's picture is the control's from here, used or not.
    base::GlobalBlock picture(last ? notice->data : 0);
    auto found = std::find_if(m_loads.begin(), m_loads.end(),
                              [&](const RunningLoad& load) { return load.loadId == notice->loadId; });
    if (found == m_loads.end())
        return base::S_OK; // not a load of this control (or one that ended): its picture goes
    // Id and frame are copied out because the event below can run the container's code, and a load
    // started or ended there would invalidate the iterator.
    uint32_t loadId = found->loadId;
    int32_t frameIndex = found->frameIndex;
    base::HRESULT answer = notice->result;
    FireAsyncProgress(notice->done != 0, notice->total, notice->result, frameIndex);
    // The frame is checked again because MaxFrames may have shrunk since the load began: a picture
    // for frame 4 is dropped once only 3 frames are left.
    if (picture && base::Succeeded(notice->result) && notice->done && frameIndex < m_maxFrames) {
        base::HRESULT stored = DeliverToFrame(FrameFromBlock(std::move(picture)), frameIndex);
        // The load itself succeeded but its picture was refused, so a second AsyncProgress carries
        // that failure, and the loader gets it as the answer.
        if (base::Failed(stored)) {
            FireAsyncProgress(true, notice->total, stored, frameIndex);
            answer = stored;
        }
    }
    // Ending comes after the store, so the frame has been delivered by the time ReadyStateChange
    // reports 2.
    if (last)
        EndLoad(loadId);
    return answer;
}

void FramedChild::FireReadyStateChange() {
    FireEvent(m_frameEvents.readyStateChange);
}

void FramedChild::FireAsyncProgress(bool done, uint32_t total, base::HRESULT result, int32_t frameIndex) {
    // The event carries only the low 16 bits of the result: E_FAIL, 0x80004005, arrives as 0x4005,
    // which is 16389.
    com::Variant arguments[] = {
        com::Variant::FromBool(done),
        com::Variant::FromI4(static_cast<int32_t>(total)),
        com::Variant::FromI4(static_cast<int32_t>(static_cast<uint32_t>(result) & 0xFFFF)),
        com::Variant::FromI2(static_cast<int16_t>(frameIndex)),
    };
    FireEvent(m_frameEvents.asyncProgress, arguments);
}

// ---- Requests and the site ----

base::HRESULT FramedChild::OnOtherRequest(uint32_t request, uintptr_t data) {
    if (request == TalkLoadProgress)
        return OnLoadNotice(TalkRecord<LoadNotice>(data));
    if (request == TalkAnimTick)
        return AnimationStep();
    return base::S_OK;
}

void FramedChild::OnLeavingBackdrop() {
    (void)AbortAllLoads();
}

void FramedChild::OnLeftSite() {
    (void)AbortAllLoads();
    StopAnimation();
}

// ---- Animation ----

void FramedChild::StopAnimation() {
    m_timer.reset();
}

base::HRESULT FramedChild::GetAnimEnabled(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromBoolValue(m_animEnabled));
    return base::S_OK;
}

base::HRESULT FramedChild::PutAnimEnabled(com::DispatchCall& call) {
    m_animEnabled = call.Value().AsBoolValue();
    // Outside user mode the value is only kept, and no timer is touched.
    if (!UserMode())
        return base::S_OK;
    // Any put in user mode drops the old timer first, so setting True again restarts the animation
    // instead of running two timers.
    StopAnimation();
    if (!m_animEnabled || m_animRate <= 0)
        return base::S_OK;
    // A single run has to begin at its start frame; a looping one carries on from the frame now
    // shown.
    if (!m_animLoop)
        SetSteppedFrame(m_animStartFrame);
    m_timer = std::make_unique<AnimTimer>(com::ComPtr<IKavroTalk>(TalkSelf()),
                                          static_cast<uint32_t>(m_animRate), *m_timerService);
    // A timer that fails to start is dropped, and the put still succeeds with AnimEnabled keeping
    // its value.
    if (m_timer->StartAnimTimer() != base::S_OK)
        m_timer.reset();
    return base::S_OK;
}

bool FramedChild::InAnimRange(int16_t frame) const {
    return frame >= m_animFirstFrame && frame < m_maxFrames;
}

base::HRESULT FramedChild::GetCurrentFrame(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI2(m_currentFrame));
    return base::S_OK;
}

base::HRESULT FramedChild::PutCurrentFrame(com::DispatchCall& call) {
    return PutCurrentFrameValue(call.Value().AsI2());
}

base::HRESULT FramedChild::PutCurrentFrameValue(int16_t frame) {
    com::PutCheck check = CheckPutRange(frame >= 0 && frame < m_maxFrames, com::RangeRule::RunModeOnly,
                                        [&] { return Report(imaging::ErrInvalidFrame); });
    if (!check.apply)
        return check.result;
    m_currentFrame = frame;
    return base::S_OK;
}

base::HRESULT FramedChild::AnimationStep() {
    // A face that is not ready skips this tick with S_OK, while a control with one frame or none
    // answers E_FAIL.
    if (!Face().FaceReady())
        return base::S_OK;
    if (m_maxFrames <= 1)
        return base::E_FAIL;
    int32_t start = m_animStartFrame;
    int32_t end = m_animEndFrame;
    int32_t current = SteppedFrame();
    int32_t next = 0;
    // The order of start and end sets the direction. From 1 to 4 the frames run 1, 2, 3, 4, then 5
    // passes the end and wraps to 1; from 4 to 1 they run down, and 0 wraps to 4. Equal values
    // take the second branch and stay on that frame.
    if (start < end) {
        next = current + 1;
        if (next < start)
            next = end;
        if (next > end)
            next = start;
    } else {
        next = current - 1;
        if (next > start)
            next = end;
        if (next < end)
            next = start;
    }
    if (!StepsOnlyWithBackdropUpdates() || BackdropUpdates())
        SetSteppedFrame(static_cast<int16_t>(next));
    // Without looping, arriving at either end of the range answers E_FAIL: from 1 to 4, the steps
    // to 2 and 3 give S_OK and the step to 4 gives E_FAIL.
    if (m_animLoop || (next != start && next != end))
        return base::S_OK;
    return base::E_FAIL;
}

} // namespace controls
