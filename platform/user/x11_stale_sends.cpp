#include "platform/user/x11_stale_sends.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <atomic>

namespace user {

namespace {

// Errors are handled on whichever thread reads them from its connection.
std::atomic<XErrorHandler> g_previousHandler{nullptr};

int HandleXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent)
        return 0;
    XErrorHandler previous = g_previousHandler.load();
    return previous ? previous(display, error) : 0;
}

} // namespace

void IgnoreX11SendsToDestroyedWindows() {
    XErrorHandler previous = XSetErrorHandler(HandleXError);
    if (previous != HandleXError)
        g_previousHandler.store(previous);
}

} // namespace user
