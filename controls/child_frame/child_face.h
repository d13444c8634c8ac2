#pragma once
// ChildFace: what the shared child-control frame asks of a control's face engine, the part that
// draws the control into the backdrop's composite and hit-tests the pointer. Each control embeds
// its own face (image, button, label, scroll). Pointer coordinates are in the parent window's
// client coordinates (the control's window coordinates plus its left and top).
//
// Interface thread only.

#include "controls/child_frame/mouse_actions.h"
#include "controls/talk/talk_interfaces.h"

namespace controls {

class ChildFace {
public:
    virtual ~ChildFace() = default;

    // Entry 0 becomes a borrowed view of the composite, or is released when `surface` is null.
    virtual void FaceSetSurface(const SurfaceInfo* surface) = 0;
    // Frees the face's pictures (every entry but the composite) and its interaction state.
    virtual void FaceClear() = 0;
    // Draws the control into the composite within `area`.
    virtual void FacePaint(const RectXYWH& area) = 0;
    [[nodiscard]] virtual MouseActions FacePress(int32_t x, int32_t y) = 0;
    [[nodiscard]] virtual MouseActions FaceMove(int32_t x, int32_t y) = 0;
    [[nodiscard]] virtual MouseActions FaceRelease(int32_t x, int32_t y) = 0;
    virtual void FaceSetPosition(int32_t x, int32_t y) = 0;
    virtual void FaceSetVisible(bool visible) = 0;
    // kFaceCompositeAttached, kFaceReady and the face's own bits.
    virtual uint32_t FaceState() const = 0;

    bool FaceReady() const { return (FaceState() & kFaceReady) != 0; }
};

} // namespace controls
