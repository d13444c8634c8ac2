#pragma once
// Turns the Windows-style paths the system builds ("D:\VIDEOS\LESSON1.MPG", upper-case names,
// backslashes, drive letters) into paths of this machine. A backslash becomes a slash, a drive
// letter becomes the mount point the shell layer found for it, and each component is looked up
// as given first and, only when that exact name is absent, without regard to case (the code
// page's case mapping, so "É" matches "é").
//
// Whether a string is a path at all is decided first: a string with a scheme is a URL, one with a
// leading "/" is a local POSIX path, and every other string is left to the caller's own rule.

#include "platform/base/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace base {

enum class PathKind {
    // "file://...", "http://...", "https://..." and any other scheme of two or more characters.
    Url,
    // An absolute POSIX path.
    Local,
    // Neither: the caller's own rule decides (a loader's IsLocalPath, for instance).
    CallerRule,
};
PathKind ClassifyPath(std::string_view text);

// The drive-letter table. Program-wide, since drives are one for the whole process; the shell
// layer fills it when it finds the optical drives and the application folder. Thread-safe.
// Letters are taken without regard to case; anything but A-Z is refused (false).
bool SetDriveMountPoint(char letter, std::string mountPoint);
void ClearDriveMountPoint(char letter);
void ClearDriveMountPoints();
std::optional<std::string> DriveMountPoint(char letter);

// Maps a drive for the lifetime of the guard and puts back what was there before (tests).
class ScopedDriveMountPoint {
public:
    ScopedDriveMountPoint(char letter, std::string mountPoint);
    ~ScopedDriveMountPoint();
    ScopedDriveMountPoint(const ScopedDriveMountPoint&) = delete;
    ScopedDriveMountPoint& operator=(const ScopedDriveMountPoint&) = delete;

private:
    char m_letter;
    std::optional<std::string> m_previous;
};

// The path of this machine for a Windows-style or POSIX path. Components are matched from the
// left; once one is missing, it and the rest are kept as given (the result then names nothing,
// and opening it fails as "not found"). Of several names that match a component without regard
// to case, the smallest by byte order wins, so the answer does not depend on directory order.
// A relative path is matched against the working folder and stays relative. "." and ".." are
// kept as components. A trailing separator is kept.
// Fails with STG_E_PATHNOTFOUND for an empty path and for a drive letter that has no mount point.
[[nodiscard]] Result<std::string> ResolvePath(std::string_view path);

} // namespace base
