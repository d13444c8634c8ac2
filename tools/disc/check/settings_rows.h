#pragma once
// The System table's settings: each key the program knows once, none it does not know (start-up
// would show "System Table record not handled" on every run), values the program can take, and
// the media folders the disc lays its files in.

#include "tools/disc/check/problems.h"
#include "tools/disc/content/content_rows.h"

#include <string>

namespace disc {

void CheckSettingsRows(const ContentRows& rows, Problems& problems);

// The media folders as the program builds its paths: VIDEOSDIR and AUDIOSDIR trimmed and
// upper-cased, "VIDEOS" and "AUDIO" when a row is missing.
struct MediaFolders {
    std::string videos = "VIDEOS";
    std::string audio = "AUDIO";
};
MediaFolders DiscMediaFolders(const ContentRows& rows);

} // namespace disc
