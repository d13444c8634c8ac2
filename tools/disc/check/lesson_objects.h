#pragma once
// The objects the lesson player and the tips popup fetch for the rows: each in the group it is
// fetched from while its segment plays. Graphics and texts named by events come from "LCOM"
// when their row says exactly that, else from the segment's group; the heading and every help
// text from the segment's group; the background from "MCOM"; the bars' pictures from "LCOM";
// a tip's pictures and texts from the group of each segment whose event opens it. Hover help
// (the tutorial lesson at step 2 of each segment) needs a Helps row and text for every help
// number on the screen: the lesson's controls and the overlays step 2 shows.

#include "tools/disc/check/lesson_walk.h"
#include "tools/disc/check/problems.h"
#include "tools/disc/content/content_rows.h"
#include "tools/disc/content/library_plan.h"

#include <array>
#include <cstdint>

namespace disc {

// The help numbers of the lesson screen's own controls, as designed.
constexpr std::array<int32_t, 14> kLessonHelpNumbers = {5000, 5001, 5002, 5003, 5004, 5005, 5006,
                                                        5007, 5008, 5009, 5020, 5030, 5040, 5050};
// Added to a help number to form its HelpID.
constexpr int32_t kHoverHelpBase = 990000;
constexpr int64_t kTutorialLessonID = 99;
constexpr int64_t kNextLessonOverlayID = 1;

void CheckLessonObjects(const LessonPlays& plays, const ContentRows& rows, const LibraryPlan& plan,
                        Problems& problems);

} // namespace disc
