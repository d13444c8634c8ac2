// The tips popup on the real text control, opened modally over a stand-in lesson as the lesson's
// More button does: every row kind at its place, Print kept across rows and hidden once printed,
// video rows in player slot 1 with the lesson's slot 0 untouched, a key release as Continue, a
// tip without rows, the message of an unknown type shown once, and the mended cases: an event
// index outside the list, a missing video frame, the popup closed from the desktop on a video
// row, and a row whose type cannot be read.

#include "app/screens/frm_tips.h"
#include "tests/app/reference_screens/text_screens_fixture.h"
#include "tests/support/codec/picture_writers.h"
#include "tests/support/codec/test_image.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace referencetest {
namespace {

constexpr const char* kLessonVideo = "D:\\VIDEOS\\LESSON.AVI";
constexpr const char* kTipVideo = "D:\\VIDEOS\\TIP1.AVI";
constexpr const char* kSecondTipVideo = "D:\\VIDEOS\\TIP2.AVI";
constexpr const char* kTypeMessage = "Tips/Terms/Notes is not of type VidelClip, Graphic or RTFText";

// Tip 500: a page, a graphic and a video (stored out of order); 501: a video under a picture and
// a text panel; 502: two videos and a row of an unknown type; 503: a video and a row whose type
// is missing.
const char* const kTipRows = R"(
table Tips
row TipID=500 Sequence=3 AssetType=12 AssetID=351 VideoOverlayGraphicID=-1
row TipID=500 Sequence=1 AssetType=131 AssetID=331 VideoOverlayGraphicID=-1
row TipID=500 Sequence=2 AssetType=21 AssetID=341 VideoOverlayGraphicID=-1
row TipID=501 Sequence=1 AssetType=12 AssetID=351 VideoOverlayGraphicID=342
row TipID=501 Sequence=2 AssetType=31 AssetID=332 VideoOverlayGraphicID=-1
row TipID=502 Sequence=1 AssetType=12 AssetID=351 VideoOverlayGraphicID=-1
row TipID=502 Sequence=2 AssetType=12 AssetID=351 VideoOverlayGraphicID=-1
row TipID=502 Sequence=3 AssetType=77 AssetID=0 VideoOverlayGraphicID=-1
row TipID=503 Sequence=1 AssetType=12 AssetID=352 VideoOverlayGraphicID=-1
row TipID=503 Sequence=2 AssetType=null AssetID=341 VideoOverlayGraphicID=-1
)";

using Step = std::function<void(forms::Form& tips)>;

// The picture `group`/`name` of its fixture colour, with a corner of 4 by 4 pixels at its top left
// in the colour key of the art, as the disc's panels and frames have.
std::vector<uint8_t> PictureWithKeyedCorner(const std::string& group, const std::string& name, int width,
                                            int height) {
    const base::ColorRef colour = screenfixtures::PictureColour(group, name);
    codec::fixtures::TestImage image = codec::fixtures::FromColours(
        width, height, {codec::RgbQuad{base::BlueOf(colour), base::GreenOf(colour), base::RedOf(colour), 0}});
    const base::ColorRef key = 0x00D46DC6;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* pixel = image.pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
            pixel[0] = base::BlueOf(key);
            pixel[1] = base::GreenOf(key);
            pixel[2] = base::RedOf(key);
        }
    return codec::fixtures::WritePng(image);
}

class TipsTest : public TextScreensTest {
protected:
    void SetUp() override {
        TextScreensTest::SetUp();
        UseRealScreen("frmTips");
        rows += kTipRows;
        state->settings.VideosDir = "VIDEOS\\";
        for (const char* file : {kLessonVideo, kTipVideo, kSecondTipVideo})
            media.AddFile(file, mediatest::FakeMediaFile{});
    }
    // The lesson as its More button leaves it: shown, its segment's group on LibGeneral and the
    // lesson art's on LibLCom, its
    // clip's events listed (event n names tip 499 + n; event 5 a tip without rows) and its video
    // in slot 0.
    void OpenLesson() {
        Open();
        Show("frmLesson");
        app::Procedure procedure(*state);
        general.SetGroupName(procedure, "L02");
        lcom.SetGroupName(procedure, "LCOM");
        ASSERT_TRUE(lessonState.VideoEventList.Resize(5));
        for (int event = 1; event <= 4; ++event)
            (*lessonState.VideoEventList.Element(event))->EventID = 499 + event;
        (*lessonState.VideoEventList.Element(5))->EventID = 999;
        movie->OpenMovie(kLessonVideo);
        ASSERT_FALSE(state->ErrorHappened);
        media.ClearLog();
        TakeObjects();
    }
    // The popup for the event at `index`, modal over the lesson, with `steps` run in its loop one
    // after another; then the lesson's closing of it.
    void RunPopup(int16_t index, std::vector<Step> steps) {
        state->TipsEventIndex = index;
        state->PopupShowing = true;
        ASSERT_TRUE(App().Forms("frmTips").Load());
        for (Step& step : steps)
            session->Then([this, step = std::move(step)] {
                if (IsLoaded("frmTips"))
                    step(Loaded("frmTips"));
                else
                    ADD_FAILURE() << "the popup closed before this step";
            });
        EXPECT_TRUE(App().Forms("frmTips").Show(forms::ShowMode::Modal, &Loaded("frmLesson")));
        EXPECT_EQ(session->StepsLeft(), 0u);
        App().Forms("frmTips").Unload();
        state->PopupShowing = false;
    }
    // Inside a step: the clock moves on a second, so that no click is taken for a double click,
    // and the popup's loop takes the click once the step returns.
    void Continue(forms::Form& tips) {
        session->Clock().Advance(1000);
        ASSERT_TRUE(session->Click(tips, "kimButton", 0));
    }
    app::frmTips& Tips(forms::Form& form) { return static_cast<app::frmTips&>(form); }
    Texts GraphLog(const std::string& graph) {
        Texts calls;
        for (const std::string& line : media.Log())
            if (line.starts_with(graph + ".") || line == graph + " released")
                calls.push_back(line);
        return calls;
    }
    bool Logged(const std::string& line) {
        return std::find(media.Log().begin(), media.Log().end(), line) != media.Log().end();
    }
    bool LinkActive(forms::Control& text, int16_t linkType) {
        Put(text, "LinkType", linkType);
        return text.Get("LinkActive")->AsBool();
    }
    // Checks that the lesson's video is where it was: slot 0, its graph never called.
    void LessonSlotUntouched() {
        EXPECT_EQ(movie->MovieFileName(0), kLessonVideo);
        EXPECT_TRUE(GraphLog("graph1").empty()) << media.DescribeLog();
        EXPECT_EQ(state->MovieSlot, 0);
    }
};

TEST_F(TipsTest, APageAGraphicAndAVideoEachAtTheirPlaceWithPrintKeptUntilPressed) {
    OpenLesson();
    RunPopup(1, {
                    [&](forms::Form& tips) {
                        EXPECT_EQ(tips.Caption(), "Tips, Terms, Notes");
                        EXPECT_EQ(state->SQLText, "SELECT * FROM TextRTFs  WHERE TextRTFID = 331");
                        EXPECT_EQ(Tips(tips).CurrentAssetType(), 131);
                        forms::Control& page = tips.Item("ktxTipsTextRTF2");
                        EXPECT_TRUE(page.Visible());
                        EXPECT_EQ(page.Left(), 90);
                        EXPECT_EQ(page.Top(), 90);
                        EXPECT_EQ(page.Width(), 6750 - 180);
                        EXPECT_EQ(page.Height(), 6750 - 900);
                        EXPECT_FALSE(page.Get("Scrollbar")->AsBool());
                        EXPECT_EQ(Number(page, "BackStyle"), 2);
                        EXPECT_EQ(Number(page, "LeftMargin"), 180);
                        EXPECT_EQ(Number(page, "RightMargin"), 180);
                        EXPECT_FALSE(page.Get("UseBundleOptions")->AsBool());
                        EXPECT_GT(Number(page, "NumLines"), 10);
                        for (int16_t type = 0; type <= 3; ++type)
                            EXPECT_FALSE(LinkActive(page, type)) << type;
                        EXPECT_TRUE(tips.Item("kimButton", 1).Visible()) << "Print";
                        EXPECT_FALSE(tips.Item("kimTipsGraphic").Visible());
                        EXPECT_EQ(PixelAt(tips, 447, 447), ColourOf("LCOM", "TIBK"));
                        Continue(tips);
                    },
                    [&](forms::Form& tips) {
                        EXPECT_EQ(Tips(tips).CurrentAssetType(), 21);
                        forms::Control& graphic = tips.Item("kimTipsGraphic");
                        EXPECT_TRUE(graphic.Visible());
                        EXPECT_EQ(graphic.Left(), 20 * 15);
                        EXPECT_EQ(graphic.Top(), 23 * 15);
                        EXPECT_EQ(PixelAt(tips, 25, 28), ColourOf("L02", "TGR1"))
                            << "from the group LibGeneral has while the popup shows";
                        EXPECT_FALSE(tips.Item("ktxTipsTextRTF2").Visible());
                        EXPECT_TRUE(tips.Item("kimButton", 1).Visible()) << "Print stays";
                        // Print prints the page shown last, and goes.
                        session->Clock().Advance(1000);
                        ASSERT_TRUE(session->Click(tips, "kimButton", 1));
                    },
                    [&](forms::Form& tips) {
                        EXPECT_FALSE(tips.Item("kimButton", 1).Visible());
                        Continue(tips);
                    },
                    [&](forms::Form& tips) {
                        EXPECT_EQ(Tips(tips).CurrentAssetType(), 12);
                        EXPECT_EQ(state->MovieSlot, 1);
                        EXPECT_EQ(movie->MovieFileName(1), kTipVideo);
                        forms::Control& frame = tips.Item("kimTipsGraphic");
                        EXPECT_EQ(frame.Left(), 43 * 15);
                        EXPECT_EQ(frame.Top(), 83 * 15);
                        EXPECT_EQ(PixelAt(tips, 44, 84), ColourOf("LCOM", "TIVF"));
                        EXPECT_FALSE(tips.Item("kimVideo").Visible());
                        EXPECT_FALSE(tips.Item("kimVideoOverlay").Visible());
                        // The window at the video's place in the popup's backdrop, from InTime to OutTime.
                        const std::string owner = std::to_string(tips.Item("kbaBackdrop").Window());
                        for (const std::string& call :
                             {std::string("graph2.RenderFile(") + kTipVideo + ")",
                              std::string("graph2.PutLeft(65)"), std::string("graph2.PutTop(105)"),
                              "graph2.PutOwner(" + owner + ")", std::string("graph2.Run()")})
                            EXPECT_TRUE(Logged(call)) << call << "\n" << media.DescribeLog();
                        EXPECT_FALSE(tips.Item("kimButton", 1).Visible());
                        // Any key released is Continue.
                        session->PressKey('A');
                    },
                });
    EXPECT_FALSE(IsLoaded("frmTips"));
    EXPECT_TRUE(movie->MovieFileName(1).empty()) << "the tip's video is closed";
    EXPECT_TRUE(Logged("graph2 released"));
    LessonSlotUntouched();
    EXPECT_FALSE(state->rsTips->IsOpen());
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(TipsTest, AVideoUnderAPictureThenATextPanel) {
    // The panel's corners are keyed out: the popup's backdrop shows there.
    library.Remove("LCOM", "TIPA");
    otherObjects.push_back({"LCOM", "TIPA", PictureWithKeyedCorner("LCOM", "TIPA", 260, 330), true});
    OpenLesson();
    RunPopup(2, {
                    [&](forms::Form& tips) {
                        forms::Control& overlay = tips.Item("kimVideoOverlay");
                        EXPECT_TRUE(overlay.Visible());
                        EXPECT_EQ(overlay.Left(), 65 * 15);
                        EXPECT_EQ(overlay.Top(), 105 * 15);
                        EXPECT_EQ(PixelAt(tips, 70, 110), ColourOf("L02", "TOV1"));
                        EXPECT_FALSE(tips.Item("kimVideo").Visible());
                        // The clip's sound plays with its window far outside the popup.
                        EXPECT_TRUE(Logged("graph2.PutLeft(30000)")) << media.DescribeLog();
                        EXPECT_TRUE(Logged("graph2.Run()"));
                        Continue(tips);
                    },
                    [&](forms::Form& tips) {
                        EXPECT_EQ(Tips(tips).CurrentAssetType(), 31);
                        EXPECT_TRUE(movie->MovieFileName(1).empty());
                        EXPECT_EQ(state->MovieSlot, 0);
                        forms::Control& panel = tips.Item("kimTipsGraphic");
                        EXPECT_EQ(panel.Left(), 83 * 15);
                        EXPECT_EQ(panel.Top(), 22 * 15);
                        EXPECT_EQ(PixelAt(tips, 88, 27), ColourOf("LCOM", "TIPA"));
                        EXPECT_EQ(PixelAt(tips, 84, 23), ColourOf("LCOM", "TIBK"));
                        forms::Control& text = tips.Item("ktxTipsTextRTF");
                        EXPECT_TRUE(text.Visible());
                        EXPECT_EQ(text.Left(), 114 * 15);
                        EXPECT_EQ(text.Top(), 69 * 15);
                        EXPECT_FALSE(LinkActive(text, 1)) << "its link neither reacts nor shows";
                        EXPECT_FALSE(tips.Item("kimVideoOverlay").Visible());
                        EXPECT_FALSE(tips.Item("kimButton", 1).Visible()) << "no page, no Print";
                        Continue(tips);
                    },
                });
    EXPECT_FALSE(IsLoaded("frmTips"));
    LessonSlotUntouched();
}

TEST_F(TipsTest, TwoVideoRowsOpenTheirFileAfreshAndAnUnknownTypeIsSaidOnce) {
    OpenLesson();
    RunPopup(3, {
                    [&](forms::Form& tips) { Continue(tips); },
                    [&](forms::Form& tips) {
                        EXPECT_EQ(std::count(media.Log().begin(), media.Log().end(),
                                             std::string("graph3.RenderFile(") + kTipVideo + ")"),
                                  1)
                            << "the second row opened the file again, in a graph of its own";
                        Continue(tips);
                    },
                    [&](forms::Form& tips) {
                        EXPECT_EQ(TakeMessages(), Texts{kTypeMessage});
                        EXPECT_EQ(state->MovieSlot, 0);
                        Continue(tips);
                    },
                });
    EXPECT_FALSE(IsLoaded("frmTips"));
    EXPECT_TRUE(TakeMessages().empty()) << "the message came once";
    LessonSlotUntouched();
}

TEST_F(TipsTest, ATipWithoutRowsOrEventShowsItsBackdropAndContinueOnly) {
    struct Case {
        const char* name;
        int16_t index;
        Texts messages;
    };
    // Event 5 names a tip without rows; a hidden button's Tag is "0", and the list holds 5 events.
    const Case cases[] = {{"no rows", 5, {"There is no Tips record for TipID: 999"}},
                          {"index 0", 0, {"ErrorHappened"}},
                          {"index past the list", 6, {"ErrorHappened"}}};
    OpenLesson();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        RunPopup(row.index,
                 {
                     [&](forms::Form& tips) {
                         EXPECT_EQ(TakeMessages(), row.messages);
                         EXPECT_EQ(PixelAt(tips, 447, 447), ColourOf("LCOM", "TIBK"));
                         EXPECT_TRUE(tips.Item("kimButton", 0).Visible());
                         EXPECT_FALSE(tips.Item("kimButton", 1).Visible());
                         for (const char* content : {"kimTipsGraphic", "ktxTipsTextRTF", "ktxTipsTextRTF2",
                                                     "kimVideo", "kimVideoOverlay"})
                             EXPECT_FALSE(tips.Item(content).Visible()) << content;
                         // Continue closes it as after the last row.
                         session->PressKey(' ');
                     },
                 });
        EXPECT_FALSE(IsLoaded("frmTips"));
        LessonSlotUntouched();
    }
}

TEST_F(TipsTest, WithoutTheVideoFrameContinueLeavesTheLessonsVideoAlone) {
    library.Remove("LCOM", "TIVF");
    OpenLesson();
    RunPopup(3, {
                    [&](forms::Form& tips) {
                        EXPECT_THAT(TakeMessages(), OnlyErrorHappened());
                        EXPECT_EQ(Tips(tips).CurrentAssetType(), 12);
                        EXPECT_EQ(state->MovieSlot, 0) << "the row stopped before the tip's slot";
                        Continue(tips);
                    },
                    [&](forms::Form& tips) {
                        TakeMessages();
                        LessonSlotUntouched();
                        Continue(tips);
                    },
                    [&](forms::Form& tips) {
                        TakeMessages();
                        Continue(tips);
                    },
                });
    EXPECT_FALSE(IsLoaded("frmTips"));
    LessonSlotUntouched();
}

TEST_F(TipsTest, ClosingThePopupFromTheDesktopOnAVideoRowClosesTheTipVideo) {
    OpenLesson();
    RunPopup(3, {
                    [&](forms::Form& tips) {
                        ASSERT_EQ(movie->MovieFileName(1), kTipVideo);
                        App().CloseRequested(tips);
                    },
                });
    EXPECT_FALSE(IsLoaded("frmTips"));
    EXPECT_TRUE(movie->MovieFileName(1).empty());
    const Texts calls = GraphLog("graph2");
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[calls.size() - 3], "graph2.PutVisible(false)");
    EXPECT_EQ(calls[calls.size() - 2], "graph2.PutOwner(0)") << "detached before its window goes";
    EXPECT_EQ(calls.back(), "graph2 released");
    LessonSlotUntouched();
}

TEST_F(TipsTest, ARowWhoseTypeCannotBeReadShowsNothingAndReplaysNothing) {
    OpenLesson();
    RunPopup(4, {
                    [&](forms::Form& tips) {
                        EXPECT_EQ(movie->MovieFileName(1), kSecondTipVideo);
                        Continue(tips);
                    },
                    [&](forms::Form& tips) {
                        EXPECT_EQ(TakeMessages(), (Texts{"ErrorHappened", kTypeMessage}));
                        EXPECT_EQ(Tips(tips).CurrentAssetType(), 0);
                        EXPECT_TRUE(movie->MovieFileName(1).empty())
                            << "the previous row's video is not played again";
                        EXPECT_EQ(
                            std::count_if(media.Log().begin(), media.Log().end(),
                                          [](const std::string& line) { return line.ends_with(".Run()"); }),
                            1);
                        Continue(tips);
                    },
                });
    EXPECT_FALSE(IsLoaded("frmTips"));
    LessonSlotUntouched();
}

} // namespace
} // namespace referencetest
