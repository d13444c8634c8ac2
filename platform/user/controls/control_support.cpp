/*
 * Gives the control window procedures their common helpers: font choice, notification of the
 * parent, the route of dialog keys, painting and measuring. The drawing helpers build on
 * FillSolid, so frames, bevels and arrows are made of thin filled rectangles whose right and
 * bottom edges are exclusive. A key goes from ForwardDialogKey through DialogOf, which climbs the
 * parents, to NavigateDialog. Text is measured either on a context the caller already has or,
 * through MeasureWith, on a temporary memory context. The one state kept here is the dialog font,
 * which is made on first use and shared by its users.
 */
#include "platform/user/controls/control_support.h"

#include "platform/gdi/gdi.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window.h"

namespace user::controls {

gdi::HFONT DialogFont() {
    // The static runs its initialiser on the first call only, so callers share one handle and must
    // not delete it. The negative height asks for the character height rather than the cell
    // height.
    static gdi::HFONT font = [] {
        gdi::LogFont description;
        description.lfHeight = -11;
        description.SetFaceName("MS Sans Serif");
        return gdi::CreateFontIndirect(description);
    }();
    return font;
}

gdi::HFONT FontOr(gdi::HFONT chosen) {
    return chosen ? chosen : DialogFont();
}

void NotifyParent(HWND control, int code) {
    HWND parent = GetParent(control);
    if (!parent)
        return;
    // SendMessage returns only after the parent has handled the command, and that handler may
    // destroy the control, so callers should look up their state again before using it.
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), static_cast<LPARAM>(control));
}

HWND DialogOf(HWND hwnd) {
    // Bounded: a tree is never deeper than the window table is large.
    for (int depth = 0; hwnd && depth < 4096; ++depth) {
        if (GetClassName(hwnd) == kDialogClass)
            return hwnd;
        // A window without WS_CHILD ends the climb, because GetParent would answer its owner next
        // and the search would cross into a dialog the window is not inside.
        if (!(StyleOf(hwnd) & WS_CHILD))
            return 0;
        hwnd = GetParent(hwnd);
    }
    return 0;
}

bool ForwardDialogKey(HWND control, int virtualKey) {
    if (virtualKey != VK_TAB && virtualKey != VK_RETURN && virtualKey != VK_ESCAPE && virtualKey != VK_F1)
        return false;
    // The search starts at the parent, so a control that is itself a dialog hands its key to the
    // one around it.
    HWND dialog = DialogOf(GetParent(control));
    return dialog && NavigateDialog(dialog, control, virtualKey);
}

ControlPaint::ControlPaint(HWND hwnd, gdi::HFONT font) : m_hwnd(hwnd) {
    BeginPaint(hwnd, &m_paint);
    m_client = ClientRect(hwnd);
    // Without a context there is nothing to set up, but the destructor still calls EndPaint to
    // pair with the BeginPaint above.
    if (m_paint.hdc) {
        gdi::SelectObject(m_paint.hdc, FontOr(font));
        gdi::SetBkMode(m_paint.hdc, gdi::TRANSPARENT);
    }
}

ControlPaint::~ControlPaint() {
    EndPaint(m_hwnd, m_paint);
}

base::ColorRef SystemColour(int index) {
    return GetSysColor(index);
}

void FillSolid(gdi::HDC dc, const RECT& rect, base::ColorRef colour) {
    // An empty rectangle returns before a brush is made, so callers may pass strips that have
    // shrunk to nothing.
    if (rect.Empty())
        return;
    gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
    gdi::FillRect(dc, gdi::Rect{rect.left, rect.top, rect.right, rect.bottom}, brush);
    gdi::DeleteObject(brush);
}

void FrameSolid(gdi::HDC dc, const RECT& rect, base::ColorRef colour) {
    // For a rectangle from 0,0 to 10,5 the strips are rows 0 and 4 and columns 0 and 9. The
    // corners are painted twice, in the same colour.
    FillSolid(dc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, colour);
    FillSolid(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, colour);
    FillSolid(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, colour);
    FillSolid(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, colour);
}

namespace {

// Top-left lines in one colour, bottom-right in the other, one pixel in from `rect`.
void DrawBevel(gdi::HDC dc, const RECT& rect, base::ColorRef topLeft, base::ColorRef bottomRight) {
    if (rect.Width() < 2 || rect.Height() < 2)
        return;
    FillSolid(dc, RECT{rect.left, rect.top, rect.right - 1, rect.top + 1}, topLeft);
    FillSolid(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom - 1}, topLeft);
    FillSolid(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
    FillSolid(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
}

} // namespace

void DrawEdge3d(gdi::HDC dc, const RECT& rect, Edge edge) {
    // The second bevel is drawn one pixel further in, so the two rings together make the edge 2
    // pixels thick.
    RECT inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    if (edge == Edge::Raised) {
        DrawBevel(dc, rect, SystemColour(base::COLOR_BTNHIGHLIGHT), SystemColour(base::COLOR_3DDKSHADOW));
        DrawBevel(dc, inner, SystemColour(base::COLOR_3DLIGHT), SystemColour(base::COLOR_BTNSHADOW));
    } else {
        DrawBevel(dc, rect, SystemColour(base::COLOR_BTNSHADOW), SystemColour(base::COLOR_BTNHIGHLIGHT));
        DrawBevel(dc, inner, SystemColour(base::COLOR_3DDKSHADOW), SystemColour(base::COLOR_3DLIGHT));
    }
}

void DrawFocusFrame(gdi::HDC dc, const RECT& rect) {
    base::ColorRef colour = SystemColour(base::COLOR_WINDOWTEXT);
    // Stepping by 2 leaves every other pixel untouched: a width of 5 sets columns 0, 2 and 4 on
    // both the top and the bottom row.
    for (int x = rect.left; x < rect.right; x += 2) {
        gdi::SetPixel(dc, x, rect.top, colour);
        gdi::SetPixel(dc, x, rect.bottom - 1, colour);
    }
    for (int y = rect.top; y < rect.bottom; y += 2) {
        gdi::SetPixel(dc, rect.left, y, colour);
        gdi::SetPixel(dc, rect.right - 1, y, colour);
    }
}

void DrawArrow(gdi::HDC dc, const RECT& rect, ArrowDirection direction, base::ColorRef colour) {
    // The depth is a quarter of the shorter side but at least 2. A 16 by 16 rectangle gives 4
    // steps with widths 1, 3, 5 and 7; pointing up, the tip is in row 6 and the base in row 9.
    int size = std::max(2, std::min(rect.Width(), rect.Height()) / 4);
    int centreX = rect.left + rect.Width() / 2;
    int centreY = rect.top + rect.Height() / 2;
    // Rows (or columns) of a triangle, 1 pixel at the tip, growing by 2 pixels a step.
    for (int step = 0; step < size; ++step) {
        int half = step;
        switch (direction) {
        case ArrowDirection::Up:
            FillSolid(dc,
                      RECT{centreX - half, centreY - size / 2 + step, centreX + half + 1,
                           centreY - size / 2 + step + 1},
                      colour);
            break;
        case ArrowDirection::Down:
            FillSolid(dc,
                      RECT{centreX - half, centreY + size / 2 - step, centreX + half + 1,
                           centreY + size / 2 - step + 1},
                      colour);
            break;
        case ArrowDirection::Left:
            FillSolid(dc,
                      RECT{centreX - size / 2 + step, centreY - half, centreX - size / 2 + step + 1,
                           centreY + half + 1},
                      colour);
            break;
        case ArrowDirection::Right:
            FillSolid(dc,
                      RECT{centreX + size / 2 - step, centreY - half, centreX + size / 2 - step + 1,
                           centreY + half + 1},
                      colour);
            break;
        }
    }
}

int DrawLabel(gdi::HDC dc, std::string_view text, RECT rect, uint32_t format, base::ColorRef colour) {
    gdi::SetTextColor(dc, colour);
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    // DrawText takes the rectangle by pointer and can write to it, as with DT_CALCRECT; such a
    // result stays in this local and is not passed back.
    gdi::Rect area{rect.left, rect.top, rect.right, rect.bottom};
    return gdi::DrawText(dc, text, &area, format);
}

int TextWidth(gdi::HDC dc, std::string_view text) {
    gdi::Size size;
    if (!gdi::GetTextExtentPoint32(dc, text, &size))
        return 0;
    return size.cx;
}

int LineHeight(gdi::HDC dc) {
    gdi::TextMetric metrics;
    if (!gdi::GetTextMetrics(dc, &metrics))
        return 13;
    return metrics.tmHeight;
}

namespace {

template <class Measure> int MeasureWith(gdi::HFONT font, Measure measure) {
    // A memory context lets a font be measured without a window or a paint in progress. If none
    // can be made the answer is 0, which GetDialogBaseUnits replaces with its own defaults.
    gdi::HDC dc = gdi::CreateCompatibleDC(gdi::HDC{});
    if (!dc)
        return 0;
    gdi::SelectObject(dc, FontOr(font));
    int value = measure(dc);
    // Only the context is deleted; the font belongs to the caller or is the shared dialog font.
    gdi::DeleteDC(dc);
    return value;
}

} // namespace

int FontLineHeight(gdi::HFONT font) {
    return MeasureWith(font, [](gdi::HDC dc) { return LineHeight(dc); });
}

int FontTextWidth(gdi::HFONT font, std::string_view text) {
    return MeasureWith(font, [text](gdi::HDC dc) { return TextWidth(dc, text); });
}

uint32_t StyleOf(HWND hwnd) {
    return static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
}

RECT ClientRect(HWND hwnd) {
    RECT rect;
    GetClientRect(hwnd, &rect);
    return rect;
}

bool Contains(const RECT& rect, POINT point) {
    // Left and top are inside, right and bottom are not, so a point on the border between two
    // adjoining rectangles belongs to just one of them.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

POINT PointFromLParam(LPARAM lParam) {
    // The halves are read as signed numbers, since a captured mouse can be left of or above the
    // window: a low word of 0xFFFF is x = -1.
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

} // namespace user::controls
