#pragma once
// An X display of the test's own: Xvfb started on a free display number, and screenshots of its
// root window taken with xwd and read from the XWD file (README.md beside this file).

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/result.h"

namespace user::testing {

class XvfbServer {
public:
    // Starts Xvfb with one screen of the given size at 24 bits; fails with E_FAIL when it cannot
    // be started or does not come up within a few seconds.
    [[nodiscard]] static base::Result<std::unique_ptr<XvfbServer>> Start(int width, int height);
    ~XvfbServer();

    // ":N"
    const std::string& Display() const { return m_display; }

private:
    XvfbServer(pid_t pid, std::string display) : m_pid(pid), m_display(std::move(display)) {}
    pid_t m_pid;
    std::string m_display;
};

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
// Reads XWD bytes (untrusted: sizes are checked before use).
[[nodiscard]] base::Result<XScreenshot> ReadXwd(const std::vector<uint8_t>& bytes);

} // namespace user::testing
