#pragma once
// The lessons as the player walks them: each lesson's segments from FirstLessonSegmentID along
// NextLessonSegmentID, each segment's steps from FirstRepeatContinueID along
// NextRepeatContinueID (among the rows of that segment, as the player reads them), and each
// step's clip, file, events (by EventTime, then VideoEventID) and graphic links (by
// GraphicLinkID). What would stop the player on the way is a problem: a chain that names a
// missing row, loops or runs past its limit, a first step with a previous id, a clip without
// events or graphic links.

#include "tools/disc/check/problems.h"
#include "tools/disc/content/content_rows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace disc {

struct StepPlay {
    const ContentRow* step = nullptr;
    const ContentRow* clip = nullptr;
    const ContentRow* video = nullptr;
    std::vector<const ContentRow*> events;
    std::vector<const ContentRow*> graphicLinks;
};

struct SegmentPlay {
    const ContentRow* lesson = nullptr;
    const ContentRow* segment = nullptr;
    // The segment's KavroLibGroupName: the group of the general library while it plays.
    std::string group;
    std::vector<StepPlay> steps;
    // No segment follows in this lesson.
    bool lastOfLesson = false;
};

struct LessonPlays {
    std::vector<SegmentPlay> segments;
};

// -1 and null both mean "none" where the player takes them so.
constexpr int64_t kNone = -1;

LessonPlays WalkLessons(const ContentRows& rows, Problems& problems);

// The events of a clip in the order the player takes them: by EventTime, then VideoEventID.
std::vector<const ContentRow*> EventsOfClip(const ContentRows& rows, int64_t clipId);

} // namespace disc
