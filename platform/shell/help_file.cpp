/*
 * Picks one page from a help folder and hands its absolute path to the launcher. The page must be
 * a regular file before anything is launched.
 */
#include "platform/shell/help_file.h"

#include "platform/base/path_resolver.h"
#include "platform/shell/shell_errors.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace shell {

namespace {

bool IsFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The opener gets an absolute path, whatever folder it starts in.
std::string Absolute(const std::string& path) {
    // When realpath fails, the path goes on as it was given.
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

} // namespace

base::Result<void> OpenHelpFile(std::string_view helpFile, HelpCommand command, uint32_t context,
                                Launcher& launcher) {
    base::Result<std::string> folder = base::ResolvePath(helpFile);
    if (!folder.Ok() || !IsFolder(*folder))
        return base::Failure{kHelpFileMissing};
    std::string base = *folder;
    // An empty path has already failed IsFolder, so there is a last character to look at.
    if (base.back() != '/')
        base += '/';
    // With the folder "/help" and context 12 the topic is "/help/12.html"; when that is no file,
    // page stays "/help/index.html".
    std::string page = base + "index.html";
    if (command == HelpCommand::Context) {
        const std::string topic = base + std::to_string(context) + ".html";
        if (IsFile(topic))
            page = topic;
    }
    if (!IsFile(page))
        return base::Failure{kHelpFileMissing};
    return launcher.Launch({kOpenerProgram, Absolute(page)}, "");
}

} // namespace shell
