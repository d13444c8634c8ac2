#pragma once
// ScrollEngine: the scroll control's face engine. A scroll bar built from pictures kept in a
// surface set:
//
//   entry 0      the borrowed backdrop composite
//   entry 1      frame 0: the first arrow pressed (top or left), drawn while it is held
//   entry 2      frame 1: the second arrow pressed (bottom or right), likewise
//   entry 3      frame 2: the ruler (the track with the arrows painted into it)
//   entry 4 up   frames 3 and up: thumb pictures, one of them shown (thumbEntry)
//
// The engine keeps an integer value between minValue and maxValue (either may be the larger;
// `sign` turns the steps round for a reversed range), places the thumb along the track for it,
// hit-tests the pointer against the thumb, the arrows and the track on either side of the thumb,
// and turns presses, moves, releases and auto-repeat ticks into MouseActions. Positions and
// ranges are mapped onto pixels in 64-bit arithmetic, so no product of a value and a track
// length overflows; an empty range or a track of no pixels puts the thumb at the track's start
// and maps every drag to the minimum.
//
// Interface thread only.

#include "controls/child_frame/child_face.h"
#include "imaging/surfaces/surface_set.h"

#include <array>

namespace controls {

// The scroll's own MouseActions (second byte).
constexpr MouseActions kActionLineUp = 0x100;
constexpr MouseActions kActionLineDown = 0x200;
constexpr MouseActions kActionPageUp = 0x400;
constexpr MouseActions kActionPageDown = 0x800;
constexpr MouseActions kActionThumbTrack = 0x1000;
constexpr MouseActions kActionThumbRelease = 0x2000;
constexpr MouseActions kActionThumbChange = 0x4000;
constexpr MouseActions kActionThumbGrab = 0x8000;

// The held zone of auto-repeat (repeatKind).
constexpr int32_t kRepeatFirstArrow = 0x100;
constexpr int32_t kRepeatSecondArrow = 0x200;
constexpr int32_t kRepeatTrackBefore = 0x400;
constexpr int32_t kRepeatTrackAfter = 0x800;

// Hit zones of a point.
enum ScrollZone : int32_t {
    kZoneNone = 0,
    kZoneThumb = 1,
    kZoneFirstArrow = 2,
    kZoneSecondArrow = 3,
    kZoneTrackBefore = 4,
    kZoneTrackAfter = 5,
};

// Frame numbers of the parts.
constexpr int32_t kFrameFirstArrow = 0;
constexpr int32_t kFrameSecondArrow = 1;
constexpr int32_t kFrameRuler = 2;
constexpr int32_t kFirstThumbFrame = 3;

class ScrollEngine final : public ChildFace {
public:
    ScrollEngine();

    // ChildFace
    void FaceSetSurface(const SurfaceInfo* surface) override;
    // Releases the pictures, the interaction state and the part rectangles; the value, range,
    // steps, styles, position and the composite stay, so the bar becomes ready again as soon as
    // a ruler and a thumb are loaded.
    void FaceClear() override;
    void FacePaint(const RectXYWH& area) override;
    MouseActions FacePress(int32_t x, int32_t y) override;
    MouseActions FaceMove(int32_t x, int32_t y) override;
    MouseActions FaceRelease(int32_t x, int32_t y) override;
    void FaceSetPosition(int32_t x, int32_t y) override;
    void FaceSetVisible(bool visible) override { m_visible = visible; }
    uint32_t FaceState() const override;

    // One auto-repeat tick: the held zone's event bit, and the value stepped while the pointer
    // still holds the zone (the line step doubles every 16 ticks).
    [[nodiscard]] MouseActions RepeatStep();
    // A new press that repeats: the tick count starts again.
    void RestartRepeatCount() { m_repeatCount = 0; }
    // Clamps v into the range and makes it the value; when ready, places the thumb and adds
    // repaint and ThumbChange to `actions` if the value changed.
    void SetValue(int64_t v, MouseActions& actions);

    // Takes the checked frame as frame n (entry n + 1), which owns it from then on, and lays out.
    // Refused with 1005 when the entry does not exist; the frame then comes back.
    [[nodiscard]] imaging::FrameHandover StoreFrame(imaging::GlobalPtr<imaging::PackedDib> frame,
                                                    int32_t frameIndex);
    // Gives the set count + 1 entries (5 for a count outside 4 to 0x7FFFFFFE); new entries take
    // the key colour and, thumbs, the thumb style. The surface set's failure when it cannot.
    [[nodiscard]] base::Result<void> SetFrameCount(int32_t count);
    // The picture size of frame n (0, 0 without one).
    void FrameSize(int32_t frameIndex, int32_t& width, int32_t& height) const;
    bool FrameHasPicture(int32_t frameIndex) const;

    // The range; sign follows it. The value is not re-clamped (SetValue does that).
    void SetRange(int32_t minValue, int32_t maxValue);
    void SetLineInc(int32_t step) { m_lineInc = step; }
    void SetPageInc(int32_t step) { m_pageInc = step; }
    // Shows thumb frame n (entry n + 1) and lays out.
    void SetThumbFrame(int32_t frameIndex);
    // The ruler entry's draw style; lays out again when it changed.
    void SetRulerStyle(int32_t style);
    // 1 (keyed) or 2 (opaque) for every thumb entry; other values are ignored.
    void SetThumbStyle(int32_t style);
    void SetRulerClickStyle(int32_t style) { m_rulerClickStyle = style; }
    void SetThumbClickStyle(int32_t style) { m_thumbClickStyle = style; }
    // The key colour of every frame entry.
    void SetKeyColor(base::ColorRef colour);
    // Resamples the pictures so the bar fills width x height (AutoStretch); the first failure of a
    // part's resampling (the other parts are resampled all the same).
    [[nodiscard]] base::Result<void> StretchToSize(int32_t width, int32_t height);
    // Places the parts from the pictures' sizes and the value; ready when the ruler, the thumb
    // and the composite are there.
    void Layout();

    // The parts' union (what AutoSize fits the control to).
    RectXYWH BarExtent() const;

    // State.
    int32_t Value() const { return m_value; }
    int32_t MinValue() const { return m_minValue; }
    int32_t MaxValue() const { return m_maxValue; }
    int32_t Sign() const { return m_sign; }
    int32_t Track() const { return m_track; }
    int32_t ThumbEntry() const { return m_thumbEntry; }
    int32_t RepeatKind() const { return m_repeatKind; }
    int32_t RepeatCount() const { return m_repeatCount; }
    bool Ready() const { return m_ready; }
    bool Vertical() const { return m_vertical; }
    bool Dragging() const { return m_dragging; }
    bool Hovering() const { return m_hovering; }
    // A press on an arrow or the track is held (auto-repeat runs for it).
    bool HoldsRepeatZone() const;
    bool FirstArrowShown() const { return m_holds[kHoldFirstArrow].down; }
    bool SecondArrowShown() const { return m_holds[kHoldSecondArrow].down; }
    const RectXYWH& RulerRect() const { return m_ruler; }
    const RectXYWH& ThumbRect() const { return m_thumb; }
    const RectXYWH& FirstArrowRect() const { return m_arrow1; }
    const RectXYWH& SecondArrowRect() const { return m_arrow2; }
    int32_t ZoneAt(int32_t x, int32_t y) { return HitZone(x, y); }

    imaging::SurfaceSet& Surfaces() { return m_set; }
    const imaging::SurfaceSet& Surfaces() const { return m_set; }

private:
    // The zones a press holds (the arrows and the track on either side of the thumb), in the order
    // of kHeldZones in the source.
    enum HeldZoneIndex : size_t {
        kHoldFirstArrow,
        kHoldSecondArrow,
        kHoldTrackBefore,
        kHoldTrackAfter,
        kHeldZoneCount
    };
    struct HeldZone;
    static const HeldZone kHeldZones[kHeldZoneCount];
    // A held zone's press: pressed while the button that went down on it is held, down while the
    // pointer is on it too (the zone then steps the value and an arrow shows its pressed picture).
    struct Hold {
        bool pressed = false;
        bool down = false;
    };

    // The zone goes down: its event, its step (a repeat tick's step when `repeating`), the repeat
    // kind, and a repaint when an arrow's pressed picture appears.
    void StepZone(const HeldZone& zone, bool repeating, MouseActions& actions);
    // The step of a zone, in the value's direction: the line step (doubling while repeating) or
    // the page step.
    int64_t StepOf(const HeldZone& zone, bool repeating) const;
    // Whether an arrow's pressed picture is there to show.
    bool HasOverlay(const HeldZone& zone) const;
    // Whether the last pointer position lies beyond the thumb in the zone's direction.
    bool PointerBeyondThumb(const HeldZone& zone) const;
    int32_t HitZone(int32_t x, int32_t y);
    bool OnThumb(int32_t x, int32_t y);
    // The ruler's pixel condition: always true unless rulerClickStyle is 1 and the bar is ready.
    bool RulerPixelCounts(int32_t x, int32_t y);
    bool OverBar(int32_t x, int32_t y);
    // A move while the thumb is held: the value and the thumb follow the pointer.
    MouseActions DragThumb(int32_t x, int32_t y, int32_t zone, MouseActions actions);
    [[nodiscard]] base::Result<void> ResizeEntry(int32_t entry, int64_t width, int64_t height);
    // The thumb's offset along the track for a value (0 for an empty range or track).
    int32_t ThumbOffset(int64_t v) const;
    void PlaceThumb();
    void PartSize(int32_t entry, int32_t& width, int32_t& height) const;
    bool EntryHasPicture(int32_t entry) const;
    void UpdatePresence();
    void PaintPart(int32_t entry, const RectXYWH& part, const RectXYWH& area);
    int64_t LineStep() const;
    int32_t ArrowLength1() const { return m_vertical ? m_arrow1.height : m_arrow1.width; }
    int32_t ArrowLength2() const { return m_vertical ? m_arrow2.height : m_arrow2.width; }

    imaging::SurfaceSet m_set;
    bool m_hasRuler = false;
    bool m_hasThumb = false;
    bool m_hasComposite = false;
    bool m_ready = false;
    bool m_hasArrow1 = false;
    bool m_hasArrow2 = false;
    std::array<Hold, kHeldZoneCount> m_holds{};
    bool m_dragging = false;
    bool m_overTrack = false;
    bool m_hovering = false;
    bool m_pressedAny = false;
    bool m_visible = true;
    int32_t m_lastX = 0;
    int32_t m_lastY = 0;
    RectXYWH m_ruler;
    RectXYWH m_thumb;
    RectXYWH m_arrow1;
    RectXYWH m_arrow2;
    RectXYWH m_spare; // cleared with the others, not otherwise used
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_repeatKind = 0;
    int32_t m_repeatCount = 0;
    bool m_vertical = false;
    int32_t m_rulerClickStyle = 1;
    int32_t m_thumbClickStyle = 1;
    int32_t m_grabDX = 0;
    int32_t m_grabDY = 0;
    int32_t m_track = 0;
    int32_t m_thumbEntry = 4;
    int32_t m_thumbStyle = imaging::kStyleKeyed;
    int32_t m_lineInc = 1;
    int32_t m_pageInc = 10;
    int32_t m_value = 0;
    int32_t m_minValue = 0;
    int32_t m_maxValue = 100;
    int32_t m_sign = 1;
    base::ColorRef m_keyColor = 0xFF00FF;
    int32_t m_rulerStyle = imaging::kStyleKeyed;
};

} // namespace controls
