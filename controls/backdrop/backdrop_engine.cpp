/*
 * Composes a backdrop and the children stacked on it into an off-screen composite, and copies
 * finished areas of it to a window. Changes to a child's place, level or visibility update the
 * child list first, then reach RepaintBackdrop, which composes through ComposeArea at once or
 * leaves the area in the dirty list for a later call. Children are painted in list order, so that
 * order is the stacking order. The surface set has one selected entry shared by the methods, and
 * those that select the frame select the composite again before they return.
 */
#include "controls/backdrop/backdrop_engine.h"

#include "controls/backdrop/dirty_rects.h"
#include "controls/backdrop/mouse_leave_hook.h"
#include "imaging/blits/surface_ops.h"
#include "imaging/conversion/convert_dib.h"
#include "imaging/frames/stock_palette.h"
#include "imaging/kavro_error.h"
#include "imaging/transitions/present_with_wipe.h"
#include "platform/base/global_memory.h"
#include "platform/gdi/colours.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/regions.h"

#include <algorithm>
#include <array>

namespace controls {

using imaging::GlobalPtr;
using imaging::PackedDib;
using imaging::RgbQuad;

namespace {

using imaging::HasImage;

// Select the entry and set its origin; the engine's entries always exist, so the selection is
// always taken.
void SelectAt(imaging::SurfaceSet& set, int32_t index, int32_t x, int32_t y) {
    (void)set.SelectSurface(index);
    set.SetSurfaceOrigin(x, y);
}

// A colour table in a locked block of its own, the form surfaces take.
base::Result<GlobalPtr<RgbQuad>> CopyTableToBlock(const std::array<RgbQuad, 256>& table) {
    base::Result<GlobalPtr<RgbQuad>> block = imaging::NewLockedBlock<RgbQuad>(imaging::kColorTableSize);
    // The copy writes 256 entries, so the block must have room for them; a failed allocation skips
    // it and the error travels to the caller in the result.
    if (block)
        std::copy(table.begin(), table.end(), block->get());
    return block;
}

} // namespace

// Adds no reference of its own: whoever calls keeps the child alive for the length of the call, as
// the walks do with HeldChild.
base::HRESULT TalkTo(IKavroTalk* child, uint32_t request, uintptr_t data) {
    if (!child)
        return base::InterfaceError(imaging::ErrCommunicating);
    return child->CallControl(request, data);
}

BackdropEngine::BackdropEngine() {
    // Two entries are always had: the count is within the set's bounds.
    (void)m_surfaces.InitSurfaceSet(2);
}

BackdropEngine::~BackdropEngine() {
    // The guard lets go at the end of the body, before the members, m_lock among them, are
    // destroyed.
    std::lock_guard guard(m_lock);
    // The hover is registered under this pointer outside the object, so it has to end while the
    // object is still whole.
    EndHoverOf(this);
    m_children.clear();
    m_dirty.clear();
    m_customTable.reset();
    m_surfaces.ReleaseSurfaceSet();
}

bool BackdropEngine::HasFrame() const {
    return HasImage(m_surfaces.Entry(kFrameEntry));
}

// LoadBackdropFrame sets m_ready on the strength of the frame alone, so the flag can be true while
// the composite entry is empty; the image test covers that case.
bool BackdropEngine::CompositeReady() const {
    return m_ready && HasImage(m_surfaces.Entry(kCompositeEntry));
}

// The loop takes the composite last, which leaves it selected. m_compositeRect is kept, so
// LoadBackdropFrame can rebuild at the same size afterwards.
void BackdropEngine::FreeImages() {
    for (int32_t index : {kFrameEntry, kCompositeEntry}) {
        (void)m_surfaces.SelectSurface(index); // always taken, see SelectAt
        m_surfaces.FreeSurface();
    }
    m_ready = false;
}

// The rectangle and visible flag are copied too, so a walk goes on with the values from its start
// even when a child is moved or hidden from inside a call.
std::vector<BackdropEngine::HeldChild> BackdropEngine::HoldChildren() const {
    std::vector<HeldChild> held;
    held.reserve(m_children.size());
    for (const ChildRecord& record : m_children)
        held.push_back(HeldChild{com::ComPtr<IKavroTalk>(record.child), record.rect, record.visible});
    return held;
}

// The handles and pointers are the composite's own, not copies, and go stale when the entry is
// freed; that is why SetBackdropPalette broadcasts after its rebuild.
SurfaceInfo BackdropEngine::CompositeInfo() const {
    SurfaceInfo info;
    const imaging::Surface* composite = m_surfaces.Entry(kCompositeEntry);
    if (!HasImage(composite))
        return info;
    info.dc = composite->dc;
    info.palette = composite->palette;
    info.header = composite->header;
    info.bits = composite->bits;
    info.bitmap = composite->bitmap;
    return info;
}

// The blank image and the table are both obtained before the old composite is freed, so a failure
// in either returns with the old composite and m_ready untouched.
base::Result<void> BackdropEngine::CreateComposite(int32_t width, int32_t height) {
    std::lock_guard guard(m_lock);
    base::Result<GlobalPtr<PackedDib>> blank = imaging::CreateBlankDib(width, height, 8);
    if (!blank)
        return base::Failure{blank.Error()};

    // Declared outside the branch because table is a bare pointer: when the stock palette is used
    // it points into this block until CreateSurfaceFromDib has returned.
    GlobalPtr<RgbQuad> stockTable;
    const RgbQuad* table = m_customTable.get();
    const imaging::Surface* frame = m_surfaces.Entry(kFrameEntry);
    if (!table && HasImage(frame) && frame->header->bmiHeader.biBitCount == 8)
        table = imaging::DibColorTable(frame->header);
    if (!table) {
        base::Result<GlobalPtr<RgbQuad>> stock = imaging::StockPaletteTable();
        if (!stock)
            return base::Failure{stock.Error()};
        stockTable = std::move(stock).Value();
        table = stockTable.get();
    }

    (void)m_surfaces.SelectSurface(kCompositeEntry); // always taken, see SelectAt
    m_surfaces.FreeSurface();
    m_ready = false;
    // Stored before the surface is made, so the size outlives a failed creation and a later
    // rebuild can use it.
    m_compositeRect = RectXYWH{0, 0, width, height};
    base::Result<void> created =
        m_surfaces.CreateSurfaceFromDib(blank->get(), imaging::DibBits(blank->get()), table);
    m_ready = created && HasImage(m_surfaces.Entry(kCompositeEntry));
    return created;
}

base::Result<void> BackdropEngine::LoadBackdropFrame(GlobalPtr<PackedDib> frame) {
    std::lock_guard guard(m_lock);
    // A null frame drops more than the picture: the child records and the dirty list go as well.
    if (!frame) {
        ClearBackdropEngine();
        return {};
    }

    // On a palette display the composite takes the frame's colours: the frame's table (or its
    // optimised palette) stands in as the custom table for one rebuild.
    bool paletteDisplay = base::CurrentDisplay()->bitsPerPixel == 8;
    if (paletteDisplay && !m_customTable) {
        std::array<RgbQuad, 256> frameTable{};
        base::Result<void> tabled;
        if (frame->bmiHeader.biBitCount == 8)
            std::copy_n(imaging::DibColorTable(frame.get()), 256, frameTable.begin());
        else
            tabled = imaging::BuildOptimizedPalette(frame.get(), frameTable);
        // Without the frame's colours the composite keeps the palette it has.
        if (tabled) {
            base::Result<GlobalPtr<RgbQuad>> block = CopyTableToBlock(frameTable);
            if (block) {
                m_customTable = std::move(block).Value();
                // A composite that cannot be made again is made below, at the frame's failure.
                (void)CreateComposite(m_compositeRect.width, m_compositeRect.height);
                // Taken back at once: a table left here would make HasCustomTable true and keep
                // the next frame's colours out at the test above.
                m_customTable.reset();
            }
        }
    }

    (void)m_surfaces.SelectSurface(kFrameEntry); // always taken, see SelectAt
    m_surfaces.FreeSurface();
    base::Result<void> created =
        m_surfaces.CreateSurfaceFromDib(frame.get(), imaging::DibBits(frame.get()), m_customTable.get());
    (void)m_surfaces.SelectSurface(kCompositeEntry);
    if (created && HasFrame()) {
        m_ready = true;
        return {};
    }
    // The composite the children hold must never be left freed while they may still paint into
    // it: rebuild it at its size and hand the new one round.
    FreeImages();
    // The frame entry is empty by now, so CreateComposite takes the custom table or the stock
    // palette. Without a stored size there is nothing to rebuild.
    if (m_compositeRect.width > 0 && m_compositeRect.height > 0 &&
        CreateComposite(m_compositeRect.width, m_compositeRect.height))
        BroadcastSurface(SendSurface::Yes, SendUpdates::No);
    // A creation that reports success but leaves no image is turned into an out of memory error,
    // so the caller does not take it for a loaded frame.
    return created ? base::Result<void>(base::Failure{imaging::ErrOutOfMemory}) : created;
}

base::Result<void> BackdropEngine::SetBackdropPalette(GlobalPtr<imaging::RiffPalette> riff) {
    if (!riff)
        return {};
    imaging::ColorTableHandover table = imaging::RiffToColorTable(std::move(riff));
    // A palette the reader refuses comes back with the answer and goes with it.
    if (!table)
        return table.AsResult();
    std::lock_guard guard(m_lock);
    m_customTable = std::move(table).Value();
    if (HasImage(m_surfaces.Entry(kCompositeEntry)) && !HasFrame() &&
        base::CurrentDisplay()->bitsPerPixel == 8) {
        // A composite that cannot be made again leaves the engine not ready; the table is kept
        // for the next one.
        (void)CreateComposite(m_compositeRect.width, m_compositeRect.height);
        // Sent whether or not the rebuild succeeded: if the composite entry is empty, the children
        // receive empty fields in place of the freed handles.
        BroadcastSurface(SendSurface::Yes, SendUpdates::No);
        RectXYWH whole = m_compositeRect;
        // Without a context this call only marks the whole area dirty. The next one, with no
        // rectangle, composes the list when updates allow it, and neither presents anything to a
        // window.
        RepaintBackdrop(gdi::HDC(), &whole);
        RepaintBackdrop(gdi::HDC(), nullptr);
    }
    return {};
}

base::Result<void> BackdropEngine::ResizeFrame(int32_t width, int32_t height) {
    std::lock_guard guard(m_lock);
    (void)m_surfaces.SelectSurface(kFrameEntry); // always taken, see SelectAt
    // ResizeSurface is given no entry and works on the selected one. The composite keeps the
    // former picture until an area is composed again.
    base::Result<void> resized = imaging::ResizeSurface(m_surfaces, width, height);
    (void)m_surfaces.SelectSurface(kCompositeEntry);
    return resized;
}

// Presents what is already composed; areas still waiting in the dirty list show their earlier
// content.
void BackdropEngine::PaintBackdrop(gdi::HDC dc) {
    std::lock_guard guard(m_lock);
    if (!CompositeReady() || !dc)
        return;
    PresentArea(dc, RectXYWH{0, 0, m_compositeRect.width, m_compositeRect.height});
}

// Callers check CompositeReady first. The origin is set to the area's corner so that source and
// target match: an area at 30,20 is taken from 30,20 of the composite.
void BackdropEngine::PresentArea(gdi::HDC dc, const RectXYWH& area) {
    SelectAt(m_surfaces, kCompositeEntry, area.left, area.top);
    imaging::PresentWithWipe(m_surfaces, dc, area);
}

// ---- children ----

ChildRecord* BackdropEngine::FindChild(IKavroTalk* child) {
    // The pointer returned leads into m_children and is void after the next insertion or removal,
    // so callers copy what they need before either happens.
    if (!child)
        return nullptr;
    for (ChildRecord& record : m_children)
        if (record.child == child)
            return &record;
    return nullptr;
}

void BackdropEngine::RemoveChild(IKavroTalk* child) {
    std::erase_if(m_children, [child](const ChildRecord& record) { return record.child == child; });
}

void BackdropEngine::InsertChild(ChildRecord record) {
    // Keeps one record per child, so attaching again or changing level replaces the old one. The
    // record comes by value because a reference into m_children would not survive this erase.
    RemoveChild(record.child);
    // A new record goes before the first of equal or greater level: beneath earlier records of
    // the same level.
    auto place = std::find_if(m_children.begin(), m_children.end(),
                              [&](const ChildRecord& existing) { return existing.zLevel >= record.zLevel; });
    // With levels 1, 2, 5 and a new 2 the place is index 1, giving 1, new 2, 2, 5. A level above
    // all others yields end(), and the record goes last, on top.
    m_children.insert(place, std::move(record));
}

void BackdropEngine::AttachChild(gdi::HDC dc, const ChildState& state) {
    std::lock_guard guard(m_lock);
    if (!state.child || !state.rect)
        return;
    ChildRecord record{state.child, *state.rect, state.zLevel, state.visible};
    // A child attached again at another place leaves its old area to be repainted. This has to run
    // before InsertChild, which erases the old record.
    for (const ChildRecord& existing : m_children)
        if (existing.child == state.child && !(existing.rect == record.rect))
            AddDirtyRect(existing.rect);
    if (CompositeReady()) {
        // info is a local, so the address sent to the child is good only for the length of the
        // call.
        SurfaceInfo info = CompositeInfo();
        (void)TalkTo(state.child, TalkSetSurface, TalkData(&info));
    }
    (void)TalkTo(state.child, TalkUpdates, static_cast<uintptr_t>(m_updates));
    RectXYWH rect = record.rect;
    InsertChild(std::move(record));
    // Follows the insertion so that ComposeArea finds the new child in the list.
    RepaintBackdrop(dc, &rect);
    RestackChildren();
}

void BackdropEngine::DetachChild(gdi::HDC dc, IKavroTalk* child) {
    std::lock_guard guard(m_lock);
    ChildRecord* record = FindChild(child);
    if (!record)
        return;
    // The child may be in its destructor: it is only forgotten, never called again.
    RectXYWH last = record->rect;
    // Removed before the repaint, since ComposeArea walks m_children and would otherwise call the
    // child once more.
    RemoveChild(child);
    RepaintBackdrop(dc, &last);
}

void BackdropEngine::SetChildVisible(gdi::HDC dc, IKavroTalk* child, int32_t visible) {
    std::lock_guard guard(m_lock);
    ChildRecord* record = FindChild(child);
    // The flag is compared as a number: 1 and -1 both count as visible in ComposeArea, yet a
    // change between them still repaints.
    if (!record || record->visible == visible)
        return;
    record->visible = visible;
    RectXYWH rect = record->rect;
    RepaintBackdrop(dc, &rect);
}

void BackdropEngine::MoveChild(gdi::HDC dc, IKavroTalk* child, const RectXYWH& rect) {
    std::lock_guard guard(m_lock);
    ChildRecord* record = FindChild(child);
    if (!record)
        return;
    RectXYWH old = record->rect;
    // A hidden child has no pixels to restore, so its new place is only recorded for when it is
    // shown.
    if (!record->visible || old == rect) {
        record->rect = rect;
        return;
    }
    RectXYWH area = rect;
    // A 10 by 10 child going from 0,0 to 5,0 gives one area, 15 by 10, composed in a single pass.
    // Going to 50,0 it does not overlap, so the old place goes to the dirty list and only the new
    // one is composed directly.
    if (imaging::XYWHOverlap(old, rect))
        area = imaging::XYWHUnion(old, rect);
    else
        AddDirtyRect(old);
    // Stored before the repaint, because ComposeArea places the child by its record.
    record->rect = rect;
    RepaintBackdrop(dc, &area);
}

void BackdropEngine::SetChildZLevel(gdi::HDC dc, IKavroTalk* child, int32_t zLevel) {
    std::lock_guard guard(m_lock);
    ChildRecord* record = FindChild(child);
    if (!record)
        return;
    if (record->zLevel != zLevel) {
        // A copy is needed as InsertChild erases the record this pointer leads to.
        ChildRecord moved = *record;
        moved.zLevel = zLevel;
        RectXYWH rect = moved.rect;
        InsertChild(std::move(moved));
        RepaintBackdrop(dc, &rect);
    }
    RestackChildren();
}

void BackdropEngine::UpdateChild(gdi::HDC dc, const ChildState& state) {
    std::lock_guard guard(m_lock);
    ChildRecord* record = FindChild(state.child);
    if (!record || !state.rect)
        return;
    RectXYWH newRect = *state.rect;
    RectXYWH old = record->rect;
    // Read before the flag is overwritten below; it tells a child being hidden now from one that
    // was hidden already.
    bool wasVisible = record->visible != 0;
    bool changed = false;

    if (record->visible != state.visible) {
        record->visible = state.visible;
        changed = true;
    }
    // The new place is the area to repaint when only the visibility or the level changes; the
    // branches below widen or replace it for a move.
    RectXYWH area = newRect;
    bool moved = !(old == newRect);
    if (record->visible && moved) {
        if (imaging::XYWHOverlap(old, newRect)) {
            area = imaging::XYWHUnion(old, newRect);
        } else {
            // Unlike in MoveChild, the place left behind becomes the main area and the new place
            // goes to the dirty list, so with paintNow the old spot is composed first.
            AddDirtyRect(newRect);
            area = old;
        }
        changed = true;
    } else if (wasVisible && !record->visible && moved) {
        // Hidden and moved at once: the place it left must be repainted too.
        if (imaging::XYWHOverlap(old, newRect))
            area = imaging::XYWHUnion(old, newRect);
        else
            AddDirtyRect(old);
    }
    record->rect = newRect;
    if (record->zLevel != state.zLevel) {
        // Copied after the visible flag and rectangle were written, so the record put back carries
        // them too.
        ChildRecord restacked = *record;
        restacked.zLevel = state.zLevel;
        InsertChild(std::move(restacked));
        RestackChildren();
        changed = true;
    }
    // A child that was hidden and stays hidden ends here after a mere move: its rectangle is
    // stored and nothing is painted.
    if (!changed)
        return;
    if (state.paintNow) {
        RepaintBackdrop(dc, &area);
        return;
    }
    AddDirtyRect(area);
    // With no context this composes the dirty list into the composite, if updates allow it, and
    // leaves the window alone.
    RepaintBackdrop(gdi::HDC(), nullptr);
    if (dc && state.revealOld && CompositeReady()) {
        gdi::HRGN reveal = gdi::CreateRectRgn(old.left, old.top, old.left + old.width, old.top + old.height);
        gdi::HRGN covered = gdi::CreateRectRgn(newRect.left, newRect.top, newRect.left + newRect.width,
                                               newRect.top + newRect.height);
        // Old place minus new: a 10 by 10 child moved from 0,0 to 4,0 leaves the strip from x 0 to
        // 4. Only that strip is presented, and the window is untouched where the child now stands.
        if (reveal && covered && gdi::CombineRgn(reveal, reveal, covered, gdi::RGN_DIFF) != gdi::RGN_ERROR) {
            gdi::SelectClipRgn(dc, reveal);
            PresentArea(dc, old);
            // The context belongs to the caller, so the clip is removed before it is used for
            // other drawing.
            gdi::SelectClipRgn(dc, gdi::HRGN());
        }
        if (reveal)
            gdi::DeleteObject(reveal);
        if (covered)
            gdi::DeleteObject(covered);
    }
}

void BackdropEngine::BroadcastSurface(SendSurface surface, SendUpdates updates) {
    std::lock_guard guard(m_lock);
    SurfaceInfo info = CompositeInfo();
    for (const HeldChild& held : HoldChildren()) {
        if (surface == SendSurface::Yes)
            (void)TalkTo(held.child.Get(), TalkSetSurface, TalkData(&info));
        if (updates == SendUpdates::Yes)
            (void)TalkTo(held.child.Get(), TalkUpdates, static_cast<uintptr_t>(m_updates));
    }
}

void BackdropEngine::RestackChildren() {
    std::lock_guard guard(m_lock);
    // Only a value of 0 stops restacking, while RepaintBackdrop composes in user mode only at 1.
    // Outside user mode neither test holds anything back.
    if (m_updates == 0 && m_userMode)
        return;
    std::vector<HeldChild> children = HoldChildren();
    for (auto held = children.rbegin(); held != children.rend(); ++held)
        (void)TalkTo(held->child.Get(), TalkRestack, 0);
}

void BackdropEngine::ClearBackdropEngine() {
    std::lock_guard guard(m_lock);
    // The forgotten children must not keep drawing into the composite that goes now.
    std::vector<HeldChild> children = HoldChildren();
    // Emptied before the calls, so a child that talks back finds no record of itself. The second
    // clear below removes any child that attached during them.
    m_children.clear();
    for (const HeldChild& held : children)
        (void)TalkTo(held.child.Get(), TalkSetSurface, 0);
    FreeImages();
    (void)m_surfaces.SelectSurface(kCompositeEntry);
    m_children.clear();
    m_dirty.clear();
}

// ---- dirty areas and composition ----

void BackdropEngine::AddDirtyRect(const RectXYWH& rect) {
    std::lock_guard guard(m_lock);
    MergeDirtyRect(m_dirty, rect);
}

void BackdropEngine::RepaintBackdrop(gdi::HDC dc, const RectXYWH* rect) {
    std::lock_guard guard(m_lock);
    // An area asked for while there is no composite is dropped, not remembered in the dirty list.
    if (!CompositeReady())
        return;
    if (!dc && rect) {
        AddDirtyRect(*rect);
        return;
    }
    // Updates at 1, or being outside user mode, composes the given area first and the waiting ones
    // after it. Otherwise the area joins the list until a later call finds updates on.
    if (m_updates == 1 || !m_userMode) {
        if (rect)
            ComposeArea(*rect, dc);
        // Composing may call children that mark further areas dirty; take the list as it is now.
        std::vector<RectXYWH> dirty;
        // Emptying the member first means that areas added by children during the loop wait for
        // another repaint and do not alter the vector being walked.
        dirty.swap(m_dirty);
        for (const RectXYWH& area : dirty)
            ComposeArea(area, dc);
    } else if (rect) {
        AddDirtyRect(*rect);
    }
}

void BackdropEngine::ComposeArea(const RectXYWH& area, gdi::HDC dc) {
    // Tested for each area, as a child called while an earlier one was composed may have cleared
    // the engine.
    if (!CompositeReady())
        return;
    // The composite and the frame are images of the engine's own at the display's depth: a fill
    // or copy between them has nothing to refuse, and a paint has no one to tell if it did.
    if (HasFrame()) {
        int32_t frameWidth = 0;
        int32_t frameHeight = 0;
        (void)m_surfaces.SelectSurface(kFrameEntry);
        m_surfaces.GetSurfaceSize(&frameWidth, &frameHeight);
        // A frame 100 wide and an area at 80 with width 40 reach 120, so the colour is laid first;
        // otherwise columns 100 to 119 would keep old pixels. The sums are made in 64 bits so that
        // large coordinates cannot overflow.
        if (int64_t{frameWidth} < int64_t{area.left} + area.width ||
            int64_t{frameHeight} < int64_t{area.top} + area.height)
            (void)imaging::FillSurfaceRect(m_surfaces, kCompositeEntry, area, m_backColor);
        // The copy runs from the frame's origin to the composite's, both at the area's corner.
        m_surfaces.Entry(kCompositeEntry)->originX = area.left;
        m_surfaces.Entry(kCompositeEntry)->originY = area.top;
        SelectAt(m_surfaces, kFrameEntry, area.left, area.top);
        (void)imaging::CopySurface(m_surfaces, kCompositeEntry, area.width, area.height,
                                   imaging::kStyleOpaque);
        (void)m_surfaces.SelectSurface(kCompositeEntry);
    } else {
        (void)imaging::FillSurfaceRect(m_surfaces, kCompositeEntry, area, m_backColor);
    }
    SelectAt(m_surfaces, kCompositeEntry, area.left, area.top);
    // Drawn before the children, so a child at the border covers the edge.
    if (!m_userMode)
        DrawDesignEdge();

    gdi::HDC compositeDc = m_surfaces.Entry(kCompositeEntry)->dc;
    for (const HeldChild& record : HoldChildren()) {
        if (!record.visible || !imaging::XYWHOverlap(record.rect, area))
            continue;
        RectXYWH part = imaging::XYWHIntersect(area, record.rect);
        if (part.width <= 0 || part.height <= 0)
            continue;
        // For an area of 50 by 50 at 0,0 and a child of 20 by 20 at 40,40 the part is 10 by 10 at
        // 40,40. The clip binds GDI drawing only; a child writing through the bits has just the
        // rectangle in the request to go by.
        gdi::HRGN clip =
            gdi::CreateRectRgn(part.left, part.top, part.left + part.width, part.top + part.height);
        if (compositeDc && clip)
            gdi::SelectClipRgn(compositeDc, clip);
        (void)TalkTo(record.child.Get(), TalkPaint, TalkData(&part));
        // Removed after each child, or later GDI drawing in the composite would stay confined to
        // this child's part.
        if (compositeDc)
            gdi::SelectClipRgn(compositeDc, gdi::HRGN());
        // SelectClipRgn works with a copy of the region, so the handle still belongs to this loop.
        if (clip)
            gdi::DeleteObject(clip);
    }
    // Presented after the last child, so the window receives the finished area.
    if (dc)
        PresentArea(dc, area);
}

// On a 100 by 50 composite the shadow takes row 0 and column 0, the highlight row 49 and column
// 99. The highlight is filled last and so owns the top right and bottom left corners.
void BackdropEngine::DrawDesignEdge() {
    int32_t width = m_compositeRect.width;
    int32_t height = m_compositeRect.height;
    if (width <= 0 || height <= 0)
        return;
    // Fills of the composite's own entry: see ComposeArea.
    base::ColorRef shadow = gdi::GetSysColor(base::COLOR_3DDKSHADOW);
    base::ColorRef highlight = gdi::GetSysColor(base::COLOR_BTNHIGHLIGHT);
    (void)imaging::FillSurfaceRect(m_surfaces, kCompositeEntry, RectXYWH{0, 0, width, 1}, shadow);
    (void)imaging::FillSurfaceRect(m_surfaces, kCompositeEntry, RectXYWH{0, 0, 1, height}, shadow);
    (void)imaging::FillSurfaceRect(m_surfaces, kCompositeEntry, RectXYWH{0, height - 1, width, 1}, highlight);
    (void)imaging::FillSurfaceRect(m_surfaces, kCompositeEntry, RectXYWH{width - 1, 0, 1, height}, highlight);
}

// ---- hover ----

void BackdropEngine::BeginHover(const HoverRecord& record) {
    std::lock_guard guard(m_lock);
    // This backdrop is passed as the owner, which is what lets the destructor end its own hover
    // through EndHoverOf.
    BeginHoverOf(this, record);
}

void BackdropEngine::EndHover(IKavroTalk* child) {
    std::lock_guard guard(m_lock);
    // Matched by the child alone; the backdrop is not part of the test.
    EndHoverIfHeldBy(child);
}

} // namespace controls
