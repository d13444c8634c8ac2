#pragma once
// TalkChild: a backdrop child for tests. It answers IKavroTalk, records every request it gets
// (with copies of the records that came with it), keeps the composite that 256 hands it and
// paints itself, on 258, as a solid colour into the part of the composite it is asked for. Its
// Send... helpers talk to a backdrop the way a child control does, with records on the stack,
// and it keeps the child's side of the registration as a control does (talk_interfaces.h): from
// SendAttach to SendDetach it holds the backdrop by counted reference, and one still attached
// when it goes detaches from its destructor.
// Interface thread only.

#include "controls/talk/talk_interfaces.h"
#include "platform/base/display.h"

#include <functional>
#include <vector>

namespace talk_child {

using controls::RectXYWH;

struct TalkCall {
    uint32_t request = 0;
    uintptr_t data = 0;
    RectXYWH rect;                 // 258: the area to paint
    controls::SurfaceInfo surface; // 256: the composite (all empty for 0)
};

class TalkChild final : public com::Object<controls::IKavroTalk> {
public:
    static com::ComPtr<TalkChild> Create(base::ColorRef colour);

    // IKavroTalk
    base::HRESULT CallControl(uint32_t request, uintptr_t data) override;

    const std::vector<TalkCall>& Calls() const { return m_calls; }
    std::vector<uint32_t> Requests() const;
    void ClearCalls() { m_calls.clear(); }
    // The areas of the 258 requests, in order.
    std::vector<RectXYWH> PaintedAreas() const;
    // Runs after each request is recorded (to talk back from inside a call).
    std::function<void(const TalkCall&)> onCall;

    base::ColorRef Colour() const { return m_colour; }
    const controls::SurfaceInfo& Surface() const { return m_surface; }
    int32_t Updates() const { return m_updates; }

    // Requests to a backdrop, each with its record on the stack for the call only.
    base::HRESULT SendAttach(controls::IBackTalk* backdrop, RectXYWH rect, int32_t zLevel,
                             int32_t visible = 1);
    base::HRESULT SendDetach(controls::IBackTalk* backdrop);
    base::HRESULT SendVisible(controls::IBackTalk* backdrop, int32_t visible);
    base::HRESULT SendMove(controls::IBackTalk* backdrop, RectXYWH rect);
    base::HRESULT SendZLevel(controls::IBackTalk* backdrop, int32_t zLevel);
    base::HRESULT SendUpdate(controls::IBackTalk* backdrop, RectXYWH rect, int32_t zLevel, int32_t visible,
                             int32_t paintNow, int32_t revealOld);
    base::HRESULT SendHoverBegin(controls::IBackTalk* backdrop, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom);

    ~TalkChild() override;

private:
    explicit TalkChild(base::ColorRef colour) : m_colour(colour) {}

    base::ColorRef m_colour;
    controls::SurfaceInfo m_surface;
    int32_t m_updates = -1;
    std::vector<TalkCall> m_calls;
    // The backdrop of the last attach, until the detach.
    com::ComPtr<controls::IBackTalk> m_attachedTo;
};

} // namespace talk_child
