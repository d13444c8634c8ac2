// The text control as a windowed child of a screen: joining and leaving the backdrop, the
// backdrop's requests, window messages, the pointer and its events, the internal scroll bar and
// drawing.

#include "hypertext/control/kavro_text.h"

#include "controls/drawing/design_frame.h"
#include "controls/drawing/ole_colour.h"
#include "controls/talk/find_backdrop.h"
#include "hypertext/links/hit_test.h"
#include "hypertext/links/marking.h"
#include "hypertext/paint/presentation.h"
#include "platform/base/code_page.h"
#include "platform/gdi/gdi.h"
#include "platform/user/constants.h"
#include "platform/user/controls/control_constants.h"
#include "platform/user/controls/standard_controls.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_dc.h"

namespace hypertext {
namespace {

// The control's window registers with a backdrop if one is found, which then composes the text;
// otherwise the control shows its own surface. m_self is set while the control is registered,
// requests go out through SendToBackdrop and come in through CallControl. Mouse messages become
// events: OnMouseMove begins a hover, and TalkMouseLeft ends it on a backdrop, or leaving or
// losing the mouse capture without one. OnLeftDown and OnLeftUp together make a click or a
// selection, depending on m_interactiveMode. State is cleared before events fire, as handlers may
// call back in.
int32_t PointX(user::LPARAM point) {
    return static_cast<int16_t>(static_cast<uint32_t>(point) & 0xFFFF);
}
// Going through int16_t keeps the sign: a high word of FFFB is -5, not 65531. With the mouse
// captured, points above or left of the window do arrive, and the bounds tests depend on seeing
// them as negative.
int32_t PointY(user::LPARAM point) {
    return static_cast<int16_t>((static_cast<uint32_t>(point) >> 16) & 0xFFFF);
}

RectXYWH ToXYWH(const com::Rect& rect) {
    return imaging::RectToXYWH(rect.left, rect.top, rect.right, rect.bottom);
}

// Button of the mouse events: right wins over middle, middle over left; Shift 1, Ctrl 2 (the
// text control does not report Alt).
int16_t ButtonOf(user::WPARAM keys) {
    // With left and right held together this test answers first, so a move reports 2 and not a sum
    // of both.
    if (keys & user::MK_RBUTTON)
        return 2;
    if (keys & user::MK_MBUTTON)
        return 4;
    if (keys & user::MK_LBUTTON)
        return 1;
    return 0;
}

// The two are bits that add up: Shift and Ctrl together give 3.
int16_t ShiftOf(user::WPARAM keys) {
    return static_cast<int16_t>(((keys & user::MK_SHIFT) ? 1 : 0) | ((keys & user::MK_CONTROL) ? 2 : 0));
}

// For the left-button events, where the message itself says which button it was.
constexpr int16_t kLeftButton = 1;

// The window DC of the control while it lives.
class WindowDc {
public:
    // A null window must not reach GetDC, which would hand out the DC of the whole screen.
    explicit WindowDc(user::HWND window)
        : m_window(window), m_dc(window ? user::GetDC(window) : gdi::HDC()) {}
    ~WindowDc() {
        if (m_dc)
            user::ReleaseDC(m_window, m_dc);
    }
    // A copy would release the same DC a second time.
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    gdi::HDC Get() const { return m_dc; }

private:
    user::HWND m_window;
    gdi::HDC m_dc;
};

} // namespace

// ---- The backdrop ----

bool CKavroText::FindTheBackdrop() {
    // Both tests are needed: the search has to succeed and to have filled m_backdrop.
    return controls::FindBackdrop(Hwnd(), ClientSite(), com::kContainerEmbeddings, m_backdrop) ==
               base::S_OK &&
           m_backdrop;
}

bool CKavroText::OnBackdrop() {
    if (m_backdrop)
        return true;
    // In run mode every repaint looks again: a backdrop may have come since.
    return RunMode() && FindTheBackdrop();
}

// Having no backdrop counts as success, so a stand-alone control can send without asking first.
// Callers pass the address of a local record, which is valid only until the call returns.
base::HRESULT CKavroText::SendToBackdrop(uint32_t request, uintptr_t data) {
    if (!m_backdrop && !FindTheBackdrop())
        return base::S_OK;
    return m_backdrop->CallControl(request, data);
}

void CKavroText::SendChildState(uint32_t request) {
    // Not registered, so the backdrop has no child to update. OnCreate therefore has to set m_self
    // before it sends TalkAttach.
    if (!m_self)
        return;
    // The backdrop is given the address of a copy, so nothing done through it can change m_rect.
    RectXYWH rect = m_rect;
    controls::ChildState state{m_self, &rect, m_zLevel, m_visible ? 1 : 0, 0, 0};
    (void)SendToBackdrop(request, controls::TalkData(&state));
}

void CKavroText::Detach() {
    if (!m_self)
        return;
    // m_self is cleared before the request goes out, so a call that comes back in meanwhile finds
    // the control unregistered, and a second Detach does nothing. The local keeps the pointer the
    // backdrop needs to find its entry.
    controls::IKavroTalk* self = m_self;
    m_self = nullptr;
    (void)SendToBackdrop(controls::TalkDetach, controls::TalkData(self));
    // The break point of the two: the backdrop no longer knows the control, and the control lets
    // the backdrop go.
    m_backdrop = nullptr;
}

void CKavroText::OnClientSiteChanged(com::IOleClientSite* site) {
    if (!site) {
        // Loads would end into a window that is going.
        m_loads.AbortAll();
        // Comes after the aborts, since it clears m_backdrop and with it the way to the backdrop.
        Detach();
        m_inWebPage = false;
        return;
    }
    m_inWebPage = false;
    if (com::ComPtr<com::IServiceProvider> services = com::QueryAs<com::IServiceProvider>(site)) {
        void* browser = nullptr;
        // Only the presence of the browser service matters. The service returns a counted
        // reference, which is released at once.
        if (services->QueryService(kSidWebBrowserApp, com::IUnknown::kIid, &browser) == base::S_OK &&
            browser) {
            // Makes WriteFile leave the disk alone for as long as the control sits on this site.
            m_inWebPage = true;
            static_cast<com::IUnknown*>(browser)->Release();
        }
    }
}

base::HRESULT CKavroText::CallControl(uint32_t request, uintptr_t data) {
    // Some requests end in events, and a handler may drop the last outside reference to the
    // control; this one keeps it alive until the switch is left.
    com::ComPtr<com::IUnknown> keep = KeepAlive();
    switch (request) {
    case controls::TalkSetSurface: {
        // A record means a new surface to draw on; no data means that the surface is gone and the
        // engine has to let go of it.
        if (data) {
            const auto* info = controls::TalkRecord<const controls::SurfaceInfo>(data);
            BackdropSurface surface{info->dc, info->palette,
                                    static_cast<imaging::PackedDib*>(const_cast<void*>(info->header)),
                                    info->bits, info->bitmap};
            m_engine->AdoptBackdropSurface(&surface);
        } else {
            m_engine->AdoptBackdropSurface(nullptr);
        }
        Repaint();
        return base::S_OK;
    }
    case controls::TalkMouseLeft:
        PointerLeft();
        return base::S_OK;
    case controls::TalkPaint:
        // A paint request that comes before the engine is ready is dropped and still answered with
        // success.
        if (m_engine->Ready())
            SyncedView().PaintAtAnchor();
        return base::S_OK;
    case controls::TalkUpdates:
        // Here data is the number itself, not the address of a record.
        m_backdropUpdates = static_cast<int32_t>(data);
        return base::S_OK;
    case controls::TalkRestack:
        // Moves the window to the bottom without moving, resizing, activating or redrawing it.
        // Asked of A, B and C in turn, this leaves A above B above C, since each goes below those
        // before it.
        if (Hwnd())
            user::SetWindowPos(Hwnd(), user::HWND_BOTTOM, 0, 0, 0, 0,
                               user::SWP_NOACTIVATE | user::SWP_NOREDRAW | user::SWP_NOMOVE |
                                   user::SWP_NOSIZE);
        return base::S_OK;
    case controls::TalkLoadProgress:
        // The notice is dereferenced below, so a request without one has to end here.
        if (!data)
            return base::S_OK;
        return m_loads.OnLoadNotice(*controls::TalkRecord<const controls::LoadNotice>(data));
    default:
        return base::S_OK;
    }
}

// ---- Window messages ----

std::span<const com::MessageRoute> CKavroText::MessageRoutes() const {
    // Built once and shared by all instances. The right and middle buttons share their handlers,
    // which tell them apart by the message.
    static const com::MessageRoute kRoutes[] = {
        com::Route<CKavroText, &CKavroText::OnCreate>(user::WM_CREATE),
        com::Route<CKavroText, &CKavroText::OnEraseBackground>(user::WM_ERASEBKGND),
        com::Route<CKavroText, &CKavroText::OnShowWindow>(user::WM_SHOWWINDOW),
        com::Route<CKavroText, &CKavroText::OnMove>(user::WM_MOVE),
        com::Route<CKavroText, &CKavroText::OnWindowPosChanging>(user::WM_WINDOWPOSCHANGING),
        com::Route<CKavroText, &CKavroText::OnVerticalScroll>(user::WM_VSCROLL),
        com::Route<CKavroText, &CKavroText::OnMouseMove>(user::WM_MOUSEMOVE),
        com::Route<CKavroText, &CKavroText::OnLeftDown>(user::WM_LBUTTONDOWN),
        com::Route<CKavroText, &CKavroText::OnLeftUp>(user::WM_LBUTTONUP),
        com::Route<CKavroText, &CKavroText::OnOtherDown>(user::WM_RBUTTONDOWN),
        com::Route<CKavroText, &CKavroText::OnOtherDown>(user::WM_MBUTTONDOWN),
        com::Route<CKavroText, &CKavroText::OnOtherUp>(user::WM_RBUTTONUP),
        com::Route<CKavroText, &CKavroText::OnOtherUp>(user::WM_MBUTTONUP),
        com::Route<CKavroText, &CKavroText::OnDoubleClick>(user::WM_LBUTTONDBLCLK),
        com::Route<CKavroText, &CKavroText::OnDoubleClick>(user::WM_RBUTTONDBLCLK),
        com::Route<CKavroText, &CKavroText::OnDoubleClick>(user::WM_MBUTTONDBLCLK),
        com::Route<CKavroText, &CKavroText::OnCancelMode>(user::WM_CANCELMODE),
        com::Route<CKavroText, &CKavroText::OnCancelMode>(user::WM_CAPTURECHANGED),
        com::Route<CKavroText, &CKavroText::OnGetControlUnknown>(WM_GETCONTROLUNKNOWN),
    };
    return kRoutes;
}

user::LRESULT CKavroText::OnCreate(user::UINT, user::WPARAM, user::LPARAM, bool&) {
    user::HWND window = Hwnd();
    // Windows sends double-click messages only to classes with CS_DBLCLKS. The style belongs to
    // the window class, so it takes effect for every window of that class.
    user::SetClassLongPtr(window, user::GCL_STYLE,
                          user::GetClassLongPtr(window, user::GCL_STYLE) | user::CS_DBLCLKS);
    m_rect = ToXYWH(PositionRect());
    (void)user::RegisterStandardControls();
    // Created without WS_VISIBLE and with no size: PlaceScrollBar gives it its place, and
    // ShowScrollBar shows it when the view asks.
    m_scrollBar = user::CreateWindowEx(0, user::kScrollBarClass, "", user::WS_CHILD | user::SBS_VERT, 0, 0, 0,
                                       0, window, 0, nullptr);
    PlaceScrollBar();
    // The engine gets its size and origin before the control attaches, so a paint request
    // answering the attach finds them set.
    m_engine->ResizeEngine(m_rect.width, m_rect.height);
    m_engine->SetEngineOrigin(m_rect.left, m_rect.top);
    // Without a backdrop the control works stand-alone. Returning 0 lets the creation of the
    // window go on.
    if (!FindTheBackdrop())
        return 0;
    if (m_self) {
        // Registered already (a window made again): the old registration goes first, with the
        // backdrop it named, and the backdrop is found again for the new one.
        Detach();
        // Needed again because Detach has cleared m_backdrop.
        if (!FindTheBackdrop())
            return 0;
    }
    // Has to precede the next call, which sends nothing while m_self is null.
    m_self = this;
    SendChildState(controls::TalkAttach);
    return 0;
}

void CKavroText::PlaceScrollBar() {
    if (!m_scrollBar)
        return;
    int32_t width = m_view.ScrollbarWidth();
    // Puts the bar at the right edge: in a control 300 wide, a bar of 16 starts at 284. In one
    // narrower than the bar, the lower limit keeps it at 0 instead of a negative position.
    user::MoveWindow(m_scrollBar, std::max(0, m_rect.width - width), 0, width, m_rect.height, true);
    m_view.SetClientWidth(m_rect.width);
}

void CKavroText::OnObjectRectsChanged(const com::Rect&) {
    // First, because the engine, the scroll bar and the request to the backdrop all take their
    // numbers from m_rect.
    m_rect = ToXYWH(PositionRect());
    m_engine->ResizeEngine(m_rect.width, m_rect.height);
    m_engine->SetEngineOrigin(m_rect.left, m_rect.top);
    PlaceScrollBar();
    SyncedView().UpdateScrollBar();
    // A registered control tells the backdrop its new place and repaints just its own scroll bar
    // window; a stand-alone one has to redraw its surface at the new size.
    if (m_self) {
        SendChildState(controls::TalkMove);
        RepaintScrollBar();
    } else {
        Repaint(RefreshEngine::Yes);
    }
    if (!RunMode())
        RequestRedraw();
}

void CKavroText::OnAmbientChanged(com::DispId dispid) {
    // An unknown dispid means that any ambient property may have changed, so it is treated as a
    // possible change of run mode too.
    if (dispid == com::kDispIdAmbientUserMode || dispid == com::kDispIdUnknown) {
        // Run mode takes the stored values from here on.
        if (RunMode())
            ApplyAllToEngine();
        RequestRedraw();
    }
    ControlBase::OnAmbientChanged(dispid);
}

user::LRESULT CKavroText::OnEraseBackground(user::UINT, user::WPARAM wParam, user::LPARAM, bool&) {
    // Outside run mode a stand-alone control paints its frame and name in place of the background.
    if (!RunMode() && Hwnd() && !m_backdrop) {
        user::RECT client;
        user::GetClientRect(Hwnd(), &client);
        DrawDesignLook(static_cast<user::HDC>(wParam), client);
    }
    // Says that the background is done, so Windows does not fill the window with a brush over what
    // is already shown there.
    return 1;
}

void CKavroText::DrawDesignLook(user::HDC dc, const user::RECT& bounds) {
    gdi::Rect rect{bounds.left, bounds.top, bounds.right, bounds.bottom};
    controls::Draw3DRect(dc, rect, controls::FrameStyle::Raised,
                         controls::TranslateOleColour(static_cast<uint32_t>(m_backColor)),
                         gdi::GetSysColor(base::COLOR_BTNHIGHLIGHT),
                         gdi::GetSysColor(base::COLOR_3DDKSHADOW));
    // The DC belongs to the caller and the font to m_font, so the old font is put back before
    // returning: a font must not be deleted while a DC still has it selected.
    gdi::HFONT previous = gdi::SelectObject(dc, m_font->Font().Handle());
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    gdi::SetTextColor(dc, controls::TranslateOleColour(static_cast<uint32_t>(m_textColor)));
    std::string name = base::Windows1252FromUtf8(AmbientDisplayName());
    // Vertical centring works only together with the single-line flag.
    gdi::DrawText(dc, name, &rect, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    gdi::SelectObject(dc, previous);
}

void CKavroText::OnDraw(user::HDC dc, const user::RECT& bounds) {
    if (RunMode()) {
        // On a backdrop the backdrop composes the text; stand-alone the own surface is shown.
        if (!m_backdrop && m_engine->Ready())
            PaintToDC(*m_engine, dc, m_view.ScrollbarShown() ? m_view.ScrollbarWidth() : 0);
        return;
    }
    // Outside run mode a control on a backdrop draws nothing itself but has its parent repaint at
    // once.
    if (m_backdrop) {
        if (user::HWND parent = user::GetParent(Hwnd())) {
            user::InvalidateRect(parent, nullptr, true);
            user::UpdateWindow(parent);
        }
        return;
    }
    DrawDesignLook(dc, bounds);
}

user::LRESULT CKavroText::OnShowWindow(user::UINT, user::WPARAM wParam, user::LPARAM, bool&) {
    bool visible = wParam != 0;
    // Windows may repeat the message; only a real change is passed on to the backdrop.
    if (visible == m_visible)
        return 0;
    m_visible = visible;
    SendChildState(controls::TalkSetVisible);
    return 0;
}

user::LRESULT CKavroText::OnMove(user::UINT, user::WPARAM, user::LPARAM, bool&) {
    FollowWindowPosition();
    return 0;
}

user::LRESULT CKavroText::OnWindowPosChanging(user::UINT, user::WPARAM, user::LPARAM lParam, bool& handled) {
    // Left unhandled, so that the default processing of the message still takes place.
    handled = false;
    auto* position = reinterpret_cast<user::WINDOWPOS*>(lParam);
    // The structure can still be changed before the move is carried out. On a backdrop the
    // window's own redraw is suppressed, since the backdrop composes the text.
    if (position && m_backdrop && RunMode())
        position->flags |= user::SWP_NOREDRAW;
    return 0;
}

user::LRESULT CKavroText::OnVerticalScroll(user::UINT, user::WPARAM wParam, user::LPARAM, bool&) {
    // The low word is the scroll code and the high word the thumb position, a signed 16-bit
    // number.
    SyncedView().OnVerticalScroll(static_cast<int32_t>(wParam & 0xFFFF),
                                  static_cast<int16_t>((wParam >> 16) & 0xFFFF));
    return 0;
}

user::LRESULT CKavroText::OnGetControlUnknown(user::UINT, user::WPARAM, user::LPARAM, bool&) {
    com::IUnknown* unknown = ControlUnknown();
    // The reference is counted for the sender of the message, who has to release it.
    unknown->AddRef();
    return reinterpret_cast<user::LRESULT>(unknown);
}

// ---- The pointer ----

void CKavroText::FireMouse(com::DispId dispid, int16_t button, user::WPARAM keys, user::LPARAM point) {
    // The order is that of the event's parameters: button, shift, x, y. The point is in client
    // pixels.
    com::Variant arguments[] = {com::Variant::FromI2(button), com::Variant::FromI2(ShiftOf(keys)),
                                com::Variant::FromI4(PointX(point)), com::Variant::FromI4(PointY(point))};
    FireEvent(dispid, arguments);
}

void CKavroText::EndHover() {
    if (m_lit.userId != -1) {
        // Copied and cleared before the event, so a handler that leads back here finds no lit link
        // and LinkLeave fires once.
        LitLink lit = m_lit;
        m_lit = LitLink{};
        com::Variant arguments[] = {com::Variant::FromI4(lit.userId), com::Variant::FromI2(lit.linkType),
                                    com::Variant::FromI4(lit.start), com::Variant::FromI4(lit.end)};
        FireEvent(kTextEventLinkLeave, arguments);
    }
    // Fires with or without a lit link, and after LinkLeave when there was one.
    FireEvent(kTextEventMouseLeave);
}

void CKavroText::PointerLeft() {
    com::ComPtr<com::IUnknown> keep = KeepAlive();
    // Cleared before the events, so that the next mouse move begins a new hover with MouseEnter.
    m_pointerInside = false;
    EndHover();
}

void CKavroText::UpdateLitLink(int32_t x, int32_t y) {
    HitResult hit = HitTestLink(*m_engine, x, y);
    // A miss becomes the default LitLink, which makes no link comparable with any link in the next
    // test.
    LitLink found =
        hit.userId != -1 ? LitLink{hit.userId, hit.linkType, hit.startIndex, hit.endIndex} : LitLink{};
    // The whole record is compared, not just the user ID: moving between two links that share an
    // ID but cover different characters gives a leave and an enter. Staying on the same link gives
    // nothing.
    if (found == m_lit)
        return;
    if (m_lit.userId != -1) {
        com::Variant arguments[] = {com::Variant::FromI4(m_lit.userId), com::Variant::FromI2(m_lit.linkType),
                                    com::Variant::FromI4(m_lit.start), com::Variant::FromI4(m_lit.end)};
        FireEvent(kTextEventLinkLeave, arguments);
    }
    // Set between the two events: going from link 7 to link 9 fires LinkLeave for 7, then
    // LinkEnter for 9. Going from 7 to plain text fires only the leave.
    m_lit = found;
    if (found.userId != -1) {
        com::Variant arguments[] = {com::Variant::FromI4(found.userId), com::Variant::FromI2(found.linkType),
                                    com::Variant::FromI4(found.start), com::Variant::FromI4(found.end)};
        FireEvent(kTextEventLinkEnter, arguments);
    }
}

user::LRESULT CKavroText::OnMouseMove(user::UINT, user::WPARAM wParam, user::LPARAM lParam, bool&) {
    if (!RunMode())
        return 0;
    com::ComPtr<com::IUnknown> keep = KeepAlive();
    int32_t x = PointX(lParam);
    int32_t y = PointY(lParam);
    // The capture brings moves from outside the window. The right and bottom edges are already
    // outside: in a width of 200, x 199 is in and 200 is out.
    if (m_hoverCapture && (x < 0 || y < 0 || x >= m_rect.width || y >= m_rect.height)) {
        // Stand-alone, the pointer left the window: the hover ends here, as the backdrop ends it.
        m_hoverCapture = false;
        m_pointerInside = false;
        m_leftPressed = false;
        m_selectionStarted = false;
        // ReleaseCapture sends WM_CAPTURECHANGED before it returns. m_hoverCapture is already
        // false by then, so OnCancelMode does not end the hover and the events below fire once.
        user::ReleaseCapture();
        EndHover();
        return 0;
    }
    // A press released outside the window left no release here: a move without the button
    // forgets it.
    if (!(wParam & user::MK_LBUTTON)) {
        m_leftPressed = false;
        m_selectionStarted = false;
    }
    // Comes before the hover begins, so the first move into the control fires MouseMove and then
    // MouseEnter.
    FireMouse(kTextEventMouseMove, ButtonOf(wParam), wParam, lParam);
    if (!m_pointerInside) {
        // On a backdrop the control asks it to watch the pointer and to answer with TalkMouseLeft
        // once it has gone.
        if (m_self && m_backdrop) {
            user::RECT client;
            user::GetClientRect(Hwnd(), &client);
            user::POINT topLeft{client.left, client.top};
            user::POINT bottomRight{client.right, client.bottom};
            // The hover area is passed in screen coordinates, which do not depend on the window
            // they are read against.
            user::ClientToScreen(Hwnd(), &topLeft);
            user::ClientToScreen(Hwnd(), &bottomRight);
            controls::HoverRecord record{m_self, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
            (void)m_backdrop->CallControl(controls::TalkHoverBegin, controls::TalkData(&record));
        } else if (!m_backdrop && Hwnd()) {
            // Without a backdrop the capture is what lets the control notice the pointer leaving,
            // because moves outside the window keep coming here.
            user::SetCapture(Hwnd());
            m_hoverCapture = true;
        }
        // Set before the event, so a move handled during MouseEnter does not begin the hover a
        // second time.
        m_pointerInside = true;
        FireEvent(kTextEventMouseEnter);
    }
    InteractiveMode mode = static_cast<InteractiveMode>(m_interactiveMode);
    if (mode == InteractiveMode::Normal) {
        // Links light up in Normal mode only; in Marking mode moves extend the selection instead.
        UpdateLitLink(x, y);
    } else if (mode == InteractiveMode::Marking && (wParam & user::MK_LBUTTON) && m_selectionStarted) {
        WindowDc dc(Hwnd());
        ExtendSelection(*m_engine, x, y, dc.Get());
    }
    return 0;
}

user::LRESULT CKavroText::OnLeftDown(user::UINT, user::WPARAM wParam, user::LPARAM lParam, bool&) {
    if (!RunMode())
        return 0;
    com::ComPtr<com::IUnknown> keep = KeepAlive();
    FireMouse(kTextEventMouseDown, kLeftButton, wParam, lParam);
    // OnLeftUp accepts a release only after this has been set.
    m_leftPressed = true;
    if (static_cast<InteractiveMode>(m_interactiveMode) == InteractiveMode::Marking) {
        WindowDc dc(Hwnd());
        // Remembers whether a selection really began at this point; without one, later moves
        // extend nothing and the release fires no Selection event.
        m_selectionStarted = BeginSelection(*m_engine, PointX(lParam), PointY(lParam), dc.Get());
    }
    return 0;
}

user::LRESULT CKavroText::OnLeftUp(user::UINT, user::WPARAM wParam, user::LPARAM lParam, bool&) {
    // A button pressed elsewhere and released over the control is no click, nor is one whose press
    // was dropped by OnCancelMode.
    if (!RunMode() || !m_leftPressed)
        return 0;
    com::ComPtr<com::IUnknown> keep = KeepAlive();
    int32_t x = PointX(lParam);
    int32_t y = PointY(lParam);
    // Taken before the member is cleared, since the Selection branch below still has to know. The
    // members are reset before any event can run code that returns here.
    bool selectionStarted = m_selectionStarted;
    m_leftPressed = false;
    m_selectionStarted = false;
    // The hover capture brings releases from outside the window: they are no click here.
    if (x < 0 || y < 0 || x >= m_rect.width || y >= m_rect.height)
        return 0;
    FireMouse(kTextEventMouseUp, kLeftButton, wParam, lParam);
    InteractiveMode mode = static_cast<InteractiveMode>(m_interactiveMode);
    if (mode == InteractiveMode::Normal) {
        // The answers are tried in a fixed order: frame, link, word, then a plain Click. A point
        // on a link that is also on a word therefore fires LinkClick and not WordClick.
        HitResult hit = HitTest(*m_engine, x, y, kWordBufferSize);
        if (hit.isFrame) {
            com::Variant arguments[] = {com::Variant::FromI4(hit.userId),
                                        com::Variant::FromI2(hit.linkType),
                                        com::Variant::FromI4(hit.startIndex),
                                        com::Variant::FromI4(hit.endIndex),
                                        com::Variant::FromI2(static_cast<int16_t>(hit.frameX)),
                                        com::Variant::FromI2(static_cast<int16_t>(hit.frameY)),
                                        com::Variant::FromI2(kLeftButton)};
            FireEvent(kTextEventFrameClick, arguments);
        } else if (hit.userId != -1) {
            com::Variant arguments[] = {com::Variant::FromI4(hit.userId), com::Variant::FromI2(hit.linkType),
                                        com::Variant::FromI4(hit.startIndex),
                                        com::Variant::FromI4(hit.endIndex),
                                        com::Variant::FromI2(kLeftButton)};
            FireEvent(kTextEventLinkClick, arguments);
        } else if (hit.word) {
            com::Variant arguments[] = {com::Variant::FromString(base::Utf8FromWindows1252(*hit.word)),
                                        com::Variant::FromI4(hit.wordStart),
                                        com::Variant::FromI4(hit.wordEnd), com::Variant::FromI2(kLeftButton)};
            FireEvent(kTextEventWordClick, arguments);
        } else {
            FireEvent(kTextEventClick);
        }
        // LineClick is extra: it follows the link, word or plain click when the point is on a
        // line, and is left out for frames.
        if (!hit.isFrame && hit.line >= 0) {
            com::Variant arguments[] = {com::Variant::FromI4(hit.line)};
            FireEvent(kTextEventLineClick, arguments);
        }
    } else if (mode == InteractiveMode::Marking && selectionStarted) {
        // A press and release that selected no characters gives no range, and then no event fires.
        if (std::optional<std::pair<int32_t, int32_t>> selection = GetSelection(*m_engine)) {
            com::Variant arguments[] = {com::Variant::FromI4(selection->first),
                                        com::Variant::FromI4(selection->second)};
            FireEvent(kTextEventSelection, arguments);
        }
    }
    // The inverted cells of a selection go with the redraw.
    Repaint(RefreshEngine::Yes);
    return 0;
}

user::LRESULT CKavroText::OnOtherDown(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool&) {
    if (!RunMode())
        return 0;
    // The button is taken from the message, because wParam holds every button that is down, not
    // just the new one.
    FireMouse(kTextEventMouseDown, message == user::WM_RBUTTONDOWN ? 2 : 4, wParam, lParam);
    return 0;
}

user::LRESULT CKavroText::OnOtherUp(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool&) {
    if (!RunMode())
        return 0;
    // The button released is the one reported.
    FireMouse(kTextEventMouseUp, message == user::WM_RBUTTONUP ? 2 : 4, wParam, lParam);
    return 0;
}

user::LRESULT CKavroText::OnDoubleClick(user::UINT, user::WPARAM, user::LPARAM, bool&) {
    if (!RunMode())
        return 0;
    // Windows sends a double click in place of the second press, so m_leftPressed stays false and
    // the second left release is ignored. A left double click thus gives one ordinary click and
    // one DblClick.
    FireEvent(kTextEventDblClick);
    return 0;
}

user::LRESULT CKavroText::OnCancelMode(user::UINT message, user::WPARAM, user::LPARAM, bool& handled) {
    // The default processing still has to run: for WM_CANCELMODE it gives up the capture, which
    // then comes back here as WM_CAPTURECHANGED.
    handled = false;
    m_leftPressed = false;
    m_selectionStarted = false;
    // True only if the capture was lost and not given up: OnMouseMove clears m_hoverCapture before
    // it releases the capture itself.
    if (m_hoverCapture && message == user::WM_CAPTURECHANGED) {
        // Another window took the pointer: the hover ends.
        m_hoverCapture = false;
        m_pointerInside = false;
        EndHover();
    }
    return 0;
}

// ---- TextViewHost ----

void CKavroText::SendRepaintRequest(const imaging::RectXYWH& area) {
    // A local copy, whose address stays valid until the backdrop has answered.
    RectXYWH rect = area;
    (void)SendToBackdrop(controls::TalkRepaint, controls::TalkData(&rect));
}

void CKavroText::UpdateWindow() {
    if (!Hwnd())
        return;
    // No erase is asked for, as the drawing covers the old picture. The qualified call below is
    // the platform function, not this member.
    user::InvalidateRect(Hwnd(), nullptr, false);
    user::UpdateWindow(Hwnd());
}

void CKavroText::RepaintScrollBar() {
    // The bar is a window of its own, so a repaint of the control's surface does not refresh it.
    if (!m_scrollBar || !m_view.ScrollbarShown())
        return;
    user::InvalidateRect(m_scrollBar, nullptr, true);
    user::UpdateWindow(m_scrollBar);
}

// SW_SHOWNA shows the bar without activating it, so the focus stays where it was.
void CKavroText::ShowScrollBar(bool shown) {
    if (m_scrollBar)
        user::ShowWindow(m_scrollBar, shown ? user::SW_SHOWNA : user::SW_HIDE);
}

void CKavroText::SetScrollBar(int32_t minimum, int32_t maximum, int32_t position) {
    if (!m_scrollBar)
        return;
    // The range goes first, because a position is clipped to the range in force. SB_CTL addresses
    // the bar as a control, not as a window's built-in bar. Neither call redraws; RepaintScrollBar
    // does that.
    user::SetScrollRange(m_scrollBar, user::SB_CTL, minimum, maximum, false);
    user::SetScrollPos(m_scrollBar, user::SB_CTL, position, false);
}

} // namespace hypertext
