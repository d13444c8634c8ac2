#pragma once
// An X display of the test's own: Xvfb started on a display number it chooses itself, and
// screenshots of its root window taken with xwd and read from the XWD file (README.md beside this
// file). Tests wait for what the display shows with WaitForScreen, bounded by time, never by a
// count of tries or a fixed sleep: on a loaded machine starting the server and mapping a window
// take as long as they take.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/result.h"

namespace user::testing {

// How long a test waits for the display: for the server to come up, and for what it draws to
// show. Generous, since CI machines are shared and loaded; a passing test waits only as long as
// the display needs.
constexpr std::chrono::seconds kDisplayWaitBound{60};

class XvfbServer {
public:
    // Starts Xvfb with one screen of the given size at 24 bits and answers once it accepts
    // connections; fails with E_FAIL when it cannot be started or is not up within
    // kDisplayWaitBound.
    [[nodiscard]] static base::Result<std::unique_ptr<XvfbServer>> Start(int width, int height);
    ~XvfbServer();

    // ":N"
    const std::string& Display() const { return m_display; }

private:
    XvfbServer(pid_t pid, std::string display) : m_pid(pid), m_display(std::move(display)) {}
    pid_t m_pid;
    std::string m_display;
};

// Starts Xvfb as Start does and names it to SDL for this process (DISPLAY, SDL_VIDEODRIVER x11,
// no WAYLAND_DISPLAY); null when it cannot be started.
std::unique_ptr<XvfbServer> StartDisplayForSdl(int width, int height);

// The root window as 0x00RRGGBB pixels, rows top-down.
struct XScreenshot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t Pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0xFFFFFFFF;
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// Runs xwd on the display and reads its file; E_FAIL when xwd fails or its file is not one this
// reader takes (ZPixmap, 24 or 32 bits per pixel, true colour).
[[nodiscard]] base::Result<XScreenshot> CaptureRootWindow(const std::string& display);
// Runs step (which draws, presents and lets the window layer take in the host's events), then
// takes a screenshot, and again, until ready holds for the screenshot or kDisplayWaitBound has
// passed. Answers the last screenshot, ready or not; E_FAIL when a screenshot cannot be taken.
[[nodiscard]] base::Result<XScreenshot> WaitForScreen(const std::string& display,
                                                      const std::function<void()>& step,
                                                      const std::function<bool(const XScreenshot&)>& ready);
// Reads XWD bytes (untrusted: sizes are checked before use).
[[nodiscard]] base::Result<XScreenshot> ReadXwd(const std::vector<uint8_t>& bytes);

} // namespace user::testing
