// The attract screen on the scripted media graph: its own picture while it starts, the rows due
// at the start shown before the music runs, several rows due in one tick each presented with its
// own transition, a late first row on the first tick, leaving at the clip's end, at a click and
// at a character key (not at an arrow or function key), input ignored while it starts, no
// Attract rows, and music that cannot be opened.

#include "app/screens/attract_design_picture.h"
#include "app/screens/frm_attract.h"
#include "platform/gdi/dib_header.h"
#include "platform/media/media_errors.h"
#include "platform/user/constants.h"
#include "tests/app/screens/screens_fixture.h"

#include <algorithm>
#include <cstring>

namespace screenstest {
namespace {

// The music clip from InTime to OutTime, its file and the pictures' Graphics rows, then the
// Attract table for the test's rows.
std::string ClipRows(const char* inTime, const char* outTime) {
    // The text ends inside the open Attract table, so a test can append its rows directly. The
    // times are in seconds: ClipRows("0", "3") makes a clip that tests expect to last 3000 ms on
    // the session's clock.
    return std::string("\ntable AudioWAVClips\nrow AudioWAVID=7 InTime=") + inTime + " OutTime=" + outTime +
           R"(
table AudioWAVs
row AudioWAVID=7 FileName="ATTRACT.WAV"
table Graphics
row GraphicID=11 KavroLibGroupName="MM" KavroLibObjectName="AT01"
row GraphicID=12 KavroLibGroupName="MM" KavroLibObjectName="AT02"
row GraphicID=13 KavroLibGroupName="MM" KavroLibObjectName="AT03"
row GraphicID=14 KavroLibGroupName="MM" KavroLibObjectName="AT04"
table Attract
)";
}

// The form, counting how often it is destroyed.
class CountedAttract final : public app::frmAttract {
public:
    // The count is held by reference because it has to be read after the form itself is gone.
    CountedAttract(forms::Application& application, app::ProgramState& state, app::ActMovie& movie,
                   int& destroyed)
        : frmAttract(application, state, movie), m_destroyed(destroyed) {}
    // Counting destruction rather than unloading shows a leaked form as 0 and a second destruction
    // as 2, so a test can require exactly 1.
    ~CountedAttract() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

// A pixel of a packed 24-bit DIB, counted from its top-left, as 0x00RRGGBB.
uint32_t DibPixel(const base::GlobalBlock& dib, int x, int y) {
    base::GlobalLockGuard lock(dib.Get());
    gdi::BitmapInfoHeader header;
    // The header is copied out instead of being read through a cast pointer, so the block's
    // alignment does not matter.
    std::memcpy(&header, lock.Bytes(), sizeof header);
    const int64_t stride = gdi::DibStride(header.biWidth, 24);
    // Rows are stored bottom-up, directly after the header with no colour table between. In a
    // picture 480 rows high, y = 60 is therefore stored row 480 - 1 - 60 = 419. This needs a
    // positive biHeight.
    const uint8_t* pixel = lock.Bytes() + sizeof header + (header.biHeight - 1 - y) * stride + x * 3;
    // A 24-bit pixel is stored blue, green, red, so byte 2 goes to the top and byte 0 to the
    // bottom.
    return (uint32_t{pixel[2]} << 16) | (uint32_t{pixel[1]} << 8) | pixel[0];
}

class AttractTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The state and the movie are dereferenced when the form is created, not here, so the form
        // gets the objects that are current at that moment.
        factories["frmAttract"] = [this](forms::Application& application) {
            return std::make_unique<CountedAttract>(application, *state, *movie, destroyed);
        };
    }
    // Starts the screen as start-up does (the hourglass is up until it activates).
    forms::Form& Start() {
        App().Screen().SetMousePointer(forms::kPointerHourglass);
        // Show returns only after the screen has started, so the pictures due at the start have
        // been taken by then. Use this only where the form stays loaded, because the next line
        // looks it up.
        EXPECT_TRUE(App().Forms("frmAttract").Show());
        return Loaded("frmAttract");
    }
    static std::string AttractRows(std::string_view attractRows) {
        return ClipRows("0", "3") + std::string(attractRows);
    }
    // Counts the calls across all graphs in the log, whose entries look like "graph1.Stop()". The
    // dot before the name and the bracket after it make the whole name match, so a longer method
    // name that contains it is not counted.
    size_t MediaCalls(const std::string& method) const {
        return std::count_if(media.Log().begin(), media.Log().end(), [&](const std::string& entry) {
            return entry.find("." + method + "(") != std::string::npos;
        });
    }
    // Both halves are needed: the menu can already be visible while the attract screen is still
    // loaded.
    bool OnTheMainMenu() { return IsVisible("frmMainMenu") && !IsLoaded("frmAttract"); }
    int destroyed = 0;
};

TEST_F(AttractTest, TheRowsDueAtTheStartAreShownOverTheWindowsOwnPictureBeforeTheMusicRuns) {
    // The rows are deliberately out of time order. The row at -1 must come before the row at 0, so
    // AT01 is expected before AT02 although it is written second.
    rows = AttractRows(R"(
row ShowTime=0 GraphicID=12 WipeInType=0 WipeInSpeed=0
row ShowTime=-1 GraphicID=11 WipeInType=0 WipeInSpeed=0
row ShowTime=2 GraphicID=13 WipeInType=0 WipeInSpeed=0
)");
    Open();
    const base::GlobalBlock design = app::AttractDesignPicture();
    ASSERT_TRUE(design);
    struct Moment {
        size_t runs;
        bool backdropShown;
        bool enabled;
        uint32_t screen;
    };
    std::map<std::string, Moment> seen;
    // The hook runs while an object is being handed over, in the middle of the form's start. That
    // is the only point where the test can see the window before Start returns.
    recordGeneral->OnHandOver([&](const std::string& object) {
        forms::Form& attract = Loaded("frmAttract");
        seen[object] = Moment{MediaCalls("Run"), attract.Item("kbaBackdrop").Visible(), attract.Enabled(),
                              PixelAt(attract, 320, 60)};
    });
    forms::Form& attract = Start();
    EXPECT_EQ(TakeObjects(), (Texts{"ATTR/ATBL", "ATTR/AT01", "ATTR/AT02"}));
    // While it starts the window shows its own picture and takes no input.
    EXPECT_TRUE(attract.HasPicture());
    EXPECT_EQ(seen["ATTR/ATBL"].screen, DibPixel(design, 320, 60));
    EXPECT_FALSE(seen["ATTR/ATBL"].backdropShown);
    EXPECT_FALSE(seen["ATTR/ATBL"].enabled);
    EXPECT_EQ(seen["ATTR/AT01"].runs, 0u);
    EXPECT_EQ(seen["ATTR/AT02"].runs, 0u);
    // At its own hand-over a picture is not on the screen yet, so the screen at AT02 still shows
    // what was presented before it, which is AT01.
    EXPECT_EQ(seen["ATTR/AT02"].screen, ColourOf("ATTR", "AT01")) << "the first row was presented first";
    // Then the music runs from InTime with its stop time set, and the second row shows.
    EXPECT_EQ(MediaCalls("Run"), 1u);
    EXPECT_EQ(MediaCalls("PutStopTime"), 1u);
    EXPECT_EQ(PixelAt(attract, 320, 240), ColourOf("ATTR", "AT02"));
    EXPECT_TRUE(attract.Enabled());
    EXPECT_TRUE(*attract.Item("tmrAttractTimer").Enabled());
    EXPECT_EQ(attract.Height(), 7200 - 15);
    EXPECT_EQ(App().Screen().MousePointer(), forms::kPointerDefault);
    EXPECT_TRUE(TakeMessages().empty());
    // The third row waits for its time.
    session->RunUntil([&] { return handOvers.objects.size() == 1; }, 10000);
    // TakeObjects emptied the list after the start, so the single entry waited for above can only
    // be the third row's picture.
    EXPECT_EQ(TakeObjects(), (Texts{"ATTR/AT03"}));
    // The bound is 3000 ms: 1000 plus the 2 seconds of ShowTime=2.
    EXPECT_GE(session->Clock().MonotonicMs(), 1000u + 2000u);
}

TEST_F(AttractTest, RowsDueInOneTickAreEachPresentedWithTheirOwnTransition) {
    rows = AttractRows(R"(
row ShowTime=0 GraphicID=11 WipeInType=0 WipeInSpeed=0
row ShowTime=1 GraphicID=12 WipeInType=3 WipeInSpeed=90
row ShowTime=1 GraphicID=13 WipeInType=6 WipeInSpeed=95
)");
    Open();
    // The entries follow the hand-overs: 0 is ATBL, 1 is AT01 at the start, and 2 and 3 are the
    // two rows that share ShowTime=1.
    struct Moment {
        size_t ticks;
        int16_t wipeType;
        int16_t wipeSpeed;
        uint32_t screen;
    };
    std::vector<Moment> seen;
    recordGeneral->OnHandOver([&](const std::string&) {
        forms::Form& attract = Loaded("frmAttract");
        forms::Control& backdrop = attract.Item("kbaBackdrop");
        // The number of CurrentPosition calls serves as a tick number, since a tick asks the movie
        // for its position. Equal numbers at two hand-overs mean that no further tick lay between
        // them.
        seen.push_back(Moment{MediaCalls("CurrentPosition"), backdrop.Get("WipeType")->AsI2(),
                              backdrop.Get("WipeSpeed")->AsI2(), PixelAt(attract, 320, 240)});
    });
    forms::Form& attract = Start();
    ASSERT_TRUE(session->RunUntil([&] { return seen.size() == 4; }, 10000));
    EXPECT_EQ(TakeObjects(), (Texts{"ATTR/ATBL", "ATTR/AT01", "ATTR/AT02", "ATTR/AT03"}));
    EXPECT_EQ(seen[2].ticks, seen[3].ticks) << "both in one tick";
    EXPECT_GT(seen[2].ticks, 0u);
    // The values are read while the row's picture is handed over, so the form must set a row's
    // transition before it takes that row's picture.
    EXPECT_EQ(seen[2].wipeType, 3);
    EXPECT_EQ(seen[2].wipeSpeed, 90);
    EXPECT_EQ(seen[3].wipeType, 6);
    EXPECT_EQ(seen[3].wipeSpeed, 95);
    EXPECT_EQ(seen[3].screen, ColourOf("ATTR", "AT02")) << "the first was presented before the second";
    // The wait above ends as soon as AT03 is handed over, which is before it is presented. This
    // run lets its transition finish.
    session->Run();
    EXPECT_EQ(PixelAt(attract, 320, 240), ColourOf("ATTR", "AT03"));
}

TEST_F(AttractTest, AFirstRowBeforeInTimeIsShownOnTheFirstTick) {
    // ShowTime=5 lies before InTime=10 but is not due at the start, so Start takes only ATBL and
    // the row is left for the timer.
    rows = ClipRows("10", "12") + "row ShowTime=5 GraphicID=11 WipeInType=0 WipeInSpeed=0\n";
    Open();
    size_t ticksAtPicture = 0;
    recordGeneral->OnHandOver([&](const std::string& object) {
        // ATBL passes through the same hook and would otherwise record a count of its own.
        if (object == "ATTR/AT01")
            ticksAtPicture = MediaCalls("CurrentPosition");
    });
    Start();
    EXPECT_EQ(TakeObjects(), (Texts{"ATTR/ATBL"}));
    ASSERT_TRUE(session->RunUntil([&] { return ticksAtPicture > 0; }, 1000));
    // Exactly one position request had been made when the picture was taken, so the row did not
    // wait for a second tick.
    EXPECT_EQ(ticksAtPicture, 1u);
}

TEST_F(AttractTest, AtTheClipsEndTheMusicStopsAndTheMainMenuTakesOver) {
    Open();
    Start();
    ASSERT_TRUE(session->RunUntil([&] { return OnTheMainMenu(); }, 10000));
    EXPECT_GE(session->Clock().MonotonicMs(), 1000u + 3000u);
    const Texts& log = media.Log();
    const auto stop = std::find(log.begin(), log.end(), "graph1.Stop()");
    ASSERT_NE(stop, log.end());
    // The search begins at the Stop entry, so a release logged before it would not be found and
    // the test would fail.
    EXPECT_NE(std::find(stop, log.end(), "graph1 released"), log.end()) << "closed after it stopped";
    EXPECT_EQ(media.GraphsAlive(), 0);
    EXPECT_EQ(movie->MovieFileName(0), "");
    for (app::RecordsetVariable* rows : {&state->rsAttract, &state->rsAudioWAVs, &state->rsAudioWAVClips}) {
        // The variables still hold their recordsets and only the recordsets are closed. The check
        // also guards the dereference that follows.
        ASSERT_TRUE(*rows);
        EXPECT_FALSE((*rows)->IsOpen());
    }
    EXPECT_EQ(destroyed, 1) << "unloaded by the main menu's activation, destroyed once";
    EXPECT_EQ(App().Screen().MousePointer(), forms::kPointerDefault);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(AttractTest, AClickOrACharacterKeyLeavesAtOnceAndAnArrowOrFunctionKeyDoesNot) {
    struct Case {
        const char* name;
        int key; // 0: a click on the picture
        bool leaves;
    };
    const Case cases[] = {
        {"click", 0, true},
        {"letter", 'A', true},
        {"digit", '7', true},
        {"Enter", user::VK_RETURN, true},
        {"Escape", user::VK_ESCAPE, true},
        {"Space", user::VK_SPACE, true},
        {"left arrow", user::VK_LEFT, false},
        {"down arrow", user::VK_DOWN, false},
        {"F1", user::VK_F1, false},
    };
    Open();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each pass needs a fresh screen, so each pass must end on the main menu, whose activation
        // unloads this one. After a key that leaves, the reference is dead and must not be used.
        forms::Form& attract = Start();
        // The screen ignores input while it starts, so the key or click is sent only after it has
        // run for a while.
        session->Run(500);
        if (row.key == 0) {
            ASSERT_TRUE(session->Click(attract, "kimImage"));
        } else {
            session->PressKey(row.key);
        }
        // The waits of 500 and 200 ms end well before the clip does, so reaching the menu here is
        // the work of the input and not of the clip's end.
        session->Run(200);
        EXPECT_EQ(OnTheMainMenu(), row.leaves);
        if (row.leaves) {
            EXPECT_EQ(media.GraphsAlive(), 0) << "the music stopped";
        } else {
            EXPECT_EQ(movie->GetMovieState(), 2) << "the music plays on";
            // Leaves by a click so that the next case starts from the main menu too, and shows
            // that the ignored key did not block later input.
            ASSERT_TRUE(session->Click(attract, "kimImage"));
            session->Run(200);
            EXPECT_TRUE(OnTheMainMenu());
        }
    }
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(AttractTest, AClickWhileTheScreenStartsIsIgnored) {
    Open();
    recordGeneral->OnHandOver([&](const std::string& object) {
        // ATBL is the first object taken, at a moment when the window is still disabled.
        if (object != "ATTR/ATBL")
            return;
        // The click goes to a point of the form because its backdrop is not visible yet.
        ASSERT_TRUE(session->ClickForm(Loaded("frmAttract"), 320, 240));
    });
    Start();
    // Gives a click that was merely queued the time to take effect, so the checks below would
    // notice it.
    session->Run(500);
    EXPECT_TRUE(IsLoaded("frmAttract"));
    EXPECT_FALSE(IsLoaded("frmMainMenu"));
    EXPECT_EQ(movie->GetMovieState(), 2);
}

TEST_F(AttractTest, WithoutAttractRowsTheMusicPlaysToItsEndWithoutAPicture) {
    // The clip and its file are still there; only the Attract table is empty.
    rows = AttractRows("");
    // Failures are shown as messages under LessonDebug, and this test expects none at its end.
    state->settings.LessonDebug = false;
    Open();
    forms::Form& attract = Start();
    EXPECT_EQ(TakeObjects(), (Texts{"ATTR/ATBL"}));
    session->Run(1500);
    EXPECT_FALSE(attract.Item("kbaBackdrop").Visible()) << "ATBL is never presented";
    EXPECT_EQ(movie->GetMovieState(), 2);
    ASSERT_TRUE(session->RunUntil([&] { return OnTheMainMenu(); }, 10000));
    EXPECT_GE(session->Clock().MonotonicMs(), 1000u + 3000u);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(AttractTest, MusicThatCannotBeOpenedGoesOnToTheMainMenuAtOnce) {
    const std::string oneRow = AttractRows("row ShowTime=0 GraphicID=11 WipeInType=0 WipeInSpeed=0\n");
    std::string otherFile = oneRow;
    // Both names are 11 characters long, so the replacement leaves the rest of the rows as they
    // were.
    otherFile.replace(otherFile.find("ATTRACT.WAV"), 11, "MISSING.WAV");
    // Cuts off everything before the AudioWAVs table, which removes AudioWAVClips and its row. The
    // search cannot stop at "table AudioWAVClips", because the letter after "WAV" differs.
    const std::string noClip = oneRow.substr(oneRow.find("table AudioWAVs"));
    struct Case {
        const char* name;
        std::string rows;
        bool attractTables = true;
        bool decoderMissing = false;
    };
    const Case cases[] = {
        {"no such file", otherFile},
        {"no decoder for the file", oneRow, true, true},
        {"no AudioWAVClips row", noClip},
        {"no attract tables at all", "", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Restart();
        // Reset after Restart, so a form destroyed by the restart is not counted for this case.
        destroyed = 0;
        if (!row.attractTables) {
            // The readers' queries fail and leave their recordset variables unset.
            for (const char* table : {"table AudioWAVClips", "table AudioWAVs", "table Attract"}) {
                const size_t at = schema.find(table);
                ASSERT_NE(at, std::string::npos);
                schema.replace(at, std::string_view(table).size(), std::string(table) + "Gone");
            }
        }
        if (row.decoderMissing) {
            mediatest::FakeMediaFile music;
            // A size of 0 by 0 describes a file with sound and no picture.
            music.videoWidth = 0;
            music.videoHeight = 0;
            music.renderFailure = media::kMissingPlugin;
            music.missing = {{"Vorbis audio decoder", "gstreamer1.0-plugins-base"}};
            media.AddFile(kMusicPath, music);
        }
        rows = row.rows;
        Open();
        // Start cannot be used here: the form has already gone by the time Show returns, and Start
        // would look it up. Show must still report success.
        ASSERT_TRUE(App().Forms("frmAttract").Show());
        EXPECT_TRUE(OnTheMainMenu());
        EXPECT_EQ(destroyed, 1);
        // The first object taken belongs to the main menu, so not even ATBL was fetched before the
        // screen gave up.
        EXPECT_EQ(TakeObjects().front(), "MM/BACK") << "no attract picture was taken";
        EXPECT_EQ(media.GraphsAlive(), 0);
        const Texts messages = TakeMessages();
        ASSERT_FALSE(messages.empty()) << "the failure was shown under LessonDebug";
        if (row.decoderMissing) {
            EXPECT_EQ(messages.front(),
                      app::MissingPluginMessage({{"Vorbis audio decoder", "gstreamer1.0-plugins-base"}},
                                                kMusicPath));
        }
    }
}

} // namespace
} // namespace screenstest
