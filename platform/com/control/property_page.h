#pragma once
// The property-page interfaces between a page object and the frame that shows it.
//
// Life of a page in a frame: SetPageSite, SetObjects (the objects whose properties it edits),
// GetPageInfo (its title and size), then Activate (the page makes its window inside the frame's,
// hidden) and Show; while it is shown the frame asks IsPageDirty and calls Apply; the page tells
// its site when it becomes dirty (OnStatusChange). The frame ends with Deactivate (the window
// goes), SetObjects with none and SetPageSite(null). Sizes and rectangles are pixels of the
// frame's client area.
//
// Interface thread only.

#include "platform/com/hosting.h"
#include "platform/user/types.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace com {

// What OnStatusChange reports.
constexpr uint32_t kPageStatusDirty = 0x1;    // a field changed since the last Apply
constexpr uint32_t kPageStatusValidate = 0x2; // the frame should re-check its Apply button
constexpr uint32_t kPageStatusClean = 0x4;

struct PageInfo {
    std::string title;      // the text of the page's tab
    user::SIZE size;        // in pixels
    std::string docString;  // a description of the page
    std::string helpFile;   // the help file the page names
    uint32_t helpContext{}; // its topic there
};

class IPropertyPageSite : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0xB196B28C, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    // kPageStatus... bits.
    virtual HRESULT OnStatusChange(uint32_t flags) = 0;
    virtual HRESULT GetLocaleID(uint32_t* locale) = 0;
    // E_NOTIMPL: no frame here offers a page container.
    virtual HRESULT GetPageContainer(IUnknown** container) = 0;
    // A key the page does not take; S_OK when the frame took it.
    virtual HRESULT TranslateAccelerator(const user::MSG& message) = 0;

protected:
    ~IPropertyPageSite() = default;
};

class IPropertyPage : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0xB196B28D, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    // Null takes the site away.
    virtual HRESULT SetPageSite(IPropertyPageSite* site) = 0;
    // Makes the page's window, hidden, as a child of `parent` at `rect`, filled from the objects.
    virtual HRESULT Activate(WindowHandle parent, const Rect& rect, bool modal) = 0;
    virtual HRESULT Deactivate() = 0;
    virtual HRESULT GetPageInfo(PageInfo* info) = 0;
    // The objects are kept with a reference until the next call; an empty span lets them go.
    virtual HRESULT SetObjects(std::span<IUnknown* const> objects) = 0;
    // A ShowWindow command (SW_SHOW, SW_SHOWNORMAL, SW_HIDE).
    virtual HRESULT Show(uint32_t command) = 0;
    virtual HRESULT Move(const Rect& rect) = 0;
    // S_OK when dirty, S_FALSE when not.
    virtual HRESULT IsPageDirty() = 0;
    // Writes the fields to the objects. S_OK when all were written; S_FALSE when the page
    // refused its values or some were refused (the page said so and stays dirty).
    virtual HRESULT Apply() = 0;
    virtual HRESULT Help(std::string_view helpFolder) = 0;
    // S_OK when the page took the message, S_FALSE when it did not.
    virtual HRESULT TranslateAccelerator(const user::MSG& message) = 0;

protected:
    ~IPropertyPage() = default;
};

class IPropertyPage2 : public IPropertyPage {
public:
    using Base = IPropertyPage;
    static constexpr Iid kIid{0x01E44665, 0x24AC, 0x101B, {0x84, 0xED, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};
    // Gives the focus to the field of this property.
    virtual HRESULT EditProperty(DispId dispid) = 0;

protected:
    ~IPropertyPage2() = default;
};

} // namespace com
