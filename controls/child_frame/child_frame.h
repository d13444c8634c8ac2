#pragma once
// ChildFrame: what the image, button, label and scroll controls share as children of a
// backdrop. Each has a window of its own (mouse input, focus, position, visibility) but never
// paints it while it is composited: its face draws into the backdrop's composite on TalkPaint.
//
// The frame joins the backdrop when its window is created (TalkAttach), tells it about position,
// visibility, ZLevel and repaints (NotifyBackdrop: TalkRepaint and TalkUpdate), turns mouse messages into
// face steps and their MouseActions into requests and events (FireActions), answers the backdrop's requests
// (TalkSetSurface, TalkMouseLeft, TalkPaint, TalkUpdates, TalkRestack) and leaves the backdrop (TalkDetach)
// when the site goes or, when it never went, when the control is destroyed.
//
// The control holds its backdrop by counted reference and the backdrop keeps the control without
// one (talk_interfaces.h): the control's detach (TalkDetach) is where the two part, on leaving its site or,
// when the site never went, in its destructor.
//
// Interface thread only.

#include "controls/child_frame/child_face.h"
#include "controls/error_reporting/report_error.h"
#include "controls/talk/talk_interfaces.h"
#include "platform/com/control/control_base.h"
#include "platform/com/control/plain_property.h"

namespace controls {

// The DISPIDs of the mouse events of one control class; kDispIdUnknown for an event the class
// lacks (the scroll control has no Click).
struct ChildEventIds {
    com::DispId click = com::kDispIdUnknown;
    com::DispId dblClick = com::kDispIdUnknown;
    com::DispId mouseDown = com::kDispIdMouseDown;
    com::DispId mouseMove = com::kDispIdMouseMove;
    com::DispId mouseUp = com::kDispIdMouseUp;
    com::DispId mouseEnter = 1;
    com::DispId mouseLeave = 2;
};

// Button and Shift of the mouse events. Button: 1 left, then 4 middle, then 2 right (a later
// test overrides an earlier one); Shift: 1 Shift, 2 Ctrl, 4 Alt (the Alt key's state is read
// from the keyboard, the others from the key flags).
struct ButtonShift {
    int16_t button = 0;
    int16_t shift = 0;
};
ButtonShift KeyFlagsToButtonShift(user::WPARAM keyFlags);

class ChildFrame : public com::ControlBase {
public:
    // Answers a request of the talk channel (the derived control's CallControl forwards here).
    // Requests the frame does not know go to OnOtherRequest (S_OK by default).
    base::HRESULT ChildCallControl(uint32_t request, uintptr_t data);

    // The shared dispatch members (bound into each control's member table): the plain ones by
    // descriptor, the others by handler.
    static const com::FieldProperty<ChildFrame, int32_t> kZLevel;
    base::HRESULT GetEnabled(com::DispatchCall& call);
    base::HRESULT PutEnabled(com::DispatchCall& call);
    base::HRESULT GetWindowHandle(com::DispatchCall& call);
    base::HRESULT GetAutoSize(com::DispatchCall& call);
    base::HRESULT PutAutoSize(com::DispatchCall& call);
    base::HRESULT GetUpdates(com::DispatchCall& call);
    base::HRESULT PutUpdates(com::DispatchCall& call);
    base::HRESULT About(com::DispatchCall& call);

    // State, for the derived controls and tests.
    const RectXYWH& ControlRect() const { return m_rect; }
    const RectXYWH& OldArea() const { return m_oldArea; }
    int32_t ZLevel() const { return m_zLevel; }
    bool Visible() const { return m_visible; }
    int32_t BackdropUpdates() const { return m_backdropUpdates; }
    int16_t Updates() const { return m_updates; }
    int16_t Enabled() const { return m_enabled; }
    bool Registered() const { return m_self != nullptr; }
    bool Captured() const { return m_captured; }

protected:
    ChildFrame(const com::ControlClass& controlClass, ChildFace& face, const ChildEventIds& events,
               ErrorReporter errors);
    ~ChildFrame() override;

    // The control's own IKavroTalk: the identity the backdrop keeps.
    virtual IKavroTalk* TalkSelf() = 0;
    // TalkSetSurface with no surface: the control's content goes first (the face's pictures by
    // default; the label empties its caption).
    virtual void ClearContent() { m_face.FaceClear(); }
    // Requests other than the frame's own (TalkLoadProgress, TalkAnimTick, ...).
    virtual base::HRESULT OnOtherRequest(uint32_t request, uintptr_t data) {
        (void)request;
        (void)data;
        return base::S_OK;
    }
    // The site goes while the control is registered: before TalkDetach (frame loads are aborted here).
    virtual void OnLeavingBackdrop() {}
    // The site went (after TalkDetach): the animation stops here.
    virtual void OnLeftSite() {}
    // Runs first in every FireActions, whatever the mask holds (the scroll takes its reported value
    // here, so that a put that fires nothing still leaves it current).
    virtual void BeginReports() {}
    // The control's second byte of MouseActions, after the shared events.
    virtual void FireOwnActions(MouseActions actions, ButtonShift buttonShift, int32_t x, int32_t y) {
        (void)actions;
        (void)buttonShift;
        (void)x;
        (void)y;
    }
    // AutoSize put true while the face is ready: the control fits at once (frame controls).
    virtual void FitToPicture() {}
    // The design look's content over the raised frame (the image: its display name).
    virtual void DrawDesignContent(user::HDC dc, const user::RECT& bounds) {
        (void)dc;
        (void)bounds;
    }

    // Talks to the backdrop when FindBackdrop succeeds; S_OK (nothing sent) when it fails.
    base::HRESULT SendToBackdrop(uint32_t request, uintptr_t data);
    // Whether a backdrop answers a fresh search from the control's window and site now.
    bool BackdropAnswers() const;
    // The one way the control tells the backdrop about itself: TalkRepaint or TalkUpdate.
    void NotifyBackdrop(uint32_t request);
    // Turns a mask of MouseActions into requests and events, in the fixed order.
    void FireActions(MouseActions actions, user::WPARAM keyFlags, user::LPARAM point);
    base::HRESULT Report(base::HRESULT codeOrResult) const { return m_errors.Report(codeOrResult); }
    base::HRESULT ReportPropertyError(base::HRESULT code) const override { return Report(code); }
    const ErrorReporter& Errors() const { return m_errors; }
    ChildFace& Face() { return m_face; }
    const ChildFace& Face() const { return m_face; }
    // The AutoSize value as constructed (true for the frame controls).
    void InitAutoSize(int16_t value) {
        m_autoSizeValue = value;
        SetAutoSize(value != 0);
    }

    // The shared message map; a control with more messages puts these after its own.
    static std::span<const com::MessageRoute> SharedRoutes();
    std::span<const com::MessageRoute> MessageRoutes() const override { return SharedRoutes(); }
    uint32_t WindowStyle() const override;
    void OnClientSiteChanged(com::IOleClientSite* site) override;
    void OnObjectRectsChanged(const com::Rect& previous) override;
    void OnDraw(user::HDC dc, const user::RECT& bounds) override;

public:
    // The message handlers (reached through SharedRoutes).
    user::LRESULT OnCreate(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool& handled);
    user::LRESULT OnEraseBackground(user::UINT message, user::WPARAM wParam, user::LPARAM lParam,
                                    bool& handled);
    user::LRESULT OnShowWindow(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool& handled);
    user::LRESULT OnWindowPosChanging(user::UINT message, user::WPARAM wParam, user::LPARAM lParam,
                                      bool& handled);
    user::LRESULT OnMove(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool& handled);
    user::LRESULT OnButtonDown(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool& handled);
    user::LRESULT OnButtonDoubleClick(user::UINT message, user::WPARAM wParam, user::LPARAM lParam,
                                      bool& handled);
    user::LRESULT OnButtonUp(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool& handled);
    user::LRESULT OnMouseMove(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool& handled);
    user::LRESULT OnCancelMode(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool& handled);

private:
    bool DesignLookShows() const;
    void Press(user::WPARAM wParam, user::LPARAM lParam);
    void PointerLeft(uintptr_t data);
    void Detach();

    ChildFace& m_face;
    ChildEventIds m_events;
    ErrorReporter m_errors;
    // Counted: the registration keeps the backdrop alive. Let go at the detach.
    com::ComPtr<IBackTalk> m_backdrop;
    // The identity the backdrop keeps while the control is registered (its own, so not counted).
    IKavroTalk* m_self = nullptr;
    RectXYWH m_rect;
    RectXYWH m_oldArea;
    int32_t m_zLevel = 0;
    bool m_visible = false;
    // The updates flag the backdrop last sent (TalkUpdates).
    int32_t m_backdropUpdates = 1;
    // Booleans keep the caller's value as given; any non-zero value is on.
    int16_t m_updates = 1;
    int16_t m_enabled = 1;
    int16_t m_autoSizeValue = 0;
    bool m_captured = false;
    bool m_dblClickMark = false;
};

// The glue that makes a ChildFrame (or a class built on it, FrameBase) a COM object, as
// com::Control does for ControlBase: Primary is IKavroTalk (the control's first interface),
// More... its dispatch interface and the rest.
template <class FrameBase, class Primary, class... More>
class ChildControl : public com::Object<Primary, More...>, public FrameBase {
    using ObjectPart = com::Object<Primary, More...>;

public:
    base::HRESULT QueryInterface(const com::Iid& iid, void** object) override {
        return ObjectPart::QueryInterface(iid, object);
    }
    uint32_t AddRef() override { return ObjectPart::AddRef(); }
    uint32_t Release() override { return ObjectPart::Release(); }

protected:
    template <class... Args> explicit ChildControl(Args&&... args) : FrameBase(std::forward<Args>(args)...) {}
    void* QueryExtraInterface(const com::Iid& iid) override { return this->FindFrameworkInterface(iid); }
    com::IUnknown* ControlUnknown() override { return this->Unknown(); }
};

} // namespace controls
