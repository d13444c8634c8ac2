#pragma once
// KavroBackdrop: the windowed control that is the drawing surface of a screen. It owns a
// BackdropEngine, shows its frame over its background colour, composes every child control into
// the composite, presents with the transition of WipeType, answers the children's talk requests,
// reports mouse and key input as events and loads its frame and palette from files.
//
// The engine lock is held while painting, erasing, rebuilding the composite and for every
// request; events are fired only after it is released, so a handler may call back into any
// control. Interface thread only.

#include "controls/backdrop/backdrop_class.h"
#include "controls/backdrop/backdrop_engine.h"
#include "controls/backdrop/backdrop_talk.h"
#include "controls/child_frame/mouse_actions.h"
#include "controls/error_reporting/report_error.h"
#include "controls/frame_entry/frame_entry.h"
#include "controls/frame_loader/load_notice.h"
#include "controls/talk/talk_interfaces.h"
#include "platform/com/control/control_base.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace controls {

// The window property that holds the control's object pointer.
constexpr std::string_view kBackdropWindowProperty = "ABC";

class IKavroBackdrop : public com::IDispatch {
public:
    using Base = com::IDispatch;
    static constexpr com::Iid kIid = com::kIidKavroBackdrop;

protected:
    ~IKavroBackdrop() = default;
};

class KavroBackdrop final
    : public com::Control<com::DispatchOf<IKavroBackdrop, KavroBackdrop>, IBackTalk, IKavroTalk>,
      private BackdropTalkHost {
public:
    explicit KavroBackdrop(com::Module* module);
    ~KavroBackdrop() override;

    // The member table (the dispatch interface and its type information); in the class's file.
    static const com::InterfaceInfo& DispatchTable();
    static const com::ControlClass& ControlClassInfo();

    // IBackTalk and IKavroTalk.
    base::HRESULT CallControl(uint32_t request, uintptr_t data) override;

    // IKavroBackdrop members with behaviour of their own, through the dispatch table (the plain
    // ones are declared by descriptor in the member table).
    base::HRESULT GetEnabled(com::DispatchCall& call);
    base::HRESULT PutEnabled(com::DispatchCall& call);
    base::HRESULT GetBackColor(com::DispatchCall& call);
    base::HRESULT PutBackColor(com::DispatchCall& call);
    base::HRESULT GetFrameFile(com::DispatchCall& call);
    base::HRESULT PutFrameFile(com::DispatchCall& call);
    base::HRESULT GetUpdates(com::DispatchCall& call);
    base::HRESULT PutUpdates(com::DispatchCall& call);
    base::HRESULT GetAutoSize(com::DispatchCall& call);
    base::HRESULT PutAutoSize(com::DispatchCall& call);
    base::HRESULT GetPaletteFile(com::DispatchCall& call);
    base::HRESULT PutPaletteFile(com::DispatchCall& call);
    base::HRESULT GetHwnd(com::DispatchCall& call);
    base::HRESULT Clear(com::DispatchCall& call);
    base::HRESULT UpdateScreen(com::DispatchCall& call);
    base::HRESULT UpdateChanges(com::DispatchCall& call);
    base::HRESULT LoadFrameHandle(com::DispatchCall& call);
    base::HRESULT LoadBlob(com::DispatchCall& call);
    base::HRESULT Abort(com::DispatchCall& call);
    base::HRESULT LoadPaletteHandle(com::DispatchCall& call);
    base::HRESULT About(com::DispatchCall& call);
    base::HRESULT PixelColor(com::DispatchCall& call);

    // IOleObject: in-place activation is followed by ActivateAndFit.
    base::HRESULT DoVerb(int32_t verb, com::IOleClientSite* site, com::WindowHandle parent,
                         const com::Rect& position) override;
    base::HRESULT SetExtent(uint32_t aspect, const com::SizeHimetric& size) override;

    // The site's message filter, when the container offers one.
    com::ComPtr<com::ISimpleFrameSite> SimpleFrameSite() const { return m_simpleFrameSite; }

    // For tests: the engine and the load counters.
    BackdropEngine& Engine() { return m_engine; }
    int32_t LoadBatch() const { return m_loadBatch; }
    int16_t DeferredUpdate() const { return m_deferredUpdate; }

    // Fires the mouse events of a MouseActions mask, in the backdrop's order.
    void FireActions(uint32_t actions, user::WPARAM keyFlags, user::LPARAM point);

protected:
    void OnClientSiteChanged(com::IOleClientSite* site) override;
    void OnAmbientChanged(com::DispId dispid) override;
    void OnObjectRectsChanged(const com::Rect& previous) override;
    void OnDraw(user::HDC dc, const user::RECT& bounds) override;
    std::span<const com::MessageRoute> MessageRoutes() const override;
    uint32_t WindowStyle() const override;

private:
    friend struct BackdropRoutes;

    // BackdropTalkHost
    user::HWND TalkWindow() const override { return Hwnd(); }
    bool PresentsNow() const override;
    void ResetWipeType() override { SetWipeType(0); }
    base::HRESULT LoadBegin() override;
    base::HRESULT LoadEnd() override;
    base::HRESULT LoadProgress(uintptr_t notice) override;

    base::HRESULT Report(base::HRESULT code) const { return m_errors.Report(code); }
    base::HRESULT ReportPropertyError(base::HRESULT code) const override { return Report(code); }
    // The receiver behind LoadFrameHandle, LoadBlob and the frame loads: the engine copies the
    // frame into its picture and lets it go. Not reported.
    base::Result<void> SetFrameDib(FramePtr frame);
    // Hands a frame that entered to SetFrameDib and reports a failure once; the events it queues
    // wait for the caller's flush.
    base::HRESULT DeliverToEngine(base::Result<FramePtr> entered);
    void SetWipeType(int16_t type);
    void SetUpdatesFlag(int32_t updates);
    bool RunMode() const { return m_engine.UserMode(); }
    void ActivateAndFit();
    void RunUpdateScreen();
    void RunUpdateChanges();
    // Events wait until the engine lock is released; FlushEvents fires what is waiting.
    void QueueEvent(com::DispId dispid, std::vector<com::Variant> arguments);
    void FlushEvents();
    void SetReadyState(int32_t state);
    // Starts a load of FrameFile (kind Frame) or PaletteFile (kind Palette).
    base::HRESULT StartLoad(LoadKind kind, const std::string& path);
    void DrawDesign(user::HDC dc, const user::RECT& bounds, bool firstErase);
    void DrawSunkenFrame(user::HDC dc, const user::RECT& bounds);

    // Window messages.
    user::LRESULT OnCreate(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnEraseBackground(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnButtonDown(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnButtonUp(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnButtonDoubleClick(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnMouseMove(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnKey(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnChar(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnCancelMode(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnMove(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnFindBackdrop(user::UINT, user::WPARAM, user::LPARAM, bool&);

    std::unique_ptr<com::ModuleObject> m_counted;
    ErrorReporter m_errors;
    BackdropEngine m_engine;
    // Booleans keep the caller's value as given; any non-zero value is on.
    int32_t m_updates = 0;
    int32_t m_autoStretch = 0;
    int32_t m_dither = 1;
    int32_t m_enabled = 1;
    int16_t m_wipeType = 0;
    int16_t m_wipeSpeed = 100;
    int32_t m_backColor = static_cast<int32_t>(0x8000000F);
    int16_t m_stretchMode = 1;
    int32_t m_thumbnail = 0;
    std::string m_frameFile;
    std::string m_paletteFile;
    int32_t m_readyState = 0;
    int32_t m_ownLoads = 0;
    int32_t m_loadBatch = 0;
    int16_t m_savedWipeType = 0;
    int16_t m_deferredUpdate = 0;
    // The running loads of FrameFile and PaletteFile, by load id (0 for none); a load's id is
    // forgotten in the handler of its last notice.
    uint32_t m_frameLoadId = 0;
    uint32_t m_paletteLoadId = 0;
    bool m_erasedOnce = false;
    // The mouse buttons whose last press was a double click (bit per MK_ flag).
    user::WPARAM m_doubleClickMarks = 0;
    com::ComPtr<com::ISimpleFrameSite> m_simpleFrameSite;
    struct PendingEvent {
        com::DispId dispid;
        std::vector<com::Variant> arguments;
    };
    std::vector<PendingEvent> m_pendingEvents;
};

} // namespace controls
