#pragma once
// frmStartup: the program's first form, loaded and never shown. Its load runs the whole start-up
// of the program in a fixed order: the hourglass, the glossary heading texts, the colour-depth
// check, the shared flags cleared, the application folder, the media root (the application
// folder or the tutorial's CD-ROM), the lesson database, the System table's settings, the three
// library controls pointed at the asset library file, and the attract screen shown. It then stays
// loaded and hidden for the whole run as the host of the three library controls that LibGeneral,
// LibMCom and LibLCom refer to.
//
// Start-up ends the program, with status 1 after its message, when the display has fewer than 16
// bits per pixel, when there is no media folder and no CD-ROM drive, when no drive holds the
// tutorial's disc, and when the lesson database does not open. A System table that cannot be
// read, or a library file that is missing, does not stop it.
//
// Interface thread only.

#include "app/library_control.h"
#include "app/program_state.h"
#include "app/startup_environment.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <string_view>

namespace app {

inline constexpr const char* kStartupFormName = "frmStartup";
inline constexpr const char* kAttractFormName = "frmAttract";
inline constexpr const char* kGlossaryHeadPrefix = "-- ";
inline constexpr const char* kGlossaryHeadSuffix = " --";

class frmStartup final : public forms::Form {
public:
    // state and environment must outlive the form.
    frmStartup(forms::Application& application, ProgramState& state, StartupEnvironment& environment);
    // The program-wide library variables are let go with the controls they refer to.
    ~frmStartup() override;

    const forms::FormDesign& Design() const override;
    void Form_Load() override;

private:
    void ClearSharedFlags();
    // Each answers false when it has ended the program.
    bool CheckColorDepth();
    bool FindMedia();
    bool OpenLessonDatabase();
    void PointLibrariesAtFile();
    void ShowAttract();
    // The refusal's message, then the program's end with status 1.
    void Refuse(std::string_view message);

    ProgramState& m_state;
    StartupEnvironment& m_environment;
    LibraryControl m_libGeneral;
    LibraryControl m_libMCom;
    LibraryControl m_libLCom;
};

} // namespace app
