#pragma once
// The settings of the database's System table, as the program-wide variables that hold them.
// A default-constructed Settings holds the defaults; LessonDebug is false until the System
// table is read, so a failure while the database opens shows no message.

#include <cstdint>
#include <string>

namespace app {

struct Settings {
    // Diagnostic messages on (LESSONDEBUG).
    bool LessonDebug = false;
    // Media folders (VIDEOSDIR, AUDIOSDIR, GRAPHICSDIR, TEXTRTFSDIR, BUNDLESDIR, TEXTTXTSDIR):
    // trimmed, upper-cased, ending in "\".
    std::string VideosDir;
    std::string AudiosDir;
    std::string GraphicsDir;
    std::string TextRTFsDir;
    std::string BundlesDir;
    std::string TextTXTsDir;
    // VERSION and SOURCESURL: trimmed, case kept.
    std::string VersionText;
    std::string SourcesURL;
    // CDVOLUMELABEL: trimmed, upper-cased.
    std::string CDVolumeLabel;
    // NOGRAPHICID, NOTEXTID: whole numbers.
    int32_t NoGraphicID = -1;
    int32_t NoTextID = -1;
    // RCWAITTIME: stored in seconds, kept in milliseconds.
    int32_t RCWaitTime = 5000;
};

} // namespace app
