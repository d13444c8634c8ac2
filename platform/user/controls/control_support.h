#pragma once
// What the standard controls share: the state each control window keeps, the plain desktop
// drawing (faces, 3-D edges, arrows, text in the dialog font), notifications to the parent and
// the hand-over of dialog keys. Internal to the controls; interface thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/display.h"
#include "platform/gdi/gdi_types.h"
#include "platform/user/constants.h"
#include "platform/user/controls/control_constants.h"
#include "platform/user/types.h"

namespace user::controls {

// The per-window state of one kind of control, made at WM_NCCREATE and dropped at WM_NCDESTROY.
// Windows live on the interface thread only, so the table needs no lock.
template <class State> class StateTable {
public:
    State* Make(HWND hwnd) {
        auto& slot = m_states[hwnd];
        slot = std::make_unique<State>();
        return slot.get();
    }
    State* Find(HWND hwnd) {
        auto found = m_states.find(hwnd);
        return found == m_states.end() ? nullptr : found->second.get();
    }
    void Drop(HWND hwnd) { m_states.erase(hwnd); }

private:
    std::map<HWND, std::unique_ptr<State>> m_states;
};

// The window procedures of the classes RegisterStandardControls registers.
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT MultiLineEditProc(HWND, UINT, WPARAM, LPARAM); // the Edit class with ES_MULTILINE
LRESULT TabStripProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ScrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TrackBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ToolTipProc(HWND, UINT, WPARAM, LPARAM);
LRESULT DialogProc(HWND, UINT, WPARAM, LPARAM);

// The list of a drop-down list tells its drop-down list (its owner) that a row was chosen:
// wParam the row.
constexpr UINT kComboListChosen = WM_USER + 0x7F0;

// The dialog font: 8-point "MS Sans Serif" (11 pixels at 96 dpi). Made once, never deleted.
gdi::HFONT DialogFont();
// A control's font: the one given with WM_SETFONT (kept per window by the caller), else the
// dialog font.
gdi::HFONT FontOr(gdi::HFONT chosen);

// WM_COMMAND to the parent (to the owner for a popup) with the control's id and the code.
void NotifyParent(HWND control, int code);
// Hands Tab, Enter and Escape to the dialog the control sits in; true when a dialog took it.
bool ForwardDialogKey(HWND control, int virtualKey);
// The dialog a window sits in (itself when it is one), or 0.
HWND DialogOf(HWND hwnd);
// The dialog's keyboard handling (dialog.cpp): Tab and Shift+Tab move the focus through the tab
// stops, Enter presses the focused push button or the default one, Escape is IDCANCEL, F1 asks
// for help. `from` is the window that had the key. True when the key was the dialog's.
bool NavigateDialog(HWND dialog, HWND from, int virtualKey);

// The checked radio button of a radio button's group, or the window itself when none is checked
// or it is no radio button: where the focus goes when it comes into the group.
HWND CheckedRadioOf(HWND radio);

// Painting through BeginPaint and EndPaint with the control's font selected.
class ControlPaint {
public:
    ControlPaint(HWND hwnd, gdi::HFONT font);
    ~ControlPaint();
    ControlPaint(const ControlPaint&) = delete;
    ControlPaint& operator=(const ControlPaint&) = delete;
    gdi::HDC Dc() const { return m_paint.hdc; }
    RECT Client() const { return m_client; }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_paint;
    RECT m_client;
};

base::ColorRef SystemColour(int index);
void FillSolid(gdi::HDC dc, const RECT& rect, base::ColorRef colour);
// A 1-pixel frame.
void FrameSolid(gdi::HDC dc, const RECT& rect, base::ColorRef colour);
// The 2-pixel 3-D edges: raised (a button face) or sunken (an edit field, a list).
enum class Edge : uint8_t { Raised, Sunken };
void DrawEdge3d(gdi::HDC dc, const RECT& rect, Edge edge);
// A dotted focus frame.
void DrawFocusFrame(gdi::HDC dc, const RECT& rect);
enum class ArrowDirection : uint8_t { Up, Down, Left, Right };
// A small filled triangle centred in the rectangle.
void DrawArrow(gdi::HDC dc, const RECT& rect, ArrowDirection direction, base::ColorRef colour);
// DrawText with the colour given and a transparent background; answers the text height.
int DrawLabel(gdi::HDC dc, std::string_view text, RECT rect, uint32_t format, base::ColorRef colour);
// The pixel width of the text in the selected font.
int TextWidth(gdi::HDC dc, std::string_view text);
// The line height of the selected font.
int LineHeight(gdi::HDC dc);

// The line height and a text's width in a font, measured on a memory context (nothing drawn).
int FontLineHeight(gdi::HFONT font);
int FontTextWidth(gdi::HFONT font, std::string_view text);

// The window's style bits.
uint32_t StyleOf(HWND hwnd);
RECT ClientRect(HWND hwnd);
bool Contains(const RECT& rect, POINT point);
POINT PointFromLParam(LPARAM lParam);

} // namespace user::controls
