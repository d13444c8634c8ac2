#pragma once
// The property frame: the modal window that shows the property pages of one or more objects.
// The controls' properties verb reaches it through ShowPropertyFrame, which hands the request to
// the installed presenter: the runtime's own frame (PresentPropertyFrame, below) unless a host or
// a test installs another. Interface thread only.

#include "platform/com/unknown.h"
#include "platform/user/types.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace com {

struct PropertyFrameRequest {
    user::HWND owner = 0;
    std::string caption;                   // the class name of the object
    std::vector<ComPtr<IUnknown>> objects; // the objects whose properties the pages edit
    std::vector<Clsid> pages;              // in the order the pages show
    // The library the objects' class lives in. Pages that are not the runtime's stock pages are
    // created from it first, so a library opened by path shows its pages without being
    // registered; then through the registry store. Empty: the registry store only.
    std::filesystem::path pageLibrary;
};

using PropertyFramePresenter = std::function<base::HRESULT(const PropertyFrameRequest&)>;

// Installs the presenter and answers the one it replaces; an empty one puts the runtime's own
// frame back.
PropertyFramePresenter SetPropertyFramePresenter(PropertyFramePresenter presenter);
// Shows the frame through the presenter.
base::HRESULT ShowPropertyFrame(const PropertyFrameRequest& request);

// The runtime's frame: a modal dialog over the owner titled "<caption> Properties", a tab per page
// that could be made (in the request's order), and OK, Cancel and Apply. Apply is enabled while a
// page is dirty and writes the dirty pages; OK writes them and closes, unless a page refused its
// values (it is shown then, and the frame stays); Cancel writes nothing. Answers S_OK once the
// frame has closed, or the failure when no page could be made or the window could not be.
base::HRESULT PresentPropertyFrame(const PropertyFrameRequest& request);

} // namespace com
