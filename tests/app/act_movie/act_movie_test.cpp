// ActMovie on the scripted media graph: the calls each procedure makes and their order, the
// error flag, the lesson's buttons and flags, and the slots.
#include "app/act_movie.h"
#include "platform/base/clock.h"
#include "platform/media/media_errors.h"
#include "support/db/recording_message_box.h"
#include "tests/support/media/fake_graph.h"

#include <gtest/gtest.h>

#include <sstream>

namespace actmovie {
namespace {

using mediatest::FakeMediaFile;
using Log = std::vector<std::string>;

// These paths are the keys under which the fixture registers its scripted files, and they come
// back word for word in the logged RenderFile calls.
constexpr const char* kLessonVideo = "D:\\VIDEOS\\LESSON1.AVI";
constexpr const char* kOtherVideo = "D:\\VIDEOS\\LESSON2.AVI";
constexpr const char* kMusic = "D:\\AUDIOS\\ATTRACT.WAV";
constexpr const char* kBrokenVideo = "D:\\VIDEOS\\BROKEN.AVI";
constexpr const char* kNoDecoderVideo = "D:\\VIDEOS\\H264.AVI";
constexpr const char* kHalfDecodedVideo = "D:\\VIDEOS\\HALF.AVI";
// The graph log prints the owner in decimal, so this handle shows up there as 65602.
constexpr user::HWND kBackdropWindow = 0x10042;

// The lesson form's side of the hook: records what the module does to it.
class RecordingLesson : public app::LessonPlayButtons {
public:
    // Both setters and FocusBackdrop write to one list, so a test can compare the order across
    // buttons and focus, not just the values.
    base::Result<void> SetButtonFrame(app::LessonButton button, int16_t frame) override {
        calls.push_back(Name(button) + ".CurrentFrame=" + std::to_string(frame));
        return {};
    }
    base::Result<void> SetButtonVisible(app::LessonButton button, bool visible) override {
        calls.push_back(Name(button) + ".Visible=" + (visible ? "true" : "false"));
        return {};
    }
    // Asking for the visibility is not logged; tests steer it through the field.
    bool FormVisible() const override { return formVisible; }
    base::Result<void> FocusBackdrop() override {
        calls.push_back("kbaBackdrop.SetFocus");
        return {};
    }
    static std::string Name(app::LessonButton button) {
        return button == app::LessonButton::Pause ? "Pause" : "Run";
    }

    Log calls;
    bool formVisible = true;
};

// Members are built in the order they are declared and destroyed in reverse. The movie takes
// references to the state, graphs and diagnostics, so it has to stay below them, just as the state
// stays below the message box and the factory below the media.
class ActMovieTest : public ::testing::Test {
protected:
    void SetUp() override {
        media.AddFile(kLessonVideo, FakeMediaFile{});
        media.AddFile(kOtherVideo, FakeMediaFile{});
        FakeMediaFile music;
        // A size of zero scripts a file without a picture, on which the video window steps fail.
        music.videoWidth = 0;
        music.videoHeight = 0;
        media.AddFile(kMusic, music);
        FakeMediaFile broken;
        broken.renderFailure = media::kCannotRender;
        media.AddFile(kBrokenVideo, broken);
        FakeMediaFile noDecoder;
        // This file fails to render and also names the decoder it lacks, unlike the broken one,
        // which has nothing to name.
        noDecoder.renderFailure = media::kMissingPlugin;
        noDecoder.missing = {{"H.264 (High Profile) decoder", "gstreamer1.0-libav"}};
        media.AddFile(kNoDecoderVideo, noDecoder);
        // No render failure is set here: the file opens although a decoder is reported as lacking.
        FakeMediaFile half;
        half.videoWidth = 0;
        half.videoHeight = 0;
        half.missing = {{"MPEG-4 video decoder", "gstreamer1.0-libav"}};
        media.AddFile(kHalfDecodedVideo, half);
    }
    // The log of the calls made since the test's own setup steps.
    Log Calls() const {
        // The mark is an index into the growing log, so calls made before it drop out while graph
        // numbers keep counting.
        return Log(media.Log().begin() + static_cast<std::ptrdiff_t>(mark), media.Log().end());
    }
    void Mark() { mark = media.Log().size(); }
    // A failed ASSERT leaves this helper and not the test that called it. The mark comes last so
    // that the opening calls stay out of what Calls() returns.
    void OpenLessonVideo() {
        movie.OpenMovie(kLessonVideo);
        ASSERT_FALSE(state.ErrorHappened) << media.DescribeLog();
        Mark();
    }

    // The clock counts milliseconds while movie positions are in seconds: Advance(2000) moves a
    // playing movie on by 2.0.
    base::FakeClock clock{5000};
    base::ScopedClock scopedClock{clock};
    mediatest::FakeMedia media;
    mediatest::FakeGraphFactory graphs{media};
    dbfixture::RecordingMessageBox messages;
    app::ProgramState state{messages};
    std::ostringstream diagnostics;
    app::ActMovie movie{state, graphs, app::ScreenTwips{}, diagnostics};
    size_t mark = 0;
};

TEST_F(ActMovieTest, OpenMovieRendersHidesTheWindowAndSetsTheSoundInThisOrder) {
    movie.OpenMovie(kLessonVideo);
    EXPECT_FALSE(state.ErrorHappened);
    // The window is hidden straight after rendering, before anything could run and show it.
    EXPECT_EQ(Calls(), (Log{"graph1.RenderFile(D:\\VIDEOS\\LESSON1.AVI)", "graph1.PutVisible(false)",
                            "graph1.PutAutoShow(false)", "graph1.PutVolume(0)", "graph1.PutBalance(0)"}));
    EXPECT_EQ(movie.MovieFileName(0), kLessonVideo);
    EXPECT_NE(movie.MovieWindow(0), nullptr);

    // The same path again changes nothing: no reopening, no rewind, the window left alone.
    movie.PlayMovie(12.5);
    clock.Advance(2000);
    Mark();
    movie.OpenMovie(kLessonVideo);
    EXPECT_TRUE(Calls().empty()) << media.DescribeLog();
    // Started at 12.5 and played for 2000 ms, which makes 14.5; a reopened or rewound movie would
    // have lost that position.
    EXPECT_DOUBLE_EQ(movie.GetMoviePosition(), 14.5);

    // Another file closes the old graph first, its window detached.
    Mark();
    movie.OpenMovie(kOtherVideo);
    EXPECT_EQ(Calls(), (Log{"graph1.PutVisible(false)", "graph1.PutOwner(0)", "graph1 released",
                            "graph2.RenderFile(D:\\VIDEOS\\LESSON2.AVI)", "graph2.PutVisible(false)",
                            "graph2.PutAutoShow(false)", "graph2.PutVolume(0)", "graph2.PutBalance(0)"}));
    // The log shows the first graph released before the second one renders, so the two do not
    // overlap within a slot.
    EXPECT_EQ(media.GraphsAlive(), 1);
}

TEST_F(ActMovieTest, MusicKeepsTheWindowAndAFileWithoutSoundStillOpens) {
    movie.OpenMovie(kMusic, true);
    EXPECT_FALSE(state.ErrorHappened);
    // The second argument, true, leaves out PutVisible and PutAutoShow, which would fail on a file
    // without a picture.
    EXPECT_EQ(Calls(), (Log{"graph1.RenderFile(D:\\AUDIOS\\ATTRACT.WAV)", "graph1.PutVolume(0)",
                            "graph1.PutBalance(0)"}));
    // Closing needs the same true, or the steps that detach the window would set the error flag.
    movie.CloseMovie(true);
    EXPECT_FALSE(state.ErrorHappened);
    EXPECT_EQ(movie.MovieFileName(0), "");
    EXPECT_EQ(media.GraphsAlive(), 0);

    // Opened as a video, the music's window steps fail; the volume and balance steps after them
    // leave that failure told.
    movie.OpenMovie(kMusic);
    EXPECT_TRUE(state.ErrorHappened);
    // Failed window steps do not close the file: it keeps its slot and has to be closed by the
    // test.
    EXPECT_EQ(movie.MovieFileName(0), kMusic);
    movie.CloseMovie(true);

    FakeMediaFile silent;
    // The default picture size is kept, so the window steps succeed and the sound steps are the
    // ones that fail.
    silent.hasSound = false;
    media.AddFile("D:\\VIDEOS\\SILENT.AVI", silent);
    movie.OpenMovie("D:\\VIDEOS\\SILENT.AVI");
    EXPECT_FALSE(state.ErrorHappened) << "the volume and balance failures are ignored";
    EXPECT_EQ(movie.MovieFileName(0), "D:\\VIDEOS\\SILENT.AVI");
}

TEST_F(ActMovieTest, AFileThatCannotPlayLeavesTheSlotClosedSoItIsTriedAgain) {
    movie.OpenMovie(kBrokenVideo);
    EXPECT_TRUE(state.ErrorHappened);
    // A failed render must leave no trace in the slot: no name, no window and no living graph.
    EXPECT_EQ(movie.MovieFileName(0), "");
    EXPECT_EQ(movie.MovieWindow(0), nullptr);
    EXPECT_EQ(media.GraphsAlive(), 0);
    EXPECT_EQ(movie.GetMovieState(), -1);
    EXPECT_TRUE(messages.shown.empty()) << "LessonDebug is off";
    // The reason goes to the diagnostics stream even though no message is shown.
    EXPECT_NE(diagnostics.str().find("D:\\VIDEOS\\BROKEN.AVI cannot be played: scripted render failure"),
              std::string::npos);

    Mark();
    movie.OpenMovie(kBrokenVideo);
    // A second graph is made for the same path. Had the slot kept the name, the rule that
    // reopening the same path changes nothing would leave this log empty.
    EXPECT_EQ(Calls(), (Log{"graph2.RenderFile(D:\\VIDEOS\\BROKEN.AVI)", "graph2 released"}));
}

TEST_F(ActMovieTest, AMissingDecoderIsShownOncePerRunWithWhatIsMissingTheFileAndThePackage) {
    state.settings.LessonDebug = true;
    movie.OpenMovie(kNoDecoderVideo);
    EXPECT_TRUE(state.ErrorHappened);
    EXPECT_EQ(movie.MovieFileName(0), "");
    // Two messages come from one failure: first the text about the decoder, then the plain error
    // flag.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(
        messages.shown[0],
        app::MissingPluginMessage({{"H.264 (High Profile) decoder", "gstreamer1.0-libav"}}, kNoDecoderVideo));
    EXPECT_NE(messages.shown[0].find("H.264 (High Profile) decoder"), std::string::npos);
    EXPECT_NE(messages.shown[0].find("gstreamer1.0-libav"), std::string::npos);
    EXPECT_NE(messages.shown[0].find(kNoDecoderVideo), std::string::npos);
    EXPECT_EQ(messages.shown[1], "ErrorHappened");

    // A file whose other streams play opens, and the missing piece is not shown a second time.
    movie.OpenMovie(kHalfDecodedVideo, true);
    // Opened with true, since the file has no picture size and the window steps would set the
    // flag.
    EXPECT_FALSE(state.ErrorHappened);
    EXPECT_EQ(movie.MovieFileName(0), kHalfDecodedVideo);
    // The count stays at two although this file lacks a different decoder, so the limit applies to
    // the run and not to each decoder.
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_NE(diagnostics.str().find(
                  "D:\\VIDEOS\\HALF.AVI: missing MPEG-4 video decoder (usually in gstreamer1.0-libav)"),
              std::string::npos)
        << diagnostics.str();
}

TEST_F(ActMovieTest, CloseMovieDetachesTheWindowThenReleasesAndAClosedSlotFailsTheWindowSteps) {
    OpenLessonVideo();
    movie.CloseMovie();
    EXPECT_FALSE(state.ErrorHappened);
    // Hiding and detaching need the graph, so the release comes last.
    EXPECT_EQ(Calls(), (Log{"graph1.PutVisible(false)", "graph1.PutOwner(0)", "graph1 released"}));

    state.settings.LessonDebug = true;
    movie.CloseMovie(false);
    EXPECT_TRUE(state.ErrorHappened);
    // Hiding and detaching fail separately on a closed slot, and with LessonDebug on each failure
    // shows its own message.
    EXPECT_EQ(messages.shown, (Log{"ErrorHappened", "ErrorHappened"})) << "both window steps fail";
    // With true there is no window step left to fail, and the flag from the call before is
    // cleared.
    movie.CloseMovie(true);
    EXPECT_FALSE(state.ErrorHappened);
}

TEST_F(ActMovieTest, PlaceVideoWindowConvertsTwipsAndTakesTheNativeSize) {
    struct Case {
        const char* name;
        app::ScreenTwips twips;
        Log calls;
        bool fails;
    };
    // The position is divided by the rounded twips per pixel: 1500 / 15 = 100 and 3150 / 15 = 210.
    // In the second row 12.5 becomes 12 and 1500 / 12 = 125, while 14.6 becomes 15. In the last
    // row 0.4 becomes 0, so the division fails and PutLeft is left out, yet the later steps still
    // run.
    const Case cases[] = {
        {"15 twips to the pixel",
         {15, 15},
         {"graph1.PutWindowStyle(0x06000000)", "graph1.PutLeft(100)", "graph1.PutTop(210)",
          "graph1.VideoWidth()", "graph1.PutWidth(320)", "graph1.VideoHeight()", "graph1.PutHeight(240)",
          "graph1.PutOwner(65602)"},
         false},
        // 12.5 rounds to the even 12; whole-number division drops the rest.
        {"rounded twips per pixel",
         {12.5, 14.6},
         {"graph1.PutWindowStyle(0x06000000)", "graph1.PutLeft(125)", "graph1.PutTop(210)",
          "graph1.VideoWidth()", "graph1.PutWidth(320)", "graph1.VideoHeight()", "graph1.PutHeight(240)",
          "graph1.PutOwner(65602)"},
         false},
        {"no twips per pixel",
         {0.4, 15},
         {"graph1.PutWindowStyle(0x06000000)", "graph1.PutTop(210)", "graph1.VideoWidth()",
          "graph1.PutWidth(320)", "graph1.VideoHeight()", "graph1.PutHeight(240)", "graph1.PutOwner(65602)"},
         true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The twips are fixed when the movie is built, so each row needs its own movie; its own
        // media lets the graph numbers start again at graph1.
        mediatest::FakeMedia rowMedia;
        rowMedia.AddFile(kLessonVideo, FakeMediaFile{});
        mediatest::FakeGraphFactory rowGraphs{rowMedia};
        app::ActMovie rowMovie{state, rowGraphs, row.twips, diagnostics};
        rowMovie.OpenMovie(kLessonVideo);
        // Remembers where the opening calls end, so the comparison covers the placing alone.
        const size_t opened = rowMedia.Log().size();
        rowMovie.PlaceVideoWindow(1500, 3150, kBackdropWindow);
        EXPECT_EQ(state.ErrorHappened, row.fails);
        EXPECT_EQ(Log(rowMedia.Log().begin() + static_cast<std::ptrdiff_t>(opened), rowMedia.Log().end()),
                  row.calls);
    }
}

TEST_F(ActMovieTest, PlayMovieSeeksUnlessMinusOneRunsShowsAndSwitchesTheLessonsButtons) {
    RecordingLesson lesson;
    // The link lasts as long as this object, so it is kept in a named variable until the test
    // ends.
    app::ActMovie::LessonAttachment attached = movie.AttachLesson(lesson);
    OpenLessonVideo();
    // Set beforehand so that the check below proves PlayMovie clears it.
    state.Paused = true;
    movie.PlayMovie(0);
    EXPECT_FALSE(state.ErrorHappened);
    EXPECT_EQ(Calls(), (Log{"graph1.PutCurrentPosition(0)", "graph1.Run()", "graph1.PutVisible(true)"}))
        << "0 seeks like any time but -1";
    EXPECT_EQ(lesson.calls, (Log{"Pause.CurrentFrame=0", "Pause.Visible=true", "Run.Visible=false",
                                 "Run.CurrentFrame=2", "kbaBackdrop.SetFocus"}));
    EXPECT_FALSE(state.Paused);
    EXPECT_TRUE(state.Playing);

    // The movie plays for 3 seconds and is then paused, which leaves the position at 3.0 for the
    // next play.
    clock.Advance(3000);
    movie.PauseMovie();
    Mark();
    lesson.calls.clear();
    lesson.formVisible = false;
    movie.PlayMovie(-1);
    EXPECT_EQ(Calls(), (Log{"graph1.Run()", "graph1.PutVisible(true)"})) << "-1 plays on without a seek";
    EXPECT_EQ(lesson.calls,
              (Log{"Pause.CurrentFrame=0", "Pause.Visible=true", "Run.Visible=false", "Run.CurrentFrame=2"}))
        << "no focus to a hidden form";
    clock.Advance(1000);
    // 3.0 before the pause plus 1.0 after it; a seek to the start would give 1.0.
    EXPECT_DOUBLE_EQ(movie.GetMoviePosition(), 4.0);
}

TEST_F(ActMovieTest, WhileTheTipsScreenShowsPlayLeavesTheLessonAloneButPauseStillWritesIt) {
    RecordingLesson lesson;
    app::ActMovie::LessonAttachment attached = movie.AttachLesson(lesson);
    OpenLessonVideo();
    state.PopupShowing = true;
    state.Playing = true;
    // The slot has to be chosen before OpenMovie, which opens into the current one.
    state.MovieSlot = 1;
    movie.OpenMovie(kOtherVideo);
    Mark();
    movie.PlayMovie(-1);
    EXPECT_FALSE(state.ErrorHappened);
    EXPECT_EQ(Calls(), (Log{"graph2.Run()", "graph2.PutVisible(true)"})) << "the tips video in slot 1";
    EXPECT_TRUE(lesson.calls.empty());
    EXPECT_TRUE(state.Playing) << "the lesson's flags untouched";
    EXPECT_EQ(movie.MovieFileName(0), kLessonVideo) << "slot 0 stays open underneath";
    EXPECT_EQ(media.GraphsAlive(), 2);

    // Back to the lesson's slot with PopupShowing still set, so the pause acts on the lesson while
    // the tips screen counts as open.
    state.MovieSlot = 0;
    movie.PauseMovie();
    // Run is hidden here and not shown, the same list of calls as for a pause during a thumb drag.
    EXPECT_EQ(lesson.calls, (Log{"Run.Visible=false", "Pause.Visible=false", "Pause.CurrentFrame=2",
                                 "kbaBackdrop.SetFocus"}));
    EXPECT_TRUE(state.Paused);
    EXPECT_FALSE(state.Playing);

    // The program's end closes both.
    movie.CloseAllSlots();
    // Slot 1 was not the current one, so closing just the current slot would leave a graph alive.
    EXPECT_EQ(media.GraphsAlive(), 0);
    EXPECT_EQ(movie.MovieFileName(0), "");
    EXPECT_EQ(movie.MovieFileName(1), "");
}

TEST_F(ActMovieTest, PauseMovieSwapsTheButtonsAndHidesBothWhileTheThumbIsDragged) {
    struct Case {
        const char* name;
        bool dragging;
        Log calls;
    };
    const Case cases[] = {
        {"plain pause",
         false,
         {"Run.CurrentFrame=0", "Run.Visible=true", "Pause.Visible=false", "Pause.CurrentFrame=2",
          "kbaBackdrop.SetFocus"}},
        {"dragging the video thumb",
         true,
         {"Run.Visible=false", "Pause.Visible=false", "Pause.CurrentFrame=2", "kbaBackdrop.SetFocus"}},
    };
    OpenLessonVideo();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        RecordingLesson lesson;
        // Declared after its recorder, so at the end of each pass the link is dropped before the
        // recorder is destroyed.
        app::ActMovie::LessonAttachment attached = movie.AttachLesson(lesson);
        lesson.formVisible = false; // the focus goes to the backdrop whatever the form shows
        state.VideoDragging = row.dragging;
        // The pause in the row before cleared this flag, so it is set again to make the check
        // below mean something.
        state.Playing = true;
        Mark();
        movie.PauseMovie();
        EXPECT_EQ(Calls(), (Log{"graph1.Pause()"}));
        EXPECT_EQ(lesson.calls, row.calls);
        EXPECT_TRUE(state.Paused);
        EXPECT_FALSE(state.Playing);
    }
}

TEST_F(ActMovieTest, WithoutAnAttachedLessonTheButtonStepsAreSkippedAndTheFlagsStillSet) {
    OpenLessonVideo();
    // The recorder outlives the attachment in the braces, so the test can still check that nothing
    // reached it after the link ended.
    RecordingLesson lesson;
    { app::ActMovie::LessonAttachment attached = movie.AttachLesson(lesson); } // the lesson form unloaded
    movie.PlayMovie(-1);
    EXPECT_FALSE(state.ErrorHappened);
    EXPECT_TRUE(state.Playing);
    movie.PauseMovie();
    EXPECT_TRUE(state.Paused);
    EXPECT_TRUE(lesson.calls.empty());

    // A fresh load's attachment survives the old one going away.
    RecordingLesson fresh;
    app::ActMovie::LessonAttachment first = movie.AttachLesson(lesson);
    app::ActMovie::LessonAttachment second = movie.AttachLesson(fresh);
    // The second attachment has already replaced the first. Dropping the older one must not cut
    // the link that is now in force.
    first = app::ActMovie::LessonAttachment{};
    // Pausing a movie that is already paused still writes the buttons, which is what shows where
    // the calls go.
    movie.PauseMovie();
    EXPECT_FALSE(fresh.calls.empty());
    EXPECT_TRUE(lesson.calls.empty());
}

TEST_F(ActMovieTest, ASlotOutsideTheRangeSetsTheFlagAndTouchesNothing) {
    OpenLessonVideo();
    // One value above the range and one below it, since the two bounds can break separately.
    for (int16_t slot : {int16_t{3}, int16_t{-1}}) {
        SCOPED_TRACE(slot);
        state.MovieSlot = slot;
        RecordingLesson lesson;
        app::ActMovie::LessonAttachment attached = movie.AttachLesson(lesson);
        // A successful pause would clear this flag, so finding it still true at the end shows that
        // PauseMovie stopped before its flag steps.
        state.Playing = true;
        movie.OpenMovie(kOtherVideo);
        EXPECT_TRUE(state.ErrorHappened);
        movie.PlayMovie(1);
        EXPECT_TRUE(state.ErrorHappened);
        movie.PauseMovie();
        EXPECT_TRUE(state.ErrorHappened);
        EXPECT_EQ(movie.GetMoviePosition(), -1);
        EXPECT_TRUE(state.ErrorHappened);
        EXPECT_EQ(movie.GetMovieState(), -1);
        movie.CloseMovie();
        EXPECT_TRUE(state.ErrorHappened);
        movie.SetMovieVolume(-100);
        // CloseMovie has just left the flag set, so this also shows that the volume call clears an
        // older error.
        EXPECT_FALSE(state.ErrorHappened) << "the volume ignores every failure";
        // The mark dates from opening the lesson video, so the second pass also covers the calls
        // of the first.
        EXPECT_TRUE(Calls().empty()) << media.DescribeLog();
        EXPECT_TRUE(lesson.calls.empty());
        EXPECT_TRUE(state.Playing);
        // Asking for the name of a slot outside the range gives an empty text.
        EXPECT_EQ(movie.MovieFileName(slot), "");
    }
    state.MovieSlot = 0;
    // The lesson video in slot 0 has come through both passes.
    EXPECT_EQ(movie.MovieFileName(0), kLessonVideo);
}

TEST_F(ActMovieTest, PositionAndStateReadsAnswerMinusOneOnFailureAndTheClipEndsAtItsStopTime) {
    EXPECT_EQ(movie.GetMovieState(), -1) << "a closed slot";
    EXPECT_TRUE(state.ErrorHappened);
    EXPECT_EQ(movie.GetMoviePosition(), -1);
    EXPECT_TRUE(state.ErrorHappened);

    FakeMediaFile shortFile;
    // The file ends at 18.0, before the stop time of 20.0 set below, so the two limits can be told
    // apart.
    shortFile.duration = 18.0;
    media.AddFile("D:\\VIDEOS\\SHORT.AVI", shortFile);
    movie.OpenMovie("D:\\VIDEOS\\SHORT.AVI");
    movie.SetMovieStopTime(20.0); // the clip's OutTime lies past the file's end
    movie.RunMovie(12.5);
    EXPECT_FALSE(state.ErrorHappened);
    // 2 is the state after RunMovie, and 0 further down the one after StopMovie.
    EXPECT_EQ(movie.GetMovieState(), 2);
    EXPECT_EQ(media.Log().back(), "graph1.GetState(0)") << "never waits";
    clock.Advance(1000);
    // The scripted failure is used up by one call: the next read gives -1, and the one after it
    // works and clears the flag.
    media.FailCalls("CurrentPosition");
    EXPECT_EQ(movie.GetMoviePosition(), -1);
    EXPECT_TRUE(state.ErrorHappened);
    // 12.5 plus the 1000 ms played; the failed read did not disturb the position.
    EXPECT_DOUBLE_EQ(movie.GetMoviePosition(), 13.5);
    EXPECT_FALSE(state.ErrorHappened);
    // Another 6 seconds would reach 19.5, which is past the end of the file but short of the stop
    // time. The answer is nevertheless 20.0, so a caller waiting for the stop time sees it
    // reached.
    clock.Advance(6000);
    EXPECT_DOUBLE_EQ(movie.GetMoviePosition(), 20.0) << "the end of the file counts as the stop time";
    movie.StopMovie();
    EXPECT_EQ(movie.GetMovieState(), 0);
    // Stopping does not rewind what is reported: the position stays at the stop time.
    EXPECT_DOUBLE_EQ(movie.GetMoviePosition(), 20.0);
}

} // namespace
} // namespace actmovie
