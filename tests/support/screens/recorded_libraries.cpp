/*
 * Puts a recording wrapper between each of the start-up form's three library controls and the
 * program state, then gives all three the same library file. The wrappers share one log, so
 * hand-overs from different libraries appear in it in the order they happened.
 */
#include "tests/support/screens/recorded_libraries.h"

#include "app/procedure.h"

namespace screenfixtures {

void RecordedLibraries::BindLibraries(forms::Form& startup, app::ProgramState& state,
                                      const std::string& libraryFile) {
    recordGeneral = std::make_unique<RecordingLibraryControl>(startup.Item("kliLibrary"), handOvers);
    recordMCom = std::make_unique<RecordingLibraryControl>(startup.Item("kliLibraryMCom"), handOvers);
    recordLCom = std::make_unique<RecordingLibraryControl>(startup.Item("kliLibraryLCom"), handOvers);
    general.Bind(recordGeneral->Ref());
    mcom.Bind(recordMCom->Ref());
    lcom.Bind(recordLCom->Ref());
    state.LibGeneral = &general;
    state.LibMCom = &mcom;
    state.LibLCom = &lcom;
    app::Procedure procedure(state);
    for (app::LibraryControl* bound : {&general, &mcom, &lcom}) {
        bound->SetLibraryFile(procedure, libraryFile);
        bound->SetPreload(procedure, true);
    }
}

// Only the wrappers go; handOvers stays, so a test can still read the log afterwards.
void RecordedLibraries::ReleaseRecorders() {
    recordGeneral.reset();
    recordMCom.reset();
    recordLCom.reset();
}

} // namespace screenfixtures
