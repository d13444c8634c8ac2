#pragma once
// The headless backend: top-level windows live only as framebuffers in memory. Tests bring input
// in with the Inject functions of input.h, read pixels from the framebuffers (window_surface.h)
// and save screenshots (screenshot.h). It keeps a little record of what it was asked to show, so
// a test can see that drawing was presented and which pointer shape is up, and holds the
// clipboard for the process.

#include <map>
#include <string>

#include "platform/user/backend.h"

namespace user {

class HeadlessBackend final : public Backend {
public:
    struct TopLevelRecord {
        RECT screenRect;
        std::string title;
        bool visible = false;
        bool enabled = true;
        uint64_t presentCount = 0;
        RECT lastPresented;
        // The pixels of every present added up, to see how much a change copies to the screen.
        uint64_t presentedPixels = 0;
    };

    const char* Name() const override { return "headless"; }
    void TopLevelCreated(HWND window, const RECT& screenRect, const std::string& title) override;
    void TopLevelChanged(HWND window, const RECT& screenRect, bool visible, bool enabled) override;
    void TopLevelTitleChanged(HWND window, const std::string& title) override;
    void TopLevelDestroyed(HWND window) override;
    void Present(HWND window, const Framebuffer& framebuffer, const RECT& area) override;
    void SetCursorShape(CursorShape shape) override { m_cursor = shape; }
    // The process's own clipboard.
    bool SetClipboardText(const std::string& text) override {
        m_clipboard = text;
        return true;
    }
    std::optional<std::string> ClipboardText() const override { return m_clipboard; }

    // What the backend knows of a top-level window; null when it has none by that handle.
    const TopLevelRecord* Record(HWND window) const;
    CursorShape Cursor() const { return m_cursor; }

private:
    std::map<HWND, TopLevelRecord> m_windows;
    CursorShape m_cursor = CursorShape::Arrow;
    std::optional<std::string> m_clipboard;
};

// The headless backend in force, or null when another backend runs.
HeadlessBackend* ActiveHeadlessBackend();

} // namespace user
