/*
 * Runs the screens under test inside a headless program that is built afresh for each test.
 * SetUp() prepares the state, the fake media and a table of form factories, but opens nothing, so
 * a test can still change them. Open() then turns them into files on disk, registers the forms and
 * binds the library controls of the start-up form. After that Show(), Click() and MovePointer()
 * drive the program and let it run, while the Take functions and pixel readers report what came of
 * it. TearDown() takes everything apart in the order the references between the objects require.
 */
#include "tests/app/screens/screens_fixture.h"

#include "app/procedure.h"
#include "app/screens/frm_attract.h"
#include "app/screens/frm_main_menu.h"
#include "app/screens/frm_options.h"
#include "app/screens/frm_the_end.h"
#include "app/screens/frm_web_warn.h"
#include "platform/db/database.h"
#include "platform/db/password_setting.h"
#include "platform/user/framebuffer.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "platform/user/window_surface.h"

#include <cstdlib>
#include <filesystem>

namespace screenstest {

// The rows hang together by their numbers: AudioWAVID 7 joins the clip to its file, and GraphicID
// 11 and 12 join the attract pictures to Graphics. The file name must match kMusicPath, which is
// MediaRoot, AudiosDir and this name put together.
const char* const kDefaultRows = R"(
table AudioWAVClips
row AudioWAVID=7 InTime=0 OutTime=3
table AudioWAVs
row AudioWAVID=7 FileName="ATTRACT.WAV"
table Attract
row ShowTime=0 GraphicID=11 WipeInType=0 WipeInSpeed=0
row ShowTime=1.5 GraphicID=12 WipeInType=3 WipeInSpeed=40
table Graphics
row GraphicID=11 KavroLibGroupName="MM" KavroLibObjectName="AT01"
row GraphicID=12 KavroLibGroupName="MM" KavroLibObjectName="AT02"
row GraphicID=13 KavroLibGroupName="MM" KavroLibObjectName="AT03"
row GraphicID=14 KavroLibGroupName="MM" KavroLibObjectName="AT04"
)";

namespace {

constexpr const char* kStandIns[] = {"frmPatMenu", "frmSupplies", "frmLessMenu", "frmGlossary",
                                     "frmLesson",  "frmPattern",  "frmTips"};

} // namespace

// The order matters: the message box needs the session's application, the state refers to the
// message box, and the movie refers to the state and the graph factory.
void ScreensTest::SetUp() {
    forms::testing::SessionOptions options;
    options.libraryFolder = std::filesystem::path(KAVRO200_LIBRARY_PATH).parent_path();
    session = std::make_unique<forms::testing::HeadlessSession>(options);
    messageBox = std::make_unique<screenfixtures::FormsMessageBox>(App());
    state = std::make_unique<app::ProgramState>(*messageBox);
    state->settings.LessonDebug = true;
    state->settings.AudiosDir = "AUDIOS\\";
    state->settings.SourcesURL = kSourcesURL;
    state->AppDir = kAppDir;
    state->MediaRoot = "D:\\";
    graphs = std::make_unique<mediatest::FakeGraphFactory>(media);
    movie = std::make_unique<app::ActMovie>(*state, *graphs, app::ScreenTwips{}, movieDiagnostics);
    mediatest::FakeMediaFile music;
    // The music has no picture, so its video size is zero.
    music.videoWidth = 0;
    music.videoHeight = 0;
    media.AddFile(kMusicPath, music);
    schema = dbfixture::ProjectSchemaText();
    rows = kDefaultRows;

    // The factories capture the fixture and look up state, movie and script only when a form is
    // made. They are kept in a map, so a test can replace an entry by name until Open() registers
    // them.
    for (const char* name : kStandIns)
        factories[name] = [this](forms::Application& application) {
            return std::make_unique<screenfixtures::StandInForm>(application, script);
        };
    factories["frmStartup"] = [](forms::Application& application) {
        return std::make_unique<screenfixtures::StartupStandIn>(application);
    };
    factories["frmAttract"] = [this](forms::Application& application) {
        return std::make_unique<app::frmAttract>(application, *state, *movie);
    };
    factories["frmMainMenu"] = [this](forms::Application& application) {
        return std::make_unique<app::frmMainMenu>(application, *state);
    };
    factories["frmOptions"] = [this](forms::Application& application) {
        return std::make_unique<app::frmOptions>(application, *state);
    };
    factories["frmWebWarn"] = [this](forms::Application& application) {
        return std::make_unique<app::frmWebWarn>(application, *state);
    };
    factories["frmTheEnd"] = [this](forms::Application& application) {
        return std::make_unique<app::frmTheEnd>(application, *state);
    };
}

void ScreensTest::TearDown() {
    // Failures gathered by the session are passed on to gtest while the session still exists.
    for (const std::string& failure : session->Failures())
        ADD_FAILURE() << failure;
    // The forms go before the state they use.
    ReleaseRecorders();
    // The recorders are let go first because they wrap controls of the start-up form, which goes
    // with the session. The movie follows before the state it refers to.
    session.reset();
    movie.reset();
    state.reset();
}

// An ASSERT that fails here leaves only this function, not the test that called it.
void ScreensTest::Open() {
    const std::string database = folder.File("TavDB.mdb");
    std::string diagnostic;
    ASSERT_TRUE(dbfixture::WriteDatabase(database, schema, rows, dbfixture::FixturePassword(), diagnostic))
        << diagnostic;
    // The password must be the one the file was written with just above.
    auto opened = db::Workspace().OpenDatabase(database, db::Access::Exclusive,
                                               db::ConnectStringFor(dbfixture::FixturePassword()));
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    state->LessonDB = std::move(*opened);
    const std::string libraryFile = folder.File("TavLib.Lib");
    // An empty text means the file was written; otherwise it is the reason.
    const std::string written = library.WriteTo(libraryFile);
    ASSERT_TRUE(written.empty()) << written;

    for (auto& [name, factory] : factories)
        App().Register(name, factory);
    // Loaded but not shown: only its library controls are needed, and the library file has to
    // exist before they are bound to it.
    ASSERT_TRUE(App().Forms("frmStartup").Load());
    BindLibraries(Loaded("frmStartup"), *state, libraryFile);
    // The attract screen selects the common menu group once for the whole run.
    app::Procedure procedure(*state);
    mcom.SetGroupName(procedure, "MCOM");
    ASSERT_FALSE(state->ErrorHappened);
    ASSERT_TRUE(TakeMessages().empty());
}

// Calls TearDown() and SetUp() through the virtual functions, so a derived fixture's additions are
// made again. Schema, rows and settings return to their defaults, but the library keeps the
// pictures a test added or removed.
void ScreensTest::Restart() {
    TearDown();
    handOvers.Clear();
    script = screenfixtures::StandInScript();
    media = mediatest::FakeMedia();
    // The new session starts with no message boxes, so the count of those already seen starts
    // again too.
    m_messagesSeen = 0;
    SetUp();
}

// Has to return a reference even after a failure. For a form that is not loaded it records the
// failure and hands back the slot's instance so the test can go on; it aborts only where there is
// no form at all.
forms::Form& ScreensTest::Loaded(const std::string& name) {
    forms::FormSlot& slot = App().Forms(name);
    EXPECT_TRUE(slot.IsLoaded()) << name << " is not loaded";
    // A form that is not loaded answers every call of its controls with a failure.
    forms::Form* form = slot.IsLoaded() ? slot.Loaded() : slot.Instance();
    if (!form) {
        ADD_FAILURE() << "no form is registered as " << name;
        std::abort();
    }
    return *form;
}

forms::Form& ScreensTest::Show(const std::string& name) {
    EXPECT_TRUE(App().Forms(name).Show());
    session->Run();
    return Loaded(name);
}

void ScreensTest::Click(forms::Form& form, const std::string& control, int16_t index) {
    // Moves the program's clock on by a second before the click, so timers that fall due in that
    // second run first.
    session->Run(1000);
    ASSERT_TRUE(session->Click(form, control, index)) << control << "(" << index << ")";
    session->Run();
}

void ScreensTest::MovePointer(forms::Form& form, int x, int y) {
    user::POINT point{x, y};
    // The input layer takes screen coordinates, so the client point is converted first.
    ASSERT_TRUE(user::ClientToScreen(form.hWnd(), &point));
    user::InjectMouseMove(point);
    session->Run();
}

Texts ScreensTest::TakeMessages() {
    Texts texts = session->MessageBoxes().Texts();
    // Skips the texts already reported: with 2 seen and 5 shown, the last 3 are returned. The
    // limit keeps the start inside the list should it ever be shorter than the count.
    Texts fresh(texts.begin() + static_cast<std::ptrdiff_t>(std::min(m_messagesSeen, texts.size())),
                texts.end());
    m_messagesSeen = texts.size();
    return fresh;
}

Texts ScreensTest::TakeObjects() {
    // Copied first, since Clear() empties the record.
    Texts taken = handOvers.objects;
    handOvers.Clear();
    return taken;
}

uint32_t ScreensTest::PixelAt(forms::Form& form, int x, int y) {
    base::Result<user::WindowSurface> surface = user::GetWindowSurface(form.hWnd());
    if (!surface)
        return 0xFFFFFFFF;
    // The surface's origin is where the window's client area begins in the framebuffer: with
    // origin (10, 20), client point (3, 4) is read at (13, 24). The 0xFFFFFFFF returned without a
    // surface cannot equal a 0x00RRGGBB colour.
    return surface->framebuffer->Pixel(surface->origin.x + x, surface->origin.y + y);
}

uint32_t ScreensTest::ColourOf(const std::string& group, const std::string& name) {
    // A COLORREF keeps red in its lowest byte, so it is converted to the framebuffer's order
    // before the two are compared.
    return user::PixelFromColorRef(screenfixtures::PictureColour(group, name));
}

std::vector<uint32_t> ScreensTest::ScreenPixels(forms::Form& form) {
    base::Result<user::WindowSurface> surface = user::GetWindowSurface(form.hWnd());
    if (!surface)
        return {};
    const user::Framebuffer& pixels = *surface->framebuffer;
    // Copies the whole framebuffer, without regard to the origin, so later drawing does not change
    // the snapshot.
    return std::vector<uint32_t>(pixels.Pixels(), pixels.Pixels() + static_cast<size_t>(pixels.Width()) *
                                                                        static_cast<size_t>(pixels.Height()));
}

int16_t ScreensTest::FrameOf(forms::Form& form, int16_t button) {
    base::Result<com::Variant> frame = form.Item("kimButton", button).Get("CurrentFrame");
    // -1 stands for a frame that could not be read, which no real frame number matches.
    return frame ? frame->AsI2() : int16_t{-1};
}

} // namespace screenstest
