#pragma once
// The property frame: the modal window that shows the property pages of one or more objects.
// The pages themselves come from the control libraries and the frame from the dialog layer;
// whoever provides it installs its presenter here, and the controls' properties verb reaches
// it through ShowPropertyFrame. Interface thread only.

#include "platform/com/unknown.h"
#include "platform/user/types.h"

#include <functional>
#include <string>
#include <vector>

namespace com {

struct PropertyFrameRequest {
    user::HWND owner = 0;
    std::string caption;                   // the class name of the object
    std::vector<ComPtr<IUnknown>> objects; // the objects whose properties the pages edit
    std::vector<Clsid> pages;              // in the order the pages show
};

using PropertyFramePresenter = std::function<base::HRESULT(const PropertyFrameRequest&)>;

// Installs the presenter (an empty one removes it) and answers the one it replaces.
PropertyFramePresenter SetPropertyFramePresenter(PropertyFramePresenter presenter);
// Shows the frame through the presenter; E_NOTIMPL when none is installed.
base::HRESULT ShowPropertyFrame(const PropertyFrameRequest& request);

} // namespace com
