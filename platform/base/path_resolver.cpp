/*
 * Turns Windows-style path strings into paths of this machine, using a process-wide table of drive
 * mount points guarded by one mutex. ResolvePath normalises the separators, replaces a drive
 * prefix with its mount point, then walks the components from the left, each looked up in the
 * folder resolved so far. An exact name costs one lstat, and the folder is scanned only when that
 * fails. The drive table must therefore be filled before a path with a drive letter is resolved.
 * ClassifyPath stands apart: it looks only at the text and touches neither the disk nor the table.
 */
#include "platform/base/path_resolver.h"

#include "platform/base/code_page.h"
#include "platform/base/hresult.h"

#include <array>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace base {
namespace {

// Slot 0 is A and slot 25 is Z. An empty optional means the letter is unmapped; hold the mutex for
// each access to mountPoints.
struct DriveTable {
    std::mutex mutex;
    std::array<std::optional<std::string>, 26> mountPoints;
};

// A function-local static is built on first use, under the language's own guard, so callers that
// run during static initialisation find a constructed table.
DriveTable& Drives() {
    static DriveTable table;
    return table;
}

// Both cases share a slot: 'd' and 'D' give 3.
std::optional<size_t> DriveIndex(char letter) {
    if (letter >= 'A' && letter <= 'Z')
        return static_cast<size_t>(letter - 'A');
    if (letter >= 'a' && letter <= 'z')
        return static_cast<size_t>(letter - 'a');
    return std::nullopt;
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// An empty prefix adds no slash, which keeps a relative path relative; a prefix ending in a slash
// gets no second one, so "/" and "a" give "/a".
std::string Join(const std::string& prefix, std::string_view component) {
    if (prefix.empty())
        return std::string(component);
    std::string joined = prefix;
    if (joined.back() != '/')
        joined += '/';
    joined.append(component);
    return joined;
}

// lstat does not follow links, so a dangling symbolic link counts as present. Any failure, such as
// a folder that may not be searched, counts as absent.
bool Exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// The entry of folder that equals component without regard to case; the smallest by byte
// order when there are several.
std::optional<std::string> FindIgnoringCase(const std::string& folder, std::string_view component) {
    // An empty folder stands for the start of a relative path, hence ".". The deleter closes the
    // directory on every return.
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.empty() ? "." : folder.c_str()),
                                                  ::closedir);
    if (!directory)
        return std::nullopt;
    std::string wanted = UpperCaseUtf8(component);
    std::optional<std::string> best;
    while (dirent* entry = ::readdir(directory.get())) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (UpperCaseUtf8(name) != wanted)
            continue;
        // name points into the entry, which the next readdir may overwrite, so the best match is
        // kept as a copy.
        if (!best || name < *best)
            best = std::string(name);
    }
    return best;
}

// Empty pieces are dropped, so "/a//b/" gives "a" and "b". The views point into the caller's text,
// which must outlive them unchanged.
std::vector<std::string_view> SplitComponents(std::string_view path) {
    std::vector<std::string_view> components;
    size_t start = 0;
    // After the last piece start becomes size + 1, which ends the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

} // namespace

PathKind ClassifyPath(std::string_view text) {
    if (!text.empty() && text.front() == '/')
        return PathKind::Local;
    // A scheme: a letter, then letters, digits, "+", "-" or ".", then ":". One letter before the
    // colon is a drive, not a scheme.
    size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2 || !IsAsciiLetter(text[0]))
        return PathKind::CallerRule;
    for (size_t i = 1; i < colon; ++i) {
        char c = text[i];
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.')
            return PathKind::CallerRule;
    }
    return PathKind::Url;
}

bool SetDriveMountPoint(char letter, std::string mountPoint) {
    std::optional<size_t> index = DriveIndex(letter);
    if (!index)
        return false;
    DriveTable& table = Drives();
    std::lock_guard lock(table.mutex);
    table.mountPoints[*index] = std::move(mountPoint);
    return true;
}

void ClearDriveMountPoint(char letter) {
    std::optional<size_t> index = DriveIndex(letter);
    if (!index)
        return;
    DriveTable& table = Drives();
    std::lock_guard lock(table.mutex);
    table.mountPoints[*index].reset();
}

// One lock covers the whole sweep, so no other thread sees a half-cleared table.
void ClearDriveMountPoints() {
    DriveTable& table = Drives();
    std::lock_guard lock(table.mutex);
    for (auto& mountPoint : table.mountPoints)
        mountPoint.reset();
}

// Returns a copy made under the lock, so later changes to the table do not affect it.
std::optional<std::string> DriveMountPoint(char letter) {
    std::optional<size_t> index = DriveIndex(letter);
    if (!index)
        return std::nullopt;
    DriveTable& table = Drives();
    std::lock_guard lock(table.mutex);
    return table.mountPoints[*index];
}

// The old mapping is read in the initialiser list, before the body overwrites it. Guards nested on
// one letter must end in reverse order for the first mapping to come back.
ScopedDriveMountPoint::ScopedDriveMountPoint(char letter, std::string mountPoint)
    : m_letter(letter), m_previous(DriveMountPoint(letter)) {
    SetDriveMountPoint(letter, std::move(mountPoint));
}

ScopedDriveMountPoint::~ScopedDriveMountPoint() {
    if (m_previous)
        SetDriveMountPoint(m_letter, std::move(*m_previous));
    else
        ClearDriveMountPoint(m_letter);
}

// With D mounted at "/mnt/cd" and a folder "videos" on it, "D:\VIDEOS" becomes "D:/VIDEOS";
// "/mnt/cd/VIDEOS" is absent, the scan finds "videos", and the result is "/mnt/cd/videos".
Result<std::string> ResolvePath(std::string_view path) {
    if (path.empty())
        return Failure{STG_E_PATHNOTFOUND};
    std::string slashed(path);
    for (char& c : slashed) {
        if (c == '\\')
            c = '/';
    }
    // rest and the components cut from it are views into slashed, so slashed must not change from
    // here on.
    std::string_view rest = slashed;
    std::string resolved;
    if (rest.size() >= 2 && IsAsciiLetter(rest[0]) && rest[1] == ':') {
        std::optional<std::string> mountPoint = DriveMountPoint(rest[0]);
        // An empty mount point is refused like a missing one; joining onto it would yield a path
        // relative to the working folder.
        if (!mountPoint || mountPoint->empty())
            return Failure{STG_E_PATHNOTFOUND};
        resolved = std::move(*mountPoint);
        rest.remove_prefix(2);
    } else if (rest.front() == '/') {
        resolved = "/";
    }

    std::vector<std::string_view> components = SplitComponents(rest);
    size_t index = 0;
    for (; index < components.size(); ++index) {
        std::string_view component = components[index];
        std::string exact = Join(resolved, component);
        if (component == "." || component == ".." || Exists(exact)) {
            resolved = std::move(exact);
            continue;
        }
        std::optional<std::string> match = FindIgnoringCase(resolved, component);
        // Nothing below a missing component can be looked up, so the search stops here and index
        // marks where the unmatched tail begins.
        if (!match)
            break;
        resolved = Join(resolved, *match);
    }
    // The first missing component and everything after it stay as given.
    for (; index < components.size(); ++index)
        resolved = Join(resolved, components[index]);

    // SplitComponents lost the trailing separator, so it is put back, unless resolved already ends
    // in one, as "/" does.
    if (slashed.back() == '/' && (resolved.empty() || resolved.back() != '/'))
        resolved += '/';
    return resolved;
}

} // namespace base
