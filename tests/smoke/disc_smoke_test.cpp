// The program as a user starts it on its sample disc: the real tavelin of the disc folder on an X
// display of the test's own, with real GStreamer and no sound device, driven by X input
// (xdotool) through its screens one after the other. Each screen is told by a few pixels of the
// disc builder's own art at the place the screen puts them, and a PNG of each screen is kept in
// the test's folder (shots/). Waits poll the display with a bound; nothing is timed.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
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
};

const std::vector<TourStop> kTour = {
    // The attract screen's pictures follow the music, so any of them says the screen is up.
    {"attract",
     std::nullopt,
     {{Whole("art/attract.pic", "AT01")},
      {Whole("art/attract.pic", "AT02")},
      {Whole("art/attract.pic", "AT03")},
      {Whole("art/attract.pic", "AT04")},
      {Whole("art/attract.pic", "AT05")}}},
    // A click anywhere leaves the attract screen.
    {"main_menu", Point{320, 240}, {kMainMenu}},
    // The large Options button.
    {"options", Point{190, 248}, {kOptions}},
    // The navigation bar's Main Menu button.
    {"main_menu_again", Point{166, 430}, {kMainMenu}},
    // The navigation bar's Quit button.
    {"end_screen", Point{49, 430}, {kEndScreen}},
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

    // Polls the display until it shows one of the stop's looks, within the display's bound, and
    // keeps the window's PNG of the last screenshot, shown or not.
    ::testing::AssertionResult WaitForScreen(const TourStop& stop, ChildProcess& program) {
        const auto deadline = std::chrono::steady_clock::now() + user::testing::kDisplayWaitBound;
        std::string why = "no screenshot could be taken";
        std::optional<XScreenshot> last;
        bool shown = false;
        while (!shown) {
            if (!program.Running()) {
                why = "the program ended";
                break;
            }
            base::Result<XScreenshot> shot = user::testing::CaptureRootWindow(m_server->Display());
            if (shot.Ok()) {
                for (const Look& look : stop.looks) {
                    why = Mismatches(*shot, kWindow, look, m_art);
                    shown = shown || why.empty();
                }
                last = std::move(*shot);
            }
            if (shown || std::chrono::steady_clock::now() >= deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (last) {
            const std::string png = (m_shots / (stop.screen + ".png")).string();
            if (!SaveWindowPng(*last, kWindow, kWindowWidth, kWindowHeight, png).Ok())
                return ::testing::AssertionFailure() << png << " could not be written";
        }
        if (!shown)
            return ::testing::AssertionFailure() << "the " << stop.screen << " screen is not shown: " << why
                                                 << " (the program's output is in " << m_log << ")";
        return ::testing::AssertionSuccess();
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

TEST_F(DiscSmoke, FromTheAttractScreenThroughTheMenusToTheEndScreensExit) {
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
