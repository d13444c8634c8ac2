#include "platform/user/sdl_backend.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/display.h"
#include "platform/base/hresult.h"
#include "platform/user/constants.h"
#include "platform/user/message_loop.h"
#include "platform/user/rect_region.h"
#include "platform/user/window.h"
#include "platform/user/x11_stale_sends.h"

namespace user {

namespace {

// CR LF becomes LF on the way to the desktop, and LF becomes CR LF on the way back.
std::string HostLineBreaks(std::string_view text) {
    std::string host;
    host.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        host.push_back(text[i]);
    }
    return host;
}

std::string LayerLineBreaks(std::string_view host) {
    std::string text;
    text.reserve(host.size());
    for (size_t i = 0; i < host.size(); ++i) {
        if (host[i] == '\n' && (i == 0 || host[i - 1] != '\r'))
            text.push_back('\r');
        text.push_back(host[i]);
    }
    return text;
}

class SdlBackend final : public Backend {
public:
    explicit SdlBackend(std::shared_ptr<const base::DisplayDescription> displayBefore)
        : m_wakeEvent(SDL_RegisterEvents(1)), m_displayBefore(std::move(displayBefore)) {}
    ~SdlBackend() override {
        for (auto& [hwnd, top] : m_tops) {
            if (top.window)
                SDL_DestroyWindow(top.window);
        }
        for (SDL_Cursor* cursor : m_cursors) {
            if (cursor)
                SDL_FreeCursor(cursor);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The last user of SDL also lets go of what SDL keeps beside its subsystems (its bus
        // connection among them).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
        base::SetCurrentDisplay(*m_displayBefore);
    }

    const char* Name() const override { return "sdl"; }

    // The host window is made when the window first shows: windows that never show (a hidden
    // form that only holds controls, a tool tip nothing has asked for yet) make no window on the
    // desktop, where a task bar or a window list would show them.
    void TopLevelCreated(HWND hwnd, const RECT& screenRect, const std::string& title) override {
        m_tops[hwnd] = TopLevel{nullptr, screenRect, title};
    }

    void TopLevelChanged(HWND hwnd, const RECT& screenRect, bool visible, bool enabled) override {
        auto found = m_tops.find(hwnd);
        if (found == m_tops.end())
            return;
        TopLevel& top = found->second;
        if (!top.window) {
            top.rect = screenRect;
            if (visible)
                MakeHostWindow(hwnd, top);
            return;
        }
        if (top.rect.left != screenRect.left || top.rect.top != screenRect.top)
            SDL_SetWindowPosition(top.window, screenRect.left, screenRect.top);
        if (top.rect.Width() != screenRect.Width() || top.rect.Height() != screenRect.Height())
            SDL_SetWindowSize(top.window, std::max(screenRect.Width(), 1), std::max(screenRect.Height(), 1));
        top.rect = screenRect;
        bool shown = (SDL_GetWindowFlags(top.window) & SDL_WINDOW_SHOWN) != 0;
        if (visible && !shown)
            SDL_ShowWindow(top.window);
        else if (!visible && shown)
            SDL_HideWindow(top.window);
    }

    void TopLevelTitleChanged(HWND hwnd, const std::string& title) override {
        auto found = m_tops.find(hwnd);
        if (found == m_tops.end())
            return;
        found->second.title = title;
        if (found->second.window)
            SDL_SetWindowTitle(found->second.window, title.c_str());
    }

    void TopLevelRaised(HWND hwnd) override {
        SDL_Window* window = Host(hwnd);
        if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN))
            SDL_RaiseWindow(window);
    }

    void TopLevelDestroyed(HWND hwnd) override {
        auto found = m_tops.find(hwnd);
        if (found == m_tops.end())
            return;
        if (SDL_Window* window = found->second.window) {
            m_byHostId.erase(SDL_GetWindowID(window));
            SDL_DestroyWindow(window);
        }
        m_tops.erase(found);
    }

    void Present(HWND hwnd, const Framebuffer& framebuffer, const RECT& area) override {
        SDL_Window* window = Host(hwnd);
        if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN))
            return;
        SDL_Surface* target = SDL_GetWindowSurface(window);
        if (!target)
            return;
        RECT clipped;
        if (!IntersectRect(&clipped, area, framebuffer.Bounds()))
            return;
        // The framebuffer's 0x00RRGGBB pixels are SDL's RGB888; the surface only borrows them.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(framebuffer.Pixels()), framebuffer.Width(), framebuffer.Height(), 32,
            framebuffer.Stride() * 4, SDL_PIXELFORMAT_RGB888);
        if (!source)
            return;
        SDL_Rect rect{clipped.left, clipped.top, clipped.Width(), clipped.Height()};
        SDL_Rect destination = rect;
        SDL_BlitSurface(source, &rect, target, &destination);
        SDL_FreeSurface(source);
        SDL_UpdateWindowSurfaceRects(window, &rect, 1);
    }

    void SetCursorShape(CursorShape shape) override {
        size_t index = static_cast<size_t>(shape);
        if (index >= m_cursors.size())
            return;
        if (!m_cursors[index]) {
            static constexpr SDL_SystemCursor kSystem[] = {
                SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_IBEAM, SDL_SYSTEM_CURSOR_WAIT,
                SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_HAND};
            m_cursors[index] = SDL_CreateSystemCursor(kSystem[index]);
        }
        if (m_cursors[index])
            SDL_SetCursor(m_cursors[index]);
    }

    // The desktop's clipboard holds UTF-8 with LF line breaks.
    bool SetClipboardText(const std::string& text) override {
        return SDL_SetClipboardText(HostLineBreaks(text).c_str()) == 0;
    }

    std::optional<std::string> ClipboardText() const override {
        if (!SDL_HasClipboardText())
            return std::nullopt;
        char* held = SDL_GetClipboardText();
        if (!held)
            return std::nullopt;
        std::string text = LayerLineBreaks(held);
        SDL_free(held);
        return text;
    }

    bool HasEventSource() const override { return true; }

    void PumpEvents() override {
        SDL_Event event;
        // Bounded: events that arrive while this runs wait for the next pump.
        for (int count = 0; count < 4096 && SDL_PollEvent(&event); ++count)
            Translate(event);
    }

    void WaitForEvents(uint32_t timeoutMs) override {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<uint32_t>(timeoutMs, INT32_MAX)));
    }

    void Wake() override {
        if (m_wakeEvent == static_cast<uint32_t>(-1) || m_wakePending.exchange(true))
            return;
        SDL_Event event{};
        event.type = m_wakeEvent;
        SDL_PushEvent(&event);
    }

private:
    // A top-level window of the layer and its host window, made on first show.
    struct TopLevel {
        SDL_Window* window = nullptr;
        RECT rect{};
        std::string title;
    };

    // Made hidden at its place and only then shown, so it comes up where it was put.
    void MakeHostWindow(HWND hwnd, TopLevel& top) {
        top.window =
            SDL_CreateWindow(top.title.c_str(), top.rect.left, top.rect.top, std::max(top.rect.Width(), 1),
                             std::max(top.rect.Height(), 1), SDL_WINDOW_HIDDEN);
        if (!top.window)
            return; // the window works without a host window; it is just not seen
        m_byHostId[SDL_GetWindowID(top.window)] = hwnd;
        SDL_ShowWindow(top.window);
    }

    SDL_Window* Host(HWND hwnd) const {
        auto found = m_tops.find(hwnd);
        return found == m_tops.end() ? nullptr : found->second.window;
    }

    HWND FromHost(uint32_t hostId) const {
        auto found = m_byHostId.find(hostId);
        return found == m_byHostId.end() ? 0 : found->second;
    }

    // A point of a host window in the layer's screen coordinates.
    POINT ToScreen(HWND hwnd, int x, int y) const {
        auto found = m_tops.find(hwnd);
        if (found == m_tops.end())
            return POINT{x, y};
        return POINT{found->second.rect.left + x, found->second.rect.top + y};
    }

    void Translate(const SDL_Event& event) {
        if (event.type == m_wakeEvent) {
            m_wakePending = false;
            return;
        }
        switch (event.type) {
        case SDL_MOUSEMOTION: {
            HWND hwnd = FromHost(event.motion.windowID);
            if (hwnd)
                InjectMouseMove(ToScreen(hwnd, event.motion.x, event.motion.y));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            HWND hwnd = FromHost(event.button.windowID);
            std::optional<MouseButton> button = MouseButtonFromSdl(event.button.button);
            if (hwnd && button)
                InjectMouseButton(*button, event.type == SDL_MOUSEBUTTONDOWN,
                                  ToScreen(hwnd, event.button.x, event.button.y));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int virtualKey = VirtualKeyFromSdl(event.key.keysym.sym);
            if (virtualKey)
                InjectKey(virtualKey, event.type == SDL_KEYDOWN);
            break;
        }
        case SDL_WINDOWEVENT: {
            HWND hwnd = FromHost(event.window.windowID);
            if (!hwnd)
                break;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                PostMessage(hwnd, WM_CLOSE, 0, 0);
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                PresentWholeTopLevel(hwnd);
            } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                // The host reports no moves outside our windows; one move to where the pointer
                // went lets the mouse hooks see it leave.
                int x = 0;
                int y = 0;
                SDL_GetGlobalMouseState(&x, &y);
                InjectMouseMove(POINT{x, y});
            }
            break;
        }
        default:
            break;
        }
    }

    uint32_t m_wakeEvent;
    std::atomic<bool> m_wakePending{false};
    std::map<HWND, TopLevel> m_tops;
    std::map<uint32_t, HWND> m_byHostId;
    std::array<SDL_Cursor*, 5> m_cursors{};
    // The display description in force before this backend described the desktop's screen.
    std::shared_ptr<const base::DisplayDescription> m_displayBefore;
};

// The display description with the size of the desktop's first screen, where windows are placed
// and centred.
void DescribeDesktopScreen() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return;
    base::DisplayDescription display = *base::CurrentDisplay();
    display.width = mode.w;
    display.height = mode.h;
    base::SetCurrentDisplay(display);
}

} // namespace

base::Result<std::unique_ptr<Backend>> CreateSdlBackend() {
    // Interrupt and termination signals end the program as they end any other; SDL would turn
    // them into a quit event, which a program of windows has no use for.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return base::Failure{base::E_FAIL};
    // When no display answers, SDL falls back to drivers that show nothing; that is no display,
    // unless the caller named such a driver itself.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(chosen && *chosen)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return base::Failure{base::E_FAIL};
    }
    // On X the window surface is the window's own image, copied to the server as it is. Left to
    // itself SDL would draw it through an OpenGL texture, which makes each window again as an
    // OpenGL window the first time its surface is taken: the new window forgets the place the
    // hidden window was moved to, so every window came up at the screen's top-left corner.
    // (Wayland has no such image; there the texture is the only way.)
    if (driver == "x11") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        IgnoreX11SendsToDestroyedWindows();
    }
    auto backend = std::make_unique<SdlBackend>(base::CurrentDisplay());
    DescribeDesktopScreen();
    return std::unique_ptr<Backend>(std::move(backend));
}

std::optional<MouseButton> MouseButtonFromSdl(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

int VirtualKeyFromSdl(int32_t sdlKeycode) {
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
        return 'A' + (sdlKeycode - SDLK_a);
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9)
        return '0' + (sdlKeycode - SDLK_0);
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12)
        return VK_F1 + (sdlKeycode - SDLK_F1);
    if (sdlKeycode >= SDLK_KP_1 && sdlKeycode <= SDLK_KP_9)
        return VK_NUMPAD0 + 1 + (sdlKeycode - SDLK_KP_1);
    struct Pair {
        int32_t sdl;
        int virtualKey;
    };
    static constexpr Pair kKeys[] = {
        {SDLK_RETURN, VK_RETURN},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_BACKSPACE, VK_BACK},
        {SDLK_TAB, VK_TAB},
        {SDLK_SPACE, VK_SPACE},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_RIGHT, VK_RIGHT},
        {SDLK_UP, VK_UP},
        {SDLK_DOWN, VK_DOWN},
        {SDLK_HOME, VK_HOME},
        {SDLK_END, VK_END},
        {SDLK_PAGEUP, VK_PRIOR},
        {SDLK_PAGEDOWN, VK_NEXT},
        {SDLK_INSERT, VK_INSERT},
        {SDLK_DELETE, VK_DELETE},
        {SDLK_LSHIFT, VK_SHIFT},
        {SDLK_RSHIFT, VK_SHIFT},
        {SDLK_LCTRL, VK_CONTROL},
        {SDLK_RCTRL, VK_CONTROL},
        {SDLK_LALT, VK_MENU},
        {SDLK_RALT, VK_MENU},
        {SDLK_CAPSLOCK, VK_CAPITAL},
        {SDLK_PAUSE, VK_PAUSE},
        {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
        {SDLK_SCROLLLOCK, VK_SCROLL},
        {SDLK_SEMICOLON, VK_OEM_1},
        {SDLK_EQUALS, VK_OEM_PLUS},
        {SDLK_COMMA, VK_OEM_COMMA},
        {SDLK_MINUS, VK_OEM_MINUS},
        {SDLK_PERIOD, VK_OEM_PERIOD},
        {SDLK_SLASH, VK_OEM_2},
        {SDLK_BACKQUOTE, VK_OEM_3},
        {SDLK_LEFTBRACKET, VK_OEM_4},
        {SDLK_BACKSLASH, VK_OEM_5},
        {SDLK_RIGHTBRACKET, VK_OEM_6},
        {SDLK_QUOTE, VK_OEM_7},
        {SDLK_KP_0, VK_NUMPAD0},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_KP_MULTIPLY, VK_MULTIPLY},
        {SDLK_KP_PLUS, VK_ADD},
        {SDLK_KP_MINUS, VK_SUBTRACT},
        {SDLK_KP_PERIOD, VK_DECIMAL},
        {SDLK_KP_DIVIDE, VK_DIVIDE},
    };
    for (const Pair& pair : kKeys) {
        if (pair.sdl == sdlKeycode)
            return pair.virtualKey;
    }
    return 0;
}

} // namespace user
