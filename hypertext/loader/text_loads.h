#pragma once
// TextLoads: the load slots of one text control and the loads running in them. Slot -2 loads the
// document (RTF, plain text or a bundle, undecoded), slot -1 the backdrop picture and slot n frame
// n (both decoded). A slot keeps only the id of its load and the kind it brings; every notice is
// matched to its slot by that id, so a late notice of a replaced or aborted load never touches the
// load that took its place, and each load ends exactly once: its slot cleared, the pending count
// decreased and the backdrop told (770), whether it finished, failed or was aborted.
//
// ReadyState is 2 while nothing is pending and 1 while loads are; each change fires
// ReadyStateChange.
//
// Interface thread only.

#include "controls/frame_loader/frame_loader.h"
#include "hypertext/loader/text_load_kind.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace hypertext {

constexpr int32_t kReadyStateLoading = 1;
constexpr int32_t kReadyStateComplete = 2;

// What the loads ask of their control.
class TextLoadHost {
public:
    virtual ~TextLoadHost() = default;
    // The control's talk interface, which the loaders report to.
    virtual controls::IKavroTalk* LoadOwner() = 0;
    // TalkLoadBegin or TalkLoadEnd to the backdrop, when the control finds one.
    virtual void TellBackdrop(uint32_t request) = 0;
    virtual void FireReadyStateChange() = 0;
    virtual void FireAsyncProgress(bool done, int32_t total, int32_t error, int16_t slot) = 0;
    // Installs what a finished load brought (the host owns the block; an empty file's document
    // comes without one); answers the result the load ends with: S_OK, or the failure to raise.
    virtual base::HRESULT InstallLoad(int32_t slot, TextLoadKind kind, base::GlobalBlock data,
                                      uint32_t total) = 0;
};

class TextLoads {
public:
    explicit TextLoads(TextLoadHost& host);
    TextLoads(const TextLoads&) = delete;
    TextLoads& operator=(const TextLoads&) = delete;

    // Starts a load of path into the slot, aborting the load running there. S_FALSE for an empty
    // path (nothing started); E_INVALIDARG for a slot outside the table. A load that cannot start
    // ends at once and answers its failure (0x800403E9 for a local file that cannot be read, ...);
    // a local file's load runs to its end inside the call and answers what its installing did.
    [[nodiscard]] base::HRESULT StartAsyncLoad(int32_t slot, TextLoadKind kind, std::string_view path);
    // A notice of a load (request 768); answers the installing's result for the last one.
    base::HRESULT OnLoadNotice(const controls::LoadNotice& notice);
    // Aborts and forgets the load of a slot (nothing for an idle slot or one outside the table).
    void Abort(int32_t slot);
    void AbortAll();
    // The table for maxFrames frame slots; loads of the slots removed are aborted first.
    void SetFrameSlotCount(int32_t maxFrames);

    int32_t ReadyState() const { return m_readyState; }
    int32_t Pending() const { return m_pending; }
    int32_t FrameSlotCount() const { return static_cast<int32_t>(m_slots.size()) - 2; }
    bool Loading(int32_t slot) const;

private:
    struct Slot {
        uint32_t loadId = 0;
        TextLoadKind kind = TextLoadKind::Image;
    };

    Slot* SlotAt(int32_t slot);
    Slot* SlotOfLoad(uint32_t loadId);
    // Clears the slot of a load that ended and tells the backdrop.
    void EndLoad(uint32_t loadId);
    void SettleReadyState();

    TextLoadHost& m_host;
    // Entry 0 is slot -2, entry 1 slot -1, entry n + 2 frame slot n.
    std::vector<Slot> m_slots;
    int32_t m_pending = 0;
    int32_t m_readyState = kReadyStateComplete;
};

} // namespace hypertext
