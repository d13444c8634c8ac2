#pragma once
// The lesson player's readers (the reader family of app/reader_family.h): each takes its key,
// clears ErrorHappened, builds SQLText, opens it on LessonDB into its recordset variable, and on
// an empty result sets ErrorHappened and, only when LessonDebug is on, shows its message followed
// by the key. None of them touches a control, so ReadLesson may run before the lesson screen
// exists (the lesson menu and the glossary call it first).
//
// Interface thread only.

#include "app/program_state.h"
#include "app/reader_family.h"

#include <cstdint>

namespace lesson {

extern const app::ReaderQuery kReadLesson;
extern const app::ReaderQuery kReadLessonSegment;
extern const app::ReaderQuery kReadRepeatContinueRecords;
extern const app::ReaderQuery kReadVideoClip;
extern const app::ReaderQuery kReadVideo;
extern const app::ReaderQuery kReadVideoEventRecords;
extern const app::ReaderQuery kReadGraphicLinks;
extern const app::ReaderQuery kReadGraphicOverlay;
extern const app::ReaderQuery kReadHelp;

inline constexpr const char* kNoGraphicLinkMessage = "There is no GraphicLinks record for GraphicLinkID: ";

void ReadLesson(app::ProgramState& state, int32_t LessonID);                       // rsLessons
void ReadLessonSegment(app::ProgramState& state, int32_t LessonSegmentID);         // rsLessonSegments
void ReadRepeatContinueRecords(app::ProgramState& state, int32_t LessonSegmentID); // rsRepeatContinues
void ReadVideoClip(app::ProgramState& state, int32_t VideoClipID);                 // rsVideoClips
void ReadVideo(app::ProgramState& state, int32_t VideoID);                         // rsVideos
void ReadVideoEventRecords(app::ProgramState& state, int32_t VideoClipID);         // rsVideoEvents
void ReadGraphic(app::ProgramState& state, int32_t GraphicID);                     // rsGraphics
void ReadTextRTF(app::ProgramState& state, int32_t TextRTFID);                     // rsTextRTFs
void ReadGraphicLinks(app::ProgramState& state, int32_t VideoClipID);              // rsGraphicLinks
void ReadGraphicOverlay(app::ProgramState& state, int32_t GraphicOverlayID);       // rsGraphicOverlays

// The Helps row into rsHelps and, when it exists, the TextRTFs row of its TextRTFID into
// rsHelpText; each missing row has its own message.
void ReadHelp(app::ProgramState& state, int32_t HelpID);

// Runs no query: moves rsGraphicLinks to its first row and finds the first row whose
// GraphicLinkID equals the key, which stays current. No match sets ErrorHappened and, when
// LessonDebug is on, shows kNoGraphicLinkMessage and the key.
void FindGraphicLink(app::ProgramState& state, int32_t GraphicLinkID);

} // namespace lesson
