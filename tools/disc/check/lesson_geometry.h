#pragma once
// Where things stand on the lesson screen (pixels of its 640 x 480): no hover bubble covers the
// control it explains (the pointer would leave the control for the bubble and hide it again),
// every bubble lies on the screen, and no overlay covers the video window, which plays in a
// window of its own above the composed screen.

#include "tools/disc/check/lesson_walk.h"
#include "tools/disc/check/problems.h"
#include "tools/disc/content/content_rows.h"
#include "tools/disc/content/library_plan.h"

namespace disc {

void CheckLessonGeometry(const LessonPlays& plays, const ContentRows& rows, const LibraryPlan& plan,
                         Problems& problems);

} // namespace disc
