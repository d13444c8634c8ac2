#pragma once
// ImageFace: the image control's face engine. Its surface set holds the borrowed backdrop
// composite in entry 0 and frame n in entry n + 1. The face draws the current frame into the
// composite (colour-keyed or opaque), hit-tests the pointer against the picture (its opaque
// pixels under click style 1) and against rectangular hot spots, and draws a highlight outline.
//
// Interface thread only.

#include "controls/child_frame/child_face.h"
#include "imaging/surfaces/surface_set.h"

#include <vector>

namespace controls {

class ImageFace final : public ChildFace {
public:
    ImageFace();

    // ChildFace
    void FaceSetSurface(const SurfaceInfo* surface) override;
    void FaceClear() override;
    void FacePaint(const RectXYWH& area) override;
    MouseActions FacePress(int32_t x, int32_t y) override;
    MouseActions FaceMove(int32_t x, int32_t y) override;
    MouseActions FaceRelease(int32_t x, int32_t y) override;
    void FaceSetPosition(int32_t x, int32_t y) override;
    void FaceSetVisible(bool visible) override { m_visible = visible; }
    uint32_t FaceState() const override;

    // Takes the checked frame as frame n (entry n + 1), which owns it from then on. Refused with
    // 1005 when the entry does not exist; the frame then comes back.
    [[nodiscard]] imaging::FrameHandover StoreFrame(imaging::GlobalPtr<imaging::PackedDib> frame,
                                                    int32_t frameIndex);
    // Selects frame n as the shown one; 1005 when its entry does not exist.
    [[nodiscard]] base::Result<void> SelectFrame(int32_t frameIndex);
    // Gives the set count + 1 entries (2 for a count outside 1 to 0x7FFFFFFE); new entries get
    // the key colour and back style. The surface set's failure when it cannot.
    [[nodiscard]] base::Result<void> SetFrameCount(int32_t count);
    // The size of frame n's picture (0, 0 without one).
    void FrameSize(int32_t frameIndex, int32_t& width, int32_t& height) const;
    bool FrameHasPicture(int32_t frameIndex) const;
    // Releases frame n's picture (the entry stays).
    void ReleaseFrame(int32_t frameIndex);

    void SetClickStyle(int32_t style);
    void SetBackStyle(int32_t style);
    void SetKeyColor(base::ColorRef colour);
    void SetHiLite(bool on) { m_hiLite = on; }
    void SetHiLiteColor(base::ColorRef colour) { m_hiLiteColor = colour; }
    void SetHiLiteWidth(int32_t width) { m_hiLiteWidth = width; }
    // n entries, existing ones kept, new ones zero; 0 or a negative n: no table.
    void SetHotSpotCount(int32_t count);
    // The hot-spot table (empty when there is none).
    std::vector<RectXYWH>& HotSpots() { return m_hotSpots; }

    imaging::SurfaceSet& Surfaces() { return m_set; }
    const imaging::SurfaceSet& Surfaces() const { return m_set; }
    int32_t FrameEntry() const { return m_frameEntry; }
    RectXYWH PictureRect() const { return RectXYWH{m_x, m_y, m_width, m_height}; }
    bool Lit() const { return m_lit; }
    int32_t CurrentRegion() const { return m_currentRegion; }
    // Recomputes hasFrame and readiness from the current frame's entry.
    void UpdateReadiness();

private:
    bool HitTest(int32_t x, int32_t y);
    // Gives entry n the face's back style and key colour.
    void StyleEntry(int32_t index);
    int32_t RegionAt(int32_t x, int32_t y) const;
    bool HasHotSpots() const { return !m_hotSpots.empty(); }
    void DrawHighlight();

    imaging::SurfaceSet m_set;
    bool m_hasFrame = false;
    bool m_hasComposite = false;
    bool m_ready = false;
    bool m_inRegion = false;
    bool m_regionPressed = false;
    bool m_pointerInside = false;
    bool m_pressed = false;
    bool m_visible = true;
    bool m_hiLite = false;
    bool m_lit = false;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<RectXYWH> m_hotSpots;
    int32_t m_clickStyle = 1;
    int32_t m_hiLiteWidth = 2;
    int32_t m_currentRegion = 0;
    int32_t m_backStyle = imaging::kStyleKeyed;
    int32_t m_frameEntry = 1;
    base::ColorRef m_hiLiteColor = 0;
    base::ColorRef m_keyColor = 0xFF00FF;
};

} // namespace controls
