// The frame slots: how many there are, which images survive a change, and frames narrowed to
// the text width as they are loaded.

#include "hypertext/engine/support/test_engine.h"
#include "imaging/frames/packed_dib.h"
#include "imaging/kavro_error.h"
#include "platform/base/global_memory.h"

#include <gtest/gtest.h>

namespace hypertext_test {
namespace {

imaging::GlobalPtr<imaging::PackedDib> Frame(int32_t width, int32_t height) {
    return imaging::GlobalPtr<imaging::PackedDib>(imaging::CreateBlankDib(width, height, 24).Value());
}

TEST(FrameSlots, SlotsKeepTheirImagesAndTheEngineSurfacesStay) {
    TestEngine engine(300, 100);
    ASSERT_TRUE(engine->SetBackdropPicture(Frame(4, 4)));
    ASSERT_TRUE(engine->SetFrameSlots(3));
    for (int32_t frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(engine->LoadFrameImage(frame, Frame(10 + frame, 5)));
    // Growing by one keeps every loaded frame.
    ASSERT_TRUE(engine->SetFrameSlots(4));
    EXPECT_EQ(engine->MaxFrames(), 4);
    for (int32_t frame = 0; frame < 3; ++frame)
        EXPECT_EQ(engine->Surfaces().FrameSize(frame)->cx, 10 + frame);
    EXPECT_FALSE(engine->Surfaces().HasFrameImage(3));
    // Shrinking frees the slots from the new count on.
    ASSERT_TRUE(engine->SetFrameSlots(2));
    ASSERT_TRUE(engine->SetFrameSlots(3));
    EXPECT_TRUE(engine->Surfaces().HasFrameImage(1));
    EXPECT_FALSE(engine->Surfaces().HasFrameImage(2));
    // More than a surface set holds, or a negative count, is refused and changes nothing.
    EXPECT_EQ(engine->SetFrameSlots(961).Error(), imaging::ErrBadParameter);
    EXPECT_EQ(engine->SetFrameSlots(-1).Error(), imaging::ErrBadParameter);
    EXPECT_EQ(engine->MaxFrames(), 3);
    ASSERT_TRUE(engine->SetFrameSlots(960));
    EXPECT_EQ(engine->MaxFrames(), 960);
    // No slots: every frame image goes, the drawing surface and backdrop picture stay.
    ASSERT_TRUE(engine->SetFrameSlots(0));
    EXPECT_FALSE(engine->Surfaces().HasFrameImage(0));
    EXPECT_TRUE(engine->Ready());
    EXPECT_TRUE(engine->Surfaces().HasBackdropPicture());
}

TEST(FrameSlots, LoadingChecksTheSlotAndTheFrameAndFreesWhatItRefuses) {
    TestEngine engine(300, 100);
    ASSERT_TRUE(engine->SetFrameSlots(2));
    size_t blocks = base::GlobalBlockCount();
    EXPECT_EQ(engine->LoadFrameImage(2, Frame(4, 4)).Error(), imaging::ErrIndexOutOfRange);
    EXPECT_EQ(engine->LoadFrameImage(-1, Frame(4, 4)).Error(), imaging::ErrIndexOutOfRange);
    imaging::GlobalPtr<imaging::PackedDib> broken = Frame(4, 4);
    broken->bmiHeader.biSize = 12;
    EXPECT_EQ(engine->LoadFrameImage(0, std::move(broken)).Error(), imaging::ErrInvalidDib);
    EXPECT_EQ(engine->LoadFrameImage(0, nullptr).Error(), imaging::ErrInvalidDib);
    EXPECT_EQ(base::GlobalBlockCount(), blocks);

    // Deleting references only keeps the images.
    ASSERT_TRUE(engine->LoadFrameImage(0, Frame(4, 4)));
    ASSERT_TRUE(engine->FrameRefs().InsertFrameRef(0, 1, 1, 0).Value());
    engine->DeleteFrames(hypertext::TextEngine::FramesToDelete::ReferencesOnly);
    EXPECT_EQ(engine->FrameRefs().Count(), 0);
    EXPECT_TRUE(engine->Surfaces().HasFrameImage(0));
    engine->DeleteFrames(hypertext::TextEngine::FramesToDelete::ReferencesAndImages);
    EXPECT_FALSE(engine->Surfaces().HasFrameImage(0));
}

TEST(FrameSlots, WideFramesAreNarrowedToTheTextWidth) {
    TestEngine engine(340, 100);
    engine->Settings().margins = hypertext::Margins{25, 15, 0, 0};
    ASSERT_TRUE(engine->SetFrameSlots(3));
    ASSERT_TRUE(engine->LoadFrameImage(0, Frame(400, 200)));
    EXPECT_EQ(engine->Surfaces().FrameSize(0), (gdi::Size{300, 150}));
    ASSERT_TRUE(engine->LoadFrameImage(1, Frame(300, 7)));
    EXPECT_EQ(engine->Surfaces().FrameSize(1), (gdi::Size{300, 7}));
    engine->Settings().shrinkFrames = false;
    ASSERT_TRUE(engine->LoadFrameImage(2, Frame(400, 200)));
    EXPECT_EQ(engine->Surfaces().FrameSize(2), (gdi::Size{400, 200}));
}

} // namespace
} // namespace hypertext_test
