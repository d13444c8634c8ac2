#pragma once
// Building a disc folder from a content folder, as tavelin-disc does: read and parse everything,
// check the whole, and only then write the database, the library, the media (from the media
// cache, made where a recipe changed) and the program's files into a scratch folder that takes
// the old disc's place when whole. Nothing is written when the check fails.
//
// The folder it makes is both the program's folder and its media root:
//
//   TavDB.mdb  TavLib.Lib  VIDEOS/...  AUDIO/...  TavHelp.hlp/ ...  tavelin  lib*.so  .tavelin-disc

#include "tools/disc/library/disc_library.h"

#include "platform/base/result.h"

#include <string>
#include <vector>

namespace disc {

inline constexpr const char* kDatabaseFile = "TavDB.mdb";
inline constexpr const char* kLibraryFile = "TavLib.Lib";

struct DiscOptions {
    std::string contentFolder;
    std::string outFolder;
    // Empty: beside the disc folder, "<out>.media-cache".
    std::string mediaCacheFolder;
    // Where the program and libraries were built; empty copies none.
    std::string binariesFolder;
    Texts texts = Texts::Included;
    // Check the content and write nothing.
    bool checkOnly = false;
};

struct DiscReport {
    // Why the disc was not built: a parse error, or every problem the check found.
    std::vector<std::string> problems;
    // What was done: media made or taken from the cache, files copied or not built yet.
    std::vector<std::string> notes;
};

[[nodiscard]] base::Result<void> BuildDisc(const DiscOptions& options, DiscReport& report);

} // namespace disc
