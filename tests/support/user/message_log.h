#pragma once
// A recorder of window messages for tests: windows of the "LogWindow" class (and of
// "LogWindowDbl", which asks for double clicks) log every message they receive, in order, and a
// test may answer a message itself with a handler per window. No GoogleTest here, so fuzz and
// tool builds can use it too.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/user/types.h"

namespace user::testing {

constexpr const char* kLogClass = "LogWindow";
constexpr const char* kLogClassDoubleClicks = "LogWindowDbl";

struct LoggedMessage {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT windowPosFlags = 0; // the flags of WM_WINDOWPOSCHANGING and -CHANGED
};

// A test's own answer to a message; nullopt lets the default handling run.
using MessageHandler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class MessageLog {
public:
    static MessageLog& Current();

    void Clear() { m_entries.clear(); }
    const std::vector<LoggedMessage>& Entries() const { return m_entries; }
    // The messages the window received, in order; with `only` given, just those numbers.
    std::vector<UINT> MessagesOf(HWND hwnd, const std::vector<UINT>& only = {}) const;
    // Every logged message as "name@window" lines, for failure output.
    std::string Describe() const;

    void SetHandler(HWND hwnd, MessageHandler handler);
    void Record(const LoggedMessage& entry) { m_entries.push_back(entry); }
    std::optional<LRESULT> Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Forget(HWND hwnd);

private:
    std::vector<LoggedMessage> m_entries;
    std::vector<std::pair<HWND, MessageHandler>> m_handlers;
};

// Registers the two logging classes once.
void RegisterLogClasses();
// A top-level logging window at a screen rectangle.
HWND CreateLogWindow(const RECT& rect, uint32_t style = 0, const char* className = kLogClass, HWND owner = 0);
// A child logging window in the parent's client coordinates.
HWND CreateLogChild(HWND parent, const RECT& rect, uint32_t style = 0, const char* className = kLogClass);
// Leaves the window system as a test found it: every window destroyed, the queue emptied, the
// capture released, the program-wide cursor cleared, handlers and the log emptied.
void ResetWindowSystem();

const char* MessageName(UINT message);

} // namespace user::testing
