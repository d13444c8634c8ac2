/*
 * Turns the linked rows into the order in which the player meets them. WalkLessons follows each
 * lesson's chain of segments, WalkSteps a segment's chain of steps, and PlayStep gathers the clip,
 * video, events and graphic links of one step. The result points into the rows and copies none, so
 * the ContentRows must outlive it and stay unchanged. A broken chain is reported and cut short,
 * and the checks that use the result then see just the part before the break.
 */
#include "tools/disc/check/lesson_walk.h"

#include <algorithm>
#include <set>

namespace disc {
namespace {

constexpr size_t kMaxSteps = 100;
constexpr size_t kMaxEvents = 1000;

std::string Id(int64_t value) {
    return std::to_string(value);
}

// Keeps the table's order. A null field equals no value, so rows without the column's value are
// left out.
std::vector<const ContentRow*> RowsWhere(const ContentRows& rows, std::string_view table,
                                         std::string_view column, int64_t value) {
    std::vector<const ContentRow*> found;
    for (const ContentRow& row : rows.Rows(table)) {
        if (WholeField(row, column) == value)
            found.push_back(&row);
    }
    return found;
}

StepPlay PlayStep(const ContentRows& rows, const ContentRow& step, Problems& problems) {
    StepPlay play;
    play.step = &step;
    const std::optional<int64_t> clipId = WholeField(step, "VideoClipID");
    play.clip = clipId ? rows.Find("VideoClips", "VideoClipID", *clipId) : nullptr;
    // The step is returned without events but still takes its place in the chain, so the numbers
    // of the steps after it do not shift.
    if (!play.clip)
        return play; // The reference check names the missing clip.
    if (std::optional<int64_t> videoId = WholeField(*play.clip, "VideoID"))
        play.video = rows.Find("Videos", "VideoID", *videoId);
    play.events = EventsOfClip(rows, *clipId);
    if (play.events.empty())
        problems.Add(play.clip->name, "has no VideoEvents rows, so its step cannot start");
    // The events are reported but all kept, so the later checks still see them.
    if (play.events.size() > kMaxEvents)
        problems.Add(play.clip->name, "has more than 1000 VideoEvents rows");
    play.graphicLinks = RowsWhere(rows, "GraphicLinks", "VideoClipID", *clipId);
    std::stable_sort(
        play.graphicLinks.begin(), play.graphicLinks.end(), [](const ContentRow* a, const ContentRow* b) {
            return WholeField(*a, "GraphicLinkID").value_or(0) < WholeField(*b, "GraphicLinkID").value_or(0);
        });
    if (play.graphicLinks.empty())
        problems.Add(play.clip->name, "has no GraphicLinks rows, so its step cannot start");
    return play;
}

void WalkSteps(const ContentRows& rows, SegmentPlay& play, Problems& problems) {
    // Only steps of this segment may be followed; a chain that leads into another segment's step
    // is reported as broken below.
    const int64_t segmentId = WholeField(*play.segment, "LessonSegmentID").value_or(kNone);
    const std::vector<const ContentRow*> candidates =
        RowsWhere(rows, "RepeatContinues", "LessonSegmentID", segmentId);
    std::optional<int64_t> id = WholeField(*play.segment, "FirstRepeatContinueID");
    if (!id || *id == kNone) {
        problems.Add(play.segment->name, "FirstRepeatContinueID is -1: the segment has no step to start");
        return;
    }
    while (id && *id != kNone) {
        // Tested before a step is added, so a chain of exactly 100 passes. It also ends a loop
        // such as 7, 8, 7, which would otherwise run for ever; the steps gathered so far are kept.
        if (play.steps.size() == kMaxSteps) {
            problems.Add(play.segment->name, "its step chain runs past 100 steps (does it loop?)");
            return;
        }
        const ContentRow* step = nullptr;
        for (const ContentRow* candidate : candidates) {
            if (WholeField(*candidate, "RepeatContinueID") == *id) {
                step = candidate;
                break;
            }
        }
        if (!step) {
            problems.Add(play.segment->name, "its step chain names RepeatContinues " + Id(*id) +
                                                 ", which is not a step of this segment");
            return;
        }
        play.steps.push_back(PlayStep(rows, *step, problems));
        id = WholeField(*step, "NextRepeatContinueID");
    }
    // There is a first step here: the loop was entered with a real id, and each way it can fail
    // returns before this line. A null previous id is reported as well, since it does not equal
    // kNone.
    const std::optional<int64_t> previous = WholeField(*play.steps.front().step, "PreviousRepeatContinueID");
    if (previous != kNone)
        problems.Add(play.steps.front().step->name,
                     "is the first step of its segment but its PreviousRepeatContinueID is " +
                         (previous ? Id(*previous) : std::string("null")));
}

} // namespace

// Sorts by time, then by VideoEventID, reading nulls as 0. Two events at 2.0 with ids 5 and 6 play
// in that order, which CheckEvents needs to match hides with their shows.
std::vector<const ContentRow*> EventsOfClip(const ContentRows& rows, int64_t clipId) {
    std::vector<const ContentRow*> events = RowsWhere(rows, "VideoEvents", "VideoClipID", clipId);
    std::stable_sort(events.begin(), events.end(), [](const ContentRow* a, const ContentRow* b) {
        const double timeA = RealField(*a, "EventTime").value_or(0);
        const double timeB = RealField(*b, "EventTime").value_or(0);
        if (timeA != timeB)
            return timeA < timeB;
        return WholeField(*a, "VideoEventID").value_or(0) < WholeField(*b, "VideoEventID").value_or(0);
    });
    return events;
}

LessonPlays WalkLessons(const ContentRows& rows, Problems& problems) {
    LessonPlays plays;
    // Covers all lessons together, while visited below starts anew for each lesson. Two lessons
    // may therefore share a segment, which gets a play under each, but one lesson may not come
    // back to it.
    std::set<const ContentRow*> reached;
    for (const ContentRow& lesson : rows.Rows("Lessons")) {
        std::set<int64_t> visited;
        std::optional<int64_t> segmentId = WholeField(lesson, "FirstLessonSegmentID");
        while (segmentId && *segmentId != kNone) {
            if (!visited.insert(*segmentId).second) {
                problems.Add(lesson.name, "its segments loop back to LessonSegments " + Id(*segmentId));
                break;
            }
            const ContentRow* segment = rows.Find("LessonSegments", "LessonSegmentID", *segmentId);
            if (!segment)
                break; // The reference check names the missing segment.
            reached.insert(segment);
            SegmentPlay play;
            play.lesson = &lesson;
            play.segment = segment;
            play.group = TextField(*segment, "KavroLibGroupName").value_or("");
            WalkSteps(rows, play, problems);
            segmentId = WholeField(*segment, "NextLessonSegmentID");
            // Has to be set before the play is moved into the list. It stays false when the next
            // segment is named but missing or already visited, so the overlay for the next lesson
            // is not checked after a broken chain.
            play.lastOfLesson = !segmentId || *segmentId == kNone;
            plays.segments.push_back(std::move(play));
        }
    }
    for (const ContentRow& segment : rows.Rows("LessonSegments")) {
        // Compared by address, which works because Find and Rows give pointers and references to
        // the same stored rows.
        if (!reached.count(&segment))
            problems.Add(segment.name, "is reached from no lesson");
    }
    return plays;
}

} // namespace disc
