// The control framework: site, verbs, activation, rectangles, extents, ambient properties,
// notifications, events, pages and error info. The window class is in control_window.cpp and
// persistence in control_persistence.cpp.

#include "platform/com/control/control_base.h"

#include "platform/base/display.h"
#include "platform/com/control/property_frame.h"
#include "platform/com/module.h"
#include "platform/user/constants.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace com {
namespace {

// A display that reports zero or less counts as 96 dots per inch, which keeps the HIMETRIC
// conversions usable. An inch is 2540 HIMETRIC, so at 96 a width of 48 pixels is 1270.
int32_t DotsPerInch() {
    int32_t dpi = base::CurrentDisplay()->dotsPerInch;
    return dpi > 0 ? dpi : 96;
}

SizeHimetric HimetricOf(int32_t width, int32_t height) {
    return SizeHimetric{PixelsToHimetric(width, DotsPerInch()), PixelsToHimetric(height, DotsPerInch())};
}

} // namespace

// The class table is kept by reference, so it must outlive the control. The event connection point
// is added only when the class names an event interface; the one for property notification is
// added for every class, and RequestEdit and NotifyChanged look it up.
ControlBase::ControlBase(const ControlClass& controlClass) : m_class(controlClass) {
    if (m_class.coclass && m_class.coclass->eventInterface)
        m_points.Add(MakeObject<ConnectionPoint>(m_class.coclass->eventInterface->iid, true));
    m_points.Add(MakeObject<ConnectionPoint>(IPropertyNotifySink::kIid, false));
}

ControlBase::~ControlBase() {
    // The derived parts are gone: nothing may reach their handlers any more.
    m_routing = false;
    // DestroyWindow sends messages before it returns, which is why routing is switched off first.
    // The window may already be gone, for example destroyed together with its parent, hence the
    // IsWindow test.
    if (m_window && user::IsWindow(m_window))
        user::DestroyWindow(m_window);
    m_window = 0;
}

// The pointer goes back without a reference added. Each cast matters: the bases lie at different
// addresses in the object, so a bare this would give the caller the wrong method table. IOleWindow
// and IPersist are reached through one chosen derived interface, because they are not direct bases
// of the control. Null means the interface is not one of the framework's.
void* ControlBase::FindFrameworkInterface(const Iid& iid) {
    if (iid == IOleObject::kIid)
        return static_cast<IOleObject*>(this);
    if (iid == IOleInPlaceObject::kIid || iid == IOleWindow::kIid)
        return static_cast<IOleInPlaceObject*>(this);
    if (iid == IOleControl::kIid)
        return static_cast<IOleControl*>(this);
    if (iid == IPersistStreamInit::kIid || iid == IPersist::kIid)
        return static_cast<IPersistStreamInit*>(this);
    if (iid == IPersistStream::kIid && m_class.answersPersistStream)
        return static_cast<IPersistStream*>(this);
    if (iid == IPersistPropertyBag::kIid)
        return static_cast<IPersistPropertyBag*>(this);
    if (iid == ISpecifyPropertyPages::kIid)
        return static_cast<ISpecifyPropertyPages*>(this);
    if (iid == IConnectionPointContainer::kIid)
        return static_cast<IConnectionPointContainer*>(this);
    if (iid == ISupportErrorInfo::kIid)
        return static_cast<ISupportErrorInfo*>(this);
    if (iid == IProvideClassInfo::kIid)
        return static_cast<IProvideClassInfo*>(this);
    return nullptr;
}

// ---- IOleObject ----

HRESULT ControlBase::SetClientSite(IOleClientSite* site) {
    // Assigning releases the former site. With null only the pointers are dropped: the window and
    // the active flags stay as they are, so deactivation has to come before this call if the
    // in-place site is to hear of it.
    m_site = ComPtr<IOleClientSite>(site);
    if (!site)
        m_inPlaceSite = nullptr;
    OnClientSiteChanged(site);
    return base::S_OK;
}

HRESULT ControlBase::GetClientSite(IOleClientSite** site) {
    if (!site)
        return base::E_POINTER;
    *site = m_site.Get();
    // The caller receives a reference of its own and must release it. With no site the answer is
    // still S_OK, with null.
    if (*site)
        (*site)->AddRef();
    return base::S_OK;
}

HRESULT ControlBase::DoVerb(int32_t verb, IOleClientSite* site, WindowHandle parent, const Rect& position) {
    // A site passed with the verb is adopted only while the control has none; it does not replace
    // a site set earlier.
    if (site && site != m_site.Get() && !m_site)
        (void)SetClientSite(site);
    auto keep = KeepAlive();
    // The class's own verb number becomes the standard properties verb before the switch. With the
    // default propertiesVerb of 1, verb 1 opens the pages; with 0 no number is mapped and verb 1
    // ends in the default case.
    if (m_class.propertiesVerb > 0 && verb == m_class.propertiesVerb)
        verb = kVerbProperties;
    switch (verb) {
    case kVerbPrimary:
        // Design mode opens the pages, run mode activates in place.
        if (!UserMode())
            return ShowProperties(parent);
        return InPlaceActivate(kVerbInPlaceActivate, parent, &position);
    case kVerbShow: {
        HRESULT hr = InPlaceActivate(kVerbShow, parent, &position);
        if (base::Succeeded(hr) && m_site)
            (void)m_site->ShowObject();
        return hr;
    }
    case kVerbInPlaceActivate: {
        HRESULT hr = InPlaceActivate(kVerbInPlaceActivate, parent, &position);
        if (base::Succeeded(hr))
            RequestRedraw();
        return hr;
    }
    case kVerbUiActivate:
        return InPlaceActivate(kVerbUiActivate, parent, &position);
    // Hiding ends UI activation but keeps the window and the in-place state, so a later show verb
    // makes the same window visible again.
    case kVerbHide:
        (void)UIDeactivate();
        if (m_window)
            user::ShowWindow(m_window, user::SW_HIDE);
        return base::S_OK;
    case kVerbProperties:
        return ShowProperties(parent);
    case kVerbOpen:
    case kVerbDiscardUndoState:
        return base::E_NOTIMPL;
    default:
        // OLEOBJ_S_INVALIDVERB is a success code (0x00040180, top bit clear), so a caller that
        // tests for failure carries on after an unknown positive verb. An unknown negative verb is
        // a real failure.
        return verb > 0 ? OLEOBJ_S_INVALIDVERB : base::E_NOTIMPL;
    }
}

HRESULT ControlBase::GetMiscStatus(uint32_t aspect, uint32_t* status) {
    if (!status)
        return base::E_POINTER;
    *status = 0;
    if (aspect != kAspectContent)
        return DV_E_DVASPECT;
    *status = m_class.miscStatus;
    return base::S_OK;
}

HRESULT ControlBase::SetExtent(uint32_t aspect, const SizeHimetric& size) {
    if (aspect != kAspectContent)
        return DV_E_DVASPECT;
    if (size.cx < 0 || size.cy < 0)
        return base::E_INVALIDARG;
    // An auto-sized control keeps its natural size.
    if (m_autoSize && size != m_natural)
        return base::E_FAIL;
    // An unchanged extent returns before the dirty flag is touched, so a container that repeats
    // the size does not cause a save.
    if (size == m_extent)
        return base::S_OK;
    m_extent = size;
    m_dirty = true;
    // Only the right and bottom edges move. At 96 dots per inch an extent of 5080 is two inches,
    // or 192 pixels, so a left edge of 10 gives a right edge of 202.
    Rect wanted = m_position;
    wanted.right = wanted.left + HimetricToPixels(size.cx, DotsPerInch());
    wanted.bottom = wanted.top + HimetricToPixels(size.cy, DotsPerInch());
    return OnExtentChanged(wanted);
}

HRESULT ControlBase::OnExtentChanged(const Rect& wanted) {
    // While active, the rectangle is only proposed, and m_position waits for the container's
    // SetObjectRects. Otherwise it is stored directly and not through ApplyObjectRects, which
    // would recompute the extent from whole pixels and replace the exact value the container set.
    if (m_inPlaceActive && m_inPlaceSite)
        return ReportPositionRect(wanted);
    m_position = wanted;
    return base::S_OK;
}

HRESULT ControlBase::GetExtent(uint32_t aspect, SizeHimetric* size) {
    if (!size)
        return base::E_POINTER;
    if (aspect != kAspectContent)
        return DV_E_DVASPECT;
    *size = m_extent;
    return base::S_OK;
}

HRESULT ControlBase::Close(CloseOption option) {
    // The site may drop its last reference to the control during the callbacks below, so one is
    // held until the method returns.
    auto keep = KeepAlive();
    (void)InPlaceDeactivate();
    // The save comes after deactivation and needs a site to carry it out. The dirty flag is not
    // cleared here.
    if (option == CloseOption::SaveIfDirty && m_dirty && m_site)
        (void)m_site->SaveObject();
    return base::S_OK;
}

HRESULT ControlBase::GetUserClassID(Clsid* clsid) {
    return GetClassID(clsid);
}

HRESULT ControlBase::GetClassID(Clsid* clsid) {
    if (!clsid)
        return base::E_POINTER;
    if (!m_class.coclass)
        return base::E_FAIL;
    *clsid = m_class.coclass->clsid;
    return base::S_OK;
}

// ---- In-place activation ----

HRESULT ControlBase::InPlaceActivate(int32_t verb, WindowHandle parent, const Rect* position) {
    if (!m_site)
        return base::S_OK; // nothing to activate in
    auto keep = KeepAlive();
    if (!m_inPlaceActive) {
        auto inPlaceSite = m_site.As<IOleInPlaceSite>();
        if (!inPlaceSite)
            return base::E_FAIL;
        if (inPlaceSite->CanInPlaceActivate() != base::S_OK)
            return base::E_FAIL;
        m_inPlaceSite = inPlaceSite;
        // The flag is set before the site is told, so a call that comes back from
        // OnInPlaceActivate does not start a second activation.
        m_inPlaceActive = true;
        (void)m_inPlaceSite->OnInPlaceActivate();
    }
    if (!parent) {
        WindowHandle siteWindow = 0;
        if (base::Failed(m_inPlaceSite->GetWindow(&siteWindow)))
            siteWindow = 0;
        parent = siteWindow;
    }
    // The given rectangle is applied before a window exists or is moved to another parent. With
    // null the stored rectangle is used.
    if (position)
        ApplyObjectRects(*position);
    if (!m_window) {
        if (!parent || !user::IsWindow(parent))
            return base::E_FAIL;
        // The window class must exist before CreateWindowEx names it. The control travels through
        // that call as an untyped pointer, so it is cast to ControlBase* first: it must come out
        // as the same type it went in as, since the object's bases have different addresses. If a
        // step here fails, the in-place state stays on; a later call skips the site's questions
        // and tries the window again.
        HRESULT hr = EnsureWindowClass();
        if (base::Failed(hr))
            return hr;
        // The rectangle is stored first, so the control's WM_CREATE handling sees it.
        user::HWND window = user::CreateWindowEx(
            0, std::string(m_class.windowClassName), "", WindowStyle(), m_position.left, m_position.top,
            m_position.Width(), m_position.Height(), parent, 0, static_cast<ControlBase*>(this));
        if (!window) {
            m_window = 0;
            return base::E_FAIL;
        }
        m_window = window;
    } else if (user::GetParent(m_window) != parent) {
        user::SetParent(m_window, parent);
    }
    // This covers a window hidden by kVerbHide and a derived WindowStyle without the visible bit.
    // SW_SHOWNA shows the window without activating it.
    if (verb != kVerbHide && !(user::GetWindowLongPtr(m_window, user::GWL_STYLE) & user::WS_VISIBLE))
        user::ShowWindow(m_window, user::SW_SHOWNA);
    if (verb == kVerbUiActivate)
        return UiActivate();
    return base::S_OK;
}

HRESULT ControlBase::UiActivate() {
    if (!m_inPlaceActive || !m_inPlaceSite)
        return base::E_UNEXPECTED;
    // The flag is set before the site is told and before the focus moves, so if either leads back
    // here, OnUIActivate is not sent twice. The focus test is outside this block, so a repeated
    // call still brings the focus back.
    if (!m_uiActive) {
        m_uiActive = true;
        (void)m_inPlaceSite->OnUIActivate();
    }
    if (m_window && user::GetFocus() != m_window)
        user::SetFocus(m_window);
    return base::S_OK;
}

HRESULT ControlBase::GetWindow(WindowHandle* window) {
    if (!window)
        return base::E_POINTER;
    *window = m_window;
    // Without a window the caller gets 0 and E_FAIL.
    return m_window ? base::S_OK : base::E_FAIL;
}

HRESULT ControlBase::InPlaceDeactivate() {
    if (!m_inPlaceActive)
        return base::S_OK;
    // The order matters. UI deactivation comes first because it still needs m_inPlaceSite. The
    // active flag is cleared before the window is destroyed, so a nested call returns at once. The
    // site is moved into a local, so the member is already empty while OnInPlaceDeactivate runs.
    auto keep = KeepAlive();
    (void)UIDeactivate();
    m_inPlaceActive = false;
    if (m_window) {
        user::HWND window = m_window;
        user::DestroyWindow(window);
        m_window = 0;
    }
    ComPtr<IOleInPlaceSite> site = std::move(m_inPlaceSite);
    if (site)
        (void)site->OnInPlaceDeactivate();
    return base::S_OK;
}

HRESULT ControlBase::UIDeactivate() {
    if (!m_uiActive)
        return base::S_OK;
    m_uiActive = false;
    if (m_inPlaceSite)
        (void)m_inPlaceSite->OnUIDeactivate(false);
    return base::S_OK;
}

HRESULT ControlBase::SetObjectRects(const Rect& position, const Rect& clip) {
    (void)clip; // the window is clipped by its parent; nothing more to cut
    if (position.right < position.left || position.bottom < position.top)
        return base::E_INVALIDARG;
    ApplyObjectRects(position);
    return base::S_OK;
}

void ControlBase::ApplyObjectRects(const Rect& position) {
    // An equal rectangle stops here, which also ends the loop between a moved window and
    // FollowWindowPosition.
    if (position == m_position)
        return;
    Rect previous = m_position;
    // The rectangle is stored before SetWindowPos, which sends its move and size messages before
    // returning. FollowWindowPosition, if called from them, then finds the corner already matching
    // and does nothing. The dirty flag is left alone, since a placement by the container is not an
    // edit.
    m_position = position;
    m_extent = HimetricOf(position.Width(), position.Height());
    if (m_window)
        user::SetWindowPos(m_window, 0, position.left, position.top, position.Width(), position.Height(),
                           user::SWP_NOZORDER | user::SWP_NOACTIVATE);
    OnObjectRectsChanged(previous);
}

HRESULT ControlBase::SetControlSize(int32_t width, int32_t height) {
    if (width < 0 || height < 0)
        return base::E_INVALIDARG;
    Rect wanted{m_position.left, m_position.top, m_position.left + width, m_position.top + height};
    m_extent = HimetricOf(width, height);
    // m_position is deliberately not updated on this path. If it were, the container's
    // SetObjectRects with the same rectangle would look unchanged to ApplyObjectRects, and the
    // window would never be resized. The extent, in contrast, already has the new size.
    if (m_inPlaceActive && m_inPlaceSite)
        return ReportPositionRect(wanted);
    ApplyObjectRects(wanted);
    return base::S_OK;
}

HRESULT ControlBase::ReportPositionRect(const Rect& position) {
    if (!m_inPlaceSite)
        return base::E_UNEXPECTED;
    // The container may call SetObjectRects from inside OnPosRectChange, so m_position can have
    // changed by the time this returns.
    auto keep = KeepAlive();
    return m_inPlaceSite->OnPosRectChange(position);
}

void ControlBase::FollowWindowPosition() {
    if (!m_window)
        return;
    user::HWND parent = user::GetParent(m_window);
    user::RECT screen;
    if (!user::GetWindowRect(m_window, &screen))
        return;
    // The window's corner is in screen coordinates and m_position in the parent's client
    // coordinates. With the parent's client area starting at (100, 50) on the screen, a window at
    // (130, 90) has its corner at (30, 40).
    user::POINT corner{screen.left, screen.top};
    if (parent)
        user::ScreenToClient(parent, &corner);
    if (corner.x == m_position.left && corner.y == m_position.top)
        return;
    // The size comes from m_position, not from the window, so this step follows moves and ignores
    // a change of size.
    Rect moved{corner.x, corner.y, corner.x + m_position.Width(), corner.y + m_position.Height()};
    ApplyObjectRects(moved);
}

uint32_t ControlBase::WindowStyle() const {
    return user::WS_CHILD | user::WS_VISIBLE | user::WS_CLIPSIBLINGS;
}

// ---- Ambient properties ----

bool ControlBase::UserMode() const {
    return AmbientUserMode(m_site.Get());
}

std::string ControlBase::AmbientDisplayName() const {
    auto value = GetAmbientProperty(m_site.Get(), kDispIdAmbientDisplayName);
    if (!value)
        return {};
    auto text = value->ToString();
    return text ? *text : std::string();
}

HRESULT ControlBase::OnAmbientPropertyChange(DispId dispid) {
    auto keep = KeepAlive();
    OnAmbientChanged(dispid);
    return base::S_OK;
}

void ControlBase::OnAmbientChanged(DispId dispid) {
    if (dispid == kDispIdAmbientDisplayName) {
        NotifyChanged(kDispIdAmbientDisplayName);
        RequestRedraw();
    }
}

// Surplus unfreeze calls are accepted and leave the count at 0, so it never goes negative.
HRESULT ControlBase::FreezeEvents(bool freeze) {
    // Counted as the framework does; events are still delivered while frozen.
    if (freeze)
        ++m_freezeCount;
    else if (m_freezeCount > 0)
        --m_freezeCount;
    return base::S_OK;
}

// ---- Pages, verbs, About ----

HRESULT ControlBase::GetPages(std::vector<Clsid>* pages) {
    if (!pages)
        return base::E_POINTER;
    pages->assign(m_class.propertyPages.begin(), m_class.propertyPages.end());
    return base::S_OK;
}

HRESULT ControlBase::ShowProperties(WindowHandle owner) {
    auto keep = KeepAlive();
    PropertyFrameRequest request;
    // Without a given owner, the control window's parent is used, so the frame belongs to the
    // container's window and not to the control. With no window either, the owner is 0.
    request.owner = owner ? owner : (m_window ? user::GetParent(m_window) : 0);
    request.caption = m_class.coclass ? std::string(m_class.coclass->name) : std::string();
    // The request holds its own reference to the control for as long as the frame works with it.
    request.objects.push_back(keep);
    request.pages.assign(m_class.propertyPages.begin(), m_class.propertyPages.end());
    // The class table lies in the library the control came from, which holds its pages too.
    if (auto library = LibraryPathOf(&m_class))
        request.pageLibrary = *library;
    return ShowPropertyFrame(request);
}

AboutTemplate ControlBase::AboutContent() const {
    AboutTemplate content;
    std::string name = m_class.coclass ? std::string(m_class.coclass->name) : std::string();
    content.title = "About " + name;
    // A class with no description gives a box with a title and no text lines.
    if (m_class.coclass && !m_class.coclass->description.empty())
        content.lines.emplace_back(m_class.coclass->description);
    return content;
}

HRESULT ControlBase::ShowAbout() {
    auto keep = KeepAlive();
    // With no active window on this thread the owner is 0, and the box is centred on the screen.
    return ShowAboutBox(AboutContent(), user::GetActiveWindow());
}

// ---- Notifications, events, errors ----

HRESULT ControlBase::RequestEdit(DispId dispid) {
    // Having no connection point counts as consent. StoreProperty takes only S_FALSE as a refusal,
    // so any other answer lets the put go on.
    ConnectionPoint* point = m_points.Get(IPropertyNotifySink::kIid);
    if (!point)
        return base::S_OK;
    auto keep = KeepAlive();
    return point->RequestEdit(dispid);
}

void ControlBase::NotifyChanged(DispId dispid) {
    ConnectionPoint* point = m_points.Get(IPropertyNotifySink::kIid);
    if (!point)
        return;
    auto keep = KeepAlive();
    point->NotifyChanged(dispid);
}

size_t ControlBase::FireEvent(DispId dispid, std::span<Variant> arguments) {
    if (!m_class.coclass || !m_class.coclass->eventInterface)
        return 0;
    ConnectionPoint* point = m_points.Get(m_class.coclass->eventInterface->iid);
    if (!point)
        return 0;
    // A sink may release the control while handling the event; this reference keeps it, and the
    // connection point in it, alive until Fire returns.
    auto keep = KeepAlive();
    return point->Fire(dispid, arguments);
}

HRESULT ControlBase::ReportControlError(HRESULT code, std::string_view description, std::string_view helpFile,
                                        uint32_t helpContext) const {
    // This is the same interface InterfaceSupportsErrorInfo says yes to. Callers ask there before
    // they read the error info, so the two must stay in step.
    Iid iid =
        m_class.coclass && m_class.coclass->defaultInterface ? m_class.coclass->defaultInterface->iid : Iid{};
    std::string_view source = m_class.coclass ? m_class.coclass->progId : std::string_view();
    return ReportErrorInfo(code, iid, source, description, helpFile, helpContext);
}

void ControlBase::RequestRedraw() {
    // The window is only marked here and is painted later by WM_PAINT, so several requests in a
    // row can end in one redraw. Before the window exists there is nothing to mark.
    if (m_window)
        user::InvalidateRect(m_window, nullptr, true);
}

HRESULT ControlBase::FindConnectionPoint(const Iid& iid, IConnectionPoint** point) {
    return m_points.Find(iid, point);
}

std::vector<ComPtr<IConnectionPoint>> ControlBase::ConnectionPoints() {
    return m_points.All();
}

HRESULT ControlBase::InterfaceSupportsErrorInfo(const Iid& iid) {
    if (m_class.coclass && m_class.coclass->defaultInterface && iid == m_class.coclass->defaultInterface->iid)
        return base::S_OK;
    return base::S_FALSE;
}

} // namespace com
