#pragma once
// TextView: the control's side of positioning and repainting, over its engine. Every action that
// positions the text stores a paint anchor (a line or a character, at the top or the bottom);
// when the backdrop asks the control to paint (request 258), the view draws again at the
// anchor, so the view stays where the user put it however often the backdrop recomposes. On a
// backdrop, positioning takes effect at once without drawing and a repaint is requested; a
// stand-alone control positions, draws its own surface and has its window updated.
//
// The view also keeps the internal vertical scroll bar: shown only when it is on and the
// control is wide enough, range 0 .. lines - 1, position the top line.
//
// Interface thread only.

#include "imaging/blits/rect_xywh.h"

#include <cstdint>

namespace hypertext {

class TextEngine;

// What the view asks of its control.
class TextViewHost {
public:
    virtual ~TextViewHost() = default;
    // Request 521 to the backdrop with the area to recompose, in the backdrop's pixels.
    virtual void SendRepaintRequest(const imaging::RectXYWH& area) = 0;
    // Invalidates the control's window and has it painted now (stand-alone).
    virtual void UpdateWindow() = 0;
    virtual void RepaintScrollBar() = 0;
    virtual void ShowScrollBar(bool shown) = 0;
    virtual void SetScrollBar(int32_t minimum, int32_t maximum, int32_t position) = 0;
};

enum class AnchorMode { Line, Character };
enum class AnchorEnd { Top, Bottom };

struct PaintAnchor {
    AnchorMode mode = AnchorMode::Line;
    AnchorEnd end = AnchorEnd::Top;
    int32_t topLine = 0;
    int32_t bottomLine = 0;
    int32_t topCharacter = 0;
    int32_t bottomCharacter = 0;
};

enum class RefreshEngine { No, Yes };

class TextView {
public:
    // scrollbarWidth: the scroll bar's width in pixels; leastWidth: the narrowest control, in
    // pixels, that shows the scroll bar beside its text.
    TextView(TextEngine& engine, TextViewHost& host, int32_t scrollbarWidth, int32_t leastWidth);

    // The control's state the view follows.
    void SetOnBackdrop(bool onBackdrop) { m_onBackdrop = onBackdrop; }
    bool OnBackdrop() const { return m_onBackdrop; }
    void SetUpdates(bool updates) { m_updates = updates; }
    bool Updates() const { return m_updates; }
    void SetRunMode(bool runMode) { m_runMode = runMode; }
    // The control's rectangle within the backdrop, and its client width.
    void SetControlRect(const imaging::RectXYWH& rect) { m_controlRect = rect; }
    void SetClientWidth(int32_t width);
    void SetLeastWidth(int32_t pixels);
    int32_t ScrollbarWidth() const { return m_scrollbarWidth; }

    // The repaint request: nothing while Updates is off. On a backdrop, request 521 over the
    // control's rectangle (less the scroll bar when it is shown) and the scroll bar drawn again;
    // stand-alone, the engine optionally drawn again, the scroll bar and the window updated.
    void RequestRepaint(RefreshEngine refresh = RefreshEngine::No);
    // Request 258: draws at the anchor.
    void PaintAtAnchor();

    // Positioning; each stores its anchor.
    void SetTopLine(int32_t line);
    void SetBottomLine(int32_t line);
    void SetTopIndex(int32_t character);
    void SetBottomIndex(int32_t character);
    // Negative scrolls up, positive down; the number of lines moved.
    int32_t Scroll(int32_t lines);
    // After a load: line 0 at the top, the scroll bar at 0, a repaint.
    void AfterLoad();
    // WM_VSCROLL from the internal scroll bar.
    void OnVerticalScroll(int32_t request, int32_t trackPosition);

    // The internal scroll bar.
    void SetScrollbar(bool on);
    bool ScrollbarOn() const { return m_scrollbarOn; }
    bool ScrollbarShown() const { return m_scrollbarShown; }
    // Range 0 .. lines - 1 and position the top line (after a load, ShowHiddenText, a resize).
    void UpdateScrollBar();

    const PaintAnchor& Anchor() const { return m_anchor; }

private:
    void Position();
    void AnchorLine(AnchorEnd end, int32_t line);
    void AnchorCharacter(AnchorEnd end, int32_t character);
    void PlaceAtAnchor(bool draw);
    void UpdateScrollBarShown();
    void SetScrollPosition();

    TextEngine& m_engine;
    TextViewHost& m_host;
    int32_t m_scrollbarWidth;
    int32_t m_leastWidth;
    int32_t m_clientWidth = 0;
    bool m_onBackdrop = false;
    bool m_updates = true;
    bool m_runMode = true;
    bool m_scrollbarOn = false;
    bool m_scrollbarShown = false;
    imaging::RectXYWH m_controlRect;
    PaintAnchor m_anchor;
};

} // namespace hypertext
