/*
 * Fetches database rows for the shell's screens. Each reader pairs one constant query with one
 * recordset variable of ProgramState and leaves the building, opening and empty check to
 * RunReader. Callers must test ErrorHappened before they run another reader, since the next one
 * clears it. The nested namespaces keep readers of the same name apart: inside tips, ReadGraphic
 * and kReadGraphic mean the popup's own, which fill rsTipGraphics and not rsGraphics.
 */
#include "app/readers.h"

namespace app {

// The pieces are joined as they stand: a prefix that ends in a blank followed by a key that
// starts with one gives two blanks before WHERE.
const ReaderQuery kReadGraphic{"SELECT * FROM Graphics ", " WHERE GraphicID = ", "",
                               "There is no Graphics record for GraphicID: "};
// The constants have external linkage only because the header declares them extern first;
// otherwise a const at namespace scope would be private to its source file.
const ReaderQuery kReadTextRTF{"SELECT * FROM TextRTFs ", " WHERE TextRTFID = ", "",
                               "There is no TextRTF record for TextRTFID: "};

void ReadGraphic(ProgramState& state, int32_t GraphicID) {
    RunReader(state, kReadGraphic, GraphicID, state.rsGraphics);
}

void ReadTextRTF(ProgramState& state, int32_t TextRTFID) {
    RunReader(state, kReadTextRTF, TextRTFID, state.rsTextRTFs);
}

namespace attract {

// A whole-table query: key and order stay empty and the reader passes no id, so the prefix is the
// full statement, its ORDER BY included.
const ReaderQuery kReadAttract{"SELECT * FROM Attract ORDER BY ShowTime", "", "",
                               "There is no Attract records."};
const ReaderQuery kReadAudioWAVClips{"SELECT * FROM AudioWAVClips", "", "",
                                     "There are no AudioWAVClips records."};
// The condition sits in the prefix here, so key is empty although an id is given; an id of 12
// still lands right after "AudioWAVID = ".
const ReaderQuery kReadAudioWAV{"SELECT * FROM AudioWAVs WHERE AudioWAVID = ", "", "",
                                "There is no AudioWAVs record for clip: "};

void ReadAttract(ProgramState& state) {
    RunReader(state, kReadAttract, std::nullopt, state.rsAttract);
}

void ReadAudioWAVClips(ProgramState& state) {
    RunReader(state, kReadAudioWAVClips, std::nullopt, state.rsAudioWAVClips);
}

void ReadAudioWAV(ProgramState& state, int32_t AudioWAVID) {
    RunReader(state, kReadAudioWAV, AudioWAVID, state.rsAudioWAVs);
}

} // namespace attract

namespace tips {

// Sequence orders the rows that share a TipID. The order piece needs its leading blank to stay
// apart from the id: for 7 the text ends in "WHERE TipID = 7 ORDER BY TipID, Sequence".
const ReaderQuery kReadTips{"SELECT * FROM Tips ", " WHERE TipID = ", " ORDER BY TipID, Sequence",
                            "There is no Tips record for TipID: "};
const ReaderQuery kReadVideoClip{"SELECT * FROM VideoClips ", " WHERE VideoClipID = ", "",
                                 "There is no VideoClips record for VideoClipID: "};
const ReaderQuery kReadVideo{"SELECT * FROM Videos ", " WHERE VideoID = ", "",
                             "There is no Videos record for VideoID: "};
const ReaderQuery kReadTextRTF{"SELECT * FROM TextRTFs ", " WHERE TextRTFID = ", "",
                               "There is no TextRTF record for TextRTFID: "};
// The popup's own copy says "Graphic" where the others say "Graphics".
const ReaderQuery kReadGraphic{"SELECT * FROM Graphics ", " WHERE GraphicID = ", "",
                               "There is no Graphic record for GraphicID: "};

void ReadTips(ProgramState& state, int32_t TipID) {
    RunReader(state, kReadTips, TipID, state.rsTips);
}

void ReadVideoClip(ProgramState& state, int32_t VideoClipID) {
    RunReader(state, kReadVideoClip, VideoClipID, state.rsTipVideoClips);
}

void ReadVideo(ProgramState& state, int32_t VideoID) {
    RunReader(state, kReadVideo, VideoID, state.rsTipVideos);
}

void ReadTextRTF(ProgramState& state, int32_t TextRTFID) {
    RunReader(state, kReadTextRTF, TextRTFID, state.rsTipTextRTFs);
}

void ReadGraphic(ProgramState& state, int32_t GraphicID) {
    RunReader(state, kReadGraphic, GraphicID, state.rsTipGraphics);
}

} // namespace tips

namespace pages {

const ReaderQuery kReadSupplies{"SELECT * FROM Supplies ",
                                " WHERE SupplyID = ", " ORDER BY SupplyID, Sequence",
                                "There is no Supplies record for SupplyID: "};
const ReaderQuery kReadPatterns{"SELECT * FROM Patterns ",
                                " WHERE PatternID = ", " ORDER BY PatternID, Sequence",
                                "There is no Patterns record for PatternID: "};

// An id without rows leaves rsSupplies set but at Eof, with ErrorHappened true.
void ReadSupplies(ProgramState& state, int32_t SupplyID) {
    RunReader(state, kReadSupplies, SupplyID, state.rsSupplies);
}

void ReadPatterns(ProgramState& state, int32_t PatternID) {
    RunReader(state, kReadPatterns, PatternID, state.rsPatterns);
}

} // namespace pages

} // namespace app
