#include "app/screens/frm_startup.h"

#include "app/color_depth.h"
#include "app/lesson_database.h"
#include "app/startup_folders.h"
#include "app/startup_messages.h"
#include "app/system_table.h"
#include "platform/com/variant.h"
#include "platform/forms/screen.h"

#include <cstdio>

namespace app {

namespace {

constexpr const char* kLibraryKind = "KAVRO200LibCtl.KavroLib";
constexpr const char* kGeneralLibrary = "kliLibrary";
constexpr const char* kMenuLibrary = "kliLibraryMCom";
constexpr const char* kLessonLibrary = "kliLibraryLCom";

constexpr forms::ControlDeclaration kControls[] = {
    {kLibraryKind, kGeneralLibrary, forms::kNotInArray, forms::DesignPixels(0, 0, 36, 36), ""},
    {kLibraryKind, kMenuLibrary, forms::kNotInArray, forms::DesignPixels(40, 0, 36, 36), ""},
    {kLibraryKind, kLessonLibrary, forms::kNotInArray, forms::DesignPixels(80, 0, 36, 36), ""},
};
constexpr forms::FormDesign kDesign{"Tavelin", 1800, 600, false, 0x8000000F, kControls};

} // namespace

frmStartup::frmStartup(forms::Application& application, ProgramState& state, StartupEnvironment& environment)
    : Form(application), m_state(state), m_environment(environment) {}

frmStartup::~frmStartup() {
    for (LibraryControl** variable : {&m_state.LibGeneral, &m_state.LibMCom, &m_state.LibLCom}) {
        if (*variable == &m_libGeneral || *variable == &m_libMCom || *variable == &m_libLCom)
            *variable = nullptr;
    }
}

const forms::FormDesign& frmStartup::Design() const {
    return kDesign;
}

void frmStartup::Form_Load() {
    // The hourglass stays until the attract screen activates.
    App().Screen().SetMousePointer(forms::kPointerHourglass);
    m_state.TabHeadPrefix = kGlossaryHeadPrefix;
    m_state.TabHeadSuffix = kGlossaryHeadSuffix;
    if (!CheckColorDepth())
        return;
    ClearSharedFlags();
    SetAppDirectory(m_state, m_environment);
    if (!FindMedia())
        return;
    if (!OpenLessonDatabase())
        return;
    // A System table that cannot be read leaves the defaults; start-up goes on regardless.
    ReadSystemTable(m_state);
    m_libGeneral.Bind(Item(kGeneralLibrary).Ref());
    m_libMCom.Bind(Item(kMenuLibrary).Ref());
    m_libLCom.Bind(Item(kLessonLibrary).Ref());
    m_state.LibGeneral = &m_libGeneral;
    m_state.LibMCom = &m_libMCom;
    m_state.LibLCom = &m_libLCom;
    PointLibrariesAtFile();
    ShowAttract();
}

void frmStartup::ClearSharedFlags() {
    m_state.Paused = false;
    m_state.Playing = false;
    m_state.RCWaiting = false;
    m_state.Busy = false;
    m_state.FormLoading = false;
    m_state.VideoDragging = false;
    m_state.PopupShowing = false;
    m_state.MovieSlot = 0;
    m_state.StartLessonRequest = 0;
    m_state.StartRCRequest = 0;
}

bool frmStartup::CheckColorDepth() {
    if (GetColorDepth() >= kMinimumColorDepth)
        return true;
    App().MsgBox(kColorDepthMessage, forms::MessageBoxButtons::OkHelp, kStartupHelpFile,
                 kColorDepthHelpContext);
    App().End(1);
    return false;
}

bool frmStartup::FindMedia() {
    switch (FindMediaDrive(m_state, m_environment)) {
    case MediaSearch::Found:
        return true;
    case MediaSearch::NoCDROMDrive:
        Refuse(kNoCDROMDriveMessage);
        return false;
    case MediaSearch::NoDisc:
        // The search is not repeated: the user starts the program again with the disc in.
        Refuse(kInsertDiscMessage);
        return false;
    }
    return false;
}

bool frmStartup::OpenLessonDatabase() {
    base::Result<void> opened = OpenDatabaseFile(m_state);
    if (opened)
        return true;
    // Without its database the program has nothing to show: it says why and ends, rather than
    // running on without a window.
    Refuse(DatabaseOpenMessage(LessonDatabasePath(m_state), opened.Error()));
    return false;
}

void frmStartup::PointLibrariesAtFile() {
    const std::string libraryFile = LibraryFolder(m_state) + kLibraryFile;
    // A library file that cannot be opened is not told here: each library control reports it
    // when a screen asks it for an object.
    for (const char* name : {kGeneralLibrary, kMenuLibrary, kLessonLibrary}) {
        forms::Control& library = Item(name);
        (void)library.Put("LibraryFile", com::Variant::FromString(libraryFile));
        (void)library.Put("Preload", com::Variant::FromBool(true));
    }
}

void frmStartup::ShowAttract() {
    if (App().Forms(kAttractFormName).Show())
        return;
    // Nothing else would give the program a window.
    std::fprintf(stderr, "tavelin: the attract screen could not be shown; the program ends\n");
    App().End(1);
}

void frmStartup::Refuse(std::string_view message) {
    App().MsgBox(message);
    App().End(1);
}

} // namespace app
