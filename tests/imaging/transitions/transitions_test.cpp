// Screen transitions on a recording context and a stepping clock: for every type, at wipeSpeed 0
// and 100, on a full 640 x 480 area and a partial one, what is drawn stays inside the area, the
// area ends fully presented (black for Fade To Black), the waits between steps are the type's,
// and the origin, palette and clip are as before. Exact step sequences for small areas, late
// steps, a clock that wraps during a wait, and what draws nothing.

#include "imaging/kavro_error.h"
#include "imaging/surfaces/image_fixture.h"
#include "imaging/transitions/present_with_wipe.h"
#include "transition_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace imaging {
namespace {

using testing::DrawnStep;
using testing::StepClock;
using testing::TransitionRecorder;

// A 640 x 480 composite as entry 0 and a context over a recording device of the same size.
struct Stage {
    StepClock clock{1000};
    base::ScopedClock scopedClock{clock};
    std::shared_ptr<TransitionRecorder> device = std::make_shared<TransitionRecorder>(640, 480, clock);
    gdi::HDC dc = gdi::CreateDeviceDC(device);
    SurfaceSet set;
    explicit Stage(int32_t width = 640, int32_t height = 480) {
        EXPECT_EQ(set.InitSurfaceSet(1).Error(), kNoError);
        EXPECT_EQ(set.AttachFrameDib(testing::MakeImage(width, height, 24), gdi::HPALETTE()).Error(),
                  kNoError);
    }
    ~Stage() { gdi::DeleteDC(dc); }
    void Present(int32_t type, int32_t speed, const RectXYWH& area) {
        set.wipeSpeed = speed;
        set.SetSurfaceTransition(type);
        set.SetSurfaceOrigin(area.left, area.top);
        PresentWithWipe(set, dc, area);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const DrawnStep& step : device->Steps())
            lines.push_back(step.line + (step.clipped ? " clipped" : ""));
        return lines;
    }
};

gdi::Rect ToRect(const RectXYWH& area) {
    return gdi::Rect{area.left, area.top, area.left + area.width, area.top + area.height};
}

// The delay of each type's steps at a speed (the first wait of Pan Left and Pan Up is 1 ms).
int32_t StepDelay(int32_t type, int32_t speed, int32_t width) {
    if (type >= 1 && type <= 4)
        return 20 - speed / 5;
    if (type >= 5 && type <= 8)
        return 25 - speed / 4;
    if (type == 9 || type == 10)
        return 100 - speed;
    if (type == 11)
        return 50 - speed / 2;
    return width <= 512 ? 16 : 20;
}

TEST(PresentWithWipe, EveryTypeStaysInsideTheAreaAndEndsWithItPresented) {
    const RectXYWH areas[] = {{0, 0, 640, 480}, {37, 21, 301, 203}, {100, 50, 72, 40}, {3, 4, 65, 9}};
    for (int32_t type = 0; type <= 12; ++type) {
        for (int32_t speed : {0, 100}) {
            for (const RectXYWH& area : areas) {
                SCOPED_TRACE("type " + std::to_string(type) + " speed " + std::to_string(speed) + " area " +
                             std::to_string(area.left) + "," + std::to_string(area.top) + " " +
                             std::to_string(area.width) + "x" + std::to_string(area.height));
                Stage stage;
                stage.Present(type, speed, area);
                const std::vector<DrawnStep>& steps = stage.device->Steps();
                ASSERT_FALSE(steps.empty());
                gdi::Region inside(ToRect(area));
                gdi::Region covered;
                bool blackEnds = type == 12 && area.width > 128;
                for (const DrawnStep& step : steps) {
                    gdi::Region drawn = gdi::Region(step.destination).Intersect(step.clip);
                    ASSERT_TRUE(drawn.Subtract(inside).IsEmpty()) << step.line;
                    EXPECT_EQ(step.fill, blackEnds) << step.line;
                    if (!step.fill && type != 5 && type != 6 && type != 7 && type != 8) {
                        // The picture is shown in place: the source is the destination.
                        EXPECT_EQ(step.source.left, step.destination.left) << step.line;
                        EXPECT_EQ(step.source.top, step.destination.top) << step.line;
                    }
                    covered = covered.Union(drawn);
                }
                EXPECT_TRUE(inside.Subtract(covered).IsEmpty());
                bool endsWithWholeArea = type == 0 || (type >= 5 && type <= 10) ||
                                         (type >= 11 && area.width <= (type == 11 ? 64 : 128));
                if (endsWithWholeArea) {
                    // The last copy is the whole area, without a clip, in place.
                    const DrawnStep& last = steps.back();
                    EXPECT_EQ(last.destination, ToRect(area));
                    EXPECT_EQ(last.source, ToRect(area));
                    EXPECT_FALSE(last.clipped);
                }
                EXPECT_EQ(stage.set.Current()->originX, area.left);
                EXPECT_EQ(stage.set.Current()->originY, area.top);
            }
        }
    }
}

TEST(PresentWithWipe, WaitsBetweenStepsAreTheTypesDelay) {
    // With one millisecond a clock read and instant copies, a wait of d milliseconds puts d + 1
    // between two steps (d reads to see it pass, one more to take the time).
    const RectXYWH area{0, 0, 640, 480};
    for (int32_t type = 1; type <= 12; ++type) {
        for (int32_t speed : {0, 100}) {
            SCOPED_TRACE("type " + std::to_string(type) + " speed " + std::to_string(speed));
            Stage stage;
            stage.Present(type, speed, area);
            const std::vector<DrawnStep>& steps = stage.device->Steps();
            ASSERT_GE(steps.size(), 3u);
            int32_t delay = std::max(StepDelay(type, speed, area.width), 1);
            // Gaps between consecutive timed steps (dissolves: between passes).
            std::vector<uint64_t> gaps;
            for (size_t index = 1; index < steps.size(); ++index) {
                if (steps[index].time != steps[index - 1].time)
                    gaps.push_back(steps[index].time - steps[index - 1].time);
            }
            ASSERT_FALSE(gaps.empty());
            for (uint64_t gap : gaps)
                EXPECT_EQ(gap, static_cast<uint64_t>(delay) + 1);
        }
    }
}

TEST(PresentWithWipe, LeftToRightStripsOfTwoCutAtTheAreasEdge) {
    Stage stage;
    stage.Present(WipeLtoR, 100, RectXYWH{10, 5, 7, 3});
    EXPECT_EQ(stage.Lines(), (std::vector<std::string>{
                                 "transfer 10,5,12,8 <- 10,5,12,8 rop CC",
                                 "transfer 12,5,14,8 <- 12,5,14,8 rop CC",
                                 "transfer 14,5,16,8 <- 14,5,16,8 rop CC",
                                 "transfer 16,5,17,8 <- 16,5,17,8 rop CC",
                             }));
}

TEST(PresentWithWipe, RightToLeftEndsWithAStripAtTheLeftEdge) {
    Stage stage;
    // The first strip (15..17) lies outside the area and draws nothing; after the strip at 11 the
    // edge passes the start and the last strip is drawn at 10.
    stage.Present(WipeRtoL, 100, RectXYWH{10, 5, 5, 3});
    EXPECT_EQ(stage.Lines(), (std::vector<std::string>{
                                 "transfer 13,5,15,8 <- 13,5,15,8 rop CC",
                                 "transfer 11,5,13,8 <- 11,5,13,8 rop CC",
                                 "transfer 10,5,12,8 <- 10,5,12,8 rop CC",
                             }));
}

TEST(PresentWithWipe, PansSlideThePictureInFromAnEdge) {
    Stage left;
    left.Present(WipePLeft, 0, RectXYWH{0, 0, 7, 3});
    EXPECT_EQ(left.Lines(), (std::vector<std::string>{
                                "transfer 5,0,7,3 <- 0,0,2,3 rop CC",
                                "transfer 3,0,7,3 <- 0,0,4,3 rop CC",
                                "transfer 1,0,7,3 <- 0,0,6,3 rop CC",
                                "transfer 0,0,7,3 <- 0,0,7,3 rop CC",
                            }));
    Stage right;
    right.Present(WipePRight, 0, RectXYWH{0, 0, 7, 3});
    EXPECT_EQ(right.Lines(), (std::vector<std::string>{
                                 "transfer 0,0,2,3 <- 5,0,7,3 rop CC",
                                 "transfer 0,0,4,3 <- 3,0,7,3 rop CC",
                                 "transfer 0,0,6,3 <- 1,0,7,3 rop CC",
                                 "transfer 0,0,7,3 <- 0,0,7,3 rop CC",
                             }));
    Stage down;
    down.Present(WipePDown, 0, RectXYWH{0, 0, 3, 5});
    EXPECT_EQ(down.Lines(), (std::vector<std::string>{
                                "transfer 0,0,3,2 <- 0,3,3,5 rop CC",
                                "transfer 0,0,3,4 <- 0,1,3,5 rop CC",
                                "transfer 0,0,3,5 <- 0,0,3,5 rop CC",
                            }));
}

TEST(PresentWithWipe, IrisStepsAreClippedToEllipses) {
    Stage out;
    out.Present(WipeIOut, 100, RectXYWH{0, 0, 40, 30});
    // Half diagonal 25: radii 1, 2, 4, 7, 11, 16, 22, then the whole area without a clip.
    const std::vector<DrawnStep>& steps = out.device->Steps();
    ASSERT_EQ(steps.size(), 8u);
    const int radii[] = {1, 2, 4, 7, 11, 16, 22};
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE(index);
        int vertical = radii[index] * 30 / 40 + 1;
        EXPECT_TRUE(steps[index].clipped);
        // The ellipse, within the device.
        EXPECT_EQ(steps[index].clip.Bounds(),
                  (gdi::Rect{std::max(0, 20 - radii[index]), std::max(0, 15 - vertical), 20 + radii[index],
                             15 + vertical}));
    }
    EXPECT_FALSE(steps[7].clipped);

    Stage in;
    in.Present(WipeIIn, 100, RectXYWH{0, 0, 40, 30});
    // n = 8 (1 + 0 + 1 + ... + 7 = 29 >= 25): radii 25, 17, 10, 4, then the whole area.
    const std::vector<DrawnStep>& shrinking = in.device->Steps();
    ASSERT_EQ(shrinking.size(), 5u);
    for (int index = 0; index < 4; ++index) {
        EXPECT_TRUE(shrinking[index].clipped);
        EXPECT_FALSE(shrinking[index].clip.Contains(gdi::Point{20, 15}));
        EXPECT_TRUE(shrinking[index].clip.Contains(gdi::Point{0, 0}));
    }
    EXPECT_FALSE(shrinking[4].clipped);
}

TEST(PresentWithWipe, SmallAreasArePlainCopies) {
    struct Row {
        int32_t type;
        RectXYWH area;
    };
    const Row rows[] = {{WipeFade, {0, 0, 64, 40}},
                        {WipeFadeBlk, {0, 0, 128, 40}},
                        {WipeIOut, {0, 0, 2, 2}},
                        {WipeIIn, {0, 0, 2, 2}},
                        {WipeBlt, {5, 5, 100, 100}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        Stage stage;
        stage.Present(row.type, 0, row.area);
        ASSERT_EQ(stage.device->Steps().size(), 1u);
        EXPECT_EQ(stage.device->Steps()[0].destination, ToRect(row.area));
        EXPECT_FALSE(stage.device->Steps()[0].fill);
    }
}

TEST(PresentWithWipe, DissolveBlockCounts) {
    Stage fade;
    fade.Present(WipeFade, 100, RectXYWH{0, 0, 640, 480});
    const std::vector<DrawnStep>& blocks = fade.device->Steps();
    EXPECT_EQ(blocks.size(), 4800u);
    EXPECT_EQ(blocks[0].destination, (gdi::Rect{128, 0, 136, 8}));
    // The second block of the first pass is 19 blocks on: column 35.
    EXPECT_EQ(blocks[1].destination, (gdi::Rect{280, 0, 288, 8}));
    std::map<std::pair<int32_t, int32_t>, int> seen;
    for (const DrawnStep& step : blocks)
        ++seen[{step.destination.left, step.destination.top}];
    EXPECT_EQ(seen.size(), 4800u);

    Stage black;
    black.Present(WipeFadeBlk, 0, RectXYWH{0, 0, 640, 480});
    // 16-pixel blocks: 40 x 30.
    EXPECT_EQ(black.device->Steps().size(), 1200u);
    EXPECT_EQ(black.device->Steps()[0].line, "fill 256,0,272,16 #000000 rop F0");
}

TEST(PresentWithWipe, FadeOnNarrowAreasPresentsEveryBlockOnce) {
    for (int32_t width = 65; width <= 80; ++width) {
        SCOPED_TRACE(width);
        Stage stage;
        stage.Present(WipeFade, 100, RectXYWH{0, 0, width, 16});
        std::map<std::pair<int32_t, int32_t>, int> seen;
        for (const DrawnStep& step : stage.device->Steps())
            ++seen[{step.destination.left, step.destination.top}];
        int32_t columns = (width + 3) / 4;
        EXPECT_EQ(seen.size(), static_cast<size_t>(columns * 4));
        for (const auto& [place, count] : seen)
            EXPECT_EQ(count, 1);
    }
}

TEST(PresentWithWipe, LateStepsWidenTheStrips) {
    Stage stage;
    // Every copy takes 5 ms: with no delay each step comes late.
    stage.device->SetCopyCost(5);
    stage.Present(WipeLtoR, 100, RectXYWH{0, 0, 40, 10});
    std::vector<int32_t> widths;
    for (const DrawnStep& step : stage.device->Steps())
        widths.push_back(step.destination.Width());
    ASSERT_GE(widths.size(), 4u);
    // The first wait follows no copy and is on time; each later one is late.
    EXPECT_EQ(widths[0], 2);
    EXPECT_EQ(widths[1], 3);
    EXPECT_EQ(widths[2], 4);
    EXPECT_EQ(widths[3], 5);
}

TEST(PresentWithWipe, TypesAboveTwelveAndEmptyAreasDrawNothing) {
    for (auto [type, area] : {std::pair{13, RectXYWH{0, 0, 10, 10}}, std::pair{-1, RectXYWH{0, 0, 10, 10}},
                              std::pair{1, RectXYWH{0, 0, 0, 10}}, std::pair{11, RectXYWH{0, 0, 100, 0}}}) {
        Stage stage;
        uint64_t before = stage.clock.Peek();
        stage.Present(type, 0, area);
        EXPECT_TRUE(stage.device->Steps().empty());
        EXPECT_LE(stage.clock.Peek() - before, 1u);
    }
}

TEST(PresentWithWipe, PaletteAndClipArePutBack) {
    Stage stage(64, 64);
    gdi::LogPalette logical;
    logical.palPalEntry.assign(256, base::PaletteEntry{1, 2, 3, 0});
    gdi::HPALETTE palette = gdi::CreatePalette(logical);
    ASSERT_EQ(stage.set.AttachFrameDib(GlobalPtr<PackedDib>(), palette).Error(), kNoError);
    gdi::HGDIOBJ before = gdi::GetCurrentObject(stage.dc, gdi::OBJ_PAL);
    gdi::HRGN clip = gdi::CreateRectRgn(0, 0, 50, 50);
    gdi::SelectClipRgn(stage.dc, clip);
    stage.Present(WipeIOut, 100, RectXYWH{0, 0, 60, 60});
    EXPECT_EQ(gdi::GetCurrentObject(stage.dc, gdi::OBJ_PAL), before);
    gdi::HRGN after = gdi::CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(gdi::GetClipRgn(stage.dc, after), 1);
    EXPECT_TRUE(gdi::EqualRgn(after, clip));
    // The iris never drew outside the context's own clip.
    for (const DrawnStep& step : stage.device->Steps())
        EXPECT_TRUE(step.clip.Subtract(gdi::Region(gdi::Rect{0, 0, 50, 50})).IsEmpty());
    gdi::DeleteObject(after);
    gdi::DeleteObject(clip);
}

// A clock whose readings are given in advance (the last one repeats).
class ScriptedClock final : public base::Clock {
public:
    explicit ScriptedClock(std::vector<uint64_t> readings) : m_readings(std::move(readings)) {}
    uint64_t MonotonicMs() override {
        uint64_t value = m_readings[std::min(m_next, m_readings.size() - 1)];
        ++m_next;
        return value;
    }
    void SleepMs(uint32_t) override {}
    size_t Reads() const { return m_next; }

private:
    std::vector<uint64_t> m_readings;
    size_t m_next = 0;
};

TEST(WaitStep, ATickThatWrapsDuringTheWaitEndsIt) {
    // The last step was 21 ms before the wrap; the clock then jumps past it. A wait measured as
    // "tick reaches lastStep + delay" would wait for that value to come round again.
    ScriptedClock clock({0xFFFFFFF0ull, 0x100000003ull, 0x100000004ull});
    base::ScopedClock scoped(clock);
    SurfaceSet set;
    set.lastStep = 0xFFFFFFEBu;
    EXPECT_EQ(WaitStep(set, 20), 1);
    EXPECT_EQ(clock.Reads(), 3u);
    EXPECT_EQ(set.lastStep, 4u);
}

TEST(WaitStep, AWaitStartingJustBeforeTheWrapStillWaitsItsTime) {
    StepClock clock(0xFFFFFFF8ull);
    base::ScopedClock scoped(clock);
    SurfaceSet set;
    set.lastStep = static_cast<uint32_t>(clock.MonotonicMs());
    EXPECT_EQ(WaitStep(set, 20), 0);
    EXPECT_EQ(clock.Peek(), 0xFFFFFFF8ull + 22);
    EXPECT_EQ(set.lastStep, static_cast<uint32_t>(0xFFFFFFF8ull + 21));
}

} // namespace
} // namespace imaging
