/*
 * Plays the child's end of the talk between a backdrop and its controls. Requests from the
 * backdrop arrive in CallControl, which acts on them, records a copy and then runs onCall; the
 * Send methods go the other way. SendAttach and SendDetach also maintain m_attachedTo, which tells
 * the destructor whether a detach is still owed.
 */
#include "tests/support/talk_child/talk_child.h"

#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"

namespace talk_child {

using controls::ChildState;
using controls::TalkData;

com::ComPtr<TalkChild> TalkChild::Create(base::ColorRef colour) {
    return com::ComPtr<TalkChild>(new TalkChild(colour));
}

// Requests it does not know are recorded as well and answered with S_OK, like the rest.
base::HRESULT TalkChild::CallControl(uint32_t request, uintptr_t data) {
    TalkCall call;
    call.request = request;
    call.data = data;
    if (request == controls::TalkSetSurface) {
        if (data)
            call.surface = *controls::TalkRecord<controls::SurfaceInfo>(data);
        // With data 0 the surface in the call is still empty, so this also drops the old
        // composite, and later paint requests are recorded without drawing.
        m_surface = call.surface;
    } else if (request == controls::TalkPaint && data) {
        call.rect = *controls::TalkRecord<RectXYWH>(data);
        if (m_surface.dc) {
            gdi::HBRUSH brush = gdi::CreateSolidBrush(m_colour);
            // The request gives width and height but the fill wants edges: left 10 and width 30
            // make right 40.
            gdi::FillRect(m_surface.dc,
                          gdi::Rect{call.rect.left, call.rect.top, call.rect.left + call.rect.width,
                                    call.rect.top + call.rect.height},
                          brush);
            gdi::DeleteObject(brush);
        }
    } else if (request == controls::TalkUpdates) {
        m_updates = static_cast<int32_t>(data);
    }
    // Recorded before onCall runs, so the callback finds this request already in Calls().
    m_calls.push_back(call);
    if (onCall)
        onCall(m_calls.back());
    return base::S_OK;
}

std::vector<uint32_t> TalkChild::Requests() const {
    std::vector<uint32_t> requests;
    for (const TalkCall& call : m_calls)
        requests.push_back(call.request);
    return requests;
}

std::vector<RectXYWH> TalkChild::PaintedAreas() const {
    std::vector<RectXYWH> areas;
    for (const TalkCall& call : m_calls)
        if (call.request == controls::TalkPaint)
            areas.push_back(call.rect);
    return areas;
}

TalkChild::~TalkChild() {
    if (m_attachedTo)
        (void)SendDetach(m_attachedTo.Get());
}

base::HRESULT TalkChild::SendAttach(controls::IBackTalk* backdrop, RectXYWH rect, int32_t zLevel,
                                    int32_t visible) {
    // Held before the call, so the child already counts as attached while the backdrop handles the
    // request.
    m_attachedTo = com::ComPtr<controls::IBackTalk>(backdrop);
    ChildState state{this, &rect, zLevel, visible, 0, 0};
    return backdrop->CallControl(controls::TalkAttach, TalkData(&state));
}

base::HRESULT TalkChild::SendDetach(controls::IBackTalk* backdrop) {
    // The registration ends here; the backdrop is let go after the call.
    com::ComPtr<controls::IBackTalk> held = std::move(m_attachedTo);
    // Detach passes the child's interface pointer itself and no ChildState. The explicit template
    // argument converts this to the IKavroTalk base first, so that its address is what gets sent.
    return backdrop->CallControl(controls::TalkDetach, TalkData<controls::IKavroTalk>(this));
}

base::HRESULT TalkChild::SendVisible(controls::IBackTalk* backdrop, int32_t visible) {
    // The fields that this request does not set are left null or 0; the move and z-level requests
    // do the same.
    ChildState state{this, nullptr, 0, visible, 0, 0};
    return backdrop->CallControl(controls::TalkSetVisible, TalkData(&state));
}

base::HRESULT TalkChild::SendMove(controls::IBackTalk* backdrop, RectXYWH rect) {
    ChildState state{this, &rect, 0, 0, 0, 0};
    return backdrop->CallControl(controls::TalkMove, TalkData(&state));
}

base::HRESULT TalkChild::SendZLevel(controls::IBackTalk* backdrop, int32_t zLevel) {
    ChildState state{this, nullptr, zLevel, 0, 0, 0};
    return backdrop->CallControl(controls::TalkSetZLevel, TalkData(&state));
}

base::HRESULT TalkChild::SendUpdate(controls::IBackTalk* backdrop, RectXYWH rect, int32_t zLevel,
                                    int32_t visible, int32_t paintNow, int32_t revealOld) {
    ChildState state{this, &rect, zLevel, visible, paintNow, revealOld};
    return backdrop->CallControl(controls::TalkUpdate, TalkData(&state));
}

base::HRESULT TalkChild::SendHoverBegin(controls::IBackTalk* backdrop, int32_t left, int32_t top,
                                        int32_t right, int32_t bottom) {
    controls::HoverRecord record{this, left, top, right, bottom};
    return backdrop->CallControl(controls::TalkHoverBegin, TalkData(&record));
}

} // namespace talk_child
