#include "app/startup_folders.h"

#include "app/folder_text.h"
#include "platform/base/code_page.h"
#include "platform/base/path_resolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace app {

namespace {

// The test folder that a development run redirects to.
constexpr const char* kTestFolder = "TEST\\";
// How many characters of the program's folder the redirect drops ("EX\").
constexpr size_t kRedirectDropped = 3;

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Whether "<folder>\*.*" matches a file: any regular file of the folder. Sub-folders never
// match, nor do hidden files (a leading dot), as a listing of ordinary files has it.
bool FolderHoldsAFile(std::string_view folder) {
    base::Result<std::string> resolved = base::ResolvePath(folder);
    if (!resolved)
        return false;
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(resolved->c_str()), ::closedir);
    if (!directory)
        return false;
    std::string prefix = *resolved;
    if (prefix.back() != '/')
        prefix += '/';
    while (dirent* entry = ::readdir(directory.get())) {
        if (entry->d_name[0] == '.')
            continue;
        if (IsRegularFile(prefix + entry->d_name))
            return true;
    }
    return false;
}

} // namespace

bool FileExists(std::string_view path) {
    base::Result<std::string> resolved = base::ResolvePath(path);
    return resolved && IsRegularFile(*resolved);
}

void SetAppDirectory(ProgramState& state, StartupEnvironment& environment) {
    const std::string programFolder = AddTrailingBackslash(environment.ProgramFolder());
    if (!FileExists(programFolder + kProjectMarkerFile)) {
        state.AppDir = programFolder;
        return;
    }
    const size_t kept = programFolder.size() > kRedirectDropped ? programFolder.size() - kRedirectDropped : 0;
    state.AppDir = programFolder.substr(0, kept) + kTestFolder;
}

MediaSearch FindMediaDrive(ProgramState& state, StartupEnvironment& environment) {
    state.MediaRoot.clear();
    if (FolderHoldsAFile(state.AppDir + kMediaFolder)) {
        state.MediaRoot = state.AppDir;
        return MediaSearch::Found;
    }
    const std::string drives = environment.GetCDROMDrives();
    if (drives.empty())
        return MediaSearch::NoCDROMDrive;
    for (char letter : drives) {
        base::Result<std::string> label = environment.GetVolumeLabel(std::string(1, letter));
        if (!label)
            continue;
        if (base::UpperCaseUtf8(*label) == kDiscVolumeLabel) {
            state.MediaRoot = std::string(1, letter) + ":\\";
            return MediaSearch::Found;
        }
    }
    return MediaSearch::NoDisc;
}

std::string LibraryFolder(const ProgramState& state) {
    return FileExists(state.AppDir + kLibraryFile) ? state.AppDir : state.MediaRoot;
}

} // namespace app
