#include "controls/child_frame/framed_child.h"

#include "imaging/frames/global_ptr.h"
#include "imaging/kavro_error.h"
#include "platform/base/global_memory.h"

#include <algorithm>

namespace controls {
namespace {

bool IsActivationVerb(int32_t verb) {
    return verb == com::kVerbPrimary || verb == com::kVerbShow || verb == com::kVerbInPlaceActivate ||
           verb == com::kVerbUiActivate;
}

} // namespace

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

base::HRESULT FramedChild::SetFrameDib(imaging::PackedDib* frame, int32_t frameIndex) {
    if (frameIndex < 0 || frameIndex >= m_maxFrames) {
        (void)imaging::FreeGlobalPtr(frame);
        return base::E_FAIL;
    }
    int16_t saved = m_currentFrame;
    (void)PutCurrentFrameValue(static_cast<int16_t>(frameIndex));
    base::HRESULT result = base::S_OK;
    if (imaging::NormalizeDib(frame) != 0) {
        // The control owns every block it is given, a refused one included.
        (void)imaging::FreeGlobalPtr(frame);
        result = Report(imaging::ErrInvalidDib);
    } else if (int code = StoreFrameInFace(frame, frameIndex); code != 0) {
        result = Report(code);
    } else if (FitsOnFrame(frameIndex)) {
        int32_t width = 0;
        int32_t height = 0;
        if (AutoSize()) {
            if (VisiblePictureSize(width, height))
                SizeControlToPicture(width, height);
        } else if (m_autoStretch && ClientSite()) {
            if (int stretched = StretchFrameToControl(frameIndex); stretched != 0)
                result = Report(stretched);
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
        if (int stretched = StretchFrameToControl(m_currentFrame); stretched != 0)
            (void)Report(stretched);
    }
}

base::HRESULT FramedChild::DoVerb(int32_t verb, com::IOleClientSite* site, com::WindowHandle parent,
                                  const com::Rect& position) {
    base::HRESULT result = ChildFrame::DoVerb(verb, site, parent, position);
    if (base::Succeeded(result) && InPlaceActive() && IsActivationVerb(verb))
        FitToPicture();
    return result;
}

// ---- Loading ----

base::HRESULT FramedChild::LoadFrameHandle(com::DispatchCall& call) {
    auto handle = static_cast<base::HGLOBAL>(static_cast<uint32_t>(call.I4(0)));
    void* locked = handle ? base::GlobalLock(handle) : nullptr;
    if (!locked)
        return Report(imaging::ErrInvalidDib);
    base::HRESULT result = SetFrameDib(static_cast<imaging::PackedDib*>(locked), m_currentFrame);
    if (base::Failed(result))
        return Report(result);
    return base::S_OK;
}

base::HRESULT FramedChild::LoadBlob(com::DispatchCall& call) {
    const std::string& blob = call.String(0);
    int32_t size = call.I4(1);
    // The size given is never trusted past the string that holds the bytes.
    size_t count = size <= 0 ? 0 : std::min(static_cast<size_t>(size), blob.size());
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(blob.data()), count);
    base::Result<base::GlobalBlock> decoded = DecodePictureBlob(bytes);
    if (!decoded)
        return Report(decoded.Error());
    if (!*decoded)
        return Report(imaging::ErrInvalidDib);
    base::HGLOBAL handle = decoded->Release();
    void* locked = base::GlobalLock(handle);
    if (!locked) {
        (void)base::GlobalFree(handle);
        return Report(imaging::ErrInvalidDib);
    }
    base::HRESULT result = SetFrameDib(static_cast<imaging::PackedDib*>(locked), m_currentFrame);
    if (base::Failed(result))
        return Report(result);
    return base::S_OK;
}

base::HRESULT FramedChild::GetFrameFile(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromString(m_frameFile));
    return base::S_OK;
}

base::HRESULT FramedChild::PutFrameFile(com::DispatchCall& call) {
    m_frameFile = call.Value().AsString();
    if (m_frameFile.empty())
        return base::S_FALSE;
    int32_t frameIndex = m_currentFrame;
    if (frameIndex < 0 || static_cast<size_t>(frameIndex) >= m_loaderTable.size())
        return Report(imaging::ErrInvalidFrame);
    AbortSlot(static_cast<size_t>(frameIndex));

    base::Result<std::unique_ptr<FrameLoader>> made =
        FrameLoader::InitFrameLoader(TalkSelf(), frameIndex, LoadKind::Frame);
    if (!made)
        return Report(made.Error());
    FrameLoader* loader = made->get();
    uint32_t loadId = loader->LoadId();
    m_loads.push_back(RunningLoad{loadId, frameIndex, loader});
    m_loaderTable[static_cast<size_t>(frameIndex)] = loadId;
    BeginLoad();
    loader->SetLoaderThumbnail(LoaderThumbnail());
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
    m_loads.erase(found);
    for (uint32_t& entry : m_loaderTable)
        if (entry == loadId)
            entry = 0;
    --m_pending;
    (void)SendToBackdrop(TalkLoadEnd, 0);
    if (m_readyState == 1 && m_pending <= 0) {
        m_pending = 0;
        m_readyState = 2;
        FireReadyStateChange();
    }
}

void FramedChild::AbortSlot(size_t slot) {
    if (slot >= m_loaderTable.size())
        return;
    uint32_t loadId = m_loaderTable[slot];
    m_loaderTable[slot] = 0;
    if (!loadId)
        return;
    auto found = std::find_if(m_loads.begin(), m_loads.end(),
                              [loadId](const RunningLoad& load) { return load.loadId == loadId; });
    if (found == m_loads.end())
        return;
    // The abort's last notice comes back through 768 and ends the load.
    (void)found->loader->AbortLoad();
}

base::HRESULT FramedChild::AbortAllLoads() {
    for (size_t slot = 0; slot < m_loaderTable.size(); ++slot)
        AbortSlot(slot);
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
    for (size_t slot = size; slot < m_loaderTable.size(); ++slot)
        AbortSlot(slot);
    m_loaderTable.resize(size, 0u);
}

base::HRESULT FramedChild::OnLoadNotice(LoadNotice* notice) {
    if (!notice)
        return base::E_POINTER;
    auto found = std::find_if(m_loads.begin(), m_loads.end(),
                              [&](const RunningLoad& load) { return load.loadId == notice->loadId; });
    bool last = notice->done != 0 || base::Failed(notice->result);
    base::HGLOBAL data = notice->data;
    if (found == m_loads.end()) {
        // Not a load of this control (or one that ended): its picture is ours to free.
        if (last && data)
            (void)base::GlobalFree(data);
        return base::S_OK;
    }
    uint32_t loadId = found->loadId;
    int32_t frameIndex = found->frameIndex;
    base::HRESULT answer = notice->result;
    FireAsyncProgress(notice->done != 0, notice->total, notice->result, frameIndex);
    if (last && data) {
        if (base::Succeeded(notice->result) && notice->done && frameIndex < m_maxFrames) {
            void* locked = base::GlobalLock(data);
            base::HRESULT stored = locked ? SetFrameDib(static_cast<imaging::PackedDib*>(locked), frameIndex)
                                          : Report(imaging::ErrInvalidDib);
            if (!locked)
                (void)base::GlobalFree(data);
            if (base::Failed(stored)) {
                FireAsyncProgress(true, notice->total, stored, frameIndex);
                answer = stored;
            }
        } else {
            (void)base::GlobalFree(data);
        }
    }
    if (last)
        EndLoad(loadId);
    return answer;
}

void FramedChild::FireReadyStateChange() {
    FireEvent(m_frameEvents.readyStateChange);
}

void FramedChild::FireAsyncProgress(bool done, uint32_t total, base::HRESULT result, int32_t frameIndex) {
    com::Variant arguments[] = {
        com::Variant::FromBool(done),
        com::Variant::FromI4(static_cast<int32_t>(total)),
        com::Variant::FromI4(static_cast<int32_t>(static_cast<uint32_t>(result) & 0xFFFF)),
        com::Variant::FromI2(static_cast<int16_t>(frameIndex)),
    };
    FireEvent(m_frameEvents.asyncProgress, arguments);
}

base::HRESULT FramedChild::GetReadyState(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(m_readyState));
    return base::S_OK;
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

// ---- Plain settings ----

base::HRESULT FramedChild::GetAutoStretch(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromBoolValue(m_autoStretch));
    return base::S_OK;
}
base::HRESULT FramedChild::PutAutoStretch(com::DispatchCall& call) {
    m_autoStretch = call.Value().AsBoolValue();
    return base::S_OK;
}
base::HRESULT FramedChild::GetDither(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromBoolValue(m_dither));
    return base::S_OK;
}
base::HRESULT FramedChild::PutDither(com::DispatchCall& call) {
    m_dither = call.Value().AsBoolValue();
    FrameSurfaces().dither = m_dither;
    return base::S_OK;
}
base::HRESULT FramedChild::GetStretchMode(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI2(m_stretchMode));
    return base::S_OK;
}
base::HRESULT FramedChild::PutStretchMode(com::DispatchCall& call) {
    m_stretchMode = call.Value().AsI2();
    FrameSurfaces().stretchMode = m_stretchMode;
    return base::S_OK;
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
    if (!UserMode())
        return base::S_OK;
    StopAnimation();
    if (!m_animEnabled || m_animRate <= 0)
        return base::S_OK;
    if (!m_animLoop)
        SetSteppedFrame(m_animStartFrame);
    m_timer = std::make_unique<AnimTimer>(com::ComPtr<IKavroTalk>(TalkSelf()),
                                          static_cast<uint32_t>(m_animRate), *m_timerService);
    if (m_timer->StartAnimTimer() != base::S_OK)
        m_timer.reset();
    return base::S_OK;
}

base::HRESULT FramedChild::GetAnimRate(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(m_animRate));
    return base::S_OK;
}

base::HRESULT FramedChild::PutAnimRate(com::DispatchCall& call) {
    int32_t rate = call.Value().AsI4();
    com::PutCheck check = CheckPutRange(rate >= 0, com::RangeRule::RunModeOnly,
                                        [&] { return Report(imaging::ErrIndexOutOfRange); });
    if (!check.apply)
        return check.result;
    m_animRate = rate;
    if (m_timer)
        (void)m_timer->SetAnimRate(static_cast<uint32_t>(rate));
    return base::S_OK;
}

base::HRESULT FramedChild::GetAnimLoop(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromBoolValue(m_animLoop));
    return base::S_OK;
}

base::HRESULT FramedChild::PutAnimLoop(com::DispatchCall& call) {
    m_animLoop = call.Value().AsBoolValue();
    return base::S_OK;
}

bool FramedChild::InAnimRange(int16_t frame) const {
    return frame >= m_animFirstFrame && frame < m_maxFrames;
}

base::HRESULT FramedChild::GetAnimStartFrame(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI2(m_animStartFrame));
    return base::S_OK;
}

base::HRESULT FramedChild::PutAnimStartFrame(com::DispatchCall& call) {
    int16_t frame = call.Value().AsI2();
    com::PutCheck check = CheckPutRange(InAnimRange(frame), com::RangeRule::RunModeOnly,
                                        [&] { return Report(imaging::ErrInvalidFrame); });
    if (!check.apply)
        return check.result;
    m_animStartFrame = frame;
    return base::S_OK;
}

base::HRESULT FramedChild::GetAnimEndFrame(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI2(m_animEndFrame));
    return base::S_OK;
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

base::HRESULT FramedChild::PutAnimEndFrame(com::DispatchCall& call) {
    int16_t frame = call.Value().AsI2();
    com::PutCheck check = CheckPutRange(InAnimRange(frame), com::RangeRule::RunModeOnly,
                                        [&] { return Report(imaging::ErrInvalidFrame); });
    if (!check.apply)
        return check.result;
    m_animEndFrame = frame;
    return base::S_OK;
}

base::HRESULT FramedChild::AnimationStep() {
    if (!Face().FaceReady())
        return base::S_OK;
    if (m_maxFrames <= 1)
        return base::E_FAIL;
    int32_t start = m_animStartFrame;
    int32_t end = m_animEndFrame;
    int32_t current = SteppedFrame();
    int32_t next = 0;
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
    if (m_animLoop || (next != start && next != end))
        return base::S_OK;
    return base::E_FAIL;
}

} // namespace controls
