#pragma once
// ButtonFace: the button control's face engine. Its surface set holds the borrowed backdrop
// composite in entry 0 and frame n in entry n + 1; an up entry and a down entry (UpFrame + 1,
// DownFrame + 1) are the two pictures it shows. A press shows the down picture while the pointer
// stays on the button (a pressed button pops up when the pointer leaves it and goes down again
// when it comes back); a release on the button clicks. A latched button stays down after its
// first press until UnlatchButton. The caption is written over the picture, centred and word
// wrapped, over its shadow copies, moved by (1, 1) while down; a highlight outline shows while
// the pointer is over a highlighted button, or always.
//
// Interface thread only.

#include "controls/child_frame/child_face.h"
#include "imaging/frames/packed_dib.h"
#include "imaging/surfaces/surface_set.h"
#include "platform/gdi/gdi_types.h"

#include <string>

namespace controls {

class ButtonFace final : public ChildFace {
public:
    ButtonFace();

    // ChildFace
    void FaceSetSurface(const SurfaceInfo* surface) override;
    void FaceClear() override;
    void FacePaint(const RectXYWH& area) override;
    MouseActions FacePress(int32_t x, int32_t y) override;
    MouseActions FaceMove(int32_t x, int32_t y) override;
    // A latched button's release runs no step and fires nothing (it answers 0).
    MouseActions FaceRelease(int32_t x, int32_t y) override;
    void FaceSetPosition(int32_t x, int32_t y) override;
    void FaceSetVisible(bool visible) override { m_visible = visible; }
    uint32_t FaceState() const override;

    // Takes the checked frame as frame n (entry n + 1), which owns it from then on; a null frame
    // releases the entry. `visibleChanged` tells whether the picture on show changed. Refused with
    // 1005 when the entry does not exist; the frame then comes back.
    [[nodiscard]] imaging::FrameHandover StoreFrame(imaging::GlobalPtr<imaging::PackedDib> frame,
                                                    int32_t frameIndex, bool& visibleChanged);
    // Gives the set count + 1 entries (3 for a count outside 2 to 0x7FFFFFFE); new entries get
    // the key colour and back style. The surface set's failure when it cannot.
    [[nodiscard]] base::Result<void> SetFrameCount(int32_t count);
    // The entries shown up and down (UpFrame + 1, DownFrame + 1). Whether they hold a picture,
    // the readiness and the size follow the entries' contents.
    void SetUpEntry(int32_t entry);
    void SetDownEntry(int32_t entry);
    // Raises a latched (pressed) button; true when it was shown down and needs a repaint.
    bool Unlatch();
    // Releases every frame entry and resets the pictures' flags, the interaction state and the
    // up and down entries (1 and 2).
    void ReleaseFrames();

    // Draws the caption on `dc` within `bounds` (the design look: centred in the window).
    void PaintDesignCaption(gdi::HDC dc, const gdi::Rect& bounds);

    void SetCaption(std::string caption) { m_caption = std::move(caption); }
    const std::string& Caption() const { return m_caption; }
    // The font is not owned: the control keeps it alive while it is set.
    void SetFont(gdi::HFONT font) { m_font = font; }
    void SetClickStyle(int32_t style);
    void SetBackStyle(int32_t style);
    void SetKeyColor(base::ColorRef colour);
    void SetHiLite(bool on);
    void SetForceHiLite(bool on) { m_forceHiLite = on; }
    void SetLatch(bool on) { m_latch = on; }
    void SetShadowText(bool on) { m_shadowText = on; }
    void SetHiLiteWidth(int32_t width) { m_hiLiteWidth = width; }
    void SetTextColor(base::ColorRef colour) { m_textColor = colour; }
    void SetHiLiteColor(base::ColorRef colour) { m_hiLiteColor = colour; }

    // The caption's rectangle as the paint step computes it, measured on `dc`.
    gdi::Rect CaptionRect(gdi::HDC dc) const;
    bool EntryHasPicture(int32_t entry) const;
    // The size of entry n's picture (0, 0 without one).
    void EntrySize(int32_t entry, int32_t& width, int32_t& height) const;

    imaging::SurfaceSet& Surfaces() { return m_set; }
    const imaging::SurfaceSet& Surfaces() const { return m_set; }
    RectXYWH ButtonRect() const { return RectXYWH{m_x, m_y, m_width, m_height}; }
    int32_t UpEntry() const { return m_upEntry; }
    int32_t DownEntry() const { return m_downEntry; }
    bool HasUp() const { return m_hasUp; }
    bool HasDown() const { return m_hasDown; }
    bool Pressed() const { return m_pressed; }
    bool ShownDown() const { return m_shownDown; }
    bool Lit() const { return m_lit; }
    bool Latched() const { return m_latch; }
    // The entry on show: the down entry when shown down with a down picture, else the up entry.
    int32_t ShownEntry() const { return (m_shownDown && m_hasDown) ? m_downEntry : m_upEntry; }

private:
    void UpdateReadiness();
    bool HitTest(int32_t x, int32_t y);
    // Gives entry n the face's back style and key colour.
    void StyleEntry(int32_t index);
    void DrawCaption(gdi::HDC dc, gdi::HPALETTE palette);

    imaging::SurfaceSet m_set;
    bool m_hasUp = false;
    bool m_hasDown = false;
    bool m_hasComposite = false;
    bool m_ready = false;
    bool m_pointerInside = false;
    bool m_pressed = false;
    bool m_shownDown = false;
    bool m_visible = true;
    bool m_hiLite = false;
    bool m_lit = false;
    bool m_forceHiLite = false;
    bool m_latch = false;
    bool m_shadowText = false;
    gdi::HFONT m_font;
    std::string m_caption;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_clickStyle = 1;
    int32_t m_backStyle = imaging::kStyleKeyed;
    int32_t m_hiLiteWidth = 2;
    int32_t m_upEntry = 1;
    int32_t m_downEntry = 2;
    base::ColorRef m_textColor = 0;
    base::ColorRef m_hiLiteColor = 0;
    base::ColorRef m_keyColor = 0xFF00FF;
};

} // namespace controls
