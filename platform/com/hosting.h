#pragma once
// The interfaces a control and its host exchange: the object and its client site (set first,
// as the controls' misc status asks), verbs, misc status, extents in HIMETRIC, close; the
// in-place object (object rectangles, deactivation) and the in-place site (position-rectangle
// changes, window); the site's container with its object enumeration (embeddings, links and
// others); the site's dispatch for ambient properties; service provider; property-page lists;
// ambient-change notification; the simple-frame message filter.
//
// Window handles are the 32-bit ids of the window layer.

#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"

#include <cstdint>
#include <vector>

namespace com {

using WindowHandle = uint32_t;

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A size in HIMETRIC (hundredths of a millimetre).
struct SizeHimetric {
    int32_t cx = 0;
    int32_t cy = 0;
    friend bool operator==(const SizeHimetric&, const SizeHimetric&) = default;
};

constexpr int32_t kHimetricPerInch = 2540;
// Pixels to HIMETRIC and back at `dotsPerInch`, rounded to nearest.
int32_t PixelsToHimetric(int32_t pixels, int32_t dotsPerInch = 96);
int32_t HimetricToPixels(int32_t himetric, int32_t dotsPerInch = 96);

// Verbs.
constexpr int32_t kVerbPrimary = 0;
constexpr int32_t kVerbShow = -1;
constexpr int32_t kVerbOpen = -2;
constexpr int32_t kVerbHide = -3;
constexpr int32_t kVerbUiActivate = -4;
constexpr int32_t kVerbInPlaceActivate = -5;
constexpr int32_t kVerbDiscardUndoState = -6;
constexpr int32_t kVerbProperties = -7;

// Misc status bits.
constexpr uint32_t kMiscRecomposeOnResize = 0x1;
constexpr uint32_t kMiscOnlyIconic = 0x2;
constexpr uint32_t kMiscInsertNotReplace = 0x4;
constexpr uint32_t kMiscStatic = 0x8;
constexpr uint32_t kMiscCantLinkInside = 0x10;
constexpr uint32_t kMiscCanLinkByOle1 = 0x20;
constexpr uint32_t kMiscIsLinkObject = 0x40;
constexpr uint32_t kMiscInsideOut = 0x80;
constexpr uint32_t kMiscActivateWhenVisible = 0x100;
constexpr uint32_t kMiscRenderingIsDeviceIndependent = 0x200;
constexpr uint32_t kMiscInvisibleAtRuntime = 0x400;
constexpr uint32_t kMiscAlwaysRun = 0x800;
constexpr uint32_t kMiscActsLikeButton = 0x1000;
constexpr uint32_t kMiscActsLikeLabel = 0x2000;
constexpr uint32_t kMiscNoUiActivate = 0x4000;
constexpr uint32_t kMiscAlignable = 0x8000;
constexpr uint32_t kMiscSimpleFrame = 0x10000;
constexpr uint32_t kMiscSetClientSiteFirst = 0x20000;

// Aspects and close options.
constexpr uint32_t kAspectContent = 1;
enum class CloseOption : uint8_t { SaveIfDirty = 0, NoSave = 1, PromptSave = 2 };

// What EnumObjects lists.
constexpr uint32_t kContainerEmbeddings = 1;
constexpr uint32_t kContainerLinks = 2;
constexpr uint32_t kContainerOthers = 4;
constexpr uint32_t kContainerOnlyUser = 8;
constexpr uint32_t kContainerOnlyIfRunning = 16;

class IEnumUnknown : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0x00000100, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    // Hands out up to `count` objects (each with a reference) into `objects`; *fetched gets
    // how many. S_FALSE when fewer than `count` were left.
    virtual HRESULT Next(uint32_t count, IUnknown** objects, uint32_t* fetched) = 0;
    virtual HRESULT Skip(uint32_t count) = 0;
    virtual HRESULT Reset() = 0;

protected:
    ~IEnumUnknown() = default;
};

// An enumerator over a fixed list of objects (each kept with a reference).
ComPtr<IEnumUnknown> CreateEnumUnknown(std::vector<ComPtr<IUnknown>> objects);

class IOleContainer : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0x0000011B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    // `flags`: kContainerEmbeddings, kContainerLinks, kContainerOthers (any combination).
    virtual HRESULT EnumObjects(uint32_t flags, IEnumUnknown** objects) = 0;

protected:
    ~IOleContainer() = default;
};

class IOleClientSite : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0x00000118, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT GetContainer(IOleContainer** container) = 0;
    virtual HRESULT ShowObject() = 0;
    virtual HRESULT OnShowWindow(bool showing) = 0;
    virtual HRESULT SaveObject() = 0;
    virtual HRESULT RequestNewObjectLayout() = 0;

protected:
    ~IOleClientSite() = default;
};

class IOleWindow : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0x00000114, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT GetWindow(WindowHandle* window) = 0;

protected:
    ~IOleWindow() = default;
};

class IOleInPlaceSite : public IOleWindow {
public:
    using Base = IOleWindow;
    static constexpr Iid kIid{0x00000119, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT CanInPlaceActivate() = 0;
    virtual HRESULT OnInPlaceActivate() = 0;
    virtual HRESULT OnUIActivate() = 0;
    // The object asks its site to move it to `position` (its parent's client coordinates).
    virtual HRESULT OnPosRectChange(const Rect& position) = 0;
    virtual HRESULT OnUIDeactivate(bool undoable) = 0;
    virtual HRESULT OnInPlaceDeactivate() = 0;

protected:
    ~IOleInPlaceSite() = default;
};

class IOleObject : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0x00000112, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    // Null removes the site.
    virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
    virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
    // `parent`: the window to activate in; `position`: the object's place in it.
    virtual HRESULT DoVerb(int32_t verb, IOleClientSite* site, WindowHandle parent, const Rect& position) = 0;
    virtual HRESULT GetMiscStatus(uint32_t aspect, uint32_t* status) = 0;
    virtual HRESULT SetExtent(uint32_t aspect, const SizeHimetric& size) = 0;
    virtual HRESULT GetExtent(uint32_t aspect, SizeHimetric* size) = 0;
    virtual HRESULT Close(CloseOption option) = 0;
    virtual HRESULT GetUserClassID(Clsid* clsid) = 0;

protected:
    ~IOleObject() = default;
};

class IOleInPlaceObject : public IOleWindow {
public:
    using Base = IOleWindow;
    static constexpr Iid kIid{0x00000113, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT InPlaceDeactivate() = 0;
    virtual HRESULT UIDeactivate() = 0;
    // The container gives the object its position and clip rectangles.
    virtual HRESULT SetObjectRects(const Rect& position, const Rect& clip) = 0;

protected:
    ~IOleInPlaceObject() = default;
};

class IOleControl : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0xB196B288, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    // An ambient property of the site changed (kDispIdUnknown: several or unknown).
    virtual HRESULT OnAmbientPropertyChange(DispId dispid) = 0;
    virtual HRESULT FreezeEvents(bool freeze) = 0;

protected:
    ~IOleControl() = default;
};

class IServiceProvider : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0x6D5140C1, 0x7436, 0x11CE, {0x80, 0x34, 0x00, 0xAA, 0x00, 0x60, 0x09, 0xFA}};
    // E_NOINTERFACE when the service is unknown.
    virtual HRESULT QueryService(const Guid& service, const Iid& iid, void** object) = 0;

protected:
    ~IServiceProvider() = default;
};

class ISpecifyPropertyPages : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0xB196B28B, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    // The class identifiers of the object's property pages, in the order they show.
    virtual HRESULT GetPages(std::vector<Clsid>* pages) = 0;

protected:
    ~ISpecifyPropertyPages() = default;
};

// A site that filters the messages of a simple-frame control's window.
class ISimpleFrameSite : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0x742B0E01, 0x14E6, 0x101B, {0x91, 0x4E, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
    // S_FALSE swallows the message; *cookie is handed to PostMessageFilter.
    virtual HRESULT PreMessageFilter(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                                     intptr_t* result, uint32_t* cookie) = 0;
    virtual HRESULT PostMessageFilter(WindowHandle window, uint32_t message, uintptr_t wParam,
                                      intptr_t lParam, intptr_t* result, uint32_t cookie) = 0;

protected:
    ~ISimpleFrameSite() = default;
};

// The stock property pages the controls list.
constexpr Clsid kStockColorPageClsid{
    0x0BE35201, 0x8F91, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
constexpr Clsid kStockFontPageClsid{
    0x0BE35200, 0x8F91, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};

// An ambient property through the site's dispatch interface. E_NOINTERFACE without a
// dispatching site; DISP_E_MEMBERNOTFOUND when the site does not know it.
base::Result<Variant> GetAmbientProperty(IOleClientSite* site, DispId dispid);
// Ambient UserMode, true (run mode) when the site does not say.
bool AmbientUserMode(IOleClientSite* site);

// Every object of `site`'s container that answers `iid`, in the container's order.
std::vector<ComPtr<IUnknown>> ContainerObjects(IOleClientSite* site, uint32_t flags, const Iid& iid);

} // namespace com
