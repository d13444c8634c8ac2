// KavroBackdrop: construction, properties, methods and the talk host.

#include "controls/backdrop/backdrop_control.h"

#include "controls/drawing/ole_colour.h"
#include "controls/error_reporting/error_catalog.h"
#include "controls/frame_loader/frame_loader.h"
#include "imaging/blits/surface_ops.h"
#include "imaging/frames/global_ptr.h"
#include "imaging/kavro_error.h"
#include "imaging/transitions/wipe_type.h"
#include "platform/base/global_memory.h"
#include "platform/com/dispids.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_dc.h"

#include <cstring>

namespace controls {

namespace {

// The cast keeps the bits: the default 0x8000000F is negative as an int32_t, and its high bit
// marks a system colour index, here 15, rather than an RGB value.
base::ColorRef TranslateColour(int32_t oleColour) {
    return TranslateOleColour(static_cast<uint32_t>(oleColour));
}

// Returns the caller's number instead of a bool, so a True given as -1 is stored and read back as
// -1.
int16_t BoolValue(const com::DispatchCall& call) {
    return call.Value().AsBoolValue();
}

} // namespace

// The member initialisers give the values, but the engine holds copies of several of them, so the
// body has to push each one across before the control is used.
KavroBackdrop::KavroBackdrop(com::Module* module)
    : Control(ControlClassInfo()), m_errors(KavroErrorCatalog(), std::string(kKavroBackdropProgId)) {
    // Without a module the control works but is not counted in one.
    if (module)
        m_counted = std::make_unique<com::ModuleObject>(*module);
    SetAutoSize(true);
    m_engine.SetBackColor(TranslateColour(m_backColor));
    m_engine.Surfaces().dither = m_dither != 0;
    m_engine.Surfaces().stretchMode = m_stretchMode;
    // The defaults go through the properties' own steps.
    SetWipeType(imaging::WipeBlt);
    m_wipeSpeed = 100;
    m_engine.Surfaces().wipeSpeed = m_wipeSpeed;
    // m_updates starts at 0, so this call is what makes a new control present its changes; it sets
    // the member and the engine together.
    SetUpdatesFlag(1);
}

KavroBackdrop::~KavroBackdrop() {
    // Events still waiting are dropped, since no handler should be called with a control that is
    // being destroyed.
    m_pendingEvents.clear();
    m_simpleFrameSite = nullptr;
    // ~BackdropEngine forgets the children, ends this backdrop's hover and removes the hook.
}

// Keeps the member and the composite's transition equal. With no composite entry only the member
// changes, and OnObjectRectsChanged calls this again once a new composite exists.
void KavroBackdrop::SetWipeType(int16_t type) {
    m_wipeType = type;
    if (imaging::Surface* composite = m_engine.Surfaces().Entry(kCompositeEntry))
        composite->transition = type;
}

// The member keeps the raw value while the engine gets 0 or 1: a put of -1 leaves m_updates at -1
// and hands the engine 1.
void KavroBackdrop::SetUpdatesFlag(int32_t updates) {
    m_updates = updates;
    m_engine.SetUpdates(updates != 0 ? 1 : 0);
}

// Design mode presents whatever Updates says, but an open load batch holds back both modes. With
// Updates at -1 in run mode, a batch count of 1 gives false and a count of 0 gives true.
bool KavroBackdrop::PresentsNow() const {
    return (m_updates != 0 || !RunMode()) && m_loadBatch <= 0;
}

void KavroBackdrop::OnClientSiteChanged(com::IOleClientSite* site) {
    m_simpleFrameSite = site ? com::QueryAs<com::ISimpleFrameSite>(site) : nullptr;
    if (site) {
        m_engine.SetUserMode(UserMode());
        return;
    }
    // The container let the control go: the children (which hold the backdrop, as it holds
    // them) are withdrawn and forgotten, so neither keeps the other alive.
    std::lock_guard guard(m_engine.Lock());
    // Works on a copy, because DetachChild changes the engine's own list while the loop runs.
    std::vector<ChildRecord> children = m_engine.Children();
    // Each child is told to give up the surface while it is still attached; only then are its
    // record and its hover dropped.
    for (const ChildRecord& record : children) {
        (void)TalkTo(record.child, TalkSetSurface, 0);
        m_engine.DetachChild(gdi::HDC(), record.child);
        m_engine.EndHover(record.child);
    }
}

// DISPID_UNKNOWN is how a container says that several ambient properties may have changed, so the
// user mode is read again for it too. The base class still sees every change.
void KavroBackdrop::OnAmbientChanged(com::DispId dispid) {
    if (dispid == com::kDispIdAmbientUserMode || dispid == com::kDispIdUnknown)
        m_engine.SetUserMode(UserMode());
    ControlBase::OnAmbientChanged(dispid);
}

base::HRESULT KavroBackdrop::CallControl(uint32_t request, uintptr_t data) {
    // A request or an event handler may release the last outside reference. This one keeps the
    // control alive until the flush has finished with its members.
    com::ComPtr<com::IUnknown> keep = KeepAlive();
    base::HRESULT result = HandleBackdropRequest(m_engine, *this, request, data);
    // Fires what the request queued, after HandleBackdropRequest has returned. The result is
    // already stored, so handlers cannot alter the answer.
    FlushEvents();
    return result;
}

// ---- events ----

void KavroBackdrop::QueueEvent(com::DispId dispid, std::vector<com::Variant> arguments) {
    m_pendingEvents.push_back(PendingEvent{dispid, std::move(arguments)});
}

void KavroBackdrop::FlushEvents() {
    // Only the outermost caller fires, with no engine lock held by this thread's callers here.
    while (!m_pendingEvents.empty()) {
        // The event is taken out of the queue before it fires. A handler may call back in and
        // queue or flush more, which would invalidate a reference into the vector or fire the same
        // event twice. Events leave in the order they were queued.
        PendingEvent event = std::move(m_pendingEvents.front());
        m_pendingEvents.erase(m_pendingEvents.begin());
        FireEvent(event.dispid, event.arguments);
    }
}

// Setting the current state again raises nothing. The event is only queued, so the caller has to
// flush once the engine lock is free.
void KavroBackdrop::SetReadyState(int32_t state) {
    if (m_readyState == state)
        return;
    m_readyState = state;
    QueueEvent(com::kDispIdReadyStateChange, {});
}

// ---- properties ----

base::HRESULT KavroBackdrop::GetEnabled(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromBoolValue(static_cast<int16_t>(m_enabled)));
    return base::S_OK;
}

base::HRESULT KavroBackdrop::PutEnabled(com::DispatchCall& call) {
    int32_t value = BoolValue(call);
    // Compares the stored numbers, not their truth: writing the same value twice does nothing the
    // second time, while -1 over the initial 1 runs the steps below.
    if (value == m_enabled)
        return base::S_OK;
    m_enabled = value;
    SetDirty(true);
    // In design mode only the stored value changes and the window stays enabled. The deactivation
    // below applies in both modes, so a disabled control does not stay UI active.
    if (RunMode() && Hwnd())
        user::EnableWindow(Hwnd(), value != 0);
    if (value == 0 && UiActive())
        (void)UIDeactivate();
    NotifyChanged(kDispIdBackdropEnabled);
    return base::S_OK;
}

base::HRESULT KavroBackdrop::GetBackColor(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(m_backColor));
    return base::S_OK;
}

base::HRESULT KavroBackdrop::PutBackColor(com::DispatchCall& call) {
    base::HRESULT stored = StoreProperty(kDispIdBackdropBackColor, m_backColor, call.Value().AsI4());
    // Any answer but S_OK leaves here, other success codes included, so the engine is touched only
    // after a plain success.
    if (stored != base::S_OK)
        return stored;
    {
        // The block ends the lock before RequestRedraw. The background can show anywhere, so the
        // whole composite is marked dirty. With Updates at 0 the area stays marked and no repaint
        // is made here.
        std::lock_guard guard(m_engine.Lock());
        m_engine.SetBackColor(TranslateColour(m_backColor));
        m_engine.AddDirtyRect(m_engine.CompositeRect());
        if (m_updates != 0)
            m_engine.RepaintBackdrop(gdi::HDC(), nullptr);
    }
    RequestRedraw();
    return base::S_OK;
}

base::HRESULT KavroBackdrop::GetFrameFile(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromString(m_frameFile));
    return base::S_OK;
}

base::HRESULT KavroBackdrop::PutFrameFile(com::DispatchCall& call) {
    // The path is stored before the load starts, so reading the property gives the new path even
    // when the load fails. An empty path is stored as well, but it starts no load and answers
    // S_FALSE.
    m_frameFile = call.Value().AsString();
    if (m_frameFile.empty())
        return base::S_FALSE;
    base::HRESULT result = StartLoad(LoadKind::Frame, m_frameFile);
    // Starting a load can queue events, and they go out whether it succeeded or not. The change
    // notice follows only on S_OK.
    FlushEvents();
    if (result == base::S_OK)
        NotifyChanged(kDispIdFrameFile);
    return result;
}

base::HRESULT KavroBackdrop::GetPaletteFile(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromString(m_paletteFile));
    return base::S_OK;
}

base::HRESULT KavroBackdrop::PutPaletteFile(com::DispatchCall& call) {
    // Follows the same steps as FrameFile: store, start the load, flush, then notify on S_OK.
    m_paletteFile = call.Value().AsString();
    if (m_paletteFile.empty())
        return base::S_FALSE;
    base::HRESULT result = StartLoad(LoadKind::Palette, m_paletteFile);
    FlushEvents();
    if (result == base::S_OK)
        NotifyChanged(kDispIdPaletteFile);
    return result;
}

base::HRESULT KavroBackdrop::GetUpdates(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromBoolValue(static_cast<int16_t>(m_updates)));
    return base::S_OK;
}

base::HRESULT KavroBackdrop::PutUpdates(com::DispatchCall& call) {
    SetUpdatesFlag(BoolValue(call));
    SetDirty(true);
    // During a load batch nothing is repainted. The wipe type in force now is saved and the update
    // is noted as kind 1, the same kind that UpdateScreen notes.
    if (m_loadBatch > 0) {
        m_savedWipeType = m_wipeType;
        m_deferredUpdate = 1;
        return base::S_OK;
    }
    std::lock_guard guard(m_engine.Lock());
    m_engine.RepaintBackdrop(gdi::HDC(), nullptr);
    // The children hear only about the updates state, because the composite they draw on is still
    // the same surface.
    m_engine.BroadcastSurface(SendSurface::No, SendUpdates::Yes);
    m_engine.RestackChildren();
    return base::S_OK;
}

base::HRESULT KavroBackdrop::GetAutoSize(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromBool(AutoSize()));
    return base::S_OK;
}

base::HRESULT KavroBackdrop::PutAutoSize(com::DispatchCall& call) {
    SetAutoSize(BoolValue(call) != 0);
    SetDirty(true);
    NotifyChanged(kDispIdAutoSize);
    return base::S_OK;
}

base::HRESULT KavroBackdrop::GetHwnd(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(static_cast<int32_t>(Hwnd())));
    return base::S_OK;
}

// ---- methods ----

base::HRESULT KavroBackdrop::Clear(com::DispatchCall&) {
    m_engine.ClearBackdropEngine();
    RequestRedraw();
    return base::S_OK;
}

// Leaves Updates on afterwards: the property reads 1 even if it was 0 before. Inside a load batch
// the screen update is noted instead of run.
base::HRESULT KavroBackdrop::UpdateScreen(com::DispatchCall&) {
    SetUpdatesFlag(1);
    if (m_loadBatch > 0) {
        m_savedWipeType = m_wipeType;
        m_deferredUpdate = 1;
        return base::S_OK;
    }
    RunUpdateScreen();
    FlushEvents();
    return base::S_OK;
}

void KavroBackdrop::RunUpdateScreen() {
    {
        // The lock covers the repaint and the broadcast and is released before the window is asked
        // to paint.
        std::lock_guard guard(m_engine.Lock());
        m_engine.RepaintBackdrop(gdi::HDC(), nullptr);
        m_engine.BroadcastSurface(SendSurface::No, SendUpdates::Yes);
    }
    RequestRedraw();
    if (Hwnd())
        user::UpdateWindow(Hwnd());
    // Must stay after UpdateWindow, which paints at once with the chosen transition. Resetting
    // earlier would lose it; resetting here makes a WipeType last for one screen update.
    SetWipeType(imaging::WipeBlt);
    m_engine.RestackChildren();
}

base::HRESULT KavroBackdrop::UpdateChanges(com::DispatchCall&) {
    SetUpdatesFlag(1);
    if (m_loadBatch > 0) {
        m_savedWipeType = m_wipeType;
        // Kind 2 marks an UpdateChanges, where UpdateScreen and a put of Updates note 1. The
        // latest call during the batch overwrites the kind noted before.
        m_deferredUpdate = 2;
        return base::S_OK;
    }
    RunUpdateChanges();
    FlushEvents();
    return base::S_OK;
}

// Draws straight to the window's device context instead of going through a paint message. Without
// a window or a context nothing happens and the wipe type is kept for a later update.
void KavroBackdrop::RunUpdateChanges() {
    if (user::HWND window = Hwnd()) {
        if (gdi::HDC dc = user::GetDC(window)) {
            m_engine.RepaintBackdrop(dc, nullptr);
            user::ReleaseDC(window, dc);
            SetWipeType(imaging::WipeBlt);
            m_engine.BroadcastSurface(SendSurface::No, SendUpdates::Yes);
            m_engine.RestackChildren();
        }
    }
}

// The argument is a signed 32-bit number, so it goes through uint32_t first; a handle with its
// high bit set would otherwise be sign-extended when widened.
base::HRESULT KavroBackdrop::LoadFrameHandle(com::DispatchCall& call) {
    // The lock the entry takes is the one the frame's owner undoes; a caller's own lock stays
    // counted.
    auto handle = static_cast<base::HGLOBAL>(static_cast<uint32_t>(call.I4(0)));
    base::HRESULT result = DeliverToEngine(FrameFromHandle(handle));
    FlushEvents();
    return result;
}

base::HRESULT KavroBackdrop::LoadBlob(com::DispatchCall& call) {
    base::HRESULT result = DeliverToEngine(FrameFromBlob(call.String(0), call.I4(1)));
    FlushEvents();
    return result;
}

// SetFrameDib returns its failure without reporting it, and DeliverFrame is given the reporter, so
// both ways in, by handle and by blob, handle errors in one place.
base::HRESULT KavroBackdrop::DeliverToEngine(base::Result<FramePtr> entered) {
    return DeliverFrame(std::move(entered), m_errors,
                        [this](FramePtr frame) { return SetFrameDib(std::move(frame)); });
}

base::HRESULT KavroBackdrop::Abort(com::DispatchCall&) {
    // An aborted download sends its last notice from inside the abort, which forgets its id.
    (void)AbortRunningLoad(m_frameLoadId);
    (void)AbortRunningLoad(m_paletteLoadId);
    // The last notices of the aborted loads may have queued events. The answer is S_OK whether or
    // not a load was running.
    FlushEvents();
    return base::S_OK;
}

base::HRESULT KavroBackdrop::LoadPaletteHandle(com::DispatchCall& call) {
    gdi::HPALETTE palette(static_cast<base::Handle>(static_cast<uint32_t>(call.I4(0))));
    // Only a palette is read and deleted; any other handle is left alone. Always succeeds, so a
    // palette the engine cannot take leaves the custom table as it was and nothing is said.
    if (!palette || gdi::GetObjectType(palette) != gdi::OBJ_PAL)
        return base::S_OK;
    base::Result<imaging::GlobalPtr<imaging::RiffPalette>> riff =
        imaging::NewLockedBlock<imaging::RiffPalette>(imaging::kRiffPaletteSize);
    if (!riff)
        return base::S_OK;
    (void)gdi::GetPaletteEntries(palette, 0, std::span((*riff)->palPalEntry));
    // The entries have been copied by now, so the palette can go. The caller must not use the
    // handle after this call, even when the engine turns the colours down.
    gdi::DeleteObject(palette);
    (void)m_engine.SetBackdropPalette(std::move(riff).Value());
    return base::S_OK;
}

base::HRESULT KavroBackdrop::About(com::DispatchCall&) {
    return ShowAbout();
}

base::HRESULT KavroBackdrop::PixelColor(com::DispatchCall& call) {
    // Selecting the composite changes state in the engine that the read below depends on, so one
    // lock spans both steps.
    std::lock_guard guard(m_engine.Lock());
    (void)m_engine.Surfaces().SelectSurface(kCompositeEntry); // the engine's entries always exist
    base::Result<base::ColorRef> colour = imaging::PixelColor(m_engine.Surfaces(), call.I2(0), call.I2(1));
    if (!colour)
        return Report(colour.Error());
    // Argument 2 is Color in the member table. On failure it is left unwritten and the error is
    // reported instead.
    call.SetArgument(2, com::Variant::FromI4(static_cast<int32_t>(*colour)));
    return base::S_OK;
}

// ---- frames ----

base::Result<void> KavroBackdrop::SetFrameDib(FramePtr frame) {
    // The size is read first because the frame is moved into the engine on the next step and
    // cannot be used after that.
    int32_t frameWidth = frame->bmiHeader.biWidth;
    int32_t frameHeight = frame->bmiHeader.biHeight;
    if (base::Result<void> loaded = m_engine.LoadBackdropFrame(std::move(frame)); !loaded)
        return loaded;
    const com::Rect& position = PositionRect();
    if (AutoSize()) {
        // A 640 by 480 frame in a 320 by 240 control resizes the control to 640 by 480. AutoSize
        // is off during the call and on again afterwards, as in SetExtent. When AutoSize is on,
        // AutoStretch is not considered.
        if (frameWidth != position.Width() || frameHeight != position.Height()) {
            SetAutoSize(false);
            (void)SetControlSize(frameWidth, frameHeight);
            SetAutoSize(true);
        }
    } else if (m_autoStretch && InPlaceSite()) {
        if (base::Result<void> resized = m_engine.ResizeFrame(position.Width(), position.Height()); !resized)
            return resized;
    }
    // Unlike the update methods, this sends the children the surface itself and leaves the updates
    // state out.
    m_engine.BroadcastSurface(SendSurface::Yes, SendUpdates::No);
    RectXYWH whole = m_engine.CompositeRect();
    m_engine.RepaintBackdrop(gdi::HDC(), &whole);
    // In run mode with Updates at 0 the work stops here: the new frame is in the engine but no
    // redraw is requested. Design mode goes on whatever Updates says.
    if (RunMode() && m_updates == 0)
        return {};
    m_engine.RepaintBackdrop(gdi::HDC(), nullptr);
    RequestRedraw();
    if (Hwnd())
        user::UpdateWindow(Hwnd());
    return {};
}

// ---- activation and rectangles ----

base::HRESULT KavroBackdrop::DoVerb(int32_t verb, com::IOleClientSite* site, com::WindowHandle parent,
                                    const com::Rect& position) {
    // The base class goes first because the fit needs the window and the in-place site that
    // activation provides. The verb's result is returned unchanged by the fit.
    base::HRESULT result = ControlBase::DoVerb(verb, site, parent, position);
    if (base::Succeeded(result) && Hwnd() &&
        (verb == com::kVerbInPlaceActivate || verb == com::kVerbShow || verb == com::kVerbUiActivate ||
         verb == com::kVerbPrimary))
        ActivateAndFit();
    return result;
}

void KavroBackdrop::ActivateAndFit() {
    // AutoSize takes precedence over AutoStretch, and without an in-place site there is no
    // position to fit to.
    if (!m_autoStretch || AutoSize() || !InPlaceSite())
        return;
    const com::Rect& position = PositionRect();
    // The fit runs inside activation, which does not fail for it: the failure is left in the
    // thread's error info only.
    if (m_engine.HasFrame())
        if (base::Result<void> resized = m_engine.ResizeFrame(position.Width(), position.Height()); !resized)
            (void)Report(resized.Error());
    {
        std::lock_guard guard(m_engine.Lock());
        m_engine.AddDirtyRect(m_engine.CompositeRect());
        m_engine.RepaintBackdrop(gdi::HDC(), nullptr);
    }
    RequestRedraw();
}

base::HRESULT KavroBackdrop::SetExtent(uint32_t aspect, const com::SizeHimetric& size) {
    if (RunMode())
        return ControlBase::SetExtent(aspect, size);
    // In design mode the control is sized freely.
    bool autoSize = AutoSize();
    // Switched off for the base call only, and restored before the result is looked at, so a
    // failed resize does not leave the property changed.
    SetAutoSize(false);
    base::HRESULT result = ControlBase::SetExtent(aspect, size);
    SetAutoSize(autoSize);
    if (base::Succeeded(result)) {
        const com::Rect& position = PositionRect();
        // 2540 HIMETRIC units are one inch, which is 96 pixels at 96 dpi. A control at left 10
        // then reports right 106; the top left corner stays where it was.
        int32_t width = com::HimetricToPixels(size.cx);
        int32_t height = com::HimetricToPixels(size.cy);
        (void)ReportPositionRect(
            com::Rect{position.left, position.top, position.left + width, position.top + height});
    }
    return result;
}

void KavroBackdrop::OnObjectRectsChanged(const com::Rect& previous) {
    (void)previous;
    const com::Rect& position = PositionRect();
    std::lock_guard guard(m_engine.Lock());
    // Without a composite of the new size the engine is not ready and draws nothing until one
    // can be made; the rectangle change itself cannot fail.
    if (!m_engine.CreateComposite(position.Width(), position.Height()))
        return;
    SetWipeType(m_wipeType); // the new composite entry takes the transition
    // The children still refer to the old composite, so they need the new surface before anything
    // is drawn again.
    m_engine.BroadcastSurface(SendSurface::Yes, SendUpdates::No);
    m_engine.AddDirtyRect(m_engine.CompositeRect());
    // Tests the updates state and the mode as PresentsNow does, but not the load batch, so a
    // resize during a batch still repaints.
    if (m_updates != 0 || !RunMode())
        m_engine.RepaintBackdrop(gdi::HDC(), nullptr);
}

} // namespace controls
