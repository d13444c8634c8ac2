/*
 * Sorts a path into local file or URL: ClassifyPath decides first, and only its CallerRule answer
 * falls through to IsLocalPath.
 */
#include "controls/frame_loader/load_path.h"

#include "platform/base/code_page.h"
#include "platform/base/path_resolver.h"

namespace controls {
namespace {

constexpr size_t kShortestUrl = 6;
constexpr size_t kLongestPath = 260;

} // namespace

// Length is tested before separators, so "a/b" is local despite its slash.
bool IsLocalPath(std::string_view ansiPath) {
    if (ansiPath.size() < kShortestUrl)
        return true;
    if (ansiPath.size() > kLongestPath)
        return false;
    if (ansiPath.find('/') != std::string_view::npos)
        return false;
    return ansiPath.find('\\') != std::string_view::npos;
}

LoadSource ClassifyLoadPath(std::string_view path) {
    switch (base::ClassifyPath(path)) {
    case base::PathKind::Url:
        return LoadSource::Url;
    case base::PathKind::Local:
        return LoadSource::LocalFile;
    case base::PathKind::CallerRule:
        break;
    }
    // Measured after conversion to one byte a character, so an "é" of two UTF-8 bytes counts once.
    return IsLocalPath(base::Windows1252FromUtf8(path)) ? LoadSource::LocalFile : LoadSource::Url;
}

std::string AnsiRoundTrip(std::string_view path) {
    return base::Utf8FromWindows1252(base::Windows1252FromUtf8(path));
}

} // namespace controls
