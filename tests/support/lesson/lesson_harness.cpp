/*
 * Builds a whole program around the lesson form and plays it through injected input on a fake
 * clock. Start() makes the session, the program state and the scripted media; Open() then supplies
 * the database and library, registers the forms, shows the menu and makes the recorder last.
 * StartLesson() and the input methods follow, and those that click, press or drag let the session
 * run before they return, so a test sees the settled result. The session, `state` and `media` are
 * shared by nearly everything here. Calls(), IndexOf() and CountOf() read the recorder, so they
 * need an Open() that succeeded.
 */
#include "tests/support/lesson/lesson_harness.h"

#include "app/field_reads.h"
#include "app/procedure.h"
#include "app/screens/frm_glossary.h"
#include "app/screens/frm_less_menu.h"
#include "app/screens/frm_tips.h"
#include "platform/base/global_memory.h"
#include "platform/db/database.h"
#include "platform/db/password_setting.h"
#include "platform/db/recordset.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/mm/buffered_file.h"
#include "platform/user/framebuffer.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "platform/user/window_surface.h"
#include "tests/support/screens/screen_library.h"

#include <algorithm>
#include <utility>

namespace lessonfixtures {

namespace {

constexpr int kSpaceKey = 32;
// Longer than a double click takes.
constexpr uint64_t kApartFromTheLastClickMs = 1000;
// The screens the lesson menu unloads when it becomes active, beside the lesson and the tips.
constexpr const char* kOtherContentScreens[] = {"frmOptions", "frmPatMenu", "frmPattern", "frmSupplies"};

// Counts all descendants and leaves out `parent` itself: a window with two children, one of which
// has three of its own, gives 5. CountLiveResources() starts it at handle 0.
size_t WindowsUnder(user::HWND parent) {
    size_t count = 0;
    for (user::HWND child : user::GetChildWindows(parent))
        count += 1 + WindowsUnder(child);
    return count;
}

// One row of the table below. The reader widens to long long because LiveResources mixes size_t
// and int fields, which then print and compare alike.
struct NamedCount {
    const char* name;
    long long (*count)(const LiveResources&);
};

// Describe() and Differences() both walk this table, so a field added to LiveResources needs a row
// here too. Without one, operator== would see two counts differ while Differences() came back
// empty.
constexpr NamedCount kCounts[] = {
    {"blocks", [](const LiveResources& live) { return static_cast<long long>(live.memoryBlocks); }},
    {"GDI objects", [](const LiveResources& live) { return static_cast<long long>(live.gdiObjects); }},
    {"contexts", [](const LiveResources& live) { return static_cast<long long>(live.deviceContexts); }},
    {"windows", [](const LiveResources& live) { return static_cast<long long>(live.windows); }},
    {"graphs", [](const LiveResources& live) { return static_cast<long long>(live.mediaGraphs); }},
    {"open files", [](const LiveResources& live) { return static_cast<long long>(live.openFiles); }},
    {"recordsets", [](const LiveResources& live) { return static_cast<long long>(live.openRecordsets); }},
};

} // namespace

// Text in table order, such as "blocks 3, GDI objects 0, contexts 1" and so on; the comma is put
// before an entry only once there is text.
std::string Describe(const LiveResources& resources) {
    std::string text;
    for (const NamedCount& count : kCounts)
        text += (text.empty() ? "" : ", ") + std::string(count.name) + " " +
                std::to_string(count.count(resources));
    return text;
}

// The order of the arguments matters: with 4 windows expected and 5 found the entry is {"windows",
// 4, 5}. Equal counts give an empty list.
std::vector<CountDifference> Differences(const LiveResources& expected, const LiveResources& found) {
    std::vector<CountDifference> differences;
    for (const NamedCount& count : kCounts)
        if (count.count(found) != count.count(expected))
            differences.push_back(CountDifference{count.name, count.count(expected), count.count(found)});
    return differences;
}

// The options are kept as a member because Restart() builds its new session from them.
LessonHarness::LessonHarness(forms::testing::SessionOptions options) : sessionOptions(std::move(options)) {
    Start();
}

// The session's failures are dropped here, so a test that wants them calls Stop() itself first;
// the second Stop() then finds no session and returns at once.
LessonHarness::~LessonHarness() {
    (void)Stop();
}

// Each object is built from earlier ones: the message box needs the session's application, the
// state needs the message box, and the movie needs the state and the graphs. Expects that no
// session is running, as after construction or Stop().
void LessonHarness::Start() {
    session = std::make_unique<forms::testing::HeadlessSession>(sessionOptions);
    messageBox = std::make_unique<screenfixtures::FormsMessageBox>(App());
    state = std::make_unique<app::ProgramState>(*messageBox);
    state->settings.LessonDebug = true;
    state->settings.VideosDir = kVideosDir;
    state->MediaRoot = kMediaRoot;
    state->AppDir = "C:\\TAVELIN\\";
    graphs = std::make_unique<mediatest::FakeGraphFactory>(media);
    movie = std::make_unique<app::ActMovie>(*state, *graphs, app::ScreenTwips{}, movieDiagnostics);
    // Added on every start, because Restart() replaces `media` with an empty one.
    for (const char* file : {"L02A.AVI", "L02B.AVI", "L03.AVI", "L99.AVI"})
        media.AddFile(VideoPath(file), mediatest::FakeMediaFile{});

    // The lesson menu unloads the lesson and the tips screen whenever it becomes active.
    script.onActivate["frmLessMenu"] = [this](forms::Form&) {
        App().Forms(lesson::kLessonFormName).Unload();
        App().Forms("frmTips").Unload();
    };
    script.onActivate["frmTips"] = [this](forms::Form& tips) {
        // The hook is looked up at each activation, so a test can set or change it after Open().
        // It runs before Hide(), while the form is still up.
        if (whileTipsShow)
            whileTipsShow(tips);
        tips.Hide();
    };
}

// Can be called repeatedly: without a session it answers an empty list.
Texts LessonHarness::Stop() {
    if (!session)
        return {};
    // Copied out now, since the session that holds them is destroyed below.
    Texts failures = session->Failures();
    // The recorder leaves the application in its destructor, so it has to go while the session
    // still exists.
    recorder.reset();
    // The forms go before the state they use.
    ReleaseRecorders();
    session.reset();
    // The movie was built on `*state`, so it goes before the state.
    movie.reset();
    state.reset();
    return failures;
}

// Answers the failures of the session that ended, not of the new one. Changes a test made to the
// rows, library, media, script or hooks are lost; the session options and the scratch folder stay.
Texts LessonHarness::Restart() {
    Texts failures = Stop();
    rows = kStandardRows;
    library = LessonLibrary::Standard();
    databaseFile.clear();
    libraryFile.clear();
    media = mediatest::FakeMedia();
    script = screenfixtures::StandInScript();
    lessonState = lesson::LessonState();
    handOvers.Clear();
    whileTipsShow = nullptr;
    referenceScreens = false;
    lessonFormsMade = 0;
    // Both marks count entries in logs that start again from nothing, so they go back to zero with
    // them.
    m_messagesSeen = 0;
    m_mediaSeen = 0;
    Start();
    return failures;
}

// Stops at the first failure and says which step it was. What earlier steps did stays in place,
// and the recorder is made only near the end, so after most failures there is none to ask for
// calls.
std::string LessonHarness::Open() {
    std::string database = databaseFile;
    std::string password = db::DatabasePassword();
    // With no file named, the fixture rows are written to the scratch folder and the fixture's
    // password takes the place of the program's setting for the opening below. A named file keeps
    // the program's setting.
    if (database.empty()) {
        database = folder.File("TavDB.mdb");
        password = dbfixture::FixturePassword();
        std::string diagnostic;
        if (!dbfixture::WriteDatabase(database, dbfixture::ProjectSchemaText(), rows, password, diagnostic))
            return "the fixture database: " + diagnostic;
    }
    auto opened =
        db::Workspace().OpenDatabase(database, db::Access::Exclusive, db::ConnectStringFor(password));
    if (!opened)
        return "the database does not open: error " + std::to_string(opened.Error());
    state->LessonDB = std::move(*opened);
    std::string libraryPath = libraryFile;
    // The library file has to exist before BindLibraries() hands its path to the controls further
    // down.
    if (libraryPath.empty()) {
        libraryPath = folder.File("TavLib.Lib");
        const std::string written = library.WriteTo(libraryPath);
        if (!written.empty())
            return "the fixture library: " + written;
    }

    App().Register("frmStartup", [](forms::Application& application) {
        return std::make_unique<screenfixtures::StartupStandIn>(application);
    });
    // Read once, here: changing `referenceScreens` after Open() has no effect on the forms
    // registered.
    if (referenceScreens) {
        App().Register("frmLessMenu", [this](forms::Application& application) {
            return std::make_unique<app::frmLessMenu>(application, *state);
        });
        App().Register("frmTips", [this](forms::Application& application) {
            return std::make_unique<app::frmTips>(application, *state, lessonState, *movie);
        });
        App().Register("frmGlossary", [this](forms::Application& application) {
            return std::make_unique<app::frmGlossary>(application, *state);
        });
        for (const char* name : kOtherContentScreens)
            App().Register(name, [this](forms::Application& application) {
                return std::make_unique<screenfixtures::StandInForm>(application, script);
            });
    } else {
        for (const char* name : {"frmLessMenu", "frmTips"})
            App().Register(name, [this](forms::Application& application) {
                return std::make_unique<screenfixtures::StandInForm>(application, script);
            });
    }
    // The count goes up each time the factory runs, so a test can tell a form made anew from one
    // that was kept. All instances share the one `lessonState`.
    App().Register(lesson::kLessonFormName,
                   [this](forms::Application& application) -> std::unique_ptr<forms::Form> {
                       ++lessonFormsMade;
                       return std::make_unique<lesson::frmLesson>(application, *state, lessonState, *movie);
                   });
    // Only loaded, not shown. The check also guards the dereference of Loaded() on the next step.
    if (!App().Forms("frmStartup").Load())
        return "the start-up stand-in does not load";
    BindLibraries(*App().Forms("frmStartup").Loaded(), *state, libraryPath);
    // The groups are selected only if binding left no error, since a selection needs a bound
    // library.
    if (state->ErrorHappened || !SelectCommonGroups())
        return "the library controls do not take the library " + libraryPath;
    if (!App().Forms("frmLessMenu").Show())
        return "the lesson menu stand-in does not show";
    // The menu's activation is played out before the recorder exists, so what it does is not among
    // the recorded calls.
    session->Run();
    recorder = std::make_unique<CallRecorder>(App(), lesson::kLessonFormName, handOvers);
    recorder->WatchLibrary(*recordGeneral, "LibGeneral");
    recorder->WatchLibrary(*recordMCom, "LibMCom");
    recorder->WatchLibrary(*recordLCom, "LibLCom");
    // A message box during opening counts as a failure, though only the first text is reported.
    // Taking the messages and media calls here also moves both marks, so a test's first Take call
    // starts after the opening.
    Texts messages = TakeMessages();
    if (!messages.empty())
        return "a message while opening: " + messages.front();
    (void)TakeMediaCalls();
    return {};
}

// Success is read from the program-wide ErrorHappened, not from the two calls themselves.
bool LessonHarness::SelectCommonGroups() {
    // As the attract screen and the lesson menu leave them.
    app::Procedure procedure(*state);
    mcom.SetGroupName(procedure, "MCOM");
    lcom.SetGroupName(procedure, "LCOM");
    return !state->ErrorHappened;
}

// Needs the database that Open() puts in the state. The path is plain concatenation of root,
// folder and file name, so the first two must carry their own separators. Every row gets the same
// `file`.
std::string LessonHarness::AddVideosOfDatabase(mediatest::FakeMediaFile file) {
    if (!state->LessonDB)
        return "no database is open";
    auto videos = state->LessonDB->OpenRecordset("SELECT * FROM Videos");
    if (!videos)
        return "the Videos table: error " + std::to_string(videos.Error());
    // This `rows` is the recordset and hides the harness's member of that name. Testing Eof()
    // first makes an empty table a success that adds nothing.
    for (db::Recordset& rows = **videos; !rows.Eof();) {
        base::Result<com::Variant> name = rows.Value("FileName");
        if (!name || !name->ToString())
            return "a Videos row without a file name";
        media.AddFile(state->MediaRoot + state->settings.VideosDir + *name->ToString(), file);
        if (!rows.MoveNext())
            break;
    }
    return {};
}

// Needs no open database, but takes the folder from the settings, so a changed VideosDir must be
// set before this call.
void LessonHarness::AddDiscVideos(const std::vector<DiscVideo>& videos) {
    for (const DiscVideo& video : videos) {
        mediatest::FakeMediaFile file;
        file.duration = video.durationSeconds;
        file.videoWidth = video.width;
        file.videoHeight = video.height;
        media.AddFile(state->MediaRoot + state->settings.VideosDir + video.fileName, file);
    }
}

bool LessonHarness::StartLesson(int32_t lessonID) {
    state->CurrentLessonID = lessonID;
    lesson::frmLesson* form = App().Forms(lesson::kLessonFormName).As<lesson::frmLesson>();
    if (!form)
        return false;
    // The order counts: the lesson is read first, then its first segment is taken from rsLessons,
    // and both current IDs are set by the time the form is shown.
    form->ReadLesson(state->CurrentLessonID);
    if (state->ErrorHappened)
        return false;
    app::Procedure procedure(*state);
    std::optional<int32_t> first = app::FieldI4(procedure, state->rsLessons, "FirstLessonSegmentID");
    if (!first)
        return false;
    state->CurrentLessonSegmentID = *first;
    // The menu's click holds Busy while the lesson loads and starts.
    state->Busy = true;
    const bool shown = App().Forms(lesson::kLessonFormName).Show().Ok();
    // Busy covers Show() alone; it is down again before the session runs on, as after a finished
    // click.
    state->Busy = false;
    session->Run();
    return shown;
}

// Never loads the form itself. The cast gives null both for no form and for a form of another
// type.
lesson::frmLesson* LessonHarness::LessonForm() {
    forms::FormSlot& slot = App().Forms(lesson::kLessonFormName);
    return dynamic_cast<lesson::frmLesson*>(slot.IsLoaded() ? slot.Loaded() : slot.Instance());
}

// Matches the whole text, not a prefix. Searches can be chained without a check between them: if
// the first of 10 calls sought is missing the answer is 10, and a search from 11 skips the loop
// and answers 10 again.
size_t LessonHarness::IndexOf(const std::string& call, size_t from) const {
    const Texts& calls = Calls();
    for (size_t i = from; i < calls.size(); ++i)
        if (calls[i] == call)
            return i;
    return calls.size();
}

size_t LessonHarness::CountOf(const std::string& call) const {
    return static_cast<size_t>(std::count(Calls().begin(), Calls().end(), call));
}

void LessonHarness::RunFor(uint64_t ms) {
    session->Run(ms);
}

// The wait shows as state->RCWaiting; `withinMs` is measured on the session's fake clock.
bool LessonHarness::RunToClipEnd(uint64_t withinMs) {
    return session->RunUntil([this] { return state->RCWaiting; }, withinMs);
}

// Unlike ClickOn(), this does not advance the clock before the click.
bool LessonHarness::Click(const std::string& control, int16_t index) {
    lesson::frmLesson* form = LessonForm();
    if (!form || !session->Click(*form, control, index))
        return false;
    session->Run();
    return true;
}

bool LessonHarness::ClickAt(int x, int y) {
    lesson::frmLesson* form = LessonForm();
    if (!form || !session->ClickForm(*form, x, y))
        return false;
    session->Run();
    return true;
}

// Takes no form: the key enters through the session and is not aimed at the lesson.
void LessonHarness::PressSpace() {
    session->PressKey(kSpaceKey);
    session->Run();
}

// Injected input is in screen coordinates, so the client origin is looked up once and added to
// every point; a window that moved during the drag would not be followed.
bool LessonHarness::Drag(user::POINT from, user::POINT to) {
    lesson::frmLesson* form = LessonForm();
    user::POINT origin{0, 0};
    if (!form || !user::ClientToScreen(form->hWnd(), &origin))
        return false;
    auto screen = [origin](user::POINT point) { return user::POINT{origin.x + point.x, origin.y + point.y}; };
    user::InjectMouseMove(screen(from));
    user::InjectMouseButton(user::MouseButton::Left, true, screen(from));
    session->Run();
    constexpr int kMoves = 4;
    for (int move = 1; move <= kMoves; ++move) {
        // Multiplying before dividing makes the last move land exactly on `to`. From x 10 to 15
        // the moves are 11, 12, 13 and 15.
        user::InjectMouseMove(screen(
            user::POINT{from.x + (to.x - from.x) * move / kMoves, from.y + (to.y - from.y) * move / kMoves}));
        session->Run();
    }
    user::InjectMouseButton(user::MouseButton::Left, false, screen(to));
    session->Run();
    return true;
}

// Works on any loaded form by its name, where Click() knows only the lesson. The clock advances
// even when the click then fails.
bool LessonHarness::ClickOn(const std::string& form, const std::string& control, int16_t index) {
    forms::FormSlot& slot = App().Forms(form);
    // Two clicks on one button a moment apart would be a double click.
    session->Clock().Advance(kApartFromTheLastClickMs);
    if (!slot.IsLoaded() || !session->Click(*slot.Loaded(), control, index))
        return false;
    session->Run();
    return true;
}

int LessonHarness::OpenAndCloseTips(int16_t button, int mostRows) {
    // The popup is modal: its loop runs the session's steps, each of which clicks Continue and
    // leaves the next click to a step of its own. A step left over after the popup has gone
    // does nothing.
    struct Reading {
        int clicks = 0;
        std::function<void()> clickContinue;
    };
    // Reading owns the step, so the step holds it only weakly; a shared pointer there would form a
    // cycle and never be freed. When this method returns, Reading goes, and a step still queued
    // finds nothing to lock.
    auto reading = std::make_shared<Reading>();
    reading->clickContinue = [this, weak = std::weak_ptr<Reading>(reading), mostRows] {
        std::shared_ptr<Reading> self = weak.lock();
        forms::FormSlot& tips = App().Forms("frmTips");
        if (!self || !tips.IsLoaded() || !tips.Loaded()->Visible() || self->clicks >= mostRows)
            return;
        session->Clock().Advance(kApartFromTheLastClickMs);
        if (!session->Click(*tips.Loaded(), "kimButton", 0))
            return;
        ++self->clicks;
        session->Then(self->clickContinue);
    };
    // Queued before the button is clicked, because that click may not return until the modal popup
    // has closed. If three Continue clicks close the popup, the fourth step finds it gone and the
    // answer is 3. An answer of 0 means the button was clicked but no Continue was.
    session->Then(reading->clickContinue);
    lesson::frmLesson* form = LessonForm();
    const bool clicked = form && session->Click(*form, "kimButton", button);
    session->Run();
    return clicked ? reading->clicks : -1;
}

// Returns what lies beyond the mark, then moves the mark to the end: with 2 seen and 5 logged, the
// last 3. The std::min keeps the start iterator inside a log that is shorter than the mark.
Texts LessonHarness::TakeMessages() {
    Texts texts = session->MessageBoxes().Texts();
    Texts fresh(texts.begin() + static_cast<std::ptrdiff_t>(std::min(m_messagesSeen, texts.size())),
                texts.end());
    m_messagesSeen = texts.size();
    return fresh;
}

Texts LessonHarness::TakeMediaCalls() {
    const std::vector<std::string>& log = media.Log();
    Texts fresh(log.begin() + static_cast<std::ptrdiff_t>(std::min(m_mediaSeen, log.size())), log.end());
    m_mediaSeen = log.size();
    return fresh;
}

// 0xFFFFFFFF stands for no form or no surface; a 0x00RRGGBB pixel cannot have that value. The
// surface's origin is added because the window need not begin at the framebuffer's corner.
uint32_t LessonHarness::PixelAt(int x, int y) {
    lesson::frmLesson* form = LessonForm();
    if (!form)
        return 0xFFFFFFFF;
    base::Result<user::WindowSurface> surface = user::GetWindowSurface(form->hWnd());
    if (!surface)
        return 0xFFFFFFFF;
    return surface->framebuffer->Pixel(surface->origin.x + x, surface->origin.y + y);
}

// Fixture pictures are a single flat colour worked out from group and name, so one pixel inside a
// picture can be compared with this.
uint32_t LessonHarness::ColourOf(const std::string& group, const std::string& name) {
    return user::PixelFromColorRef(screenfixtures::PictureColour(group, name));
}

// Apart from the media graphs, which belong to this harness's `media`, these are process-wide
// totals. Compare two counts taken at the same point of a pass rather than one count with zero.
LiveResources LessonHarness::CountLiveResources() const {
    LiveResources live;
    live.memoryBlocks = base::GlobalBlockCount();
    live.gdiObjects = gdi::ObjectTable().Count();
    live.deviceContexts = gdi::ContextTable().Count();
    live.windows = WindowsUnder(0);
    live.mediaGraphs = media.GraphsAlive();
    live.openFiles = mm::mmioOpenCount();
    live.openRecordsets = db::OpenRecordsetCount();
    return live;
}

} // namespace lessonfixtures
