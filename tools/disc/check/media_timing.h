#pragma once
// Times and files: every Videos and AudioWAVs row names a recipe of the media folder of the
// right kind (videos at the 320 x 240 the lesson's and the tips' video places hold), every clip
// lies inside its file (0 <= InTime < OutTime <= the file's length), every video event inside
// its clip (0 <= EventTime <= OutTime - InTime), and every attract picture before the music ends.

#include "tools/disc/check/problems.h"
#include "tools/disc/content/disc_content.h"

namespace disc {

constexpr gdi::Size kVideoFrameSize{320, 240};

void CheckMediaTiming(const DiscContent& content, Problems& problems);

} // namespace disc
