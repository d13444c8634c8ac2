#include "tests/support/lesson/lesson_harness.h"

#include "app/field_reads.h"
#include "app/procedure.h"
#include "platform/base/global_memory.h"
#include "platform/db/database.h"
#include "platform/db/password_setting.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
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

size_t WindowsUnder(user::HWND parent) {
    size_t count = 0;
    for (user::HWND child : user::GetChildWindows(parent))
        count += 1 + WindowsUnder(child);
    return count;
}

} // namespace

std::string Describe(const LiveResources& resources) {
    return "blocks " + std::to_string(resources.memoryBlocks) + ", GDI objects " +
           std::to_string(resources.gdiObjects) + ", contexts " + std::to_string(resources.deviceContexts) +
           ", windows " + std::to_string(resources.windows) + ", graphs " +
           std::to_string(resources.mediaGraphs);
}

LessonHarness::LessonHarness(forms::testing::SessionOptions options) : sessionOptions(std::move(options)) {
    Start();
}

LessonHarness::~LessonHarness() {
    (void)Stop();
}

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
    for (const char* file : {"L02A.AVI", "L02B.AVI", "L03.AVI", "L99.AVI"})
        media.AddFile(VideoPath(file), mediatest::FakeMediaFile{});

    // The lesson menu unloads the lesson and the tips screen whenever it becomes active.
    script.onActivate["frmLessMenu"] = [this](forms::Form&) {
        App().Forms(lesson::kLessonFormName).Unload();
        App().Forms("frmTips").Unload();
    };
    script.onActivate["frmTips"] = [this](forms::Form& tips) {
        if (whileTipsShow)
            whileTipsShow(tips);
        tips.Hide();
    };
}

Texts LessonHarness::Stop() {
    if (!session)
        return {};
    Texts failures = session->Failures();
    recorder.reset();
    // The wrappers belong to the start-up form; the forms go before the state they use.
    recordGeneral.reset();
    recordMCom.reset();
    recordLCom.reset();
    session.reset();
    movie.reset();
    state.reset();
    return failures;
}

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
    lessonFormsMade = 0;
    m_messagesSeen = 0;
    m_mediaSeen = 0;
    Start();
    return failures;
}

std::string LessonHarness::Open() {
    std::string database = databaseFile;
    std::string password = db::DatabasePassword();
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
    if (libraryPath.empty()) {
        libraryPath = folder.File("TavLib.Lib");
        const std::string written = library.WriteTo(libraryPath);
        if (!written.empty())
            return "the fixture library: " + written;
    }

    App().Register("frmStartup", [](forms::Application& application) {
        return std::make_unique<screenfixtures::StartupStandIn>(application);
    });
    for (const char* name : {"frmLessMenu", "frmTips"})
        App().Register(name, [this](forms::Application& application) {
            return std::make_unique<screenfixtures::StandInForm>(application, script);
        });
    App().Register(lesson::kLessonFormName,
                   [this](forms::Application& application) -> std::unique_ptr<forms::Form> {
                       ++lessonFormsMade;
                       return std::make_unique<lesson::frmLesson>(application, *state, lessonState, *movie);
                   });
    if (!App().Forms("frmStartup").Load())
        return "the start-up stand-in does not load";
    forms::Form& startup = *App().Forms("frmStartup").Loaded();
    recordGeneral =
        std::make_unique<screenfixtures::RecordingLibraryControl>(startup.Item("kliLibrary"), handOvers);
    recordMCom =
        std::make_unique<screenfixtures::RecordingLibraryControl>(startup.Item("kliLibraryMCom"), handOvers);
    recordLCom =
        std::make_unique<screenfixtures::RecordingLibraryControl>(startup.Item("kliLibraryLCom"), handOvers);
    general.Bind(recordGeneral->Ref());
    mcom.Bind(recordMCom->Ref());
    lcom.Bind(recordLCom->Ref());
    state->LibGeneral = &general;
    state->LibMCom = &mcom;
    state->LibLCom = &lcom;
    app::Procedure procedure(*state);
    for (app::LibraryControl* bound : {&general, &mcom, &lcom}) {
        bound->SetLibraryFile(procedure, libraryPath);
        bound->SetPreload(procedure, true);
    }
    // As the attract screen and the lesson menu leave them.
    mcom.SetGroupName(procedure, "MCOM");
    lcom.SetGroupName(procedure, "LCOM");
    if (state->ErrorHappened)
        return "the library controls do not take the library " + libraryPath;
    if (!App().Forms("frmLessMenu").Show())
        return "the lesson menu stand-in does not show";
    session->Run();
    recorder = std::make_unique<CallRecorder>(App(), lesson::kLessonFormName, handOvers);
    recorder->WatchLibrary(*recordGeneral, "LibGeneral");
    recorder->WatchLibrary(*recordMCom, "LibMCom");
    recorder->WatchLibrary(*recordLCom, "LibLCom");
    Texts messages = TakeMessages();
    if (!messages.empty())
        return "a message while opening: " + messages.front();
    (void)TakeMediaCalls();
    return {};
}

std::string LessonHarness::AddVideosOfDatabase(mediatest::FakeMediaFile file) {
    if (!state->LessonDB)
        return "no database is open";
    auto videos = state->LessonDB->OpenRecordset("SELECT * FROM Videos");
    if (!videos)
        return "the Videos table: error " + std::to_string(videos.Error());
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

bool LessonHarness::StartLesson(int32_t lessonID) {
    state->CurrentLessonID = lessonID;
    lesson::frmLesson* form = App().Forms(lesson::kLessonFormName).As<lesson::frmLesson>();
    if (!form)
        return false;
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
    state->Busy = false;
    session->Run();
    return shown;
}

lesson::frmLesson* LessonHarness::LessonForm() {
    forms::FormSlot& slot = App().Forms(lesson::kLessonFormName);
    return dynamic_cast<lesson::frmLesson*>(slot.IsLoaded() ? slot.Loaded() : slot.Instance());
}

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

bool LessonHarness::RunToClipEnd(uint64_t withinMs) {
    return session->RunUntil([this] { return state->RCWaiting; }, withinMs);
}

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

void LessonHarness::PressSpace() {
    session->PressKey(kSpaceKey);
    session->Run();
}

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

uint32_t LessonHarness::PixelAt(int x, int y) {
    lesson::frmLesson* form = LessonForm();
    if (!form)
        return 0xFFFFFFFF;
    base::Result<user::WindowSurface> surface = user::GetWindowSurface(form->hWnd());
    if (!surface)
        return 0xFFFFFFFF;
    return surface->framebuffer->Pixel(surface->origin.x + x, surface->origin.y + y);
}

uint32_t LessonHarness::ColourOf(const std::string& group, const std::string& name) {
    return user::PixelFromColorRef(screenfixtures::PictureColour(group, name));
}

LiveResources LessonHarness::CountLiveResources() const {
    LiveResources live;
    live.memoryBlocks = base::GlobalBlockCount();
    live.gdiObjects = gdi::ObjectTable().Count();
    live.deviceContexts = gdi::ContextTable().Count();
    live.windows = WindowsUnder(0);
    live.mediaGraphs = media.GraphsAlive();
    return live;
}

} // namespace lessonfixtures
