#pragma once
// A whole program around the lesson screen, for tests that play lessons: the form host on the
// headless window system with the real control libraries (Kavro200 and KavroTxt), the scripted
// media graph behind the video module on the session's fake clock, a lesson database and library
// file, and the program-wide state as start-up leaves it (the three library controls of a
// start-up stand-in bound through recording wrappers, Preload on, MovieSlot 0). The lesson menu
// and the tips screen are stand-ins: the menu unloads the lesson and the tips form when it
// becomes active, as the real one does; the tips screen runs `whileTipsShow` and hides itself.
// A recorder logs every call the lesson makes on its controls and library controls by name, with
// snapshots at each presentation.
//
// With `referenceScreens` the program's own lesson menu, tips popup and glossary are registered
// in their place (for the sample disc's files, whose library holds their art).
//
// The database and library are the fixture lessons (`rows`, `library`) unless `databaseFile`
// and `libraryFile` name existing ones (the sample disc's); a caller may change any of them,
// the settings and the media files before Open().
//
//   LessonHarness harness(options);   // Start() has run
//   harness.databaseFile = ...;       // the disc's TavDB.mdb, and libraryFile its TavLib.Lib
//   harness.Open();                   // "" or what went wrong
//   harness.AddVideosOfDatabase();    // for a database of its own: every Videos row a fake file
//   harness.StartLesson(99);          // as the lesson menu starts a lesson
//   harness.RunToClipEnd();  harness.Click("kimButton", lesson::kButtonContinue);  ...
//   harness.CountLiveResources();     // blocks, GDI objects, contexts, windows, graphs,
//                                     // open files and recordsets
//   harness.Stop();                   // the session's failures
//
// No GoogleTest here. Interface thread only; one harness at a time.

#include "app/act_movie.h"
#include "app/library_control.h"
#include "app/program_state.h"
#include "lesson/lesson_form.h"
#include "lesson/lesson_state.h"
#include "platform/forms/application.h"
#include "platform/user/window.h"
#include "tests/support/db/fixture_database.h"
#include "tests/support/forms/headless_session.h"
#include "tests/support/lesson/call_recorder.h"
#include "tests/support/lesson/lesson_library.h"
#include "tests/support/lesson/lesson_rows.h"
#include "tests/support/lesson/sample_disc_files.h"
#include "tests/support/media/fake_graph.h"
#include "tests/support/screens/recorded_libraries.h"
#include "tests/support/screens/stand_in_forms.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace lessonfixtures {

using Texts = std::vector<std::string>;

// What lives in the process's handle tables and the fake media, for comparing one pass of a
// program with the next.
struct LiveResources {
    size_t memoryBlocks = 0;
    size_t gdiObjects = 0;
    size_t deviceContexts = 0;
    size_t windows = 0;
    int mediaGraphs = 0;
    size_t openFiles = 0;
    size_t openRecordsets = 0;
    friend bool operator==(const LiveResources&, const LiveResources&) = default;
};
std::string Describe(const LiveResources& resources);
// A count of two LiveResources that differs, by the name Describe gives it ("GDI objects").
struct CountDifference {
    std::string resource;
    long long expected = 0;
    long long found = 0;
};
std::vector<CountDifference> Differences(const LiveResources& expected, const LiveResources& found);

class LessonHarness : public screenfixtures::RecordedLibraries {
public:
    // The session's options (libraryFolder: where libKavro200.so and libKavroTxt.so lie).
    explicit LessonHarness(forms::testing::SessionOptions options);
    ~LessonHarness();
    LessonHarness(const LessonHarness&) = delete;
    LessonHarness& operator=(const LessonHarness&) = delete;

    // A fresh program with the standard fixture files, the fixture's four video files and
    // LessonDebug on, not yet opened. Start() runs on construction; Stop() ends it and answers
    // the session's failures; Restart() is Stop() then Start() with everything set back.
    void Start();
    [[nodiscard]] Texts Stop();
    [[nodiscard]] Texts Restart();

    // Writes (or takes) the database and the library, starts the start-up stand-in with its three
    // library controls, shows the lesson menu and begins recording. Empty, or what failed.
    [[nodiscard]] std::string Open();
    // MCOM on LibMCom and LCOM on LibLCom, as start-up leaves them (Open does it). With Preload on
    // each selection reads the group's objects afresh; each preloaded object is handed out once
    // and then fetched from the file, so a long run that compares one pass with the next selects
    // them again before each pass to start every pass from the same library state. False when a
    // selection failed.
    [[nodiscard]] bool SelectCommonGroups();
    // Every Videos row of the opened database as a fake file of `file`'s kind, under the media
    // root and videos folder of the settings. Empty, or what failed.
    [[nodiscard]] std::string AddVideosOfDatabase(mediatest::FakeMediaFile file = {});
    // The disc's videos as fake files of their recipes' durations and sizes, where the program
    // looks for them.
    void AddDiscVideos(const std::vector<DiscVideo>& videos);

    // What the lesson menu does for a lesson button: CurrentLessonID, ReadLesson, the first
    // segment, the lesson form shown (with Busy held, as the menu's click does); then the
    // program runs until nothing is left. False when the Lessons row is missing.
    bool StartLesson(int32_t lessonID);

    forms::Application& App() { return session->App(); }
    bool LessonLoaded() { return App().Forms(lesson::kLessonFormName).IsLoaded(); }
    // The loaded lesson form (or the registered instance); null when there is none.
    lesson::frmLesson* LessonForm();

    // The lesson's calls on its controls and libraries since the last Clear of the recorder.
    const Texts& Calls() const { return recorder->Calls(); }
    // The position of the first call equal to `call` from `from` on; Calls().size() when none.
    size_t IndexOf(const std::string& call, size_t from = 0) const;
    size_t CountOf(const std::string& call) const;

    // Lets the program run for `ms` of fake time.
    void RunFor(uint64_t ms);
    // Runs until the clip has ended and the lesson waits; false when it did not within the bound.
    bool RunToClipEnd(uint64_t withinMs = 60000);
    // A click on a lesson control by injected input, then the program runs. False when the
    // control has no window or is not shown.
    bool Click(const std::string& control, int16_t index = forms::kNotInArray);
    // A click at a point of the lesson form's client area.
    bool ClickAt(int x, int y);
    void PressSpace();
    // A pointer press at `from`, four moves on to `to` and the release there, in the lesson form's
    // client coordinates; the program runs after each. False when there is no lesson window.
    bool Drag(user::POINT from, user::POINT to);
    // A click on a control of another loaded form (the lesson menu's buttons), a fake second after
    // the last, so that two clicks on one button are two clicks.
    bool ClickOn(const std::string& form, const std::string& control, int16_t index = forms::kNotInArray);
    // With the reference screens: the lesson's More or Terms button pressed, then the popup's
    // Continue clicked (a fake second apart, so no click counts as a double click) until the
    // popup has gone, at most `mostRows` times. The number of Continue clicks the popup took,
    // or -1 when the button could not be clicked.
    int OpenAndCloseTips(int16_t button, int mostRows = 16);

    // The texts of the message boxes shown since the last call.
    Texts TakeMessages();
    // The media graphs' calls since the last call, as the fake logs them.
    Texts TakeMediaCalls();
    // A pixel of the lesson's window (client coordinates) as 0x00RRGGBB, and the colour of an
    // object of the fixture library the same way.
    uint32_t PixelAt(int x, int y);
    static uint32_t ColourOf(const std::string& group, const std::string& name);

    LiveResources CountLiveResources() const;

    // What Open() uses.
    std::string rows = kStandardRows;
    LessonLibrary library = LessonLibrary::Standard();
    // Existing files in place of `rows` and `library`; the database is opened with the program's
    // password setting.
    std::string databaseFile;
    std::string libraryFile;
    // How many lesson forms the program has made.
    int lessonFormsMade = 0;
    // Runs while the tips screen stand-in shows, before it hides itself.
    std::function<void(forms::Form& tips)> whileTipsShow;
    // The program's own lesson menu, tips popup and glossary in place of the stand-ins (and
    // stand-ins for the other screens the menu unloads), for a library that holds their art (the
    // sample disc's).
    bool referenceScreens = false;

    forms::testing::SessionOptions sessionOptions;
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
    std::unique_ptr<CallRecorder> recorder;

private:
    size_t m_messagesSeen = 0;
    size_t m_mediaSeen = 0;
};

} // namespace lessonfixtures
