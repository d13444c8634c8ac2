#include "app/color_depth.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_types.h"

namespace app {

int32_t GetColorDepth() {
    // A context compatible with the display has the screen's capabilities.
    gdi::HDC screen = gdi::CreateCompatibleDC(gdi::HDC{});
    if (!screen)
        return 0;
    const int32_t bitsPerPixel = gdi::GetDeviceCaps(screen, gdi::BITSPIXEL);
    gdi::DeleteDC(screen);
    return bitsPerPixel;
}

} // namespace app
