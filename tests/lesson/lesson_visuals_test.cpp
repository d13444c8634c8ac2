// The lesson visuals: the overlay slots and their stacking, placement and help numbers, the
// library a row's group chooses, the video window, missing rows and pictures, handles that
// nobody may lose, and the composite the backdrop makes of them.
#include "tests/lesson/lesson_fixture.h"

#include "platform/base/global_memory.h"
#include "platform/forms/screen.h"

#include <gmock/gmock.h>

namespace lessontest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Whether a block handed out is still alive: a control that took a picture keeps it, every other
// block must have been freed by whoever held it last.
bool Alive(uint32_t handle) {
    if (!handle || !base::GlobalLock(handle))
        return false;
    (void)base::GlobalUnlock(handle);
    return true;
}

class LessonVisualsTest : public LessonTest {
protected:
    // Lesson 2's first step, paused, with every overlay slot free.
    void PausedWithFreeSlots() {
        Open();
        ASSERT_TRUE(StartLesson(2));
        Lesson().kimButton_Click(lesson::kButtonPause);
        Lesson().HideOverlay(20);
        recorder->Clear();
        (void)TakeMessages();
        (void)TakeMediaCalls();
    }
    struct Slot {
        std::string tag;
        int32_t zLevel;
        bool visible;
        friend bool operator==(const Slot&, const Slot&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Slot& slot) {
            return out << "{" << slot.tag << ", " << slot.zLevel << ", " << slot.visible << "}";
        }
    };
    std::vector<Slot> Slots(int16_t count) {
        std::vector<Slot> slots;
        for (int16_t slot = 1; slot <= count; ++slot)
            slots.push_back(
                Slot{TagOf("kimOverlay", slot), ZLevelOf("kimOverlay", slot), IsVisible("kimOverlay", slot)});
        return slots;
    }
};

TEST_F(LessonVisualsTest, OverlaysTakeTheFirstFreeSlotAboveEveryOverlayOnShow) {
    PausedWithFreeSlots();
    lesson::frmLesson& form = Lesson();
    form.ShowOverlay(21);
    form.ShowOverlay(22);
    form.ShowOverlay(23);
    EXPECT_THAT(Slots(4), ElementsAre(Slot{"21", 1, true}, Slot{"22", 2, true}, Slot{"23", 3, true},
                                      Slot{"0", 0, false}));
    form.HideOverlay(22);
    EXPECT_THAT(Slots(3), ElementsAre(Slot{"21", 1, true}, Slot{"0", 0, false}, Slot{"23", 3, true}));
    EXPECT_EQ(Control("kimOverlay", 2).HelpContextID(), 0);
    form.ShowOverlay(20);
    EXPECT_THAT(Slots(3), ElementsAre(Slot{"21", 1, true}, Slot{"20", 4, true}, Slot{"23", 3, true}));
    // Hiding and freeing, in this order.
    EXPECT_THAT(recorder->CallsStartingWith("kimOverlay(2)."),
                testing::IsSupersetOf({"kimOverlay(2).Visible = False", "kimOverlay(2).ZLevel = 0",
                                       "kimOverlay(2).Tag = \"0\"", "kimOverlay(2).HelpContextID = 0"}));
    EXPECT_THAT(TakeMessages(), IsEmpty());
    // None of them presented anything.
    EXPECT_EQ(CountOf("kbaBackdrop.UpdateChanges()"), 0U);
}

TEST_F(LessonVisualsTest, AnEleventhOverlayChangesNoSlot) {
    PausedWithFreeSlots();
    for (int overlay = 0; overlay < lesson::kOverlaySlots; ++overlay)
        Lesson().ShowOverlay(20 + overlay % 4);
    EXPECT_FALSE(state->ErrorHappened);
    recorder->Clear();
    Lesson().ShowOverlay(21);
    EXPECT_TRUE(state->ErrorHappened);
    for (const std::string& call : Calls())
        EXPECT_EQ(call.rfind("kimOverlay", 0), std::string::npos) << call;
    EXPECT_THAT(TakeMessages(), ElementsAre("ErrorHappened"));
    EXPECT_EQ(ZLevelOf("kimOverlay", 10), 10);
}

TEST_F(LessonVisualsTest, AnOverlayIsPlacedInTwipsWithItsHelpNumber) {
    PausedWithFreeSlots();
    Lesson().ShowOverlay(20);
    EXPECT_THAT(recorder->CallsStartingWith("kimOverlay(1)."),
                ElementsAre("kimOverlay(1).LoadFrameHandle(L02/OV20)", "kimOverlay(1).Left = 1500",
                            "kimOverlay(1).Top = 600", "kimOverlay(1).ZLevel = 1",
                            "kimOverlay(1).HelpContextID = 12", "kimOverlay(1).Tag = \"20\"",
                            "kimOverlay(1).Visible = True"));
    // No help number in the row: no hover help.
    Lesson().ShowOverlay(21);
    EXPECT_EQ(Control("kimOverlay", 2).HelpContextID(), 0);
    // At 12 twips to the pixel the row's pixels are still the screen's pixels.
    App().Screen().SetTwipsPerPixel(12, 12);
    Lesson().ShowOverlay(22);
    EXPECT_EQ(Control("kimOverlay", 3).Left(), 160 * 12);
    EXPECT_EQ(Control("kimOverlay", 3).Top(), 70 * 12);
}

TEST_F(LessonVisualsTest, OnlyTheExactGroupLcomChoosesTheLessonCommonLibrary) {
    rows += "table GraphicLinks\nrow GraphicLinkID=17 VideoClipID=1 GraphicID=113\n"
            "row GraphicLinkID=18 VideoClipID=1 GraphicID=112\n";
    PausedWithFreeSlots();
    Lesson().ShowGraphic(17);
    EXPECT_EQ(recorder->PictureOf("kimGraphic", 0), "L02/G111");
    Lesson().ShowGraphic(18);
    EXPECT_EQ(recorder->PictureOf("kimGraphic", 0), "LCOM/G112");
    // Only object names change, never a library's group.
    EXPECT_THAT(recorder->CallsStartingWith("LibGeneral.GroupName"), IsEmpty());
    EXPECT_THAT(recorder->CallsStartingWith("LibLCom.GroupName"), IsEmpty());
    // The found link is the current row for the graphic walk.
    app::Procedure procedure(*state);
    EXPECT_EQ(*state->rsGraphicLinks->Value("GraphicLinkID")->ToI4(), 18);
}

TEST_F(LessonVisualsTest, HidingAnOverlayThatIsNotShownSaysSoWithoutAnError) {
    PausedWithFreeSlots();
    Lesson().HideOverlay(12);
    EXPECT_FALSE(state->ErrorHappened);
    EXPECT_THAT(TakeMessages(),
                ElementsAre("Internal Error...Attempt to hide overlay that was not show.  ID: 12"));
    EXPECT_THAT(Calls(), IsEmpty());
}

TEST_F(LessonVisualsTest, TheVideoWindowMovesOutAndBackByItsLeftAlone) {
    PausedWithFreeSlots();
    Lesson().HideVideoWindow();
    Lesson().ShowVideoWindow();
    EXPECT_EQ(Control("picVideo").Left(), 4440);
    EXPECT_THAT(TakeMediaCalls(), ElementsAre("graph1.PutLeft(700)", "graph1.PutLeft(296)"));
}

TEST_F(LessonVisualsTest, AMissingRowChangesNoControl) {
    PausedWithFreeSlots();
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[this] { Lesson().ShowGraphic(999); }, "There is no GraphicLinks record for GraphicLinkID: 999"},
        {[this] { Lesson().ShowOverlay(999); },
         "There is no GraphicOverlay record for GraphicOverlayID: 999"},
        {[this] { Lesson().ShowTextRTF(999); }, "There is no TextRTF record for TextRTFID: 999"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.message);
        recorder->Clear();
        row.call();
        EXPECT_TRUE(state->ErrorHappened);
        EXPECT_THAT(TakeMessages(), ElementsAre(row.message));
        EXPECT_THAT(Calls(), IsEmpty());
    }
}

// Graphics 114 and 115 name pictures the library lacks or holds as plain bytes; texts 3 and 4 a
// bundle the library lacks and bytes that are no bundle.
TEST_F(LessonVisualsTest, APictureOrTextThatCannotBeLoadedStillShowsItsControlAndLosesNoBlock) {
    rows += "table Graphics\nrow GraphicID=114 KavroLibGroupName=\"L02\" KavroLibObjectName=\"NONE\"\n"
            "row GraphicID=115 KavroLibGroupName=\"L02\" KavroLibObjectName=\"BADP\"\n"
            "table GraphicLinks\nrow GraphicLinkID=19 VideoClipID=1 GraphicID=114\n"
            "row GraphicLinkID=20 VideoClipID=1 GraphicID=115\n"
            "table TextRTFs\nrow TextRTFID=3 KavroLibGroupName=\"L02\" KavroLibObjectName=\"NOTX\"\n"
            "row TextRTFID=4 KavroLibGroupName=\"L02\" KavroLibObjectName=\"BADT\"\n";
    library.AddRaw("L02", "BADP", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
    library.AddRaw("L02", "BADT", std::vector<uint8_t>(64, 0x42));
    PausedWithFreeSlots();
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* control;
    };
    const Case cases[] = {
        {"missing picture", [this] { Lesson().ShowGraphic(19); }, "kimGraphic"},
        {"bytes that are no picture", [this] { Lesson().ShowGraphic(20); }, "kimGraphic"},
        {"missing text", [this] { Lesson().ShowTextRTF(3); }, "ktxRTFText"},
        {"bytes that are no bundle", [this] { Lesson().ShowTextRTF(4); }, "ktxRTFText"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Control(row.control).Put("Visible", com::Variant::FromBool(false)));
        handOvers.Clear();
        row.call();
        EXPECT_TRUE(state->ErrorHappened);
        EXPECT_TRUE(IsVisible(row.control));
        for (uint32_t handle : handOvers.handles)
            EXPECT_FALSE(Alive(handle)) << handle;
        (void)TakeMessages();
    }
}

TEST_F(LessonVisualsTest, ATextIsLoadedWithItsSizeReadFirst) {
    PausedWithFreeSlots();
    handOvers.Clear();
    Lesson().ShowTextRTF(1);
    // The text control reads the bundle and frees it.
    ASSERT_EQ(handOvers.handles.size(), 1U);
    EXPECT_FALSE(Alive(handOvers.handles[0]));
    EXPECT_GT(state->LastObjectSize, 3236);
    EXPECT_THAT(
        recorder->CallsStartingWith("ktxRTFText."),
        ElementsAre("ktxRTFText.LoadBundleHandle(L02/T001, " + std::to_string(state->LastObjectSize) + ")",
                    "ktxRTFText.Visible = True"));
    const Texts& gets = recorder->Gets();
    const auto size = std::find(gets.begin(), gets.end(), "LibGeneral.ObjectSize");
    const auto handle = std::find(gets.begin(), gets.end(), "LibGeneral.ObjectHandle");
    EXPECT_LT(size, handle);
    EXPECT_NE(handle, gets.end());
    EXPECT_THAT(TakeMessages(), IsEmpty());
}

// The composite: the frame over the graphic, the overlays above both and the later of two
// overlapping overlays above the earlier.
TEST_F(LessonVisualsTest, TheCompositeStacksFrameOverGraphicAndOverlaysAboveBoth) {
    PausedWithFreeSlots();
    Lesson().ShowOverlay(21); // 150, 60
    Lesson().ShowOverlay(22); // 160, 70, above 21
    app::Procedure procedure(*state);
    ASSERT_TRUE(Control("kbaBackdrop").Call("UpdateChanges"));
    session->Run();
    EXPECT_EQ(PixelAt(100, 200), ColourOf("L02", "G110"));
    EXPECT_EQ(PixelAt(30, 65), ColourOf("LCOM", "GFRA"));
    EXPECT_EQ(PixelAt(155, 65), ColourOf("L02", "OV21"));
    EXPECT_EQ(PixelAt(165, 75), ColourOf("L02", "OV22"));
    EXPECT_EQ(PixelAt(175, 85), ColourOf("L02", "OV22"));
}

} // namespace
} // namespace lessontest
