// KavroBackdrop: the pending-load count (TalkLoadBegin, TalkLoadEnd), the deferred update, and
// the loads of FrameFile and PaletteFile with their notices (TalkLoadProgress).

#include "controls/backdrop/backdrop_control.h"

#include "controls/frame_loader/frame_loader.h"
#include "imaging/kavro_error.h"
#include "platform/base/global_memory.h"

#include <algorithm>

namespace controls {

base::HRESULT KavroBackdrop::LoadBegin() {
    if (m_updates == 0)
        ++m_loadBatch;
    return base::S_OK;
}

base::HRESULT KavroBackdrop::LoadEnd() {
    // A TalkLoadEnd whose TalkLoadBegin was not counted (Updates was on) must not take the count
    // below zero.
    m_loadBatch = std::max(0, m_loadBatch - 1);
    if (m_updates == 0 || m_loadBatch > 0)
        return base::S_OK;
    m_loadBatch = 0;
    int16_t deferred = std::exchange(m_deferredUpdate, int16_t{0});
    if (deferred == 0)
        return base::S_OK;
    SetWipeType(m_savedWipeType);
    if (deferred == 1)
        RunUpdateScreen();
    else
        RunUpdateChanges();
    return base::S_OK;
}

base::HRESULT KavroBackdrop::LoadProgress(uintptr_t data) {
    const auto* notice = TalkRecord<LoadNotice>(data);
    if (!notice)
        return base::E_POINTER;
    base::GlobalBlock received(notice->data);
    // Notices never arrive under the engine lock, so each AsyncProgress goes out where it stands:
    // its handler still reads ReadyState 1, and sees the picture or palette not yet applied.
    auto progress = [this, notice](base::HRESULT code) {
        QueueEvent(kDispIdAsyncProgress,
                   {com::Variant::FromI4(static_cast<int32_t>(notice->done)),
                    com::Variant::FromI4(static_cast<int32_t>(notice->total)),
                    com::Variant::FromI4(static_cast<int32_t>(static_cast<uint32_t>(code) & 0xFFFF))});
        FlushEvents();
    };
    progress(notice->result);
    bool failed = base::Failed(notice->result);
    if (notice->done && !failed) {
        base::HRESULT applied = base::S_OK;
        if (notice->kind == LoadKind::Palette) {
            // The bytes must hold a whole palette before they are read as one.
            if (!received || base::GlobalSize(received.Get()) < imaging::kRiffPaletteSize) {
                applied = Report(imaging::ErrInvalidDib);
            } else if (base::Result<void> taken = m_engine.SetBackdropPalette(
                           imaging::LockBlock<imaging::RiffPalette>(std::move(received)));
                       !taken) {
                applied = Report(taken.Error());
            }
        } else {
            applied = DeliverToEngine(FrameFromBlock(std::move(received)));
        }
        if (base::Failed(applied))
            progress(applied);
    }
    if (notice->done || failed) {
        // The loader deletes itself once this notice is handled: its id is forgotten here.
        if (notice->kind == LoadKind::Palette && notice->loadId == m_paletteLoadId)
            m_paletteLoadId = 0;
        else if (notice->kind == LoadKind::Frame && notice->loadId == m_frameLoadId)
            m_frameLoadId = 0;
        m_ownLoads = std::max(0, m_ownLoads - 1);
        (void)LoadEnd();
        if (failed)
            progress(notice->result);
    }
    if (m_readyState == 1 && m_ownLoads == 0)
        SetReadyState(2);
    return notice->result;
}

base::HRESULT KavroBackdrop::StartLoad(LoadKind kind, const std::string& path) {
    uint32_t& runningId = kind == LoadKind::Palette ? m_paletteLoadId : m_frameLoadId;
    // The running load of the same kind ends first (its last notice comes back from inside).
    (void)AbortRunningLoad(std::exchange(runningId, 0u));

    base::Result<std::unique_ptr<FrameLoader>> made =
        FrameLoader::InitFrameLoader(static_cast<IKavroTalk*>(this), 0, kind);
    ++m_ownLoads;
    if (m_readyState != 1)
        SetReadyState(1);
    (void)LoadBegin();
    base::HRESULT failure = made ? base::S_OK : made.Error();
    if (made) {
        FrameLoader& loader = **made;
        runningId = loader.LoadId();
        if (kind == LoadKind::Frame)
            loader.SetLoaderThumbnail(static_cast<codec::Thumbnail>(m_thumbnail));
        loader.KeepModuleWhileDownloading(m_counted ? &m_counted->Owner() : nullptr);
        Decoding decoding = kind == LoadKind::Frame ? Decoding::Progressive : Decoding::Undecoded;
        // ReadyStateChange goes out before the load starts (no lock is held here), so its handler
        // reads 1 even when a local file is read to its end inside the start.
        FlushEvents();
        base::Result<LoadStart> started = FrameLoader::LoadFrameSource(std::move(*made), path, decoding);
        if (started)
            return base::S_OK;
        failure = started.Error();
    }
    // Nothing started (the loader is gone): the load is undone as if it had ended, so the
    // pending counts and ReadyState come back.
    runningId = 0;
    m_ownLoads = std::max(0, m_ownLoads - 1);
    (void)LoadEnd();
    if (m_readyState == 1 && m_ownLoads == 0)
        SetReadyState(2);
    return Report(failure);
}

} // namespace controls
