// The program as a user starts it on its sample disc: the real tavelin of the disc folder on an X
// display of the test's own, with real GStreamer and no sound device, driven by X input
// (xdotool) through its screens one after the other: the attract screen, the main menu, the lesson
// menu, the tutorial lesson with its video playing and an overlay at its place, the options
// screen, the glossary with its text and tabs, and the end screen. Each screen is told by a few
// pixels of the disc builder's own art at the place the screen puts them, and a PNG of each
// screen is kept in the test's folder (shots/). Waits poll the display with a bound and assert
// what it shows; nothing is timed.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/smoke/child_process.h"
#include "tests/smoke/screen_look.h"
#include "tests/user/x_display.h"

namespace smoke {
namespace {

using user::testing::XScreenshot;
using user::testing::XvfbServer;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// Every screen is 640 by 480 pixels and centres itself on the screen.
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr Point kWindow{(kScreenWidth - kWindowWidth) / 2, (kScreenHeight - kWindowHeight) / 2};
// Where the pointer goes after each click: outside every window, so that no button shows its
// pointer-over picture and no tool tip covers the screen.
constexpr Point kAside{kScreenWidth - 1, kScreenHeight - 1};

// Points spread over a whole 640 x 480 picture.
PlacedArt Whole(const char* recipe, const char* code) {
    return {recipe, code, {0, 0}, {{20, 20}, {320, 60}, {600, 240}, {100, 400}, {620, 460}}};
}

const Look kMainMenu = {
    {"art/main_menu.pic", "BACK", {0, 0}, {{20, 30}, {620, 100}, {30, 300}, {600, 380}, {320, 470}}},
    // The large Patterns button.
    {"art/main_menu.pic", "PAUP", {429, 192}, {{20, 90}, {130, 20}}},
};

const Look kOptions = {
    {"art/menu_common.pic", "BACK", {0, 0}, {{636, 49}, {380, 30}, {620, 200}, {30, 350}, {320, 470}}},
    // The Glossary button.
    {"art/options.pic", "GLUP", {88, 72}, {{10, 20}, {190, 20}}},
};

const Look kLessonMenu = {
    {"art/lesson_menu.pic", "HEAD", {0, 0}, {{280, 5}, {5, 48}, {295, 48}}},
    // The Tutorial button, up.
    {"art/lesson_menu.pic", "L01U", {85, 47}, {{8, 8}, {105, 25}}},
};

// The frames around the graphic and the video, which stand over every lesson's background.
const PlacedArt kGraphicFrame = {"art/lesson_common.pic", "GFRA", {23, 58}, {{1, 1}, {253, 120}, {2, 235}}};
const PlacedArt kVideoFrame = {"art/lesson_common.pic", "VFRA", {293, 58}, {{1, 1}, {324, 100}, {160, 244}}};
const Look kLesson = {kGraphicFrame, kVideoFrame};
// The tutorial's second step shows its first overlay at 40,70 for six seconds.
const Look kLessonOverlay = {
    kGraphicFrame,
    {"art/lessons/l99.pic", "O01", {40, 70}, {{10, 5}, {60, 3}, {110, 35}}},
};
// Where the video window shows the lesson's video.
constexpr Area kVideoPlace{{296, 61}, 320, 240};

// The letter tabs A and O of the top row, and Symbols below.
const Look kGlossary = {
    {"art/glossary.pic", "TABS", {0, 53}, {{68, 18}, {95, 30}, {543, 18}, {500, 40}}},
};
// The glossary's text: a few lines of dark ink at the least.
constexpr Area kGlossaryText{{28, 160}, 530, 200};
constexpr int kTextInk = 200;

// The closing picture stands on the key colour over the main menu's background.
const Look kEndScreen = {
    {"art/main_menu.pic", "BACK", {0, 0}, {{20, 30}, {600, 380}, {320, 470}}},
    {"art/end.pic", "END", {0, 0}, {{124, 240}, {320, 152}, {140, 320}, {500, 300}}},
};

struct TourStop {
    std::string screen; // its PNG's name
    // Where to click on the screen before to come here (window coordinates).
    std::optional<Point> click;
    // The screen shows one of these.
    std::vector<Look> looks;
    // The screen's text shows ink here.
    std::optional<Area> text;
    // Once the screen shows, this area changes (its video plays).
    std::optional<Area> playing;
};

const std::vector<TourStop> kTour = {
    // The attract screen's pictures follow the music, so any of them says the screen is up.
    {"attract",
     std::nullopt,
     {{Whole("art/attract.pic", "AT01")},
      {Whole("art/attract.pic", "AT02")},
      {Whole("art/attract.pic", "AT03")},
      {Whole("art/attract.pic", "AT04")},
      {Whole("art/attract.pic", "AT05")}},
     std::nullopt,
     std::nullopt},
    // A click anywhere leaves the attract screen.
    {"main_menu", Point{320, 240}, {kMainMenu}, std::nullopt, std::nullopt},
    // The large Lessons button.
    {"lesson_menu", Point{255, 139}, {kLessonMenu}, std::nullopt, std::nullopt},
    // The Tutorial button starts lesson 99, whose first step plays at once.
    {"lesson", Point{141, 63}, {kLesson}, std::nullopt, kVideoPlace},
    // Its first step plays out and the second one begins with an overlay.
    {"lesson_overlay", std::nullopt, {kLessonOverlay}, std::nullopt, std::nullopt},
    // The lesson's Lessons button.
    {"lesson_menu_again", Point{601, 429}, {kLessonMenu}, std::nullopt, std::nullopt},
    // The navigation bar's Options button.
    {"options", Point{509, 429}, {kOptions}, std::nullopt, std::nullopt},
    // The Glossary button.
    {"glossary", Point{188, 91}, {kGlossary}, kGlossaryText, std::nullopt},
    // The navigation bar's Main Menu button.
    {"main_menu_again", Point{166, 430}, {kMainMenu}, std::nullopt, std::nullopt},
    // The navigation bar's Quit button.
    {"end_screen", Point{49, 430}, {kEndScreen}, std::nullopt, std::nullopt},
};
// A click on the end screen ends the program.
constexpr Point kEndScreenClick{320, 240};

// Every audio sink ranked below what the automatic sink takes: the program runs as on a machine
// without a sound device, whatever this one has.
constexpr const char* kNoSoundDevice = "pulsesink:NONE,pipewiresink:NONE,alsasink:NONE,jackaudiosink:NONE,"
                                       "osssink:NONE,oss4sink:NONE,openalsink:NONE";

class DiscSmoke : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_shots);
        std::filesystem::create_directories(m_artFolder);
        std::filesystem::remove(m_log);
        base::Result<std::unique_ptr<XvfbServer>> server = XvfbServer::Start(kScreenWidth, kScreenHeight);
        ASSERT_TRUE(server.Ok()) << "Xvfb could not be started (scripts/install-deps.sh installs it)";
        m_server = std::move(*server);
        ASSERT_TRUE(std::filesystem::exists(m_program))
            << m_program << " is missing: the sample_disc target builds the disc";
    }

    base::Result<ChildProcess> StartProgram() {
        return ChildProcess::Start(ChildSetup{{m_program},
                                              {{"DISPLAY", m_server->Display()},
                                               {"SDL_VIDEODRIVER", "x11"},
                                               {"GST_PLUGIN_FEATURE_RANK", kNoSoundDevice},
                                               // No registered classes: the libraries beside the program.
                                               {"KAVRO_REGISTRY", (m_folder / "no-registry").string()}},
                                              m_log.string()});
    }

    // A left click at a point of the window, then the pointer out of the way.
    ::testing::AssertionResult Click(Point inWindow) {
        const std::string x = std::to_string(kWindow.x + inWindow.x);
        const std::string y = std::to_string(kWindow.y + inWindow.y);
        base::Result<int> clicked =
            RunToEnd(ChildSetup{{"xdotool", "mousemove", "--sync", x, y, "click", "1", "mousemove", "--sync",
                                 std::to_string(kAside.x), std::to_string(kAside.y)},
                                {{"DISPLAY", m_server->Display()}},
                                ""},
                     user::testing::kDisplayWaitBound);
        if (!clicked.Ok() || *clicked != 0)
            return ::testing::AssertionFailure() << "xdotool could not click at " << x << ", " << y;
        return ::testing::AssertionSuccess();
    }

    // Polls the display until it shows one of the stop's looks (and its text), within the
    // display's bound, and keeps the window's PNG of the last screenshot, shown or not. When the
    // stop has a playing area, polls on until that area has changed, and keeps that screenshot too.
    ::testing::AssertionResult WaitForScreen(const TourStop& stop, ChildProcess& program) {
        std::string why;
        std::optional<XScreenshot> first = Poll(program, why, [&](const XScreenshot& shot) {
            for (const Look& look : stop.looks) {
                why = Mismatches(shot, kWindow, look, m_art);
                if (why.empty() && stop.text && InkPixels(shot, kWindow, *stop.text) < kTextInk)
                    why = "its text does not show";
                if (why.empty())
                    return true;
            }
            return false;
        });
        if (!first)
            return ::testing::AssertionFailure()
                   << "no screenshot of the " << stop.screen << " screen was taken";
        if (!Keep(*first, stop.screen))
            return ::testing::AssertionFailure() << stop.screen << ".png could not be written";
        if (!why.empty())
            return ::testing::AssertionFailure() << "the " << stop.screen << " screen is not shown: " << why
                                                 << " (the program's output is in " << m_log << ")";
        if (!stop.playing)
            return ::testing::AssertionSuccess();
        std::optional<XScreenshot> later = Poll(program, why, [&](const XScreenshot& shot) {
            why = AreaDiffers(*first, shot, kWindow, *stop.playing) ? "" : "the video area stays as it was";
            return why.empty();
        });
        if (later && !Keep(*later, stop.screen + "_later"))
            return ::testing::AssertionFailure() << stop.screen << "_later.png could not be written";
        if (!later || !why.empty())
            return ::testing::AssertionFailure() << "on the " << stop.screen << " screen: " << why;
        return ::testing::AssertionSuccess();
    }

    // Screenshots until ready holds for one or kDisplayWaitBound has passed, or the program ends
    // (then `why` says so); answers the last screenshot.
    std::optional<XScreenshot> Poll(ChildProcess& program, std::string& why,
                                    const std::function<bool(const XScreenshot&)>& ready) {
        const auto deadline = std::chrono::steady_clock::now() + user::testing::kDisplayWaitBound;
        why = "no screenshot could be taken";
        std::optional<XScreenshot> last;
        while (true) {
            if (!program.Running()) {
                why = "the program ended";
                return last;
            }
            base::Result<XScreenshot> shot = user::testing::CaptureRootWindow(m_server->Display());
            if (shot.Ok()) {
                const bool done = ready(*shot);
                last = std::move(*shot);
                if (done)
                    return last;
            }
            if (std::chrono::steady_clock::now() >= deadline)
                return last;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    bool Keep(const XScreenshot& shot, const std::string& name) {
        return SaveWindowPng(shot, kWindow, kWindowWidth, kWindowHeight, (m_shots / (name + ".png")).string())
            .Ok();
    }

    std::string ProgramOutput() const {
        std::ifstream stream(m_log);
        return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }

    const std::filesystem::path m_folder = std::filesystem::current_path();
    const std::filesystem::path m_shots = m_folder / "shots";
    const std::filesystem::path m_log = m_folder / "tavelin.log";
    const std::filesystem::path m_artFolder = m_folder / "art";
    const std::string m_program = std::string(TAVELIN_DISC_FOLDER) + "/tavelin";
    ArtBook m_art{TAVELIN_DISC_BUILDER, TAVELIN_CONTENT_FOLDER, m_artFolder.string()};
    std::unique_ptr<XvfbServer> m_server;
};

TEST_F(DiscSmoke, FromTheAttractScreenThroughALessonAndTheGlossaryToTheEndScreensExit) {
    base::Result<ChildProcess> program = StartProgram();
    ASSERT_TRUE(program.Ok()) << m_program << " could not be started";
    for (const TourStop& stop : kTour) {
        if (stop.click) {
            ASSERT_TRUE(Click(*stop.click)) << "on the way to the " << stop.screen << " screen";
        }
        ASSERT_TRUE(WaitForScreen(stop, *program));
    }
    ASSERT_TRUE(Click(kEndScreenClick));
    const std::optional<int> status = program->WaitForEnd(user::testing::kDisplayWaitBound);
    ASSERT_TRUE(status) << "the program did not end after the end screen";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    EXPECT_NE(ProgramOutput().find("tavelin: no sound device; sound plays silently"), std::string::npos)
        << ProgramOutput();
}

} // namespace
} // namespace smoke
