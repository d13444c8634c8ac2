#pragma once
// A tool-tip popup for the form host: a small pale-yellow window with one line of text. Tools are
// windows with a text; when the pointer rests over a tool (or a window inside it) for the initial
// delay, the tip shows below and right of the pointer, and it goes when the pointer leaves the
// tool, a mouse button is pressed or the auto-pop delay runs out (it comes back only after the
// pointer has left that tool). Moving straight from one shown tip to another tool shows the
// new tip after a fifth of the initial delay. The popup watches the pointer with a thread mouse
// hook of its own, so the host only registers tools. Timers run on the program's clock.
// Interface thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/user/types.h"

namespace user {

class ToolTip {
public:
    static constexpr uint32_t kInitialDelayMs = 500;
    static constexpr uint32_t kAutoPopDelayMs = 5000;

    // The popup belongs to `owner` (0: none). Null when its window or hook cannot be made.
    [[nodiscard]] static std::unique_ptr<ToolTip> Create(HWND owner);
    ~ToolTip();
    ToolTip(const ToolTip&) = delete;
    ToolTip& operator=(const ToolTip&) = delete;

    // Sets the tool's text; "" removes the tool (and hides its tip if it shows).
    void SetToolText(HWND tool, const std::string& text);
    std::string ToolText(HWND tool) const;
    void SetDelays(uint32_t initialMs, uint32_t autoPopMs);
    // Hides the tip now.
    void Pop();

    HWND Window() const { return m_window; }
    bool Showing() const;
    // The text of the tip on show, "" when hidden.
    std::string ShownText() const;

    // What the mouse hook hands on: a mouse message of the thread over `over` (0: none of ours)
    // at the screen point. A host that sees messages the hook does not may call it too.
    void RelayMouse(UINT message, HWND over, POINT screenPoint);
    // The popup's timers (called by its window procedure).
    void OnTimer(uintptr_t timerId);

    // Made only through Create.
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };
    explicit ToolTip(ConstructionKey) {}

private:
    HWND ToolUnder(HWND over) const;
    void Show();

    HWND m_window = 0;
    std::map<HWND, std::string> m_tools;
    HWND m_current = 0;        // the tool the pointer is over
    bool m_suppressed = false; // popped over this tool: no tip until the pointer leaves it
    uint32_t m_initialMs = kInitialDelayMs;
    uint32_t m_autoPopMs = kAutoPopDelayMs;
};

} // namespace user
