/*
 * Provides windows that log their messages, and a way to empty the window system between tests.
 * LogProc is the procedure of both window classes: it records a message in the one shared log,
 * offers it to the handler set for that window and otherwise passes it to DefWindowProc. The
 * create functions register the classes themselves, so a test need not do so first.
 */
#include "tests/support/user/message_log.h"

#include <algorithm>
#include <sstream>

#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"

namespace user::testing {

// One log for the whole process, made on first use, because a window procedure is a plain function
// and has no object of its own to write to.
MessageLog& MessageLog::Current() {
    static MessageLog log;
    return log;
}

// An empty list in only means no filter. The result keeps the logged order and any repeats.
std::vector<UINT> MessageLog::MessagesOf(HWND hwnd, const std::vector<UINT>& only) const {
    std::vector<UINT> messages;
    for (const LoggedMessage& entry : m_entries) {
        if (entry.hwnd != hwnd)
            continue;
        if (!only.empty() && std::find(only.begin(), only.end(), entry.message) == only.end())
            continue;
        messages.push_back(entry.message);
    }
    return messages;
}

// Messages that MessageName does not list all appear as WM_other, told apart by nothing but their
// window.
std::string MessageLog::Describe() const {
    std::ostringstream out;
    for (const LoggedMessage& entry : m_entries)
        out << MessageName(entry.message) << "@" << std::hex << entry.hwnd << std::dec << "\n";
    return out.str();
}

void MessageLog::SetHandler(HWND hwnd, MessageHandler handler) {
    // Drops the earlier handler first, so a window has one at most; Handle stops at the first
    // match and would otherwise keep finding the old one.
    Forget(hwnd);
    m_handlers.emplace_back(hwnd, std::move(handler));
}

std::optional<LRESULT> MessageLog::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    for (auto& [window, handler] : m_handlers) {
        if (window == hwnd) {
            MessageHandler copy = handler; // the handler may replace itself
            return copy(hwnd, message, wParam, lParam);
        }
    }
    // No value means that no handler is set and LogProc goes on to DefWindowProc; an LRESULT of 0
    // is an answer like any other.
    return std::nullopt;
}

void MessageLog::Forget(HWND hwnd) {
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(),
                                    [&](const auto& entry) { return entry.first == hwnd; }),
                     m_handlers.end());
}

namespace {

LRESULT LogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LoggedMessage entry{hwnd, message, wParam, lParam, 0};
    // The WINDOWPOS is the sender's and may be gone once the message is handled, so its flags are
    // copied now. Other messages keep 0 there.
    if ((message == WM_WINDOWPOSCHANGING || message == WM_WINDOWPOSCHANGED) && lParam)
        entry.windowPosFlags = reinterpret_cast<const WINDOWPOS*>(lParam)->flags;
    MessageLog& log = MessageLog::Current();
    // Recorded before the handler runs, so messages that the handler sends in turn come later in
    // the log than the one that caused them.
    log.Record(entry);
    if (std::optional<LRESULT> answer = log.Handle(hwnd, message, wParam, lParam))
        return *answer;
    // This is the last message a window gets. Its handler goes with it, so that a later window
    // given the same handle does not inherit it.
    if (message == WM_NCDESTROY)
        log.Forget(hwnd);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

void RegisterLogClasses() {
    WNDCLASS plain;
    plain.lpfnWndProc = LogProc;
    plain.lpszClassName = kLogClass;
    // Registers only what is not there yet, so the function can run before each window is created.
    if (!GetClassInfo(kLogClass, nullptr))
        (void)RegisterClass(plain);
    WNDCLASS doubles = plain;
    // Windows get WM_LBUTTONDBLCLK only if their class has this style; in the plain class a second
    // quick click is another WM_LBUTTONDOWN.
    doubles.style = CS_DBLCLKS;
    doubles.lpszClassName = kLogClassDoubleClicks;
    if (!GetClassInfo(kLogClassDoubleClicks, nullptr))
        (void)RegisterClass(doubles);
}

HWND CreateLogWindow(const RECT& rect, uint32_t style, const char* className, HWND owner) {
    RegisterLogClasses();
    return CreateWindowEx(0, className, "log", WS_POPUP | style, rect.left, rect.top, rect.Width(),
                          rect.Height(), owner);
}

// The rectangle is relative to the parent's client area, while CreateLogWindow takes screen
// coordinates.
HWND CreateLogChild(HWND parent, const RECT& rect, uint32_t style, const char* className) {
    RegisterLogClasses();
    return CreateWindowEx(0, className, "", WS_CHILD | style, rect.left, rect.top, rect.Width(),
                          rect.Height(), parent);
}

// The order matters: windows go first, then the messages they left, then the keys still held and
// the messages their release makes. The log is cleared last because destroying the windows writes
// to it.
void ResetWindowSystem() {
    ReleaseCapture();
    SetCursor(0);
    // Bounded: each pass destroys at least the topmost window.
    for (int guard = 0; guard < 1000; ++guard) {
        // Asked for again on each pass, since destroying a window also destroys the windows it
        // owns and an older list could hold dead handles.
        std::vector<HWND> tops = GetChildWindows(0);
        if (tops.empty())
            break;
        DestroyWindow(tops.front());
    }
    MSG msg;
    // Messages are taken off the queue and dropped without dispatch. The bound ends the loop even
    // if something keeps posting.
    for (int guard = 0; guard < 100000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++guard) {
    }
    for (int key = 0; key < 256; ++key) {
        // The high bit is set while the key is down; a key left down by one test would otherwise
        // affect the next.
        if (GetAsyncKeyState(key) & 0x8000)
            InjectKey(key, false);
    }
    // Removes what the key releases above put into the queue.
    for (int guard = 0; guard < 1000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++guard) {
    }
    MessageLog::Current().Clear();
}

const char* MessageName(UINT message) {
    switch (message) {
    case WM_CREATE:
        return "WM_CREATE";
    case WM_DESTROY:
        return "WM_DESTROY";
    case WM_MOVE:
        return "WM_MOVE";
    case WM_SIZE:
        return "WM_SIZE";
    case WM_ACTIVATE:
        return "WM_ACTIVATE";
    case WM_SETFOCUS:
        return "WM_SETFOCUS";
    case WM_KILLFOCUS:
        return "WM_KILLFOCUS";
    case WM_ENABLE:
        return "WM_ENABLE";
    case WM_PAINT:
        return "WM_PAINT";
    case WM_CLOSE:
        return "WM_CLOSE";
    case WM_ERASEBKGND:
        return "WM_ERASEBKGND";
    case WM_SHOWWINDOW:
        return "WM_SHOWWINDOW";
    case WM_CANCELMODE:
        return "WM_CANCELMODE";
    case WM_WINDOWPOSCHANGING:
        return "WM_WINDOWPOSCHANGING";
    case WM_WINDOWPOSCHANGED:
        return "WM_WINDOWPOSCHANGED";
    case WM_NCCREATE:
        return "WM_NCCREATE";
    case WM_NCDESTROY:
        return "WM_NCDESTROY";
    case WM_KEYDOWN:
        return "WM_KEYDOWN";
    case WM_KEYUP:
        return "WM_KEYUP";
    case WM_CHAR:
        return "WM_CHAR";
    case WM_SYSKEYDOWN:
        return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP:
        return "WM_SYSKEYUP";
    case WM_TIMER:
        return "WM_TIMER";
    case WM_MOUSEMOVE:
        return "WM_MOUSEMOVE";
    case WM_LBUTTONDOWN:
        return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP:
        return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK:
        return "WM_LBUTTONDBLCLK";
    case WM_RBUTTONDOWN:
        return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP:
        return "WM_RBUTTONUP";
    case WM_MBUTTONDOWN:
        return "WM_MBUTTONDOWN";
    case WM_MBUTTONUP:
        return "WM_MBUTTONUP";
    case WM_CAPTURECHANGED:
        return "WM_CAPTURECHANGED";
    default:
        return "WM_other";
    }
}

} // namespace user::testing
