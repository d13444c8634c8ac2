#pragma once
// The windowed control framework every control of both control libraries is built on.
//
// A control is one reference-counted object: its own primary interface and dual dispatch
// interface (listed to Control<>, below), plus the hosting interfaces this base implements:
// the embedding object (client site, verbs, misc status, extents in HIMETRIC, close), the
// in-place object (object rectangles, deactivation, its window), ambient-change notification,
// stream and property-bag persistence driven by the class's persistence map, the property-page
// list, the connection points (the class's event interface and property notification), error
// info support and class info.
//
// Life of a control in its container:
//   1. created; 2. SetClientSite (first, as the misc status asks), so that ambient UserMode is
//   known while 3. the persisted properties are loaded (each through its put, with its checks);
//   4. DoVerb in-place activates it: the window is created as a child of the site's window at
//   the position rectangle; 5. SetObjectRects moves it; 6. Close or InPlaceDeactivate destroys
//   the window; SetClientSite(null) leaves the site.
//
// Window messages go to the framework first (paint, focus), then to the control's routes
// (MessageRoutes), then to the default procedure. The control is kept alive (one reference)
// while a message is being handled and while an event is fired, so a handler that releases the
// control cannot free it in the middle. Derived destructors must not send messages to the
// window: the framework destroys it after them, with routing switched off.
//
// Interface thread only.

#include "platform/com/connection_point.h"
#include "platform/com/control/about_box.h"
#include "platform/com/error_object.h"
#include "platform/com/hosting.h"
#include "platform/com/persist.h"
#include "platform/com/property_map.h"
#include "platform/com/type_info.h"
#include "platform/user/types.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace com {

// Result codes of the embedding interfaces.
constexpr HRESULT OLEOBJ_S_INVALIDVERB = base::Hr(0x00040180);
constexpr HRESULT OLEOBJ_E_NOVERBS = base::Hr(0x80040180);
constexpr HRESULT DV_E_DVASPECT = base::Hr(0x8004006B);

// What a control class tells the framework. All pointers and spans name static tables.
struct ControlClass {
    const CoclassInfo* coclass = nullptr;    // class id, names, default and event interfaces
    uint32_t miscStatus = 0;                 // kMisc... bits GetMiscStatus answers
    std::span<const PersistEntry> persisted; // persistence map, in stream order
    std::span<const Clsid> propertyPages;    // the property-page list, in the order shown
    std::string_view windowClassName;        // the window class of the control's window
    int32_t propertiesVerb = 1;              // a positive verb carried out as the properties verb; 0 none
    bool answersPersistStream = false;       // also answer IPersistStream (not only ...Init)
};

// How a range check of a property put counts.
enum class RangeRule : uint8_t {
    RunModeOnly, // an error in run mode; in design mode success with the value kept as it was
    BothModes,   // an error in both modes
};

struct PutCheck {
    bool apply;     // go on and store the value
    HRESULT result; // what the put answers when apply is false
};

// One entry of a control's message map: messages first..last go to handler, which sets
// `handled` to false to let the message go on to later routes and the default procedure.
class ControlBase;
template <class Object, class Owner, class T> struct FieldInvoker;
using MessageHandler = user::LRESULT (*)(ControlBase& control, user::UINT message, user::WPARAM wParam,
                                         user::LPARAM lParam, bool& handled);
struct MessageRoute {
    user::UINT first;
    user::UINT last;
    MessageHandler handler;
};

// A route to member function `Handler` of Self (a class derived from ControlBase):
//   LRESULT Self::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
template <class Self, user::LRESULT (Self::*Handler)(user::UINT, user::WPARAM, user::LPARAM, bool&)>
constexpr MessageRoute Route(user::UINT first, user::UINT last = 0) {
    return MessageRoute{first, last ? last : first,
                        [](ControlBase& control, user::UINT message, user::WPARAM wParam, user::LPARAM lParam,
                           bool& handled) -> user::LRESULT {
                            return (static_cast<Self&>(control).*Handler)(message, wParam, lParam, handled);
                        }};
}

class ControlBase : public IOleObject,
                    public IOleInPlaceObject,
                    public IOleControl,
                    public IPersistStreamInit,
                    public IPersistStream,
                    public IPersistPropertyBag,
                    public ISpecifyPropertyPages,
                    public IConnectionPointContainer,
                    public ISupportErrorInfo,
                    public IProvideClassInfo {
public:
    ControlBase(const ControlBase&) = delete;
    ControlBase& operator=(const ControlBase&) = delete;

    // IOleObject
    HRESULT SetClientSite(IOleClientSite* site) override;
    HRESULT GetClientSite(IOleClientSite** site) override;
    HRESULT DoVerb(int32_t verb, IOleClientSite* site, WindowHandle parent, const Rect& position) override;
    HRESULT GetMiscStatus(uint32_t aspect, uint32_t* status) override;
    HRESULT SetExtent(uint32_t aspect, const SizeHimetric& size) override;
    HRESULT GetExtent(uint32_t aspect, SizeHimetric* size) override;
    HRESULT Close(CloseOption option) override;
    HRESULT GetUserClassID(Clsid* clsid) override;

    // IOleWindow and IOleInPlaceObject
    HRESULT GetWindow(WindowHandle* window) override;
    HRESULT InPlaceDeactivate() override;
    HRESULT UIDeactivate() override;
    HRESULT SetObjectRects(const Rect& position, const Rect& clip) override;

    // IOleControl
    HRESULT OnAmbientPropertyChange(DispId dispid) override;
    HRESULT FreezeEvents(bool freeze) override;

    // IPersist, IPersistStreamInit, IPersistStream, IPersistPropertyBag
    HRESULT GetClassID(Clsid* clsid) override;
    HRESULT IsDirty() override;
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, bool clearDirty) override;
    HRESULT GetSizeMax(uint64_t* size) override;
    HRESULT InitNew() override;
    HRESULT Load(IPropertyBag* bag, IErrorLog* log) override;
    HRESULT Save(IPropertyBag* bag, bool clearDirty, bool saveAllProperties) override;

    // ISpecifyPropertyPages
    HRESULT GetPages(std::vector<Clsid>* pages) override;

    // IConnectionPointContainer
    HRESULT FindConnectionPoint(const Iid& iid, IConnectionPoint** point) override;
    std::vector<ComPtr<IConnectionPoint>> ConnectionPoints() override;

    // ISupportErrorInfo: failures of the class's default interface leave error info.
    HRESULT InterfaceSupportsErrorInfo(const Iid& iid) override;

    // IProvideClassInfo
    const CoclassInfo* ClassInfo() override { return m_class.coclass; }

    // State the derived controls read.
    const ControlClass& Class() const { return m_class; }
    user::HWND Hwnd() const { return m_window; }
    IOleClientSite* ClientSite() const { return m_site.Get(); }
    IOleInPlaceSite* InPlaceSite() const { return m_inPlaceSite.Get(); }
    bool InPlaceActive() const { return m_inPlaceActive; }
    bool UiActive() const { return m_uiActive; }
    // The position rectangle in the parent window's client coordinates.
    const Rect& PositionRect() const { return m_position; }
    const SizeHimetric& Extent() const { return m_extent; }
    bool Dirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    int32_t FreezeCount() const { return m_freezeCount; }

    // Ambient properties, read through the site each time: UserMode (true, run mode, when the
    // site does not say) and DisplayName (empty when the site does not say).
    bool UserMode() const;
    std::string AmbientDisplayName() const;

    // The framework's handling of the window procedure; public for the window class only.
    user::LRESULT HandleWindowMessage(user::HWND hwnd, user::UINT message, user::WPARAM wParam,
                                      user::LPARAM lParam);

protected:
    explicit ControlBase(const ControlClass& controlClass);
    virtual ~ControlBase();

    // The object's IUnknown (Control<> supplies it).
    virtual IUnknown* ControlUnknown() = 0;

    // ---- Hooks for the derived controls ----
    // The site changed (null: the container removed it); called after the framework stored it.
    virtual void OnClientSiteChanged(IOleClientSite* site) { (void)site; }
    // The position rectangle changed from `previous` (the window was already moved).
    virtual void OnObjectRectsChanged(const Rect& previous) { (void)previous; }
    // An ambient property changed. By default a change of DisplayName sends OnChanged for -702
    // and asks for a redraw.
    virtual void OnAmbientChanged(DispId dispid);
    // The control's drawing (WM_PAINT); `bounds` is the client rectangle.
    virtual void OnDraw(user::HDC dc, const user::RECT& bounds) {
        (void)dc;
        (void)bounds;
    }
    // The control's message map.
    virtual std::span<const MessageRoute> MessageRoutes() const { return {}; }
    // The window's style; child, visible and clip-siblings by default. Children are not clipped
    // out: a control that composes its children draws their pictures into its own window.
    virtual uint32_t WindowStyle() const;
    // What follows the persistence map in the stream and the property bag.
    virtual base::Result<void> LoadMoreFromStream(IStream& stream) {
        (void)stream;
        return {};
    }
    virtual base::Result<void> SaveMoreToStream(IStream& stream) {
        (void)stream;
        return {};
    }
    virtual uint64_t MoreStreamSize() { return 0; }
    virtual base::Result<void> LoadMoreFromBag(IPropertyBag& bag, IErrorLog* log) {
        (void)bag;
        (void)log;
        return {};
    }
    virtual base::Result<void> SaveMoreToBag(IPropertyBag& bag) {
        (void)bag;
        return {};
    }
    // The container set a new extent; `wanted` is the position rectangle of that size (left and
    // top kept). By default it goes to the in-place site as the control's wish while the control
    // is in-place active, and is stored otherwise; a control that moves itself at once calls
    // ApplyObjectRects instead.
    virtual HRESULT OnExtentChanged(const Rect& wanted);
    // Creates nested objects read from streams (the built-in classes by default).
    virtual base::Result<ComPtr<IUnknown>> CreateNestedObject(const Clsid& clsid);

    // ---- Services for the derived controls ----
    // The in-place activation of the framework: checks with the in-place site, creates the
    // window as a child of `parent` (0: the site's window) at `position` (null: the stored
    // rectangle) and, for kVerbUiActivate, UI-activates. Controls call it from their own
    // activation step (ActivateAndFit).
    HRESULT InPlaceActivate(int32_t verb, WindowHandle parent, const Rect* position);
    HRESULT UiActivate();
    // The properties verb: the property frame for this object with the class's pages.
    HRESULT ShowProperties(WindowHandle owner);
    // The About box of the class.
    HRESULT ShowAbout();
    // What the About box shows: title "About <class name>" and the class description.
    virtual AboutTemplate AboutContent() const;

    // Sizes the control to `width` by `height` pixels: the extent follows and the new position
    // rectangle (left and top kept) goes to the in-place site, whose container moves the control
    // with SetObjectRects. Without an in-place site only the rectangle and extent are stored.
    HRESULT SetControlSize(int32_t width, int32_t height);
    // The object-rectangles step: stores `position`, sets the extent to its size, moves the
    // window and calls OnObjectRectsChanged; nothing when the rectangle is unchanged.
    void ApplyObjectRects(const Rect& position);
    // Passes `position` to the in-place site as the control's wish (OnPosRectChange).
    HRESULT ReportPositionRect(const Rect& position);
    // Moves the position rectangle to the window's place (the WM_MOVE step): when the window's
    // top-left corner differs from the rectangle's, the rectangle of the same size at the new
    // corner goes through the object-rectangles step.
    void FollowWindowPosition();
    // The natural size an auto-sized control keeps (HIMETRIC); SetExtent refuses any other
    // extent while AutoSize is on.
    void SetAutoSize(bool on) { m_autoSize = on; }
    bool AutoSize() const { return m_autoSize; }
    void SetNaturalExtent(const SizeHimetric& size) { m_natural = size; }

    // Property notifications: OnRequestEdit (S_FALSE when a sink refuses), OnChanged.
    HRESULT RequestEdit(DispId dispid);
    void NotifyChanged(DispId dispid);
    // The framework's put of a plain value: asks OnRequestEdit (a refusal answers S_FALSE and
    // stores nothing), stores, marks the control dirty and sends OnChanged.
    template <class T> HRESULT StoreProperty(DispId dispid, T& field, T value) {
        if (RequestEdit(dispid) == base::S_FALSE)
            return base::S_FALSE;
        field = std::move(value);
        m_dirty = true;
        NotifyChanged(dispid);
        return base::S_OK;
    }
    // Judges a put whose value passed or failed its range check. A failure that counts (run
    // mode, or any mode for BothModes) answers report(), which sets the error info.
    template <class Report> PutCheck CheckPutRange(bool inRange, RangeRule rule, Report&& report) const {
        if (inRange)
            return {true, base::S_OK};
        if (rule == RangeRule::RunModeOnly && !UserMode())
            return {false, base::S_OK};
        return {false, report()};
    }
    // The failure a plain property's range check answers (plain_property.h): the control reports
    // the code through its library's error catalog. Without a catalog the code goes back as it is.
    virtual HRESULT ReportPropertyError(HRESULT code) const { return code; }
    // Sets the thread's error info for the class's default interface (source: the ProgID).
    HRESULT ReportControlError(HRESULT code, std::string_view description, std::string_view helpFile = {},
                               uint32_t helpContext = 0) const;

    // Fires an event of the class's event interface to every sink, holding a reference to the
    // control meanwhile. Answers the number of sinks called.
    size_t FireEvent(DispId dispid, std::span<Variant> arguments = {});
    // Asks the container to redraw the control (invalidates the window).
    void RequestRedraw();
    // One reference to the control for as long as the returned pointer lives.
    ComPtr<IUnknown> KeepAlive() { return ComPtr<IUnknown>(ControlUnknown()); }
    // The control's dispatch interface (with a reference).
    ComPtr<IDispatch> Dispatch() { return QueryAs<IDispatch>(ControlUnknown()); }

    // Answers the framework's interfaces for QueryInterface.
    void* FindFrameworkInterface(const Iid& iid);

private:
    template <class Object, class Owner, class T> friend struct FieldInvoker;

    HRESULT EnsureWindowClass() const;
    ObjectFactory NestedFactory();

    const ControlClass& m_class;
    ComPtr<IOleClientSite> m_site;
    ComPtr<IOleInPlaceSite> m_inPlaceSite;
    ConnectionPointList m_points;
    user::HWND m_window = 0;
    Rect m_position;
    SizeHimetric m_extent{5080, 5080}; // two inches until the container says otherwise
    SizeHimetric m_natural{5080, 5080};
    bool m_inPlaceActive = false;
    bool m_uiActive = false;
    bool m_autoSize = false;
    bool m_dirty = false;
    bool m_routing = true;
    int32_t m_freezeCount = 0;
};

// The glue that makes a ControlBase a COM object: Primary is the control's first interface
// (it stands for IUnknown), More... the further interfaces of its own (its dispatch
// interface through DispatchOf<>, talk interfaces ...). The framework's interfaces follow them.
//
//   class Sample final : public com::Control<com::DispatchOf<ISample, Sample>> { ... };
template <class Primary, class... More> class Control : public Object<Primary, More...>, public ControlBase {
    using ObjectPart = Object<Primary, More...>;

public:
    HRESULT QueryInterface(const Iid& iid, void** object) override {
        return ObjectPart::QueryInterface(iid, object);
    }
    uint32_t AddRef() override { return ObjectPart::AddRef(); }
    uint32_t Release() override { return ObjectPart::Release(); }

protected:
    explicit Control(const ControlClass& controlClass) : ControlBase(controlClass) {}
    void* QueryExtraInterface(const Iid& iid) override { return FindFrameworkInterface(iid); }
    IUnknown* ControlUnknown() override { return this->Unknown(); }
};

} // namespace com
