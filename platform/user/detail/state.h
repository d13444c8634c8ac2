#pragma once
// The program-wide state of the window layer: the window table, classes, the desktop's z-order
// and the input state (capture, focus, activation, key state, hooks, cursor). The window tree is
// touched only on the interface thread; the window table and the queues are safe from any thread.
//
// The tree: each window names its parent (0 for a top-level window) and keeps its children in
// z-order, topmost first; top-level windows are kept the same way in `topLevels`. A window's rect
// is in its parent's client coordinates (screen coordinates for a top-level window). Windows have
// no non-client area here, so the client area is the whole window.

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/handle_table.h"
#include "platform/user/backend.h"
#include "platform/user/framebuffer.h"
#include "platform/user/rect_region.h"
#include "platform/user/types.h"

namespace user::detail {

class ThreadQueue;

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
};

struct Subclass {
    SUBCLASSPROC proc = nullptr;
    uintptr_t id = 0;
    uintptr_t refData = 0;
};

struct Window {
    HWND handle = 0;
    std::shared_ptr<WindowClass> windowClass;
    std::shared_ptr<ThreadQueue> queue; // the owner thread's; set at creation, never changed
    HWND parent = 0;
    HWND owner = 0;
    std::vector<HWND> children; // z-order, topmost first
    RECT rect;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uintptr_t id = 0;
    uintptr_t userData = 0;
    std::string text;
    WNDPROC proc = nullptr;
    std::vector<Subclass> subclasses; // the last one installed is called first
    std::vector<std::pair<std::string, uintptr_t>> properties;
    HCURSOR cursor = 0; // this window's own cursor; 0 uses the class cursor

    RectRegion update;        // client coordinates
    bool eraseNeeded = false; // the update area still needs WM_ERASEBKGND
    bool internalPaint = false;
    RectRegion paintArea; // between BeginPaint and EndPaint: what is being painted
    bool painting = false;

    bool created = false;                     // WM_CREATE answered
    bool destroying = false;                  // WM_DESTROY sent or on its way
    std::shared_ptr<Framebuffer> framebuffer; // top-level windows only
};

struct HookEntry {
    HHOOK handle = 0;
    int kind = 0;
    HOOKPROC proc = nullptr;
    ThreadId thread = 0;
};

struct ClickRecord {
    UINT downMessage = 0;
    HWND hwnd = 0;
    uint32_t time = 0;
    POINT pt;
};

struct WindowSystem {
    base::HandleTable<Window> windows{base::HandleKind::Window};
    std::map<std::string, std::shared_ptr<WindowClass>> classes; // by lower-case name
    ATOM nextAtom = 0xC000;
    std::vector<HWND> topLevels; // z-order, topmost first

    HWND capture = 0;
    HWND focus = 0;
    HWND active = 0;

    std::vector<HookEntry> hooks; // the last one installed first
    HHOOK nextHook = 1;

    // The thread's key state (what retrieved messages have shown) and the host's key state now.
    // Bit 0x80: down; bit 0x01: toggled.
    std::array<uint8_t, 256> keyState{};
    std::array<uint8_t, 256> asyncKeyState{};
    POINT cursorPos;
    ClickRecord lastClick;

    HCURSOR globalCursor = 0;
    CursorShape shownCursor = CursorShape::Arrow;

    std::unique_ptr<Backend> backend;
    // Read by posting threads: the interface thread, and the backend to wake when it has an
    // event source of its own.
    std::atomic<ThreadId> interfaceThread{0};
    std::atomic<Backend*> eventBackend{nullptr};
};

// The one window system of the process; made on first use with the headless backend unless
// InitializeWindowSystem chose another.
WindowSystem& System();
Backend& CurrentBackend();

std::shared_ptr<Window> Find(HWND hwnd);
void SetLastErrorCode(uint32_t code);

// Calls the window's procedure chain (subclasses first). Keeps the window alive for the call.
LRESULT CallProcedureChain(const std::shared_ptr<Window>& window, UINT message, WPARAM wParam, LPARAM lParam);

// Tree helpers.
std::vector<HWND>& SiblingList(const Window& window);
HWND TopLevelOf(HWND hwnd);
// The window's client origin in its top-level window's framebuffer coordinates.
POINT OriginInTopLevel(const Window& window);
// The window's client origin in screen coordinates.
POINT OriginOnScreen(const Window& window);
// True when the window and every ancestor have WS_VISIBLE.
bool IsShownOnScreen(const Window& window);
// The visible region of the window in framebuffer coordinates: its client area within every
// ancestor, less the visible siblings above it and above each ancestor, less its visible children
// when it has WS_CLIPCHILDREN (else those with WS_EX_CLIPPEDFROMPARENT). Empty when the window or
// an ancestor is hidden.
RectRegion VisibleRegionOf(const Window& window);
// The window and every descendant, parents before children, children in z-order.
std::vector<HWND> SubtreeOf(HWND hwnd);

// Paint helpers.
// Adds a client-coordinates area to the update region of the window (and of its children when
// withChildren says so).
void InvalidateWindowArea(const std::shared_ptr<Window>& window, const RectRegion& area, bool erase,
                          bool withChildren);
// Every window of the top-level tree that lies under the framebuffer area gets it invalidated.
void ExposeTopLevelArea(HWND topLevel, const RECT& framebufferArea);

// Message retrieval helpers.
// Runs the thread's mouse hooks on a retrieved mouse message; true when a hook swallowed it.
bool PassMouseHooks(const MSG& msg, HWND hookWindow);
// Updates the thread's key state from a retrieved input message.
void NoteRetrievedInput(const MSG& msg);
// A window of the thread that needs WM_PAINT (parents before children), or 0.
HWND FindWindowToPaint(ThreadId thread, HWND filter);
// After WM_PAINT was dispatched: whatever the window left unpainted is validated, so an
// unpainted window cannot keep the loop busy.
void ValidateAfterPaint(HWND hwnd);
// A due window timer of the queue; with remove, its next tick is scheduled.
bool TakeDueTimer(ThreadQueue& queue, HWND filter, bool remove, MSG* out);
// Milliseconds until the queue's next timer is due (0 when one is due), or -1 without timers.
int64_t MillisecondsToNextTimer(ThreadQueue& queue);
bool FilterTakes(HWND filter, UINT minMessage, UINT maxMessage, const MSG& msg);

// Input helpers.
void ActivateOtherWindow(HWND leaving);
void OnWindowHiddenOrDestroyed(HWND hwnd, bool destroying);
void UpdateShownCursor();

} // namespace user::detail
