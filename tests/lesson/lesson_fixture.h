#pragma once
// The fixture of the whole-lesson tests: the form host on the headless window system with the
// real control libraries (Kavro200 and KavroTxt), the scripted media graph behind the video
// module on the session's fake clock, a fixture lesson database and library file, and the
// program-wide state as start-up leaves it (the three library controls of a start-up stand-in bound through
// recording wrappers, Preload on, MovieSlot 0). The lesson menu and the tips screen are stand-ins: the menu
// unloads the lesson and the tips form when it becomes active, as the real one does; the tips screen runs the
// test's visit and hides itself. A recorder logs every call the lesson makes on its controls and library
// controls by name, with snapshots at each presentation.
//
// A test may change rows, library, settings and media files before it calls Open().

#include "app/act_movie.h"
#include "app/library_control.h"
#include "app/program_state.h"
#include "lesson/lesson_form.h"
#include "lesson/lesson_state.h"
#include "platform/forms/application.h"
#include "tests/support/db/fixture_database.h"
#include "tests/support/forms/headless_session.h"
#include "tests/support/lesson/call_recorder.h"
#include "tests/support/lesson/lesson_library.h"
#include "tests/support/lesson/lesson_rows.h"
#include "tests/support/media/fake_graph.h"
#include "tests/support/screens/recording_library_control.h"
#include "tests/support/screens/stand_in_forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace lessontest {

using Texts = std::vector<std::string>;

// A video event of a test's own: its absolute time, type and the id it acts on.
struct Event {
    double time;
    int32_t type;
    int32_t id = 0;
};

class LessonTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Open();
    // A fresh program with the standard rows, library and media, not yet opened, for a table of
    // cases that each need their own.
    void Restart();
    // What the lesson menu does for a lesson button: CurrentLessonID, ReadLesson, the first
    // segment, the lesson form shown (with Busy held, as the menu's click does); then the
    // program runs until nothing is left. False when the Lessons row is missing.
    bool StartLesson(int32_t lessonID);

    forms::Application& App() { return session->App(); }
    bool LessonLoaded() { return App().Forms(lesson::kLessonFormName).IsLoaded(); }
    lesson::frmLesson& Lesson();
    forms::Control& Control(const std::string& name, int16_t index = forms::kNotInArray);
    int16_t FrameOf(int16_t button);
    bool IsVisible(const std::string& name, int16_t index = forms::kNotInArray);
    std::string TagOf(const std::string& name, int16_t index = forms::kNotInArray);
    int32_t ZLevelOf(const std::string& name, int16_t index = forms::kNotInArray);
    int32_t BarValue(const std::string& bar, const char* property);

    // The lesson's calls on its controls and libraries since the last Clear of the recorder.
    const Texts& Calls() const { return recorder->Calls(); }
    // The position of the first call equal to `call` from `from` on; Calls().size() when none.
    size_t IndexOf(const std::string& call, size_t from = 0) const;
    size_t CountOf(const std::string& call) const;
    // The clip's event list replaced by `events` (ids from 901, not yet carried out); the
    // recorder starts afresh.
    void SetEvents(const std::vector<Event>& events);
    // Lets the program run for `ms` of fake time.
    void RunFor(uint64_t ms);
    // Runs until the clip has ended and the lesson waits; false when it did not within the bound.
    bool RunToClipEnd(uint64_t withinMs = 60000);
    // A click on a control by injected input, a second after the last, then the program runs.
    void Click(const std::string& control, int16_t index = forms::kNotInArray);
    // A click at a point of the lesson form's client area.
    void ClickAt(int x, int y);
    void PressSpace();

    // The texts of the message boxes shown since the last call.
    Texts TakeMessages();
    // The media graphs' calls since the last call, as the fake logs them.
    Texts TakeMediaCalls();
    // A pixel of the lesson's window (client coordinates) as 0x00RRGGBB, and the colour of an
    // object of the fixture library the same way.
    uint32_t PixelAt(int x, int y);
    static uint32_t ColourOf(const std::string& group, const std::string& name);

    // What Open() uses.
    std::string rows = lessonfixtures::kStandardRows;
    lessonfixtures::LessonLibrary library = lessonfixtures::LessonLibrary::Standard();
    // How many lesson forms the program has made.
    int lessonFormsMade = 0;
    // Runs while the tips screen shows, before it hides itself.
    std::function<void(forms::Form& tips)> whileTipsShow;

    std::unique_ptr<forms::testing::HeadlessSession> session;
    mediatest::FakeMedia media;
    std::unique_ptr<mediatest::FakeGraphFactory> graphs;
    std::unique_ptr<screenfixtures::FormsMessageBox> messageBox;
    std::unique_ptr<app::ProgramState> state;
    lesson::LessonState lessonState;
    std::unique_ptr<app::ActMovie> movie;
    std::ostringstream movieDiagnostics;
    screenfixtures::StandInScript script;
    dbfixture::ScratchFolder folder;
    app::LibraryControl general, mcom, lcom;
    screenfixtures::HandOverLog handOvers;
    std::unique_ptr<screenfixtures::RecordingLibraryControl> recordGeneral, recordMCom, recordLCom;
    std::unique_ptr<lessonfixtures::CallRecorder> recorder;

private:
    size_t m_messagesSeen = 0;
    size_t m_mediaSeen = 0;
};

} // namespace lessontest
