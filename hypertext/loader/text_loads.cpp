/*
 * Keeps one table entry per load slot and drives each load from its start through its notices to
 * its end. StartAsyncLoad enters the id in the table before the loader runs, OnLoadNotice finds
 * the slot by that id, and EndLoad clears it; SettleReadyState then reports completion once
 * nothing is pending. Host events can call back into this class, so slots are looked up again by
 * number or id after them instead of keeping pointers.
 */
#include "hypertext/loader/text_loads.h"

#include "hypertext/loader/text_loader.h"

#include <algorithm>

namespace hypertext {

TextLoads::TextLoads(TextLoadHost& host) : m_host(host), m_slots(2) {}

TextLoads::Slot* TextLoads::SlotAt(int32_t slot) {
    // Slot -2 is entry 0 and slot 3 is entry 5; 64 bits keep the sum from overflowing for a slot
    // near INT32_MAX.
    int64_t index = int64_t{slot} + 2;
    if (index < 0 || index >= static_cast<int64_t>(m_slots.size()))
        return nullptr;
    return &m_slots[static_cast<size_t>(index)];
}

TextLoads::Slot* TextLoads::SlotOfLoad(uint32_t loadId) {
    // Idle slots hold id 0, so a search for 0 would match one of them.
    if (loadId == 0)
        return nullptr;
    for (Slot& slot : m_slots) {
        if (slot.loadId == loadId)
            return &slot;
    }
    return nullptr;
}

bool TextLoads::Loading(int32_t slot) const {
    int64_t index = int64_t{slot} + 2;
    return index >= 0 && index < static_cast<int64_t>(m_slots.size()) &&
           m_slots[static_cast<size_t>(index)].loadId != 0;
}

base::HRESULT TextLoads::StartAsyncLoad(int32_t slot, TextLoadKind kind, std::string_view path) {
    if (!SlotAt(slot))
        return base::E_INVALIDARG;
    if (path.empty())
        return base::S_FALSE;
    // When this was the only load, the abort settles the state to complete, and the new load then
    // sets it back to loading: two events fire.
    Abort(slot);
    base::Result<std::unique_ptr<controls::FrameLoader>> made = TextLoader::Create(m_host.LoadOwner(), slot);
    if (!made)
        return made.Error();
    // The id is taken now because the loader is moved away below. The slot must be filled before
    // the start, since a local file's notices arrive inside that call and would otherwise find no
    // slot.
    uint32_t loadId = (*made)->LoadId();
    *SlotAt(slot) = Slot{loadId, kind};
    ++m_pending;
    if (m_readyState != kReadyStateLoading) {
        m_readyState = kReadyStateLoading;
        m_host.FireReadyStateChange();
    }
    m_host.TellBackdrop(controls::TalkLoadBegin);
    controls::Decoding decoding =
        kind == TextLoadKind::Image ? controls::Decoding::Progressive : controls::Decoding::Undecoded;
    base::Result<controls::LoadStart> start =
        controls::FrameLoader::LoadFrameSource(std::move(made).Value(), path, decoding);
    if (!start) {
        // Nothing started, so no notice will come: the load ends here.
        EndLoad(loadId);
        SettleReadyState();
        return start.Error();
    }
    return start->ended ? start->answer : base::S_OK;
}

base::HRESULT TextLoads::OnLoadNotice(const controls::LoadNotice& notice) {
    // The last notice's data is the receiver's, whatever becomes of it.
    base::GlobalBlock data(notice.done ? notice.data : 0);
    Slot* slot = SlotOfLoad(notice.loadId);
    if (!slot)
        return base::S_OK;
    TextLoadKind kind = slot->kind;
    // The position in the table less 2 gives the slot number: entry 3 is frame slot 1.
    int32_t slotNumber = static_cast<int32_t>(slot - m_slots.data()) - 2;
    m_host.FireAsyncProgress(notice.done != 0, static_cast<int32_t>(notice.total), notice.result,
                             static_cast<int16_t>(slotNumber));
    base::HRESULT answer = base::S_OK;
    // The handlers of the events may have started or aborted loads: the load is looked up again.
    // An empty file brings no block: a document of it is an empty document, a picture of it none.
    bool brought = data || (base::Succeeded(notice.result) && kind != TextLoadKind::Image);
    if (notice.done && brought && SlotOfLoad(notice.loadId))
        answer = m_host.InstallLoad(slotNumber, kind, std::move(data), notice.total);
    // Ending comes after the installing, so the slot still counts as loading while the host
    // installs. A failure ends the load even when the notice is not marked done.
    if (notice.done || base::Failed(notice.result))
        EndLoad(notice.loadId);
    SettleReadyState();
    return answer;
}

// Does nothing for an id no longer in the table, so a second call cannot lower the count twice.
// Callers follow it with SettleReadyState.
void TextLoads::EndLoad(uint32_t loadId) {
    Slot* slot = SlotOfLoad(loadId);
    if (!slot)
        return;
    *slot = Slot{};
    m_pending = std::max(0, m_pending - 1);
    m_host.TellBackdrop(controls::TalkLoadEnd);
}

void TextLoads::SettleReadyState() {
    if (m_readyState != kReadyStateLoading || m_pending > 0)
        return;
    m_pending = 0;
    m_readyState = kReadyStateComplete;
    m_host.FireReadyStateChange();
}

void TextLoads::Abort(int32_t slot) {
    Slot* entry = SlotAt(slot);
    if (!entry || entry->loadId == 0)
        return;
    // The id is copied because the last notice may clear the entry during the abort.
    uint32_t loadId = entry->loadId;
    // A running download sends its last notice before the abort returns, which ends the load.
    (void)controls::AbortRunningLoad(loadId);
    if (SlotOfLoad(loadId)) {
        EndLoad(loadId);
        SettleReadyState();
    }
}

void TextLoads::AbortAll() {
    for (int32_t slot = kDocumentSlot; slot < FrameSlotCount(); ++slot)
        Abort(slot);
}

void TextLoads::SetFrameSlotCount(int32_t maxFrames) {
    maxFrames = std::max(maxFrames, 0);
    // Aborting comes before the resize, which would drop the ids and leave their loads counted as
    // pending. Going from 5 frames to 2 aborts slots 2, 3 and 4 and leaves 4 entries.
    for (int32_t slot = maxFrames; slot < FrameSlotCount(); ++slot)
        Abort(slot);
    m_slots.resize(static_cast<size_t>(maxFrames) + 2);
}

} // namespace hypertext
