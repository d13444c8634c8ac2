#include "tests/lesson/lesson_fixture.h"

#include "app/field_reads.h"
#include "app/procedure.h"
#include "platform/db/database.h"
#include "platform/db/password_setting.h"
#include "platform/user/framebuffer.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "platform/user/window_surface.h"
#include "tests/support/screens/screen_library.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace lessontest {

namespace {

constexpr int kSpaceKey = 32;

} // namespace

void LessonTest::SetUp() {
    forms::testing::SessionOptions options;
    options.libraryFolder = std::filesystem::path(KAVRO200_LIBRARY_PATH).parent_path();
    session = std::make_unique<forms::testing::HeadlessSession>(options);
    messageBox = std::make_unique<screenfixtures::FormsMessageBox>(App());
    state = std::make_unique<app::ProgramState>(*messageBox);
    state->settings.LessonDebug = true;
    state->settings.VideosDir = lessonfixtures::kVideosDir;
    state->MediaRoot = lessonfixtures::kMediaRoot;
    state->AppDir = "C:\\TAVELIN\\";
    graphs = std::make_unique<mediatest::FakeGraphFactory>(media);
    movie = std::make_unique<app::ActMovie>(*state, *graphs, app::ScreenTwips{}, movieDiagnostics);
    for (const char* file : {"L02A.AVI", "L02B.AVI", "L03.AVI", "L99.AVI"})
        media.AddFile(lessonfixtures::VideoPath(file), mediatest::FakeMediaFile{});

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

void LessonTest::TearDown() {
    for (const std::string& failure : session->Failures())
        ADD_FAILURE() << failure;
    recorder.reset();
    // The wrappers belong to the start-up form; the forms go before the state they use.
    recordGeneral.reset();
    recordMCom.reset();
    recordLCom.reset();
    session.reset();
    movie.reset();
    state.reset();
}

void LessonTest::Restart() {
    TearDown();
    rows = lessonfixtures::kStandardRows;
    library = lessonfixtures::LessonLibrary::Standard();
    media = mediatest::FakeMedia();
    script = screenfixtures::StandInScript();
    lessonState = lesson::LessonState();
    handOvers.Clear();
    whileTipsShow = nullptr;
    lessonFormsMade = 0;
    m_messagesSeen = 0;
    m_mediaSeen = 0;
    SetUp();
}

void LessonTest::Open() {
    const std::string database = folder.File("TavDB.mdb");
    std::string diagnostic;
    ASSERT_TRUE(dbfixture::WriteDatabase(database, dbfixture::ProjectSchemaText(), rows,
                                         dbfixture::FixturePassword(), diagnostic))
        << diagnostic;
    auto opened = db::Workspace().OpenDatabase(database, db::Access::Exclusive,
                                               db::ConnectStringFor(dbfixture::FixturePassword()));
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    state->LessonDB = std::move(*opened);
    const std::string libraryFile = folder.File("TavLib.Lib");
    const std::string written = library.WriteTo(libraryFile);
    ASSERT_TRUE(written.empty()) << written;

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
    ASSERT_TRUE(App().Forms("frmStartup").Load());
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
        bound->SetLibraryFile(procedure, libraryFile);
        bound->SetPreload(procedure, true);
    }
    // As the attract screen and the lesson menu leave them.
    mcom.SetGroupName(procedure, "MCOM");
    lcom.SetGroupName(procedure, "LCOM");
    ASSERT_FALSE(state->ErrorHappened);
    ASSERT_TRUE(App().Forms("frmLessMenu").Show());
    session->Run();
    recorder = std::make_unique<lessonfixtures::CallRecorder>(App(), lesson::kLessonFormName, handOvers);
    recorder->WatchLibrary(*recordGeneral, "LibGeneral");
    recorder->WatchLibrary(*recordMCom, "LibMCom");
    recorder->WatchLibrary(*recordLCom, "LibLCom");
    ASSERT_TRUE(TakeMessages().empty());
    (void)TakeMediaCalls();
}

bool LessonTest::StartLesson(int32_t lessonID) {
    state->CurrentLessonID = lessonID;
    lesson::frmLesson* form = App().Forms(lesson::kLessonFormName).As<lesson::frmLesson>();
    if (!form) {
        ADD_FAILURE() << "the lesson form is not registered";
        return false;
    }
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
    EXPECT_TRUE(App().Forms(lesson::kLessonFormName).Show());
    state->Busy = false;
    session->Run();
    return true;
}

lesson::frmLesson& LessonTest::Lesson() {
    forms::FormSlot& slot = App().Forms(lesson::kLessonFormName);
    EXPECT_TRUE(slot.IsLoaded()) << "the lesson form is not loaded";
    auto* form = dynamic_cast<lesson::frmLesson*>(slot.IsLoaded() ? slot.Loaded() : slot.Instance());
    if (!form) {
        ADD_FAILURE() << "the lesson form is not registered";
        std::abort();
    }
    return *form;
}

forms::Control& LessonTest::Control(const std::string& name, int16_t index) {
    return Lesson().Item(name, index);
}

int16_t LessonTest::FrameOf(int16_t button) {
    base::Result<com::Variant> frame = Control("kimButton", button).Get("CurrentFrame");
    return frame ? frame->AsI2() : int16_t{-1};
}

bool LessonTest::IsVisible(const std::string& name, int16_t index) {
    return Control(name, index).Visible();
}

std::string LessonTest::TagOf(const std::string& name, int16_t index) {
    return Control(name, index).Tag();
}

int32_t LessonTest::ZLevelOf(const std::string& name, int16_t index) {
    base::Result<com::Variant> z = Control(name, index).Get("ZLevel");
    return z ? z->AsI4() : -99999;
}

int32_t LessonTest::BarValue(const std::string& bar, const char* property) {
    base::Result<com::Variant> value = Control(bar).Get(property);
    return value ? value->AsI4() : -99999;
}

size_t LessonTest::IndexOf(const std::string& call, size_t from) const {
    const Texts& calls = Calls();
    for (size_t i = from; i < calls.size(); ++i)
        if (calls[i] == call)
            return i;
    return calls.size();
}

size_t LessonTest::CountOf(const std::string& call) const {
    return static_cast<size_t>(std::count(Calls().begin(), Calls().end(), call));
}

void LessonTest::SetEvents(const std::vector<Event>& events) {
    ASSERT_TRUE(lessonState.VideoEventList.Resize(static_cast<int64_t>(events.size())).Ok());
    int index = 1;
    for (const Event& event : events) {
        **lessonState.VideoEventList.Element(index) =
            lesson::VideoEvent{900 + index, "event", 1, event.time, event.type, event.id, false};
        ++index;
    }
    recorder->Clear();
}

void LessonTest::RunFor(uint64_t ms) {
    session->Run(ms);
}

bool LessonTest::RunToClipEnd(uint64_t withinMs) {
    return session->RunUntil([this] { return state->RCWaiting; }, withinMs);
}

void LessonTest::Click(const std::string& control, int16_t index) {
    ASSERT_TRUE(session->Click(Lesson(), control, index)) << control << "(" << index << ")";
    session->Run();
}

void LessonTest::ClickAt(int x, int y) {
    ASSERT_TRUE(session->ClickForm(Lesson(), x, y));
    session->Run();
}

void LessonTest::PressSpace() {
    session->PressKey(kSpaceKey);
    session->Run();
}

Texts LessonTest::TakeMessages() {
    Texts texts = session->MessageBoxes().Texts();
    Texts fresh(texts.begin() + static_cast<std::ptrdiff_t>(std::min(m_messagesSeen, texts.size())),
                texts.end());
    m_messagesSeen = texts.size();
    return fresh;
}

Texts LessonTest::TakeMediaCalls() {
    const std::vector<std::string>& log = media.Log();
    Texts fresh(log.begin() + static_cast<std::ptrdiff_t>(std::min(m_mediaSeen, log.size())), log.end());
    m_mediaSeen = log.size();
    return fresh;
}

uint32_t LessonTest::PixelAt(int x, int y) {
    base::Result<user::WindowSurface> surface = user::GetWindowSurface(Lesson().hWnd());
    if (!surface)
        return 0xFFFFFFFF;
    return surface->framebuffer->Pixel(surface->origin.x + x, surface->origin.y + y);
}

uint32_t LessonTest::ColourOf(const std::string& group, const std::string& name) {
    return user::PixelFromColorRef(screenfixtures::PictureColour(group, name));
}

} // namespace lessontest
