// The scroll engine on fixture bars: layout, hit zones, presses and auto-repeat, paging, dragging,
// reversed and empty ranges, and drawing.

#include "tests/controls/scroll_control/scroll_fixture.h"

#include <limits>

namespace scroll_test {
namespace {

using namespace controls;

class ScrollEngineTest : public ::testing::Test {
public:
    void Load(const BarSizes& sizes, bool arrows = true) { LoadBar(engine, composite, sizes, arrows); }
    void SetValue(int32_t v) {
        MouseActions ignored = 0;
        engine.SetValue(v, ignored);
    }

    Composite composite;
    ScrollEngine engine;
};

// Thumb offset along the 60-pixel track of both fixture bars for a value of 0 to 100.
int32_t Offset(int32_t v) {
    return v * 60 / 100;
}

TEST_F(ScrollEngineTest, LaysOutBothOrientations) {
    struct Case {
        BarSizes sizes;
        bool vertical;
        RectXYWH ruler, arrow1, arrow2, thumbAtZero;
    };
    const Case cases[] = {
        {kVerticalBar, true, {20, 30, 10, 100}, {20, 30, 10, 10}, {20, 120, 10, 10}, {20, 40, 10, 20}},
        {kHorizontalBar, false, {20, 32, 100, 10}, {20, 32, 10, 10}, {110, 32, 10, 10}, {30, 30, 20, 14}},
    };
    for (const Case& c : cases) {
        Composite fresh;
        ScrollEngine bar;
        LoadBar(bar, fresh, c.sizes);
        EXPECT_EQ(bar.Vertical(), c.vertical);
        EXPECT_EQ(bar.Track(), 60);
        EXPECT_EQ(bar.RulerRect(), c.ruler);
        EXPECT_EQ(bar.FirstArrowRect(), c.arrow1);
        EXPECT_EQ(bar.SecondArrowRect(), c.arrow2);
        EXPECT_EQ(bar.ThumbRect(), c.thumbAtZero);
        EXPECT_EQ(bar.BarExtent(), imaging::XYWHUnion(c.ruler, c.thumbAtZero));
        for (int32_t v : {50, 99, 100}) {
            MouseActions actions = 0;
            bar.SetValue(v, actions);
            EXPECT_EQ(actions, kActionThumbChange | kActionRepaint);
            RectXYWH thumb = c.thumbAtZero;
            (c.vertical ? thumb.top : thumb.left) += Offset(v);
            EXPECT_EQ(bar.ThumbRect(), thumb) << v;
        }
    }
}

TEST_F(ScrollEngineTest, ReadinessNeedsRulerThumbAndComposite) {
    ASSERT_EQ(engine.StoreFrame(Solid(10, 100, kRulerColour), kFrameRuler).Error(), 0);
    EXPECT_FALSE(engine.Ready());
    ASSERT_EQ(engine.StoreFrame(Solid(10, 20, kThumbColour), kFirstThumbFrame).Error(), 0);
    EXPECT_FALSE(engine.Ready()); // no composite yet
    EXPECT_EQ(engine.FacePress(25, 50), kActionMouseDown);
    EXPECT_EQ(engine.FaceMove(25, 50), kActionMouseMove);
    EXPECT_EQ(engine.FaceRelease(25, 50), kActionClick | kActionMouseUp);
    MouseActions actions = 0;
    engine.SetValue(40, actions);
    EXPECT_EQ(engine.Value(), 40);
    EXPECT_EQ(actions, 0u); // not ready: no report
    controls::SurfaceInfo info = composite.Info();
    engine.FaceSetSurface(&info);
    EXPECT_TRUE(engine.Ready());
    engine.FaceSetSurface(nullptr);
    EXPECT_FALSE(engine.Ready());
    // A frame number beyond the set is refused (and the block freed).
    EXPECT_EQ(engine.StoreFrame(Solid(4, 4, 0), 4).Error(), imaging::ErrIndexOutOfRange);
}

TEST_F(ScrollEngineTest, HitZonesOfTheVerticalBar) {
    Load(kVerticalBar);
    SetValue(50); // thumb 70 to 90
    struct Case {
        int32_t x, y, zone;
    };
    const Case cases[] = {
        {25, 35, kZoneFirstArrow},  {25, 125, kZoneSecondArrow}, {25, 75, kZoneThumb},
        {25, 55, kZoneTrackBefore}, {25, 100, kZoneTrackAfter},  {19, 55, kZoneNone},
        {25, 131, kZoneNone},       {31, 55, kZoneNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine.ZoneAt(c.x, c.y), c.zone) << c.x << "," << c.y;
}

TEST_F(ScrollEngineTest, TransparentThumbPixelsFallThroughToTheTrack) {
    Load(kVerticalBar);
    // A thumb whose upper half is transparent.
    ASSERT_EQ(
        engine
            .StoreFrame(MakePicture(10, 20, [](int, int y) { return y < 10 ? kMagenta : kThumbColour; }),
                        kFirstThumbFrame)
            .Error(),
        0);
    SetValue(50);                                       // thumb 70 to 90
    EXPECT_EQ(engine.ZoneAt(25, 70), kZoneTrackBefore); // the track's edge row
    EXPECT_EQ(engine.ZoneAt(25, 75), kZoneNone);
    EXPECT_EQ(engine.ZoneAt(25, 85), kZoneThumb);
    // Click style 2: the whole rectangle counts.
    engine.SetThumbClickStyle(2);
    EXPECT_EQ(engine.ZoneAt(25, 75), kZoneThumb);
    // A transparent ruler pixel under click style 1 is no zone; style 2 takes the rectangle.
    ASSERT_EQ(
        engine
            .StoreFrame(MakePicture(10, 100, [](int x, int) { return x == 0 ? kMagenta : kRulerColour; }),
                        kFrameRuler)
            .Error(),
        0);
    EXPECT_EQ(engine.ZoneAt(20, 55), kZoneNone);
    engine.SetRulerClickStyle(2);
    EXPECT_EQ(engine.ZoneAt(20, 55), kZoneTrackBefore);
}

TEST_F(ScrollEngineTest, ArrowClickStepsAndRepeatDoublesEverySixteenTicks) {
    Load(kVerticalBar);
    MouseActions press = engine.FacePress(25, 125);
    EXPECT_EQ(press, kActionMouseDown | kActionLineDown | kActionThumbChange | kActionRepaint);
    EXPECT_EQ(engine.Value(), 1);
    EXPECT_TRUE(engine.SecondArrowShown());
    engine.RestartRepeatCount();
    int32_t expected = 1;
    for (int tick = 0; tick < 44; ++tick) {
        MouseActions actions = engine.RepeatStep();
        expected += 1 << (tick / 16);
        EXPECT_EQ(actions, kActionLineDown | kActionThumbChange | kActionRepaint) << tick;
        ASSERT_EQ(engine.Value(), expected) << tick;
    }
    // 1 + 16 + 32 + 48 = 97; the next step of 4 stops at 100, then the event keeps coming alone.
    EXPECT_EQ(engine.RepeatStep(), kActionLineDown | kActionThumbChange | kActionRepaint);
    EXPECT_EQ(engine.Value(), 100);
    EXPECT_EQ(engine.RepeatStep(), kActionLineDown);
    EXPECT_EQ(engine.FaceRelease(25, 125), kActionMouseUp | kActionRepaint);
    EXPECT_FALSE(engine.SecondArrowShown());
}

TEST_F(ScrollEngineTest, HeldArrowOverflowsNothingAfterLongRepeats) {
    Load(kVerticalBar);
    engine.SetRange(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    engine.SetLineInc(std::numeric_limits<int32_t>::max());
    SetValue(0);
    ASSERT_NE(engine.FacePress(25, 35) & kActionLineUp, 0u);
    engine.RestartRepeatCount();
    // 40 doublings and more: the shift wraps every 32, the value clamps at the minimum.
    for (int tick = 0; tick < 16 * 40; ++tick)
        (void)engine.RepeatStep();
    EXPECT_EQ(engine.Value(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(engine.ThumbRect().top, 40);
    SetValue(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(engine.ThumbRect().top, 100); // the track's end: 40 + 60
    SetValue(0);
    EXPECT_EQ(engine.ThumbRect().top, 70); // half way, (2^31 × 60) / (2^32 - 1) truncated
}

TEST_F(ScrollEngineTest, PagingRepeatsUntilTheThumbReachesThePointer) {
    Load(kVerticalBar);
    MouseActions press = engine.FacePress(25, 115); // after the thumb (40 to 60)
    EXPECT_EQ(press, kActionMouseDown | kActionPageDown | kActionThumbChange | kActionRepaint);
    EXPECT_EQ(engine.Value(), 10);
    engine.RestartRepeatCount();
    int32_t ticks = 0;
    while (engine.Value() < 100 && ticks < 20) {
        MouseActions actions = engine.RepeatStep();
        ASSERT_NE(actions & kActionPageDown, 0u);
        if (!(actions & kActionThumbChange))
            break;
        ++ticks;
    }
    // The thumb's bottom stops at or past y 115: value 90 puts it at 94 to 114, 100 at 100 to 120.
    EXPECT_EQ(engine.Value(), 100);
    EXPECT_EQ(engine.RepeatStep(), kActionPageDown);
    EXPECT_EQ(engine.FaceRelease(25, 115), kActionMouseUp);

    // The zone before the thumb stops when the thumb's top is no longer below the pointer.
    ASSERT_EQ(engine.FacePress(25, 60) & kActionPageUp, kActionPageUp);                  // thumb 100 to 120
    EXPECT_EQ(engine.Value(), 90);                                                       // thumb at 94
    EXPECT_EQ(engine.RepeatStep(), kActionPageUp | kActionThumbChange | kActionRepaint); // 80: 88
    while (engine.RepeatStep() & kActionThumbChange) {
    }
    EXPECT_EQ(engine.Value(), 30); // thumb top 58: no longer below the pointer
    EXPECT_EQ(engine.FaceRelease(25, 60), kActionMouseUp);
}

TEST_F(ScrollEngineTest, LeavingAndReenteringAHeldZoneStepsAgain) {
    Load(kVerticalBar);
    ASSERT_NE(engine.FacePress(25, 100) & kActionPageDown, 0u); // value 10, thumb 46 to 66
    MouseActions away = engine.FaceMove(40, 100);
    EXPECT_EQ(away & (kActionPageDown | kActionThumbChange), 0u);
    EXPECT_EQ(engine.RepeatStep() & kActionThumbChange, kActionThumbChange); // pointer still below
    MouseActions back = engine.FaceMove(25, 100);
    EXPECT_EQ(back & kActionPageDown, kActionPageDown);
    EXPECT_EQ(engine.Value(), 30);
    (void)engine.FaceRelease(25, 100);

    // The arrow: moving off hides the overlay (repaint), coming back steps again.
    ASSERT_NE(engine.FacePress(25, 35) & kActionLineUp, 0u);
    EXPECT_EQ(engine.Value(), 29);
    EXPECT_EQ(engine.FaceMove(25, 100) & kActionRepaint, kActionRepaint);
    EXPECT_FALSE(engine.FirstArrowShown());
    EXPECT_EQ(engine.RepeatStep(), kActionLineUp); // off the arrow: the event only
    EXPECT_EQ(engine.Value(), 29);
    EXPECT_NE(engine.FaceMove(25, 35) & kActionLineUp, 0u);
    EXPECT_EQ(engine.Value(), 28);
    EXPECT_TRUE(engine.FirstArrowShown());
}

TEST_F(ScrollEngineTest, DraggingMapsPixelsToValuesAndClampsAtTheEnds) {
    Load(kVerticalBar);
    MouseActions grab = engine.FacePress(25, 45); // thumb 40 to 60, grab offset 5
    EXPECT_EQ(grab, kActionMouseDown | kActionThumbGrab);
    EXPECT_TRUE(engine.Dragging());
    MouseActions move = engine.FaceMove(25, 75); // p = 75 - 5 - 30 - 10 = 30
    EXPECT_EQ(move & (kActionThumbTrack | kActionThumbChange | kActionRepaint),
              kActionThumbTrack | kActionThumbChange | kActionRepaint);
    EXPECT_EQ(engine.Value(), 50);
    EXPECT_EQ(engine.ThumbRect().top, 70);
    // Beyond the track's end: the maximum once, then nothing until the pointer comes back.
    EXPECT_NE(engine.FaceMove(25, 128) & kActionThumbChange, 0u);
    EXPECT_EQ(engine.Value(), 100);
    EXPECT_EQ(engine.ThumbRect().top, 100);
    EXPECT_EQ(engine.FaceMove(25, 129) & (kActionThumbChange | kActionThumbTrack | kActionRepaint), 0u);
    // Off the bar: nothing moves.
    EXPECT_EQ(engine.FaceMove(60, 60) & kActionRepaint, 0u);
    EXPECT_EQ(engine.Value(), 100);
    // The release fires ThumbRelease wherever the pointer is.
    EXPECT_EQ(engine.FaceRelease(500, 500), kActionMouseUp | kActionThumbRelease);
    EXPECT_FALSE(engine.Dragging());
}

TEST_F(ScrollEngineTest, ReversedRangeRunsTheStepsBackwards) {
    for (const BarSizes& sizes : {kVerticalBar, kHorizontalBar}) {
        Composite fresh;
        ScrollEngine bar;
        LoadBar(bar, fresh, sizes);
        bar.SetRange(100, 0);
        EXPECT_EQ(bar.Sign(), -1);
        MouseActions actions = 0;
        bar.SetValue(100, actions);
        const RectXYWH& thumb = bar.ThumbRect();
        EXPECT_EQ(bar.Vertical() ? thumb.top : thumb.left, bar.Vertical() ? 40 : 30); // the start
        // The second arrow decreases the value.
        const RectXYWH& arrow2 = bar.SecondArrowRect();
        EXPECT_NE(bar.FacePress(arrow2.left + 2, arrow2.top + 2) & kActionLineDown, 0u);
        EXPECT_EQ(bar.Value(), 99);
        (void)bar.FaceRelease(arrow2.left + 2, arrow2.top + 2);
        bar.SetValue(0, actions);
        EXPECT_EQ(bar.Vertical() ? thumb.top : thumb.left, bar.Vertical() ? 100 : 90); // the end
        bar.SetValue(-5, actions);
        EXPECT_EQ(bar.Value(), 0);
        bar.SetValue(150, actions);
        EXPECT_EQ(bar.Value(), 100);
    }
}

TEST_F(ScrollEngineTest, ZeroStepsReportTheirEventsWithoutChange) {
    Load(kVerticalBar);
    engine.SetLineInc(0);
    engine.SetPageInc(0);
    SetValue(50);
    EXPECT_EQ(engine.FacePress(25, 125), kActionMouseDown | kActionLineDown | kActionRepaint);
    EXPECT_EQ(engine.RepeatStep(), kActionLineDown);
    (void)engine.FaceRelease(25, 125);
    EXPECT_EQ(engine.FacePress(25, 55), kActionMouseDown | kActionPageUp);
    (void)engine.FaceRelease(25, 55);
    EXPECT_EQ(engine.FacePress(25, 100), kActionMouseDown | kActionPageDown);
    (void)engine.FaceRelease(25, 100);
    EXPECT_EQ(engine.Value(), 50);
}

TEST_F(ScrollEngineTest, PressOutsideTheRulerReportsNothing) {
    Load(kVerticalBar);
    EXPECT_EQ(engine.FacePress(60, 60), 0u);
    EXPECT_EQ(engine.FaceRelease(60, 60), 0u);
}

TEST_F(ScrollEngineTest, HoverEntersAndLeavesTheBar) {
    Load(kVerticalBar);
    EXPECT_EQ(engine.FaceMove(25, 100), kActionMouseEnter | kActionMouseMove);
    EXPECT_EQ(engine.FaceMove(25, 101), kActionMouseMove);
    EXPECT_EQ(engine.FaceMove(60, 101), kActionMouseLeave);
    EXPECT_EQ(engine.FaceMove(61, 101), 0u);
}

TEST_F(ScrollEngineTest, EmptyRangeAndEmptyTrackPutTheThumbAtTheStart) {
    // A one-step lesson: min = max = 1.
    Load(kVerticalBar);
    engine.SetRange(1, 1);
    SetValue(1);
    EXPECT_EQ(engine.ThumbRect().top, 40);
    ASSERT_NE(engine.FacePress(25, 45) & kActionThumbGrab, 0u);
    (void)engine.FaceMove(25, 90);
    EXPECT_EQ(engine.Value(), 1);
    (void)engine.FaceRelease(25, 90);

    // A ruler exactly as long as the arrows and the thumb: no track.
    Composite fresh;
    ScrollEngine bar;
    LoadBar(bar, fresh, BarSizes{10, 40, 10, 10, 10, 20});
    EXPECT_EQ(bar.Track(), 0);
    MouseActions actions = 0;
    bar.SetValue(70, actions);
    EXPECT_EQ(bar.ThumbRect().top, 40);
    ASSERT_NE(bar.FacePress(25, 45) & kActionThumbGrab, 0u);
    MouseActions move = bar.FaceMove(25, 60);
    EXPECT_EQ(bar.Value(), 0); // the drag maps to the minimum
    EXPECT_NE(move & kActionThumbChange, 0u);
}

TEST_F(ScrollEngineTest, ClearKeepsTheBarAbleToBecomeReadyAgain) {
    Load(kVerticalBar);
    SetValue(40);
    (void)engine.FacePress(25, 125);
    engine.FaceClear();
    EXPECT_FALSE(engine.Ready());
    EXPECT_FALSE(engine.SecondArrowShown());
    EXPECT_EQ(engine.ThumbRect(), RectXYWH{});
    EXPECT_EQ(engine.Value(), 41);
    EXPECT_EQ(engine.FaceRelease(25, 125), kActionClick | kActionMouseUp); // not ready
    ASSERT_EQ(engine.StoreFrame(Solid(10, 100, kRulerColour), kFrameRuler).Error(), 0);
    ASSERT_EQ(engine.StoreFrame(Solid(10, 20, kThumbColour), kFirstThumbFrame).Error(), 0);
    EXPECT_TRUE(engine.Ready());
    EXPECT_EQ(engine.Track(), 80); // no arrows now
    EXPECT_EQ(engine.ThumbRect().top, 30 + 41 * 80 / 100);
}

TEST_F(ScrollEngineTest, PaintsRulerThumbAndHeldArrowOverlay) {
    Load(kVerticalBar);
    engine.FacePaint(RectXYWH{0, 0, 200, 200});
    EXPECT_EQ(composite.Pixel(25, 50), kThumbColour);
    EXPECT_EQ(composite.Pixel(25, 100), kRulerColour);
    EXPECT_EQ(composite.Pixel(25, 125), kRulerColour); // no overlay while the arrow is up
    EXPECT_EQ(composite.Pixel(35, 100), kBackground);
    (void)engine.FacePress(25, 125);
    engine.FacePaint(RectXYWH{20, 120, 5, 5}); // only part of the arrow
    EXPECT_EQ(composite.Pixel(22, 122), kArrowColour);
    EXPECT_EQ(composite.Pixel(27, 127), kRulerColour);
}

TEST_F(ScrollEngineTest, StretchFitsTheBarAndSkipsEmptyThumbEntries) {
    Load(kHorizontalBar);
    ASSERT_EQ(engine.SetFrameCount(6).Error(), 0); // thumb frames 3 to 5; 4 and 5 empty
    ASSERT_EQ(engine.StoreFrame(Solid(10, 7, kThumbColour), 5).Error(), 0);
    // 200 x 28: rh 10 < th 14, so the ruler is 200 x (28 × 10 / 14) = 20, thumbs 28 high.
    ASSERT_EQ(engine.StretchToSize(200, 28).Error(), 0);
    int32_t w = 0, h = 0;
    engine.FrameSize(kFrameRuler, w, h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 20);
    engine.FrameSize(kFirstThumbFrame, w, h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 28);
    engine.FrameSize(5, w, h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 28);
    engine.FrameSize(4, w, h);
    EXPECT_EQ(w, 0);
    engine.FrameSize(kFrameFirstArrow, w, h);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 20);
    EXPECT_TRUE(engine.Ready());
    EXPECT_EQ(engine.Track(), 200 - 20 - 40 - 20);
}

} // namespace
} // namespace scroll_test
