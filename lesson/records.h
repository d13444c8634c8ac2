#pragma once
// The lesson player's in-memory records and its special values.
//
// RepeatContinue is one step of the current segment, VideoEvent one timed event of the current
// clip; their fields are the table fields of the same names, in this order.

#include <array>
#include <cstdint>
#include <string>

namespace lesson {

struct RepeatContinue {
    int32_t RepeatContinueID = 0;
    std::string Name;
    std::string Title;
    int32_t LessonID = 0;
    int32_t LessonSegmentID = 0;
    int32_t PreviousRepeatContinueID = 0;
    int32_t NextRepeatContinueID = 0;
    int32_t VideoClipID = 0;
};

struct VideoEvent {
    int32_t VideoEventID = 0;
    std::string Name;
    int32_t VideoClipID = 0;
    // Seconds of file time: the row's EventTime plus the clip's InTime, so it compares directly
    // with the movie position.
    double EventTime = 0;
    int32_t EventType = 0;
    int32_t EventID = 0;
    // Set once the event has been carried out.
    bool Fired = false;
};

// Limits of RCChain and VideoEventList.
inline constexpr int MaxRepeatContinues = 100;
inline constexpr int MaxVideoEvents = 1000;

// -1 in a first, next or previous id field: none.
inline constexpr int32_t NoID = -1;
// The tutorial lesson: keeps its tool tips, has hover help, its intro step goes on by itself.
inline constexpr int32_t TutorialLessonID = 99;
// In the tutorial lesson, step 1 of this segment continues into step 2 without waiting.
inline constexpr int32_t TutorialIntroSegmentID = 9901;
// Lessons from this id up, except the tutorial, lose their tool tips when the form loads.
inline constexpr int32_t ToolTipsDroppedFromLessonID = 4;
// The overlay shown while Continue moves into the next lesson.
inline constexpr int32_t NextLessonOverlayID = 1;
// Graphics that previous and next graphic pass over.
inline constexpr std::array<int32_t, 2> SkippedGraphicIDs = {1, 10};
// Added to a control's help number to form its HelpID.
inline constexpr int32_t HoverHelpBase = 990000;

} // namespace lesson
