#pragma once
// FakeBackdrop: a stand-in backdrop for child-control tests. It owns a window (a child of the
// test container's window, covering it from the top-left corner) that answers WM_FINDBACKDROP,
// so children find it the way they find a real backdrop, and it records every request a child
// sends with copies of the records that came with it. It keeps its registered children the way
// the real backdrop does (talk_interfaces.h): from 515 to 516, without a reference, so a child
// that went without detaching stays in Registered() for a test to see. Its Send... helpers talk
// to a child the way the backdrop does.
// No GoogleTest. Interface thread only.

#include "controls/talk/talk_interfaces.h"
#include "imaging/surfaces/surface_set.h"
#include "platform/base/display.h"
#include "platform/base/result.h"

#include <functional>
#include <vector>

namespace fake_backdrop {

using controls::RectXYWH;

struct BackdropCall {
    uint32_t request = 0;
    uintptr_t data = 0;
    controls::IKavroTalk* child = nullptr; // 513, 515, 516, 518 to 520, 523
    RectXYWH rect;                         // 521; the rect of a ChildState
    bool hasRect = false;
    int32_t zLevel = 0;
    int32_t visible = 0;
    int32_t paintNow = 0;
    int32_t revealOld = 0;
    controls::HoverRecord hover; // 513
};

class FakeBackdrop final : public com::Object<controls::IBackTalk> {
public:
    // A backdrop whose window is a child of `parent` at (0, 0), width by height.
    static base::Result<com::ComPtr<FakeBackdrop>> Create(user::HWND parent, int32_t width, int32_t height);

    // IBackTalk
    base::HRESULT CallControl(uint32_t request, uintptr_t data) override;

    user::HWND Window() const { return m_window; }
    const std::vector<BackdropCall>& Calls() const { return m_calls; }
    std::vector<uint32_t> Requests() const;
    // The children attached and not yet detached, in attach order (not counted references).
    const std::vector<controls::IKavroTalk*>& Registered() const { return m_registered; }
    void ClearCalls() { m_calls.clear(); }
    // Answered to every request (S_OK unless set).
    base::HRESULT answer = base::S_OK;
    // Runs after each request is recorded.
    std::function<void(const BackdropCall&)> onCall;

    // A composite of the display's depth, the size of the window, filled with `colour`; handed to
    // children with SendComposite. Pixels are read back as 0x00BBGGRR.
    [[nodiscard]] bool MakeComposite(base::ColorRef colour);
    controls::SurfaceInfo Composite() const;
    base::ColorRef CompositePixel(int32_t x, int32_t y) const;
    base::HRESULT SendComposite(controls::IKavroTalk* child) { return SendSurface(child, Composite()); }

    // Requests to a child, as the backdrop sends them.
    base::HRESULT SendSurface(controls::IKavroTalk* child, const controls::SurfaceInfo& surface);
    base::HRESULT SendNoSurface(controls::IKavroTalk* child);
    base::HRESULT SendPointerLeft(controls::IKavroTalk* child, uintptr_t data);
    base::HRESULT SendPaint(controls::IKavroTalk* child, RectXYWH area);
    base::HRESULT SendUpdates(controls::IKavroTalk* child, uint32_t updates);

    ~FakeBackdrop() override;

private:
    FakeBackdrop() = default;

    user::HWND m_window = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    imaging::SurfaceSet m_composite;
    std::vector<BackdropCall> m_calls;
    std::vector<controls::IKavroTalk*> m_registered;
};

} // namespace fake_backdrop
