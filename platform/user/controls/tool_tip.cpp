/*
 * Shows a small popup text once the pointer has been over a registered tool window for a while. A
 * single mouse hook passes messages to each live ToolTip, whose RelayMouse tracks the current tool
 * and starts the show timer. The timer message arrives at ToolTipProc, which finds the object by
 * its window and calls OnTimer; that calls Show, which starts the timer that takes the popup down
 * again. Create sets up the window, the hook and the list entry, and the destructor undoes them,
 * the last popup removing the hook.
 */
#include "platform/user/controls/tool_tip.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls/standard_controls.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

namespace user {
namespace {

constexpr uintptr_t kShowTimer = 1;
constexpr uintptr_t kAutoPopTimer = 2;
constexpr int kPointerGap = 20; // below the pointer's hot spot, past the arrow
constexpr int kPadding = 3;

// The live popups, for the hook and the window procedure (which carry no pointer of their own).
std::vector<ToolTip*>& LiveToolTips() {
    static std::vector<ToolTip*> live;
    return live;
}

// Answers null while Create is still making the window and once the destructor has begun, because
// the list does not hold the object then.
ToolTip* ToolTipOf(HWND window) {
    for (ToolTip* tip : LiveToolTips()) {
        if (tip->Window() == window)
            return tip;
    }
    return nullptr;
}

// One hook serves every popup of the thread, so the chain passes on through it.
HHOOK g_pointerHook = 0;

LRESULT PointerHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* mouse = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    if (code == HC_ACTION && mouse) {
        std::vector<ToolTip*> live = LiveToolTips(); // a relay may pop or destroy a tip
        for (ToolTip* tip : live) {
            // The copy keeps the loop valid when the list changes, but its pointers may be stale,
            // so each is looked up in the current list before it is used.
            auto& still = LiveToolTips();
            if (std::find(still.begin(), still.end(), tip) != still.end())
                tip->RelayMouse(static_cast<UINT>(wParam), mouse->hwnd, mouse->pt);
        }
    }
    return CallNextHookEx(g_pointerHook, code, wParam, lParam);
}

} // namespace

namespace controls {

LRESULT ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        ControlPaint paint(hwnd, gdi::HFONT{});
        if (paint.Dc()) {
            RECT client = paint.Client();
            FillSolid(paint.Dc(), client, SystemColour(base::COLOR_INFOBK));
            FrameSolid(paint.Dc(), client, SystemColour(base::COLOR_WINDOWFRAME));
            DrawLabel(paint.Dc(), GetWindowText(hwnd),
                      RECT{client.left + kPadding, client.top, client.right, client.bottom},
                      gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX,
                      SystemColour(base::COLOR_INFOTEXT));
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER:
        if (ToolTip* tip = ToolTipOf(hwnd))
            tip->OnTimer(wParam);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace controls

std::unique_ptr<ToolTip> ToolTip::Create(HWND owner) {
    // A false answer may concern some other control's class; only the tool-tip class has to exist
    // here.
    if (!RegisterStandardControls() && !GetClassInfo(kToolTipClass, nullptr))
        return nullptr;
    auto tip = std::make_unique<ToolTip>(ConstructionKey{});
    // The size and place are placeholders and the window starts hidden; Show sets both each time.
    // WS_EX_NOACTIVATE keeps a click on the popup from taking activation.
    tip->m_window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kToolTipClass, "",
                                   WS_POPUP, 0, 0, 1, 1, owner);
    if (!tip->m_window)
        return nullptr;
    if (!g_pointerHook)
        g_pointerHook = SetWindowsHookEx(WH_MOUSE, PointerHook, 0);
    if (!g_pointerHook) {
        DestroyWindow(tip->m_window);
        return nullptr;
    }
    // Listed only after every step has succeeded, so the hook never meets a half-made object.
    LiveToolTips().push_back(tip.get());
    return tip;
}

ToolTip::~ToolTip() {
    auto& live = LiveToolTips();
    // Leaves the list first, so that messages sent while the window is destroyed no longer find
    // this object.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (live.empty() && g_pointerHook) {
        UnhookWindowsHookEx(g_pointerHook);
        g_pointerHook = 0;
    }
    // The window may already be gone, since destroying an owner destroys its popups too.
    if (IsWindow(m_window))
        DestroyWindow(m_window);
}

void ToolTip::SetToolText(HWND tool, const std::string& text) {
    if (text.empty()) {
        m_tools.erase(tool);
        // Pop also cancels a show still waiting on its timer.
        if (tool == m_current)
            Pop();
        return;
    }
    m_tools[tool] = text;
    // A popup that is still waiting needs nothing: Show reads the text from the map when its time
    // comes.
    if (tool == m_current && Showing())
        Show(); // the new text at once
}

std::string ToolTip::ToolText(HWND tool) const {
    auto found = m_tools.find(tool);
    return found == m_tools.end() ? std::string() : found->second;
}

// Timers already running keep their old interval. An autoPopMs of 0 leaves the popup up until a
// click or a move off the tool.
void ToolTip::SetDelays(uint32_t initialMs, uint32_t autoPopMs) {
    m_initialMs = initialMs;
    m_autoPopMs = autoPopMs;
}

// Keeps m_current, so further moves over the same tool do not bring the popup back.
void ToolTip::Pop() {
    if (!IsWindow(m_window))
        return;
    KillTimer(m_window, kShowTimer);
    KillTimer(m_window, kAutoPopTimer);
    if (IsWindowVisible(m_window))
        ShowWindow(m_window, SW_HIDE);
}

bool ToolTip::Showing() const {
    return IsWindow(m_window) && IsWindowVisible(m_window);
}

std::string ToolTip::ShownText() const {
    return Showing() ? GetWindowText(m_window) : std::string();
}

// Finds the nearest registered window at or above the one under the pointer, so a tool's child
// windows count as the tool. The climb ends at the first window without WS_CHILD, before GetParent
// could lead on to an owner.
HWND ToolTip::ToolUnder(HWND over) const {
    // Bounded: the walk goes up through parents only.
    for (int depth = 0; over && depth < 4096; ++depth) {
        if (over == m_window)
            return 0;
        auto found = m_tools.find(over);
        // An entry can outlive its window, so a match counts only while the window exists.
        if (found != m_tools.end() && IsWindow(over))
            return over;
        if (!(GetWindowLongPtr(over, GWL_STYLE) & WS_CHILD))
            return 0;
        over = GetParent(over);
    }
    return 0;
}

void ToolTip::RelayMouse(UINT message, HWND over, POINT) {
    if (!IsWindow(m_window))
        return;
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
        message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK) {
        Pop();
        // After a click the tool stays quiet until the pointer moves to a different tool or off
        // it.
        m_suppressed = m_current != 0;
        return;
    }
    if (message != WM_MOUSEMOVE)
        return;
    HWND tool = ToolUnder(over);
    // Moves within one tool end here, so they neither restart the delay nor hide the popup.
    if (tool == m_current)
        return;
    // Has to be read before Pop hides the window.
    bool wasShowing = Showing();
    Pop();
    m_current = tool;
    m_suppressed = false;
    // Going straight from a shown tip to another tool waits a fifth of the delay: 500 ms becomes
    // 100. The floor of 1 covers short delays, where 3 / 5 would give 0.
    if (tool)
        SetTimer(m_window, kShowTimer, wasShowing ? std::max<uint32_t>(1, m_initialMs / 5) : m_initialMs,
                 nullptr);
}

void ToolTip::OnTimer(uintptr_t timerId) {
    // Window timers repeat until killed; this makes each one fire once.
    KillTimer(m_window, timerId);
    if (timerId == kAutoPopTimer) {
        Pop();
        m_suppressed = true;
        return;
    }
    // The tool may have been destroyed or lost its text during the delay. The count test also
    // protects Show, whose m_tools[m_current] would add an empty entry for a missing key.
    if (timerId == kShowTimer && m_current && !m_suppressed && IsWindow(m_current) &&
        m_tools.count(m_current))
        Show();
}

void ToolTip::Show() {
    const std::string& text = m_tools[m_current];
    SetWindowText(m_window, text);
    POINT pointer;
    GetCursorPos(&pointer);
    // Padding on both sides plus two pixels for the frame: a text 80 wide gives a popup of 88.
    int width = controls::FontTextWidth(gdi::HFONT{}, text) + 2 * kPadding + 2;
    int height = controls::FontLineHeight(gdi::HFONT{}) + 2 * kPadding;
    SetWindowPos(m_window, HWND_TOP, pointer.x, pointer.y + kPointerGap, width, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(m_window, nullptr, false);
    // Showing again with a new text starts the full display time over.
    KillTimer(m_window, kAutoPopTimer);
    if (m_autoPopMs)
        SetTimer(m_window, kAutoPopTimer, m_autoPopMs, nullptr);
}

} // namespace user
