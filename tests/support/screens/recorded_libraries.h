#pragma once
// The program's three library controls as the screen tests use them: each bound to a recording
// wrapper of the start-up form's own control, handed to the program state and given the library
// file with preloading, as the start-up form gives them.

#include "app/library_control.h"
#include "app/program_state.h"
#include "platform/forms/form.h"
#include "tests/support/screens/recording_library_control.h"

#include <memory>
#include <string>

namespace screenfixtures {

struct RecordedLibraries {
    app::LibraryControl general, mcom, lcom;
    HandOverLog handOvers;
    std::unique_ptr<RecordingLibraryControl> recordGeneral, recordMCom, recordLCom;

    // Afterwards the state's error flag says whether every control took the file.
    void BindLibraries(forms::Form& startup, app::ProgramState& state, const std::string& libraryFile);
    // The wrappers belong to the start-up form, so they go before the forms do.
    void ReleaseRecorders();
};

} // namespace screenfixtures
