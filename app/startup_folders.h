#pragma once
// The folders start-up fixes: the application folder AppDir, the media root MediaRoot and the
// folder of the asset library file. Folders are written as the system writes them and always
// end in "\"; files in them are found through the path resolver (drive letters, backslashes,
// names without regard to case). None of these follows the error convention.
//
// Interface thread only.

#include "app/program_state.h"
#include "app/startup_environment.h"

#include <string>
#include <string_view>

namespace app {

// The development marker: when the program's folder holds it, the program runs on the test
// folder beside its own (SetAppDirectory). The executable "tavelin" never counts as one.
inline constexpr const char* kProjectMarkerFile = "TAVELIN.project";
// Any file matching "VIDEOS\*.*" in AppDir makes AppDir the media root.
inline constexpr const char* kMediaFolder = "VIDEOS";
inline constexpr const char* kDiscVolumeLabel = "TAVELIN";
inline constexpr const char* kLibraryFile = "TavLib.Lib";

// AppDir := the program's folder, trimmed of blanks and ending in "\" (call it P); when P holds
// the marker file, P without its last three characters followed by "TEST\" instead
// ("C:\WORK\EX\" gives "C:\WORK\TEST\").
void SetAppDirectory(ProgramState& state, StartupEnvironment& environment);

enum class MediaSearch {
    Found,
    NoCDROMDrive, // no media in AppDir and no CD-ROM drive
    NoDisc,       // CD-ROM drives, none holding the tutorial's disc
};

// MediaRoot := AppDir when AppDir's "VIDEOS" folder holds a file; otherwise the root ("E:\") of
// the first CD-ROM drive, in A to Z order, whose label upper-cased is "TAVELIN". A drive
// without a disc or a readable label is passed over. MediaRoot stays "" unless Found.
MediaSearch FindMediaDrive(ProgramState& state, StartupEnvironment& environment);

// Where the library file is read from: AppDir when it holds "TavLib.Lib", else MediaRoot.
std::string LibraryFolder(const ProgramState& state);

// Whether the Windows-style or local path names a file (a regular file, or a link to one).
bool FileExists(std::string_view path);

} // namespace app
