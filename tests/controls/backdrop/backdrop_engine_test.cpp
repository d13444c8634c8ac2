// The composition engine: child order, dirty merging, the presentation rules of moves and
// updates, recomposition from the frame, the palette and frame failures.

#include "controls/backdrop/dirty_rects.h"
#include "engine_fixture.h"
#include "imaging/frames/global_ptr.h"
#include "platform/base/global_memory.h"

#include <gmock/gmock.h>

#include <cstring>

namespace backdrop_test {
namespace {

using ::testing::ElementsAre;

// Children() runs from bottom to top: a lower level comes first, and within one level the newest
// child is inserted before the older ones. The sample points peel the stack: (15, 15) lies in all
// three rectangles and shows red, (25, 25) has left the older child and shows green, (32, 32) is
// inside the level 0 child alone, and (50, 40) is in none of them.
TEST_F(EngineTest, NewerChildOfEqualLevelGoesBeneathOlderOnes) {
    auto older = TalkChild::Create(kRed);
    auto newer = TalkChild::Create(kGreen);
    auto low = TalkChild::Create(kBlue);
    Attach(older.Get(), {0, 0, 20, 20}, 1);
    Attach(newer.Get(), {10, 10, 20, 20}, 1);
    Attach(low.Get(), {5, 5, 30, 30}, 0);
    ASSERT_EQ(engine->Children().size(), 3u);
    EXPECT_EQ(engine->Children()[0].child, low.Get());
    EXPECT_EQ(engine->Children()[1].child, newer.Get());
    EXPECT_EQ(engine->Children()[2].child, older.Get());
    RecomposeAll();
    // The older child is painted last: it lies on top where the two overlap.
    EXPECT_EQ(Composite(15, 15), kRed);
    EXPECT_EQ(Composite(25, 25), kGreen);
    EXPECT_EQ(Composite(32, 32), kBlue);
    EXPECT_EQ(Composite(50, 40), kGrey);
    EXPECT_EQ(screen.Pixel(15, 15), kRed);
}

TEST_F(EngineTest, AttachHandsTheSurfaceAndUpdatesAndRestacksHighestFirst) {
    auto first = TalkChild::Create(kRed);
    auto second = TalkChild::Create(kGreen);
    // The order of requests matters to a child: it receives the surface to paint on before it
    // hears the updates state, and the restack comes last, once it is in the list.
    Attach(first.Get(), {0, 0, 10, 10}, 2);
    // Without a device context the attach only marks its place dirty.
    EXPECT_THAT(first->Requests(),
                ElementsAre(controls::TalkSetSurface, controls::TalkUpdates, controls::TalkRestack));
    EXPECT_THAT(engine->DirtyRects(), ElementsAre(RectXYWH{0, 0, 10, 10}));
    EXPECT_EQ(first->Surface().dc, engine->CompositeInfo().dc);
    EXPECT_EQ(first->Updates(), 1);
    first->ClearCalls();
    std::vector<controls::IKavroTalk*> restackOrder;
    // The callbacks write to one shared vector, so the order across the two children can be
    // compared. Their own call logs would give the order within one child but not between them.
    first->onCall = [&](const talk_child::TalkCall& call) {
        if (call.request == controls::TalkRestack)
            restackOrder.push_back(first.Get());
    };
    second->onCall = [&](const talk_child::TalkCall& call) {
        if (call.request == controls::TalkRestack)
            restackOrder.push_back(second.Get());
    };
    // The newcomer has level 1 and the first child level 2, so the restack walks from the end of
    // Children() to its start, the reverse of the painting order.
    Attach(second.Get(), {30, 0, 10, 10}, 1);
    EXPECT_THAT(restackOrder, ElementsAre(first.Get(), second.Get()));
}

TEST_F(EngineTest, RestackIsHeldBackWhileUpdatesAreOffInRunMode) {
    auto child = TalkChild::Create(kRed);
    // The updates state has to be off before the attach, since the attach itself is what would
    // send the restack. The child is still told the state, with the value 0.
    engine->SetUpdates(0);
    Attach(child.Get(), {0, 0, 10, 10}, 0);
    EXPECT_THAT(child->Requests(), ElementsAre(controls::TalkSetSurface, controls::TalkUpdates));
    EXPECT_EQ(child->Updates(), 0);
    // The attach's area waits in the dirty list.
    EXPECT_THAT(engine->DirtyRects(), ElementsAre(RectXYWH{0, 0, 10, 10}));
    // Updates stay off here; leaving run mode is enough to let the restack through.
    engine->SetUserMode(false);
    child->ClearCalls();
    engine->RestackChildren();
    EXPECT_THAT(child->Requests(), ElementsAre(controls::TalkRestack));
}

// One row: the rectangles are added in the order given, and the resulting list is compared as a
// sequence, so the position of a merged box in the list counts as well.
struct MergeCase {
    const char* name;
    std::vector<RectXYWH> added;
    std::vector<RectXYWH> expected;
};

TEST(DirtyRects, MergeToAFixpoint) {
    // Rectangles are x, y, width, height. In the first row {5, 0, 20, 10} spans x 5 to 25 and
    // meets both 0 to 10 and 20 to 30, giving one box of width 30. In the last row {0, 4, 2, 6}
    // meets the second and third entries; their box {0, 0, 40, 15} then covers {30, 0, 5, 5},
    // which the small rectangle alone did not touch, so a single pass over the list would leave an
    // overlap.
    const MergeCase cases[] = {
        {"bridging rectangle joins both",
         {{0, 0, 10, 10}, {20, 0, 10, 10}, {5, 0, 20, 10}},
         {{0, 0, 30, 10}}},
        {"a shared edge is an overlap", {{0, 0, 10, 10}, {10, 0, 5, 10}}, {{0, 0, 15, 10}}},
        {"apart stays apart", {{0, 0, 10, 10}, {12, 0, 5, 10}}, {{0, 0, 10, 10}, {12, 0, 5, 10}}},
        {"equal rectangle adds nothing", {{3, 3, 4, 4}, {3, 3, 4, 4}}, {{3, 3, 4, 4}}},
        // Growing into the third entry makes the box reach the first, checked earlier.
        {"growth reaching an entry already passed",
         {{30, 0, 5, 5}, {0, 0, 5, 5}, {0, 10, 40, 5}, {0, 4, 2, 6}},
         {{0, 0, 40, 15}}},
    };
    for (const MergeCase& row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<RectXYWH> list;
        for (const RectXYWH& rect : row.added)
            controls::MergeDirtyRect(list, rect);
        EXPECT_EQ(list, row.expected);
        // The invariant behind every row: no two entries left in the list overlap by the engine's
        // own test, in which touching edges count. A merge that stopped too early would fail here
        // even if the expected list were written wrongly.
        for (size_t a = 0; a < list.size(); ++a)
            for (size_t b = a + 1; b < list.size(); ++b)
                EXPECT_FALSE(imaging::XYWHOverlap(list[a], list[b]));
    }
}

TEST_F(EngineTest, UpdatesOffInRunModeOnlyGrowsTheDirtyList) {
    auto child = TalkChild::Create(kRed);
    Attach(child.Get(), {0, 0, 10, 10}, 0);
    // This empties the dirty list of the attach's {0, 0, 10, 10}. Were it still pending, the
    // smaller area added below would be absorbed into it and the list would not equal that area.
    RecomposeAll();
    engine->SetUpdates(0);
    // The canary colour tells "not presented" from "presented with the same pixels", as the screen
    // already showed the child in red.
    screen.Fill(kCanary);
    child->ClearCalls();
    RectXYWH area{0, 0, 5, 5};
    engine->RepaintBackdrop(screen.Dc(), &area);
    EXPECT_TRUE(child->PaintedAreas().empty());
    EXPECT_EQ(screen.Pixel(2, 2), kCanary);
    EXPECT_THAT(engine->DirtyRects(), ElementsAre(area));
    // Updates on: the list is composed and presented, then freed.
    engine->SetUpdates(1);
    // A null area adds nothing of its own, so the repaint is limited to what was pending: the
    // child is asked for the 5 by 5 corner and not for its whole rectangle.
    engine->RepaintBackdrop(screen.Dc(), nullptr);
    EXPECT_THAT(child->PaintedAreas(), ElementsAre(area));
    EXPECT_EQ(screen.Pixel(2, 2), kRed);
    EXPECT_TRUE(engine->DirtyRects().empty());
}

// The two places are disjoint, so a single bounding box would repaint everything between them.
// They are handled as two areas instead, and the child is painted once because it no longer lies
// in the old one.
TEST_F(EngineTest, MoveFarPresentsTheNewPlaceAndTheOldThroughTheDirtyList) {
    auto child = TalkChild::Create(kRed);
    Attach(child.Get(), {0, 0, 10, 10}, 0);
    RecomposeAll();
    child->ClearCalls();
    engine->MoveChild(screen.Dc(), child.Get(), {40, 30, 10, 10});
    EXPECT_THAT(child->PaintedAreas(), ElementsAre(RectXYWH{40, 30, 10, 10}));
    EXPECT_EQ(screen.Pixel(5, 5), kGrey);
    EXPECT_EQ(screen.Pixel(45, 35), kRed);
    EXPECT_TRUE(engine->DirtyRects().empty());

    // Overlapping move: one area, the bounding box.
    child->ClearCalls();
    // The box of the old and new places is {40, 30, 15, 10}. The child is asked for the part
    // inside its own rectangle, x 45 to 55, and the strip x 40 to 45 it has left goes back to
    // grey.
    engine->MoveChild(screen.Dc(), child.Get(), {45, 30, 10, 10});
    EXPECT_THAT(child->PaintedAreas(), ElementsAre(RectXYWH{45, 30, 10, 10}));
    EXPECT_EQ(screen.Pixel(42, 35), kGrey);
    // An invisible child's move only stores the rectangle.
    engine->SetChildVisible(gdi::HDC(), child.Get(), 0);
    screen.Fill(kCanary);
    // The canary at the new place shows that nothing was drawn, while the stored rectangle makes
    // sure a later show finds the child where it was moved.
    engine->MoveChild(screen.Dc(), child.Get(), {0, 0, 10, 10});
    EXPECT_EQ(engine->Children()[0].rect, (RectXYWH{0, 0, 10, 10}));
    EXPECT_EQ(screen.Pixel(5, 5), kCanary);
}

// The state is filled by position: child, address of the rectangle, level, visible, paintNow, and
// last the flag that asks for the old place to be revealed. The rectangle is passed by address, so
// it must stay alive until the update returns.
TEST_F(EngineTest, UpdateChildPresentationRules) {
    auto child = TalkChild::Create(kRed);
    Attach(child.Get(), {0, 0, 10, 10}, 0);
    RecomposeAll();
    child->ClearCalls();
    RectXYWH far{40, 30, 10, 10};
    // Far move with paintNow: the old place is the area; the new one goes through the list.
    controls::ChildState state{child.Get(), &far, 0, 1, 1, 0};
    engine->UpdateChild(screen.Dc(), state);
    EXPECT_EQ(screen.Pixel(5, 5), kGrey);
    EXPECT_EQ(screen.Pixel(45, 35), kRed);
    EXPECT_THAT(child->PaintedAreas(), ElementsAre(far));

    // Without paintNow: composed, not presented, except the old place revealed when asked.
    screen.Fill(kCanary);
    RectXYWH back{0, 0, 10, 10};
    // paintNow is 0 and the reveal flag is 1. Composite and screen therefore part ways: the
    // composite holds both changes, while the screen receives the uncovered place and keeps the
    // canary at the new one.
    state = controls::ChildState{child.Get(), &back, 0, 1, 0, 1};
    engine->UpdateChild(screen.Dc(), state);
    EXPECT_EQ(Composite(5, 5), kRed);
    EXPECT_EQ(Composite(45, 35), kGrey);
    EXPECT_EQ(screen.Pixel(45, 35), kGrey); // the old place, revealed
    EXPECT_EQ(screen.Pixel(5, 5), kCanary); // the new one waits for the next presentation
    EXPECT_TRUE(engine->DirtyRects().empty());

    // Nothing changed: nothing happens.
    child->ClearCalls();
    // The same state is sent again. Rectangle, level and visibility already match the record, so
    // the engine has to compare before acting; otherwise the child would be asked to paint for
    // nothing.
    engine->UpdateChild(screen.Dc(), state);
    EXPECT_TRUE(child->Calls().empty());
}

TEST_F(EngineTest, UpdateThatHidesAndMovesRepaintsTheOldPlace) {
    auto child = TalkChild::Create(kRed);
    Attach(child.Get(), {0, 0, 10, 10}, 0);
    RecomposeAll();
    RectXYWH far{40, 30, 10, 10};
    // Visible drops to 0 in the same update that moves the child. The old place must be repainted
    // from the rectangle held before the update, or red would stay behind at (5, 5).
    controls::ChildState state{child.Get(), &far, 0, 0, 1, 0};
    engine->UpdateChild(screen.Dc(), state);
    EXPECT_EQ(Composite(5, 5), kGrey);
    EXPECT_EQ(screen.Pixel(5, 5), kGrey);
}

TEST_F(EngineTest, ZLevelChangeReordersAndRepaints) {
    auto a = TalkChild::Create(kRed);
    auto b = TalkChild::Create(kGreen);
    Attach(a.Get(), {0, 0, 20, 20}, 1);
    Attach(b.Get(), {10, 10, 20, 20}, 2);
    RecomposeAll();
    EXPECT_EQ(screen.Pixel(15, 15), kGreen);
    // Level 3 lifts the child over its neighbour at level 2. Both cover (15, 15), so the colour
    // there changes only if the list is reordered before the area is painted.
    engine->SetChildZLevel(screen.Dc(), a.Get(), 3);
    EXPECT_EQ(screen.Pixel(15, 15), kRed);
    EXPECT_EQ(engine->Children().back().child, a.Get());
}

TEST_F(EngineTest, DetachRepaintsTheLastPlaceAndTheRegistrationHoldsNoReference) {
    auto child = TalkChild::Create(kRed);
    // Release returns the count that remains, so an AddRef and Release pair reads the count
    // without changing it. The same pair is repeated while the child is attached and again after
    // the detach.
    child->AddRef();
    uint32_t unregistered = child->Release();
    Attach(child.Get(), {0, 0, 10, 10}, 0);
    RecomposeAll();
    child->AddRef();
    EXPECT_EQ(child->Release(), unregistered) << "the backdrop keeps its children uncounted";
    engine->DetachChild(screen.Dc(), child.Get());
    EXPECT_EQ(screen.Pixel(5, 5), kGrey);
    child->AddRef();
    EXPECT_EQ(child->Release(), unregistered);
    // Unknown children are ignored.
    engine->DetachChild(screen.Dc(), child.Get());
    engine->MoveChild(screen.Dc(), child.Get(), {1, 1, 1, 1});
    EXPECT_TRUE(engine->Children().empty());
}

// A 24-bit frame of the size filled with one colour; the caller hands the owner on.
imaging::GlobalPtr<imaging::PackedDib> SolidFrame(int32_t width, int32_t height, base::ColorRef colour) {
    // The ASSERT macros of GoogleTest return from a function without a value, so a helper that
    // returns the frame has to use EXPECT.
    auto made = imaging::CreateBlankDib(width, height, 24);
    EXPECT_TRUE(made);
    imaging::GlobalPtr<imaging::PackedDib> frame = std::move(made).Value();
    uint8_t* bits = imaging::DibBits(frame.get());
    uint64_t stride = imaging::DibStride(width, 24);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // Rows are stepped by the stride and not by width * 3, as DIB rows are padded to four
            // bytes: a width of 5 takes 15 bytes of pixels but 16 per row. The pixel bytes run
            // blue, green, red, the reverse of a COLORREF, whose red is in the low byte.
            uint8_t* pixel = bits + y * stride + x * 3;
            pixel[0] = static_cast<uint8_t>(colour >> 16);
            pixel[1] = static_cast<uint8_t>(colour >> 8);
            pixel[2] = static_cast<uint8_t>(colour);
        }
    return frame;
}

TEST_F(EngineTest, RecomposesFromTheFrameWithBackColourBeyondIt) {
    ASSERT_EQ(engine->LoadBackdropFrame(SolidFrame(32, 24, kBlue)).Error(), 0);
    EXPECT_TRUE(engine->HasFrame());
    auto child = TalkChild::Create(kRed);
    // The child straddles the frame's lower right corner: the frame ends at x 32 and y 24, the
    // child covers 20 to 40 both ways. (25, 22) checks that it lies over the frame, and (40, 30)
    // is the first column to its right, where neither reaches.
    Attach(child.Get(), {20, 20, 20, 20}, 0);
    RecomposeAll();
    EXPECT_EQ(Composite(5, 5), kBlue);
    EXPECT_EQ(Composite(40, 30), kGrey);
    EXPECT_EQ(Composite(25, 22), kRed);
    EXPECT_EQ(screen.Pixel(10, 10), kBlue);
    // An area inside the frame is copied without the colour fill.
    RectXYWH inside{0, 0, 8, 8};
    engine->SetBackColor(kGreen);
    engine->RepaintBackdrop(screen.Dc(), &inside);
    EXPECT_EQ(Composite(4, 4), kBlue);
}

TEST_F(EngineTest, DesignModeDrawsTheSunkenEdge) {
    engine->SetUserMode(false);
    RecomposeAll();
    // The mask drops the high byte, leaving the three colour bytes that the pixel readings are
    // compared with.
    base::ColorRef shadow = gdi::GetSysColor(base::COLOR_3DDKSHADOW) & 0xFFFFFF;
    base::ColorRef highlight = gdi::GetSysColor(base::COLOR_BTNHIGHLIGHT) & 0xFFFFFF;
    EXPECT_EQ(Composite(10, 0), shadow);
    EXPECT_EQ(Composite(0, 10), shadow);
    EXPECT_EQ(Composite(10, 47), highlight);
    EXPECT_EQ(Composite(63, 10), highlight);
    EXPECT_EQ(Composite(10, 10), kGrey);
}

TEST_F(EngineTest, FailedFrameLoadRebuildsTheCompositeForTheChildren) {
    auto child = TalkChild::Create(kRed);
    Attach(child.Get(), {0, 0, 10, 10}, 0);
    gdi::HDC before = child->Surface().dc;
    // The frame is created with a valid depth and altered afterwards, so the failure comes from
    // the engine's surface creation and not from building the block.
    auto made = imaging::CreateBlankDib(8, 8, 8);
    ASSERT_TRUE(made);
    (*made)->bmiHeader.biBitCount = 4; // no depth a surface is made from
    child->ClearCalls();
    // A failed load loses the frame but not the children. The engine stays ready with a composite
    // that has no frame, and the children must receive its context, since the surface they held
    // before may be gone.
    EXPECT_EQ(engine->LoadBackdropFrame(std::move(made).Value()).Error(), 1006);
    EXPECT_FALSE(engine->HasFrame());
    EXPECT_TRUE(engine->Ready());
    ASSERT_FALSE(child->Calls().empty());
    EXPECT_EQ(child->Calls().back().request, controls::TalkSetSurface);
    EXPECT_EQ(child->Surface().dc, engine->CompositeInfo().dc);
    EXPECT_TRUE(child->Surface().dc);
    (void)before;
    RecomposeAll();
    EXPECT_EQ(Composite(5, 5), kRed);
}

TEST_F(EngineTest, NullFrameClearsTheEngine) {
    auto child = TalkChild::Create(kRed);
    Attach(child.Get(), {0, 0, 10, 10}, 0);
    child->ClearCalls();
    // Null is a request to clear and not an error, hence the result 0. Unlike a failed load it
    // drops the child list and leaves no composite.
    EXPECT_EQ(engine->LoadBackdropFrame(nullptr).Error(), 0);
    EXPECT_FALSE(engine->Ready());
    EXPECT_TRUE(engine->Children().empty());
    // The forgotten child was told the composite is gone.
    ASSERT_EQ(child->Calls().size(), 1u);
    EXPECT_EQ(child->Calls()[0].request, controls::TalkSetSurface);
    EXPECT_EQ(child->Calls()[0].data, 0u);
    EXPECT_FALSE(child->Surface().dc);
    // Not ready: repaints do nothing.
    RecomposeAll();
    EXPECT_EQ(screen.Pixel(5, 5), kCanary);
}

// The block is locked once and the owner takes the locked pointer. Entries are written only when
// the block is full size; a shorter one stays zeroed, because the loop would run past its end.
imaging::GlobalPtr<imaging::RiffPalette> PaletteBlock(size_t size, uint8_t red) {
    base::HGLOBAL block = base::GlobalAlloc(size, base::Fill::Zeroed);
    imaging::GlobalPtr<imaging::RiffPalette> riff(
        static_cast<imaging::RiffPalette*>(base::GlobalLock(block)));
    if (size >= imaging::kRiffPaletteSize)
        for (auto& entry : riff->palPalEntry)
            entry.red = red;
    return riff;
}

TEST_F(EngineTest, CustomPaletteReplacesTheOldOneAndRefusesShortBlocks) {
    EXPECT_EQ(engine->SetBackdropPalette(PaletteBlock(imaging::kRiffPaletteSize, 10)).Error(), 0);
    ASSERT_TRUE(engine->HasCustomTable());
    EXPECT_EQ(engine->CustomTable()[100].rgbRed, 10);
    // The first table is freed (the sanitizer build checks), the second takes its place.
    EXPECT_EQ(engine->SetBackdropPalette(PaletteBlock(imaging::kRiffPaletteSize, 20)).Error(), 0);
    EXPECT_EQ(engine->CustomTable()[100].rgbRed, 20);
    // The refusal must come before the current table is given up: entry 100 still reads 20
    // afterwards.
    EXPECT_EQ(engine->SetBackdropPalette(PaletteBlock(1002, 30)).Error(), 1002);
    EXPECT_EQ(engine->CustomTable()[100].rgbRed, 20);
}

TEST_F(EngineTest, PaletteOnAPaletteDisplayRebuildsTheComposite) {
    base::ScopedDisplay palette{base::DisplayDescription::PaletteDisplay()};
    // The fixture's composite was made before the display description changed, so it is created
    // again to get a colour table.
    ASSERT_EQ(engine->CreateComposite(64, 48).Error(), 0);
    auto child = TalkChild::Create(kRed);
    Attach(child.Get(), {0, 0, 10, 10}, 0);
    child->ClearCalls();
    EXPECT_EQ(engine->SetBackdropPalette(PaletteBlock(imaging::kRiffPaletteSize, 10)).Error(), 0);
    // The new surface is announced before the child is asked to paint; the other way round it
    // would draw on the composite being replaced.
    EXPECT_EQ(child->Requests().front(), controls::TalkSetSurface);
    EXPECT_THAT(child->PaintedAreas(), ElementsAre(RectXYWH{0, 0, 10, 10}));
    EXPECT_EQ(imaging::DibColorTable(engine->Surfaces().Entry(0)->header)[100].rgbRed, 10);
}

} // namespace
} // namespace backdrop_test

namespace backdrop_test {
namespace {

TEST_F(EngineTest, OnAPaletteDisplayTheCompositeTakesTheFramesColours) {
    base::ScopedDisplay palette{base::DisplayDescription::PaletteDisplay()};
    ASSERT_EQ(engine->CreateComposite(64, 48).Error(), 0);
    auto made = imaging::CreateBlankDib(16, 16, 8);
    ASSERT_TRUE(made);
    imaging::RgbQuad* table = imaging::DibColorTable(made->get());
    for (int index = 0; index < 256; ++index)
        table[index] = imaging::RgbQuad{static_cast<uint8_t>(index), 0, 0, 0};
    ASSERT_EQ(engine->LoadBackdropFrame(std::move(made).Value()).Error(), 0);
    // The frame's table stood in for one rebuild only.
    EXPECT_FALSE(engine->HasCustomTable());
    const imaging::RgbQuad* composite = imaging::DibColorTable(engine->Surfaces().Entry(0)->header);
    EXPECT_EQ(composite[100].rgbBlue, 100);
    EXPECT_EQ(composite[100].rgbRed, 0);
}

} // namespace
} // namespace backdrop_test
