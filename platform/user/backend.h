#pragma once
// The host side of the window layer. The window tree, messages and input rules live in the
// layer; a backend only shows top-level windows and brings in host input. Two backends exist:
// headless (framebuffers in memory, input injected by tests) and SDL (a host window per top-level
// window). All calls come on the interface thread except Wake.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/user/framebuffer.h"
#include "platform/user/types.h"

namespace user {

enum class CursorShape : uint8_t { Arrow, IBeam, Wait, Cross, Hand };

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;

    // A top-level window came into being (hidden), changed place, size, visibility or enabled
    // state, or went away. Screen rectangles are in the layer's screen coordinates.
    virtual void TopLevelCreated(HWND window, const RECT& screenRect, const std::string& title) {}
    virtual void TopLevelChanged(HWND window, const RECT& screenRect, bool visible, bool enabled) {}
    virtual void TopLevelTitleChanged(HWND window, const std::string& title) {}
    virtual void TopLevelRaised(HWND window) {}
    virtual void TopLevelDestroyed(HWND window) {}

    // Pixels of the window's framebuffer changed inside the area (framebuffer coordinates): the
    // backend shows them now, without waiting for the message loop.
    virtual void Present(HWND window, const Framebuffer& framebuffer, const RECT& area) {}

    // The pointer shape to show.
    virtual void SetCursorShape(CursorShape shape) {}

    // The clipboard's text: UTF-8 with CR LF line breaks, which a backend turns into the host's
    // form and back. A backend without a clipboard refuses the text and holds none.
    virtual bool SetClipboardText(const std::string& text) { return false; }
    virtual std::optional<std::string> ClipboardText() const { return std::nullopt; }

    // True when the backend has host events of its own: the message loop then waits in
    // WaitForEvents and calls PumpEvents, instead of waiting on its queue alone.
    virtual bool HasEventSource() const { return false; }
    // Turns pending host events into input of the layer (the functions of input.h).
    virtual void PumpEvents() {}
    // Waits up to timeoutMs for host events or Wake.
    virtual void WaitForEvents(uint32_t timeoutMs) {}
    // Any thread: a message was posted to the interface thread, so WaitForEvents returns.
    virtual void Wake() {}
};

// For backends: shows the whole framebuffer of a top-level window again (after the host lost
// the window's pixels). Interface thread.
void PresentWholeTopLevel(HWND window);

} // namespace user
