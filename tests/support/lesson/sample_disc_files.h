#pragma once
// The sample disc's database and library written from the content folder by the disc builder's
// own steps (the same bytes as the disc folder's TavDB.mdb and TavLib.Lib), and its videos as
// their recipes describe them, for tests that run the program on the disc with fake media. The
// content is checked first, as the builder checks it; no media file is made.
//
// No GoogleTest here.

#include "platform/base/result.h"

#include <string>
#include <vector>

namespace lessonfixtures {

// A video of the disc as its recipe makes it.
struct DiscVideo {
    std::string fileName;
    double durationSeconds = 0;
    int width = 0;
    int height = 0;
};

struct SampleDiscFiles {
    std::string databaseFile;
    std::string libraryFile;
    std::vector<DiscVideo> videos;
};

// Writes TavDB.mdb and TavLib.Lib into `outFolder` (which must exist). On failure `diagnostic`
// says why: a file that does not parse, every problem the check found, or a file not written.
[[nodiscard]] base::Result<SampleDiscFiles>
WriteSampleDiscFiles(const std::string& contentFolder, const std::string& outFolder, std::string& diagnostic);

} // namespace lessonfixtures
