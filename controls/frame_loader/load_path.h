#pragma once
// Where a frame loader takes its bytes from: a local file read whole, or a URL downloaded.
//
// A string with a scheme ("file://", "http://", ...) is a URL and one with a leading "/" is a
// local POSIX path. Every other string is decided by the loader's own rule, IsLocalPath: an empty
// path or one shorter than 6 characters is local; one longer than 260 characters is a URL; one
// holding "/" is a URL; else one holding "\" is local; anything else is a URL. So "C:\PICS\A.BMP"
// and "a.bmp" are local, while "photo.gif" and "pics/a.bmp" go to the URL fetcher (which refuses
// them for want of a scheme).
//
// Paths are measured in the system's ANSI code page (Windows-1252), one byte a character.

#include <string>
#include <string_view>

namespace controls {

// The loader's own rule, over Windows-1252 bytes.
bool IsLocalPath(std::string_view ansiPath);

enum class LoadSource { LocalFile, Url };

// The source of a path (UTF-8): the scheme and leading-slash rule first, then IsLocalPath.
LoadSource ClassifyLoadPath(std::string_view path);

// The path as the loader uses it: passed through the ANSI code page, so a character that the code
// page cannot hold becomes "?" (UTF-8 again, for the file system and the URL fetcher).
std::string AnsiRoundTrip(std::string_view path);

} // namespace controls
