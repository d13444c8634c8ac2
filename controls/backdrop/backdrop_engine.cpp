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

bool HasImage(const imaging::Surface* entry) {
    return entry && entry->header && entry->bits;
}

// Select the entry and set its origin; the engine's entries always exist.
void SelectAt(imaging::SurfaceSet& set, int32_t index, int32_t x, int32_t y) {
    (void)set.SelectSurface(index);
    set.SetSurfaceOrigin(x, y);
}

// A colour table in a locked block of its own, the form surfaces take.
base::Result<RgbQuad*> CopyTableToBlock(const std::array<RgbQuad, 256>& table) {
    base::HGLOBAL block = base::GlobalAlloc(imaging::kColorTableSize);
    void* data = block ? base::GlobalLock(block) : nullptr;
    if (!data) {
        if (block)
            base::GlobalFree(block);
        return base::Failure{imaging::ErrOutOfMemory};
    }
    std::copy(table.begin(), table.end(), static_cast<RgbQuad*>(data));
    return static_cast<RgbQuad*>(data);
}

} // namespace

base::HRESULT TalkTo(IKavroTalk* child, uint32_t request, uintptr_t data) {
    if (!child)
        return base::InterfaceError(imaging::ErrCommunicating);
    return child->CallControl(request, data);
}

BackdropEngine::BackdropEngine() {
    (void)m_surfaces.InitSurfaceSet(2);
}

BackdropEngine::~BackdropEngine() {
    std::lock_guard guard(m_lock);
    EndHoverOf(this);
    m_children.clear();
    m_dirty.clear();
    m_customTable.reset();
    m_surfaces.ReleaseSurfaceSet();
}

bool BackdropEngine::HasFrame() const {
    return HasImage(m_surfaces.Entry(kFrameEntry));
}

bool BackdropEngine::CompositeReady() const {
    return m_ready != 0 && HasImage(m_surfaces.Entry(kCompositeEntry));
}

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

int BackdropEngine::CreateComposite(int32_t width, int32_t height) {
    std::lock_guard guard(m_lock);
    base::Result<PackedDib*> blankResult = imaging::CreateBlankDib(width, height, 8);
    if (!blankResult)
        return blankResult.Error();
    GlobalPtr<PackedDib> blank(*blankResult);

    GlobalPtr<RgbQuad> stockTable;
    const RgbQuad* table = m_customTable.get();
    const imaging::Surface* frame = m_surfaces.Entry(kFrameEntry);
    if (!table && HasImage(frame) && frame->header->bmiHeader.biBitCount == 8)
        table = imaging::DibColorTable(frame->header);
    if (!table) {
        base::Result<RgbQuad*> stock = imaging::StockPaletteTable();
        if (!stock)
            return stock.Error();
        stockTable.reset(*stock);
        table = stockTable.get();
    }

    (void)m_surfaces.SelectSurface(kCompositeEntry);
    m_surfaces.FreeSurface();
    m_ready = 0;
    m_compositeRect = RectXYWH{0, 0, width, height};
    int created = m_surfaces.CreateSurfaceFromDib(blank.get(), imaging::DibBits(blank.get()), table);
    if (created == imaging::kNoError && HasImage(m_surfaces.Entry(kCompositeEntry)))
        m_ready = 1;
    return created;
}

int BackdropEngine::LoadBackdropFrame(PackedDib* frame) {
    std::lock_guard guard(m_lock);
    if (!frame) {
        ClearBackdropEngine();
        return imaging::kNoError;
    }
    GlobalPtr<PackedDib> owned(frame);

    // On a palette display the composite takes the frame's colours: the frame's table (or its
    // optimised palette) stands in as the custom table for one rebuild.
    bool paletteDisplay = base::CurrentDisplay()->bitsPerPixel == 8;
    if (paletteDisplay && !m_customTable) {
        std::array<RgbQuad, 256> frameTable{};
        int tabled = imaging::kNoError;
        if (frame->bmiHeader.biBitCount == 8)
            std::copy_n(imaging::DibColorTable(frame), 256, frameTable.begin());
        else
            tabled = imaging::BuildOptimizedPalette(frame, frameTable);
        if (tabled == imaging::kNoError) {
            base::Result<RgbQuad*> block = CopyTableToBlock(frameTable);
            if (block) {
                m_customTable.reset(*block);
                (void)CreateComposite(m_compositeRect.width, m_compositeRect.height);
                m_customTable.reset();
            }
        }
    }

    (void)m_surfaces.SelectSurface(kFrameEntry);
    m_surfaces.FreeSurface();
    int created = m_surfaces.CreateSurfaceFromDib(frame, imaging::DibBits(frame), m_customTable.get());
    (void)m_surfaces.SelectSurface(kCompositeEntry);
    if (created == imaging::kNoError && HasFrame()) {
        m_ready = 1;
        return imaging::kNoError;
    }
    // The composite the children hold must never be left freed while they may still paint into
    // it: rebuild it at its size and hand the new one round.
    (void)m_surfaces.SelectSurface(kFrameEntry);
    m_surfaces.FreeSurface();
    (void)m_surfaces.SelectSurface(kCompositeEntry);
    m_surfaces.FreeSurface();
    m_ready = 0;
    if (m_compositeRect.width > 0 && m_compositeRect.height > 0 &&
        CreateComposite(m_compositeRect.width, m_compositeRect.height) == imaging::kNoError)
        BroadcastSurface(true, false);
    return created != imaging::kNoError ? created : imaging::ErrOutOfMemory;
}

int BackdropEngine::SetBackdropPalette(imaging::RiffPalette* riff) {
    if (!riff)
        return imaging::kNoError;
    base::Result<RgbQuad*> table = imaging::RiffToColorTable(riff);
    if (!table) {
        // The palette was taken: a block refused by the reader is freed here.
        imaging::FreeGlobalPtr(riff);
        return table.Error();
    }
    std::lock_guard guard(m_lock);
    m_customTable.reset(*table);
    if (HasImage(m_surfaces.Entry(kCompositeEntry)) && !HasFrame() &&
        base::CurrentDisplay()->bitsPerPixel == 8) {
        (void)CreateComposite(m_compositeRect.width, m_compositeRect.height);
        BroadcastSurface(true, false);
        RectXYWH whole = m_compositeRect;
        RepaintBackdrop(gdi::HDC(), &whole);
        RepaintBackdrop(gdi::HDC(), nullptr);
    }
    return imaging::kNoError;
}

int BackdropEngine::ResizeFrame(int32_t width, int32_t height) {
    std::lock_guard guard(m_lock);
    (void)m_surfaces.SelectSurface(kFrameEntry);
    int resized = imaging::ResizeSurface(m_surfaces, width, height);
    (void)m_surfaces.SelectSurface(kCompositeEntry);
    return resized;
}

void BackdropEngine::PaintBackdrop(gdi::HDC dc) {
    std::lock_guard guard(m_lock);
    if (!CompositeReady() || !dc)
        return;
    PresentArea(dc, RectXYWH{0, 0, m_compositeRect.width, m_compositeRect.height});
}

void BackdropEngine::PresentArea(gdi::HDC dc, const RectXYWH& area) {
    SelectAt(m_surfaces, kCompositeEntry, area.left, area.top);
    (void)imaging::PresentWithWipe(m_surfaces, dc, area);
}

// ---- children ----

ChildRecord* BackdropEngine::FindChild(IKavroTalk* child) {
    if (!child)
        return nullptr;
    for (ChildRecord& record : m_children)
        if (record.child.Get() == child)
            return &record;
    return nullptr;
}

void BackdropEngine::RemoveChild(IKavroTalk* child) {
    std::erase_if(m_children, [child](const ChildRecord& record) { return record.child.Get() == child; });
}

void BackdropEngine::InsertChild(ChildRecord record) {
    RemoveChild(record.child.Get());
    // A new record goes before the first of equal or greater level: beneath earlier records of
    // the same level.
    auto place = std::find_if(m_children.begin(), m_children.end(),
                              [&](const ChildRecord& existing) { return existing.zLevel >= record.zLevel; });
    m_children.insert(place, std::move(record));
}

void BackdropEngine::AttachChild(gdi::HDC dc, const ChildState& state) {
    std::lock_guard guard(m_lock);
    if (!state.child || !state.rect)
        return;
    ChildRecord record{com::ComPtr<IKavroTalk>(state.child), *state.rect, state.zLevel, state.visible};
    for (const ChildRecord& existing : m_children)
        if (existing.child.Get() == state.child && !(existing.rect == record.rect))
            AddDirtyRect(existing.rect);
    if (CompositeReady()) {
        SurfaceInfo info = CompositeInfo();
        (void)TalkTo(state.child, TalkSetSurface, TalkData(&info));
    }
    (void)TalkTo(state.child, TalkUpdates, static_cast<uintptr_t>(m_updates));
    RectXYWH rect = record.rect;
    InsertChild(std::move(record));
    RepaintBackdrop(dc, &rect);
    RestackChildren();
}

void BackdropEngine::DetachChild(gdi::HDC dc, IKavroTalk* child) {
    std::lock_guard guard(m_lock);
    ChildRecord* record = FindChild(child);
    if (!record)
        return;
    // Keep the child alive until the repaint is done: the list's reference goes now.
    com::ComPtr<IKavroTalk> keep = record->child;
    RectXYWH last = record->rect;
    RemoveChild(child);
    RepaintBackdrop(dc, &last);
}

void BackdropEngine::SetChildVisible(gdi::HDC dc, IKavroTalk* child, int32_t visible) {
    std::lock_guard guard(m_lock);
    ChildRecord* record = FindChild(child);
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
    if (!record->visible || old == rect) {
        record->rect = rect;
        return;
    }
    RectXYWH area = rect;
    if (imaging::XYWHOverlap(old, rect))
        area = imaging::XYWHUnion(old, rect);
    else
        AddDirtyRect(old);
    record->rect = rect;
    RepaintBackdrop(dc, &area);
}

void BackdropEngine::SetChildZLevel(gdi::HDC dc, IKavroTalk* child, int32_t zLevel) {
    std::lock_guard guard(m_lock);
    ChildRecord* record = FindChild(child);
    if (!record)
        return;
    if (record->zLevel != zLevel) {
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
    bool wasVisible = record->visible != 0;
    bool changed = false;

    if (record->visible != state.visible) {
        record->visible = state.visible;
        changed = true;
    }
    RectXYWH area = newRect;
    bool moved = !(old == newRect);
    if (record->visible && moved) {
        if (imaging::XYWHOverlap(old, newRect)) {
            area = imaging::XYWHUnion(old, newRect);
        } else {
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
        ChildRecord restacked = *record;
        restacked.zLevel = state.zLevel;
        InsertChild(std::move(restacked));
        RestackChildren();
        changed = true;
    }
    if (!changed)
        return;
    if (state.paintNow) {
        RepaintBackdrop(dc, &area);
        return;
    }
    AddDirtyRect(area);
    RepaintBackdrop(gdi::HDC(), nullptr);
    if (dc && state.revealOld && CompositeReady()) {
        gdi::HRGN reveal = gdi::CreateRectRgn(old.left, old.top, old.left + old.width, old.top + old.height);
        gdi::HRGN covered = gdi::CreateRectRgn(newRect.left, newRect.top, newRect.left + newRect.width,
                                               newRect.top + newRect.height);
        if (reveal && covered && gdi::CombineRgn(reveal, reveal, covered, gdi::RGN_DIFF) != gdi::RGN_ERROR) {
            gdi::SelectClipRgn(dc, reveal);
            PresentArea(dc, old);
            gdi::SelectClipRgn(dc, gdi::HRGN());
        }
        if (reveal)
            gdi::DeleteObject(reveal);
        if (covered)
            gdi::DeleteObject(covered);
    }
}

void BackdropEngine::BroadcastSurface(bool sendSurface, bool sendUpdates) {
    std::lock_guard guard(m_lock);
    std::vector<ChildRecord> children = m_children;
    SurfaceInfo info = CompositeInfo();
    for (const ChildRecord& record : children) {
        if (sendSurface)
            (void)TalkTo(record.child.Get(), TalkSetSurface, TalkData(&info));
        if (sendUpdates)
            (void)TalkTo(record.child.Get(), TalkUpdates, static_cast<uintptr_t>(m_updates));
    }
}

void BackdropEngine::RestackChildren() {
    std::lock_guard guard(m_lock);
    if (m_updates == 0 && m_userMode == 1)
        return;
    std::vector<ChildRecord> children = m_children;
    for (auto record = children.rbegin(); record != children.rend(); ++record)
        (void)TalkTo(record->child.Get(), TalkRestack, 0);
}

void BackdropEngine::ClearBackdropEngine() {
    std::lock_guard guard(m_lock);
    // The forgotten children must not keep drawing into the composite that goes now.
    std::vector<ChildRecord> children = std::move(m_children);
    m_children.clear();
    for (const ChildRecord& record : children)
        (void)TalkTo(record.child.Get(), TalkSetSurface, 0);
    for (int32_t index : {kCompositeEntry, kFrameEntry}) {
        (void)m_surfaces.SelectSurface(index);
        m_surfaces.FreeSurface();
    }
    (void)m_surfaces.SelectSurface(kCompositeEntry);
    m_children.clear();
    m_dirty.clear();
    m_ready = 0;
}

// ---- dirty areas and composition ----

void BackdropEngine::AddDirtyRect(const RectXYWH& rect) {
    std::lock_guard guard(m_lock);
    MergeDirtyRect(m_dirty, rect);
}

void BackdropEngine::RepaintBackdrop(gdi::HDC dc, const RectXYWH* rect) {
    std::lock_guard guard(m_lock);
    if (!CompositeReady())
        return;
    if (!dc && rect) {
        AddDirtyRect(*rect);
        return;
    }
    if (m_updates == 1 || m_userMode == 0) {
        if (rect)
            ComposeArea(*rect, dc);
        // Composing may call children that mark further areas dirty; take the list as it is now.
        std::vector<RectXYWH> dirty;
        dirty.swap(m_dirty);
        for (const RectXYWH& area : dirty)
            ComposeArea(area, dc);
    } else if (rect) {
        AddDirtyRect(*rect);
    }
}

void BackdropEngine::ComposeArea(const RectXYWH& area, gdi::HDC dc) {
    if (!CompositeReady())
        return;
    if (HasFrame()) {
        int32_t frameWidth = 0;
        int32_t frameHeight = 0;
        (void)m_surfaces.SelectSurface(kFrameEntry);
        m_surfaces.GetSurfaceSize(&frameWidth, &frameHeight);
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
    if (m_userMode == 0)
        DrawDesignEdge();

    gdi::HDC compositeDc = m_surfaces.Entry(kCompositeEntry)->dc;
    std::vector<ChildRecord> children = m_children;
    for (const ChildRecord& record : children) {
        if (!record.visible || !imaging::XYWHOverlap(record.rect, area))
            continue;
        RectXYWH part = imaging::XYWHIntersect(area, record.rect);
        if (part.width <= 0 || part.height <= 0)
            continue;
        gdi::HRGN clip =
            gdi::CreateRectRgn(part.left, part.top, part.left + part.width, part.top + part.height);
        if (compositeDc && clip)
            gdi::SelectClipRgn(compositeDc, clip);
        (void)TalkTo(record.child.Get(), TalkPaint, TalkData(&part));
        if (compositeDc)
            gdi::SelectClipRgn(compositeDc, gdi::HRGN());
        if (clip)
            gdi::DeleteObject(clip);
    }
    if (dc)
        PresentArea(dc, area);
}

void BackdropEngine::DrawDesignEdge() {
    int32_t width = m_compositeRect.width;
    int32_t height = m_compositeRect.height;
    if (width <= 0 || height <= 0)
        return;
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
    BeginHoverOf(this, record);
}

void BackdropEngine::EndHover(IKavroTalk* child) {
    std::lock_guard guard(m_lock);
    EndHoverIfHeldBy(child);
}

} // namespace controls
