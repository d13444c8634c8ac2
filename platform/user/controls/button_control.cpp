// The button control: push buttons (the default one framed in black), check boxes (two or three
// states), radio buttons and group boxes. A press captures the mouse; the click is reported
// (BN_CLICKED) when the button is released over the button. Automatic check boxes toggle and
// automatic radio buttons check themselves and clear the other automatic radio buttons of their
// group (the siblings from the last WS_GROUP item before them to the next one) before reporting.
// The arrow keys move the focus round the radio buttons of a group, clicking the one they reach.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace user::controls {
namespace {

// What a button remembers between messages, kept in a table by window handle from WM_NCCREATE to
// WM_NCDESTROY. Caption, kind and enabled state are not copied here; they are read from the window
// when needed.
struct ButtonState {
    gdi::HFONT font;
    WPARAM check = BST_UNCHECKED;
    bool pushed = false;   // drawn pressed
    bool tracking = false; // a mouse press is under way
    // Space is held down; the click waits for its release, and losing the focus first drops it.
    bool spaceDown = false;
};

// The table is built at its first use, so it does not depend on the order in which static objects
// are set up.
StateTable<ButtonState>& States() {
    static StateTable<ButtonState> table;
    return table;
}

// The kind is a number in the low style bits, not a set of flags, so it is masked out and compared
// whole.
uint32_t KindOf(HWND hwnd) {
    return StyleOf(hwnd) & BS_TYPEMASK;
}

bool IsPushKind(uint32_t kind) {
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}

constexpr int kBoxSize = 13;

void PaintPush(gdi::HDC dc, HWND hwnd, const ButtonState& state, RECT client, uint32_t kind) {
    FillSolid(dc, client, SystemColour(base::COLOR_BTNFACE));
    RECT face = client;
    if (kind == BS_DEFPUSHBUTTON) {
        FrameSolid(dc, face, SystemColour(base::COLOR_WINDOWFRAME));
        // Moves the edge inside the black frame, which it would otherwise paint over: a 75 by 23
        // client leaves a face from (1, 1) to (74, 22).
        face = RECT{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
    }
    if (state.pushed) {
        FrameSolid(dc, face, SystemColour(base::COLOR_BTNSHADOW));
    } else {
        DrawEdge3d(dc, face, Edge::Raised);
    }
    // A pressed button's caption shifts one pixel right and down at the same size. The focus frame
    // is measured from the face and stays put.
    RECT text = face;
    if (state.pushed)
        text = RECT{text.left + 1, text.top + 1, text.right + 1, text.bottom + 1};
    base::ColorRef colour =
        IsWindowEnabled(hwnd) ? SystemColour(base::COLOR_BTNTEXT) : SystemColour(base::COLOR_GRAYTEXT);
    DrawLabel(dc, GetWindowText(hwnd), text, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE, colour);
    if (GetFocus() == hwnd)
        DrawFocusFrame(dc, RECT{face.left + 3, face.top + 3, face.right - 3, face.bottom - 3});
}

void PaintCheckMark(gdi::HDC dc, const RECT& box, base::ColorRef colour) {
    // A tick of 3-pixel-high strokes: two columns down from the left, then five up to the right.
    static constexpr int kRise[7] = {0, 1, 2, 1, 0, -1, -2};
    // For a box at (0, 0) the strokes start at rows 5, 6, 7, 6, 5, 4, 3 in columns 3 to 9. Being 3
    // high they cover rows 3 to 9, the middle of the 13-pixel box.
    int x = box.left + 3;
    int y = box.top + 5;
    for (int step = 0; step < 7; ++step)
        FillSolid(dc, RECT{x + step, y + kRise[step], x + step + 1, y + kRise[step] + 3}, colour);
}

void PaintCheckOrRadio(gdi::HDC dc, HWND hwnd, const ButtonState& state, RECT client, uint32_t kind) {
    FillSolid(dc, client, SystemColour(base::COLOR_BTNFACE));
    bool enabled = IsWindowEnabled(hwnd);
    // Centres the box on the client's height: in a 20-pixel client (20 - 13) / 2 gives 3, so the
    // box takes rows 3 to 15.
    int top = client.top + (client.Height() - kBoxSize) / 2;
    RECT box{client.left, top, client.left + kBoxSize, top + kBoxSize};
    // These kinds have no raised edge to press in, so a press shows as the well turning the colour
    // of the face.
    base::ColorRef well =
        state.pushed || !enabled ? SystemColour(base::COLOR_BTNFACE) : SystemColour(base::COLOR_WINDOW);
    base::ColorRef mark = enabled ? SystemColour(base::COLOR_WINDOWTEXT) : SystemColour(base::COLOR_GRAYTEXT);
    bool radio = kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
    if (radio) {
        // The circle is made of filled discs, largest first: the inner one leaves a thin ring of
        // the outer showing, and the dot goes on top.
        gdi::HRGN outer = gdi::CreateEllipticRgn(box.left, box.top, box.right - 1, box.bottom - 1);
        gdi::HRGN inner = gdi::CreateEllipticRgn(box.left + 1, box.top + 1, box.right - 2, box.bottom - 2);
        gdi::HBRUSH edge = gdi::CreateSolidBrush(SystemColour(base::COLOR_BTNSHADOW));
        gdi::HBRUSH inside = gdi::CreateSolidBrush(well);
        gdi::FillRgn(dc, outer, edge);
        gdi::FillRgn(dc, inner, inside);
        if (state.check == BST_CHECKED) {
            gdi::HRGN dot = gdi::CreateEllipticRgn(box.left + 4, box.top + 4, box.right - 5, box.bottom - 5);
            gdi::HBRUSH dotBrush = gdi::CreateSolidBrush(mark);
            gdi::FillRgn(dc, dot, dotBrush);
            gdi::DeleteObject(dot);
            gdi::DeleteObject(dotBrush);
        }
        // Filling does not take the regions and brushes over. They are made anew for each paint,
        // so leaving one undeleted would leak it at every repaint.
        gdi::DeleteObject(outer);
        gdi::DeleteObject(inner);
        gdi::DeleteObject(edge);
        gdi::DeleteObject(inside);
    } else {
        DrawEdge3d(dc, box, Edge::Sunken);
        RECT inside{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
        // The third state carries the same tick as a checked box, so the face-coloured fill and
        // the shadow-coloured tick are what tell them apart.
        base::ColorRef fill = state.check == BST_INDETERMINATE ? SystemColour(base::COLOR_BTNFACE) : well;
        FillSolid(dc, inside, fill);
        if (state.check == BST_CHECKED || state.check == BST_INDETERMINATE)
            PaintCheckMark(dc, box,
                           state.check == BST_INDETERMINATE ? SystemColour(base::COLOR_BTNSHADOW) : mark);
    }
    RECT text{box.right + 4, client.top, client.right, client.bottom};
    DrawLabel(dc, GetWindowText(hwnd), text, gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE,
              enabled ? SystemColour(base::COLOR_BTNTEXT) : SystemColour(base::COLOR_GRAYTEXT));
    if (GetFocus() == hwnd) {
        // The focus frame fits the caption with a pixel on each side, but is held to the label's
        // room so a long caption cannot push it out of the client.
        int width = std::min(TextWidth(dc, GetWindowText(hwnd)) + 2, text.Width());
        int height = LineHeight(dc) + 2;
        int textTop = client.top + (client.Height() - height) / 2;
        DrawFocusFrame(dc, RECT{text.left - 1, textTop, text.left - 1 + width, textTop + height});
    }
}

void PaintGroupBox(gdi::HDC dc, HWND hwnd, RECT client) {
    FillSolid(dc, client, SystemColour(base::COLOR_BTNFACE));
    std::string caption = GetWindowText(hwnd);
    // The frame's top line runs through the middle of the caption: with a 16-pixel line it lies at
    // row 8.
    int line = LineHeight(dc) / 2;
    RECT frame{client.left, client.top + line, client.right, client.bottom};
    FrameSolid(dc, frame, SystemColour(base::COLOR_BTNSHADOW));
    // A light frame one pixel down and right of the dark one makes the line look engraved.
    FrameSolid(dc, RECT{frame.left + 1, frame.top + 1, frame.right + 1, frame.bottom + 1},
               SystemColour(base::COLOR_BTNHIGHLIGHT));
    if (!caption.empty()) {
        int width = TextWidth(dc, caption);
        RECT label{client.left + 8, client.top, client.left + 8 + width + 4, client.top + LineHeight(dc)};
        // Wipes a gap in the frame for the caption, so it must come after both frames. A caption
        // 40 pixels wide clears columns 8 to 51.
        FillSolid(dc, label, SystemColour(base::COLOR_BTNFACE));
        DrawLabel(dc, caption, RECT{label.left + 2, label.top, label.right, label.bottom},
                  gdi::DT_LEFT | gdi::DT_SINGLELINE, SystemColour(base::COLOR_BTNTEXT));
    }
}

void Paint(HWND hwnd, const ButtonState& state) {
    ControlPaint paint(hwnd, state.font);
    if (!paint.Dc())
        return;
    uint32_t kind = KindOf(hwnd);
    if (IsPushKind(kind))
        PaintPush(paint.Dc(), hwnd, state, paint.Client(), kind);
    else if (kind == BS_GROUPBOX)
        PaintGroupBox(paint.Dc(), hwnd, paint.Client());
    else
        PaintCheckOrRadio(paint.Dc(), hwnd, state, paint.Client(), kind);
}

// The siblings of a radio button's group, in creation order.
std::vector<HWND> GroupOf(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    std::vector<HWND> siblings = GetChildWindows(parent); // topmost (newest) first
    std::reverse(siblings.begin(), siblings.end());
    auto self = std::find(siblings.begin(), siblings.end(), hwnd);
    if (self == siblings.end())
        return {hwnd};
    // The search back stops at the first WS_GROUP item, which may be the button itself. With A
    // (group), B, C, D (group), a search from C reaches A and gives A, B, C.
    auto first = self;
    while (first != siblings.begin() && !(StyleOf(*first) & WS_GROUP))
        --first;
    // Starts one past the button, so its own WS_GROUP does not end the group at once.
    auto last = self + 1;
    while (last != siblings.end() && !(StyleOf(*last) & WS_GROUP))
        ++last;
    return std::vector<HWND>(first, last);
}

bool IsRadioKind(uint32_t kind) {
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// The radio buttons of a radio's group that can take the focus (and the radio itself), in
// creation order.
std::vector<HWND> RadiosOf(HWND hwnd) {
    std::vector<HWND> radios;
    for (HWND member : GroupOf(hwnd)) {
        // The button asked about is kept even when hidden or disabled, because MoveInGroup needs
        // to find its place in the list.
        bool usable = IsWindowVisible(member) && IsWindowEnabled(member);
        if (member == hwnd ||
            (usable && GetClassName(member) == kButtonClass && IsRadioKind(StyleOf(member) & BS_TYPEMASK)))
            radios.push_back(member);
    }
    return radios;
}

void SetCheck(HWND hwnd, ButtonState& state, WPARAM check) {
    if (state.check == check)
        return;
    state.check = check;
    // No erase is asked for: the painting code fills the whole client itself.
    InvalidateRect(hwnd, nullptr, false);
}

// The click: the automatic kinds change their check first, then the parent hears of it.
void Click(HWND hwnd) {
    ButtonState* state = States().Find(hwnd);
    if (!state)
        return;
    switch (KindOf(hwnd)) {
    case BS_AUTOCHECKBOX:
        SetCheck(hwnd, *state, state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        // Steps through unchecked, checked and indeterminate (0, 1, 2) and back to 0.
        SetCheck(hwnd, *state, (state->check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        // The others are cleared before this one is checked, so the group does not pass through a
        // moment with two checked. Radio buttons of the manual kind are left for the parent to
        // manage.
        for (HWND other : GroupOf(hwnd)) {
            if (other != hwnd && GetClassName(other) == kButtonClass &&
                (StyleOf(other) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
        }
        SetCheck(hwnd, *state, BST_CHECKED);
        break;
    default:
        break;
    }
    // Comes last because the parent's handler reads the new check and may even destroy the button;
    // the state must not be used after this.
    NotifyParent(hwnd, BN_CLICKED);
}

// Up and Left go to the previous radio button of the group, Down and Right to the next, round
// at the ends; the one reached is clicked, so an automatic one checks itself and the parent
// hears BN_CLICKED.
void MoveInGroup(HWND hwnd, bool forwards) {
    std::vector<HWND> radios = RadiosOf(hwnd);
    auto self = std::find(radios.begin(), radios.end(), hwnd);
    if (radios.size() < 2 || self == radios.end())
        return;
    size_t index = static_cast<size_t>(self - radios.begin());
    // Going back adds size - 1 in place of subtracting 1, which would wrap the unsigned index. Of
    // three buttons, index 0 backwards gives (0 + 2) % 3 = 2.
    HWND target = radios[(index + (forwards ? 1 : radios.size() - 1)) % radios.size()];
    SetFocus(target);
    // The focus change runs other windows' code, which may have destroyed the target.
    if (IsWindow(target))
        Click(target);
}

void SetPushed(HWND hwnd, ButtonState& state, bool pushed) {
    // Mouse moves call this over and over during a press; repainting happens just when the pointer
    // crosses the button's edge.
    if (state.pushed == pushed)
        return;
    state.pushed = pushed;
    InvalidateRect(hwnd, nullptr, false);
}

} // namespace

// Gives back the window it was asked about when that is no radio button or none in its group is
// checked. A checked member that is hidden or disabled is passed over, unless it is the one asked
// about.
HWND CheckedRadioOf(HWND radio) {
    if (GetClassName(radio) != kButtonClass || !IsRadioKind(KindOf(radio)))
        return radio;
    for (HWND member : RadiosOf(radio)) {
        ButtonState* state = States().Find(member);
        if (state && state->check == BST_CHECKED)
            return member;
    }
    return radio;
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ButtonState* state = States().Find(hwnd);
    // Messages can arrive before the state is made or after it is dropped; they get the default
    // handling.
    if (!state && message != WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE:
        States().Make(hwnd);
        // A nonzero answer lets the creation go on; 0 would cancel it.
        return 1;
    case WM_NCDESTROY:
        States().Drop(hwnd);
        return 0;
    case WM_PAINT:
        Paint(hwnd, *state);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, since WM_PAINT covers the whole client; erasing first
        // would flicker.
        return 1;
    case WM_SETTEXT: {
        // The default handling stores the text, so it must run before the repaint is asked for.
        LRESULT done = DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, false);
        return done;
    }
    case WM_SETFONT:
        // The handle is borrowed: the button does not delete the font, so whoever sent it must
        // keep it alive while it is in use.
        state->font = gdi::HFONT(static_cast<base::Handle>(wParam));
        if (lParam)
            InvalidateRect(hwnd, nullptr, false);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(state->font.value);
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (message == WM_KILLFOCUS && state->spaceDown) {
            state->spaceDown = false;
            SetPushed(hwnd, *state, false);
        }
        InvalidateRect(hwnd, nullptr, false);
        return 0;
    case WM_LBUTTONDOWN:
    // A quick second press arrives as a double click and must count as a press, or fast clicking
    // would lose every other click.
    case WM_LBUTTONDBLCLK:
        if (KindOf(hwnd) == BS_GROUPBOX)
            return 0;
        SetFocus(hwnd);
        // With the mouse captured, moves and the release reach the button even outside its area,
        // so a press can be called off by dragging away.
        SetCapture(hwnd);
        state->tracking = true;
        SetPushed(hwnd, *state, true);
        return 0;
    case WM_MOUSEMOVE:
        if (state->tracking)
            SetPushed(hwnd, *state, Contains(ClientRect(hwnd), PointFromLParam(lParam)));
        return 0;
    case WM_LBUTTONUP: {
        if (!state->tracking)
            return 0;
        bool inside = Contains(ClientRect(hwnd), PointFromLParam(lParam));
        // Cleared before the capture is released, because the release brings WM_CAPTURECHANGED
        // back here, and that case treats a press still under way as cancelled.
        state->tracking = false;
        SetPushed(hwnd, *state, false);
        ReleaseCapture();
        if (inside && IsWindow(hwnd))
            Click(hwnd);
        return 0;
    }
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        // Losing the capture in mid-press ends it without a click.
        if (state->tracking) {
            state->tracking = false;
            SetPushed(hwnd, *state, false);
        }
        return 0;
    case WM_KEYDOWN:
        if (IsRadioKind(KindOf(hwnd)) &&
            (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT || wParam == VK_RIGHT)) {
            MoveInGroup(hwnd, wParam == VK_DOWN || wParam == VK_RIGHT);
            return 0;
        }
        if (wParam == VK_SPACE && KindOf(hwnd) != BS_GROUPBOX) {
            // A held key repeats this message harmlessly, as setting the same pushed state again
            // does nothing.
            state->spaceDown = true;
            SetPushed(hwnd, *state, true);
            return 0;
        }
        ForwardDialogKey(hwnd, static_cast<int>(wParam));
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && state->spaceDown) {
            // The state is settled before the click is reported, since the parent may destroy the
            // button in reply.
            state->spaceDown = false;
            SetPushed(hwnd, *state, false);
            Click(hwnd);
        }
        return 0;
    case BM_GETCHECK:
        return static_cast<LRESULT>(state->check);
    case BM_SETCHECK: {
        uint32_t kind = KindOf(hwnd);
        if (IsPushKind(kind) || kind == BS_GROUPBOX)
            return 0;
        WPARAM check = wParam;
        // Just the three-state kinds can hold the third state; on other kinds 2 becomes checked,
        // and so does a value above 2 on any kind that keeps a check.
        if (check == BST_INDETERMINATE && kind != BS_3STATE && kind != BS_AUTO3STATE)
            check = BST_CHECKED;
        SetCheck(hwnd, *state, check > BST_INDETERMINATE ? BST_CHECKED : check);
        return 0;
    }
    case BM_GETSTATE:
        // The check fills the low two bits and the flags lie above it, so a checked, pressed and
        // focused button answers 1 + 4 + 8 = 13.
        return static_cast<LRESULT>(state->check | (state->pushed ? BST_PUSHED : 0) |
                                    (GetFocus() == hwnd ? BST_FOCUS : 0));
    case BM_SETSTATE:
        SetPushed(hwnd, *state, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        // Replaces the kind alone, so the visible, group and other style bits survive a change
        // between plain and default push button.
        SetWindowLongPtr(hwnd, GWL_STYLE,
                         (StyleOf(hwnd) & ~BS_TYPEMASK) | (static_cast<uint32_t>(wParam) & BS_TYPEMASK));
        if (lParam)
            InvalidateRect(hwnd, nullptr, false);
        return 0;
    case BM_CLICK:
        // A disabled button ignores the request. An enabled one clicks at once, without showing a
        // press.
        if (IsWindowEnabled(hwnd))
            Click(hwnd);
        return 0;
    case WM_GETDLGCODE: {
        // The answer follows the current kind, so a button made the default through BM_SETSTYLE
        // reports itself as such from then on.
        uint32_t kind = KindOf(hwnd);
        if (kind == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (kind == BS_PUSHBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (IsRadioKind(kind))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (kind == BS_GROUPBOX)
            return DLGC_STATIC;
        return DLGC_BUTTON;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace user::controls
