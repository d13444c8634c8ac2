#pragma once
// The readers of the shell's screens. Each takes the id of the row or rows to fetch (the attract
// screen's two whole-table readers take nothing), leaves the rows in its recordset variable and
// the outcome in ErrorHappened (reader_family.h). The lesson player's readers are in
// lesson/lesson_readers.h.

#include "app/program_state.h"
#include "app/reader_family.h"

#include <cstdint>

namespace app {

// Shared by the attract screen, the supplies and pattern pages and the lesson player.
extern const ReaderQuery kReadGraphic; // rsGraphics
extern const ReaderQuery kReadTextRTF; // rsTextRTFs
void ReadGraphic(ProgramState& state, int32_t GraphicID);
void ReadTextRTF(ProgramState& state, int32_t TextRTFID);

namespace attract {
extern const ReaderQuery kReadAttract;
extern const ReaderQuery kReadAudioWAVClips;
extern const ReaderQuery kReadAudioWAV;
void ReadAttract(ProgramState& state);                      // rsAttract
void ReadAudioWAVClips(ProgramState& state);                // rsAudioWAVClips
void ReadAudioWAV(ProgramState& state, int32_t AudioWAVID); // rsAudioWAVs
} // namespace attract

// The tips popup's own readers, into its own variables, so that opening a tip leaves the
// lesson's current rows alone.
namespace tips {
extern const ReaderQuery kReadTips;
extern const ReaderQuery kReadVideoClip;
extern const ReaderQuery kReadVideo;
extern const ReaderQuery kReadTextRTF;
extern const ReaderQuery kReadGraphic;
void ReadTips(ProgramState& state, int32_t TipID);            // rsTips
void ReadVideoClip(ProgramState& state, int32_t VideoClipID); // rsTipVideoClips
void ReadVideo(ProgramState& state, int32_t VideoID);         // rsTipVideos
void ReadTextRTF(ProgramState& state, int32_t TextRTFID);     // rsTipTextRTFs
void ReadGraphic(ProgramState& state, int32_t GraphicID);     // rsTipGraphics
} // namespace tips

// The supplies and pattern pages.
namespace pages {
extern const ReaderQuery kReadSupplies;
extern const ReaderQuery kReadPatterns;
void ReadSupplies(ProgramState& state, int32_t SupplyID);  // rsSupplies
void ReadPatterns(ProgramState& state, int32_t PatternID); // rsPatterns
} // namespace pages

} // namespace app
