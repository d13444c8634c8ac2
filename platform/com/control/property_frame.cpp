#include "platform/com/control/property_frame.h"

namespace com {
namespace {

// The one presenter of the process, as the platform's property frame is one service.
PropertyFramePresenter& Presenter() {
    static PropertyFramePresenter presenter = PresentPropertyFrame;
    return presenter;
}

} // namespace

PropertyFramePresenter SetPropertyFramePresenter(PropertyFramePresenter presenter) {
    PropertyFramePresenter previous = std::move(Presenter());
    Presenter() = presenter ? std::move(presenter) : PropertyFramePresenter(PresentPropertyFrame);
    return previous;
}

base::HRESULT ShowPropertyFrame(const PropertyFrameRequest& request) {
    // A copy, so a presenter that replaces itself while it runs stays alive until it returns.
    PropertyFramePresenter presenter = Presenter();
    return presenter(request);
}

} // namespace com
