#pragma once
// The fixture of the screens' tests: the form host on the headless window system with the real
// Kavro200 controls, the scripted media graph behind the video module, a fixture lesson database
// and a fixture library file, and the program-wide state set up as start-up leaves it: the three
// library controls of a start-up stand-in bound (each through a recording wrapper) to the library
// file with Preload on, the settings filled, MovieSlot 0. The screens built elsewhere (pattern
// menu, supplies, lesson menu, glossary, lesson, pattern page, tips) are stand-ins.
//
// A test may change the rows, the library, the settings and the forms before it calls Open().

#include "app/act_movie.h"
#include "app/library_control.h"
#include "app/program_state.h"
#include "platform/forms/application.h"
#include "tests/support/db/fixture_database.h"
#include "tests/support/forms/headless_session.h"
#include "tests/support/media/fake_graph.h"
#include "tests/support/screens/recorded_libraries.h"
#include "tests/support/screens/screen_library.h"
#include "tests/support/screens/stand_in_forms.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace screenstest {

using Texts = std::vector<std::string>;

inline constexpr const char* kMusicPath = "D:\\AUDIOS\\ATTRACT.WAV";
inline constexpr const char* kAppDir = "C:\\TAVELIN\\";
inline constexpr const char* kSourcesURL = "https://example.org/tavelin/sources.html";

// One music clip of three seconds and two attract pictures, the first due at the start. The
// Graphics rows name another group than the attract group, which the screen does not read.
extern const char* const kDefaultRows;

class ScreensTest : public ::testing::Test, public screenfixtures::RecordedLibraries {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the database and the library, registers the forms and binds the library controls.
    void Open();
    // A fresh program, not yet opened, for a table of cases each of which ends its program.
    void Restart();

    forms::Application& App() { return session->App(); }
    // The loaded form of that name (a failure when it is not loaded).
    forms::Form& Loaded(const std::string& name);
    bool IsLoaded(const std::string& name) { return App().Forms(name).IsLoaded(); }
    bool IsVisible(const std::string& name) { return App().Forms(name).Visible(); }
    // Shows the form as another screen would and lets the program run until nothing is left.
    forms::Form& Show(const std::string& name);
    // A click on a control, then the program runs; clicks come a second apart, so none is taken
    // for a double click.
    void Click(forms::Form& form, const std::string& control, int16_t index = forms::kNotInArray);
    // The pointer to a point of the form's client area, then the program runs.
    void MovePointer(forms::Form& form, int x, int y);

    // The texts of the message boxes shown since the last call.
    Texts TakeMessages();
    // What the screens took from each library, since the last call.
    Texts TakeObjects();
    // A pixel of the form's window (client coordinates) as 0x00RRGGBB, and the picture colour
    // that object gives, the same way.
    uint32_t PixelAt(forms::Form& form, int x, int y);
    static uint32_t ColourOf(const std::string& group, const std::string& name);
    // The window's pixels as they are on the screen now.
    std::vector<uint32_t> ScreenPixels(forms::Form& form);
    int16_t FrameOf(forms::Form& form, int16_t button);

    // What Open() uses.
    std::string schema;
    std::string rows;
    screenfixtures::ScreenLibrary library = screenfixtures::ScreenLibrary::Standard();
    std::map<std::string, forms::FormFactory> factories;

    std::unique_ptr<forms::testing::HeadlessSession> session;
    mediatest::FakeMedia media;
    std::unique_ptr<mediatest::FakeGraphFactory> graphs;
    std::unique_ptr<screenfixtures::FormsMessageBox> messageBox;
    std::unique_ptr<app::ProgramState> state;
    std::unique_ptr<app::ActMovie> movie;
    std::ostringstream movieDiagnostics;
    screenfixtures::StandInScript script;
    dbfixture::ScratchFolder folder;

private:
    size_t m_messagesSeen = 0;
};

} // namespace screenstest
