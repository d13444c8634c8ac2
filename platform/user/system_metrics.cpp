/*
 * Answers metric and colour queries from the current display description, fetched anew on each
 * call, so a replaced description takes effect at the next query.
 */
#include "platform/user/system_metrics.h"

namespace user {

int GetSystemMetrics(int index) {
    auto display = base::CurrentDisplay();
    switch (index) {
    case SM_CXSCREEN:
        return display->width;
    case SM_CYSCREEN:
        return display->height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return kScrollBarSize;
    case SM_CXDOUBLECLK:
        return display->doubleClickWidth;
    case SM_CYDOUBLECLK:
        return display->doubleClickHeight;
    default:
        return 0;
    }
}

base::ColorRef GetSysColor(int index) {
    // Checked while still signed: cast to size_t, -1 would become a huge index.
    if (index < 0 || index >= base::kSystemColourCount)
        return 0;
    return base::CurrentDisplay()->systemColours[static_cast<size_t>(index)];
}

} // namespace user
