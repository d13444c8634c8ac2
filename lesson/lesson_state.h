#pragma once
// The lesson player's program-wide variables beside app::ProgramState (which holds the lesson
// and segment ids, the glossary requests, TipsEventIndex and the recordsets): the step chain of
// the current segment and the event list of the current clip.
//
// Interface thread only.

#include "lesson/one_based_list.h"
#include "lesson/records.h"

#include <cstdint>

namespace lesson {

using RepeatContinueChain = OneBasedList<RepeatContinue, MaxRepeatContinues>;
using VideoEventArray = OneBasedList<VideoEvent, MaxVideoEvents>;

struct LessonState {
    // Index into RCChain of the step being played.
    int16_t CurrentRC = 0;
    // Number of elements of RCChain.
    int16_t RCCount = 0;
    bool LoadingRC = false;
    // The segment's steps in play order (the chain from FirstRepeatContinueID).
    RepeatContinueChain RCChain;
    // The clip's events by EventTime, then VideoEventID; its count is its upper bound.
    VideoEventArray VideoEventList;
};

} // namespace lesson
