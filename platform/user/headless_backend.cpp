/*
 * Records in memory what the window system reports about its top-level windows, one record per
 * handle. Created, changed and title calls make the record when it is absent, while Present
 * ignores a handle without one. Record hands out a pointer into the map, which stays valid until
 * TopLevelDestroyed erases that window.
 */
#include "platform/user/headless_backend.h"

#include "platform/user/rect_region.h"
#include "platform/user/window_system.h"

namespace user {

void HeadlessBackend::TopLevelCreated(HWND window, const RECT& screenRect, const std::string& title) {
    TopLevelRecord& record = m_windows[window];
    record.screenRect = screenRect;
    record.title = title;
}

void HeadlessBackend::TopLevelChanged(HWND window, const RECT& screenRect, bool visible, bool enabled) {
    TopLevelRecord& record = m_windows[window];
    record.screenRect = screenRect;
    record.visible = visible;
    record.enabled = enabled;
}

void HeadlessBackend::TopLevelTitleChanged(HWND window, const std::string& title) {
    m_windows[window].title = title;
}

void HeadlessBackend::TopLevelDestroyed(HWND window) {
    m_windows.erase(window);
}

void HeadlessBackend::Present(HWND window, const Framebuffer& framebuffer, const RECT& area) {
    auto found = m_windows.find(window);
    if (found == m_windows.end())
        return;
    TopLevelRecord& record = found->second;
    ++record.presentCount;
    // The present is counted even when the area misses the framebuffer, but only the clipped part
    // adds pixels: a 10x5 area wholly inside adds 50.
    if (IntersectRect(&record.lastPresented, area, framebuffer.Bounds()))
        record.presentedPixels +=
            uint64_t(record.lastPresented.Width()) * uint64_t(record.lastPresented.Height());
}

const HeadlessBackend::TopLevelRecord* HeadlessBackend::Record(HWND window) const {
    auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : &found->second;
}

HeadlessBackend* ActiveHeadlessBackend() {
    return dynamic_cast<HeadlessBackend*>(&ActiveBackend());
}

} // namespace user
