#pragma once
// BackdropEngine: the composition engine behind the backdrop control. It keeps the composite
// (surface entry 0) and the backdrop's own picture, its frame (entry 1), the children in ZLevel
// order and the dirty rectangles. Recomposing an area lays the frame (or the background colour)
// and then every visible child overlapping it into the composite, each child clipped to the
// part of itself inside the area; presenting copies an area to the window with the composite's
// transition.
//
// A registered child is kept without a reference (talk_interfaces.h says who keeps whom alive):
// it detaches before it goes. Children are called (TalkSetSurface to TalkUpdates, TalkRestack) with the lock
// held; the lock is re-entrant, so a child may talk back to the backdrop while it paints. Each walk over the
// children works on a copy of the list that holds every child by counted reference until the walk ends, so a
// child that detaches itself, or is released, from inside a call does not disturb the walk.
//
// Interface thread only.

#include "controls/talk/talk_interfaces.h"
#include "imaging/blits/rect_xywh.h"
#include "imaging/frames/global_ptr.h"
#include "imaging/frames/packed_dib.h"
#include "imaging/frames/riff_palette.h"
#include "imaging/surfaces/surface_set.h"
#include "platform/base/display.h"
#include "platform/com/unknown.h"

#include <mutex>
#include <vector>

namespace controls {

struct ChildRecord {
    // Not counted: the child's detach removes the record before the child goes.
    IKavroTalk* child = nullptr;
    RectXYWH rect;
    int32_t zLevel = 0;
    int32_t visible = 0;
};

// What a broadcast sends: the composite (TalkSetSurface), the updates flag (TalkUpdates).
enum class SendSurface { No, Yes };
enum class SendUpdates { No, Yes };

// The frame's entry of the engine's set (the composite is kCompositeEntry).
constexpr int32_t kFrameEntry = 1;

class BackdropEngine {
public:
    // InitBackdropEngine: a set of two empty entries, not ready, Updates 0, user mode.
    BackdropEngine();
    // ReleaseBackdropEngine: forgets the children, the dirty list and the custom table, ends a
    // hover that this backdrop started (removing the mouse hook) and releases the set.
    ~BackdropEngine();
    BackdropEngine(const BackdropEngine&) = delete;
    BackdropEngine& operator=(const BackdropEngine&) = delete;

    // The lock of the child list, the dirty list and the composite (re-entrant).
    std::recursive_mutex& Lock() { return m_lock; }

    // (Re)creates the composite as a blank 8-bit frame of that size brought to the display's depth,
    // with the custom table, else an 8-bit frame's own table, else the stock palette. The failure
    // of the surface layer leaves the engine not ready.
    [[nodiscard]] base::Result<void> CreateComposite(int32_t width, int32_t height);
    // Copies the frame into the backdrop's picture at display depth; the frame goes with the call.
    // A null frame clears the engine. On failure the frame entry is empty, the composite is
    // rebuilt at its size and handed to the children again, and the error is returned.
    [[nodiscard]] base::Result<void> LoadBackdropFrame(imaging::GlobalPtr<imaging::PackedDib> frame);
    // Makes the RIFF palette the custom colour table (the previous table is freed); the palette
    // goes with the call. When the composite exists, no frame is loaded and the display has 8 bits
    // per pixel, the composite is rebuilt with it and recomposed. 1002 for a block too small to be
    // a palette (the old table kept); success and nothing for a null palette.
    [[nodiscard]] base::Result<void> SetBackdropPalette(imaging::GlobalPtr<imaging::RiffPalette> riff);
    // Resamples the frame to that size (AutoStretch).
    [[nodiscard]] base::Result<void> ResizeFrame(int32_t width, int32_t height);

    // The whole composite to the window with the composite's transition; nothing when not ready.
    void PaintBackdrop(gdi::HDC dc);
    void AttachChild(gdi::HDC dc, const ChildState& state);
    void DetachChild(gdi::HDC dc, IKavroTalk* child);
    void SetChildVisible(gdi::HDC dc, IKavroTalk* child, int32_t visible);
    void MoveChild(gdi::HDC dc, IKavroTalk* child, const RectXYWH& rect);
    void SetChildZLevel(gdi::HDC dc, IKavroTalk* child, int32_t zLevel);
    void UpdateChild(gdi::HDC dc, const ChildState& state);
    // Recomposes (and with a context presents) rect and the dirty list, or only marks rect dirty;
    // see the source for the rules.
    void RepaintBackdrop(gdi::HDC dc, const RectXYWH* rect);
    // Merges a rectangle into the dirty list (MergeDirtyRect).
    void AddDirtyRect(const RectXYWH& rect);
    // To every child in list order: TalkSetSurface with the composite, TalkUpdates with the
    // updates flag, as asked.
    void BroadcastSurface(SendSurface surface, SendUpdates updates);
    // TalkRestack to every child, highest ZLevel first; nothing while Updates is off in user mode.
    void RestackChildren();
    // Withdraws the composite from every child (TalkSetSurface with 0), then frees the composite, the frame,
    // every child record and the dirty list; not ready.
    void ClearBackdropEngine();

    // TalkHoverBegin: the previous hover holder (when another child) gets TalkMouseLeft with
    // kHoverTakenOver; the
    // record is copied as the process-wide hover record and the mouse hook installed.
    void BeginHover(const HoverRecord& record);
    // TalkHoverEnd: ends the hover when `child` holds it.
    void EndHover(IKavroTalk* child);

    // The composite as TalkSetSurface carries it (all empty when there is none).
    SurfaceInfo CompositeInfo() const;

    // State.
    bool Ready() const { return m_ready; }
    int32_t Updates() const { return m_updates; }
    void SetUpdates(int32_t updates) { m_updates = updates; }
    bool UserMode() const { return m_userMode; }
    void SetUserMode(bool userMode) { m_userMode = userMode; }
    base::ColorRef BackColor() const { return m_backColor; }
    void SetBackColor(base::ColorRef colour) { m_backColor = colour; }
    const RectXYWH& CompositeRect() const { return m_compositeRect; }
    bool HasFrame() const;
    bool HasCustomTable() const { return m_customTable != nullptr; }
    // The children as a walk over them takes them: each held by counted reference.
    struct HeldChild {
        com::ComPtr<IKavroTalk> child;
        RectXYWH rect;
        int32_t visible = 0;
    };
    std::vector<HeldChild> HoldChildren() const;
    const imaging::RgbQuad* CustomTable() const { return m_customTable.get(); }
    const std::vector<ChildRecord>& Children() const { return m_children; }
    const std::vector<RectXYWH>& DirtyRects() const { return m_dirty; }
    imaging::SurfaceSet& Surfaces() { return m_surfaces; }
    const imaging::SurfaceSet& Surfaces() const { return m_surfaces; }

private:
    ChildRecord* FindChild(IKavroTalk* child);
    void InsertChild(ChildRecord record);
    void RemoveChild(IKavroTalk* child);
    // Lays frame or colour and the overlapping children into the composite at area; presents it
    // to dc when one is given.
    void ComposeArea(const RectXYWH& area, gdi::HDC dc);
    void DrawDesignEdge();
    void PresentArea(gdi::HDC dc, const RectXYWH& area);
    bool CompositeReady() const;
    // Frees the frame and the composite entries; not ready.
    void FreeImages();

    imaging::SurfaceSet m_surfaces;
    bool m_ready = false;
    int32_t m_updates = 0;
    bool m_userMode = true;
    std::vector<ChildRecord> m_children; // ascending by ZLevel
    base::ColorRef m_backColor = 0;
    RectXYWH m_compositeRect;
    imaging::GlobalPtr<imaging::RgbQuad> m_customTable;
    std::vector<RectXYWH> m_dirty;
    std::recursive_mutex m_lock;
};

// Sends a request to a child: 1010 (as an interface error) when the child is missing.
base::HRESULT TalkTo(IKavroTalk* child, uint32_t request, uintptr_t data);

} // namespace controls
