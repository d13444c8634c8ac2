#pragma once
// The program-wide state of Tavelin: the lesson database connection, the settings, the flags and
// indexes every screen shares, and the recordset variables in which each reader leaves its rows
// so that any procedure of any screen can read the current row later. The program owns one
// ProgramState for its whole run; the lesson player's step chain and event list live beside it
// (lesson/lesson_state.h).
//
// Interface thread only; plain variables without locks. Flags start false, numbers 0, texts
// empty and objects unset; start-up sets what it owns.

#include "app/message_box.h"
#include "app/settings.h"
#include "platform/db/database.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace app {

// A library control of the start-up form. The form host defines it; the start-up form owns the
// three controls, and the program-wide variables below only refer to them.
class LibraryControl;

using RecordsetVariable = std::unique_ptr<db::Recordset>;

struct ProgramState {
    // messages must outlive the state.
    explicit ProgramState(MessageBox& messages) : Messages(&messages) {}

    MessageBox* Messages;

    // Outcome of the most recent procedure that follows the error convention.
    bool ErrorHappened = false;
    Settings settings;

    // The database engine, its first workspace and the open lesson database.
    std::unique_ptr<db::DBEngine> Engine;
    db::Workspace* LessonWorkspace = nullptr;
    std::unique_ptr<db::Database> LessonDB;
    // The query text built by the reader that ran last.
    std::string SQLText;

    std::string AppDir;
    std::string MediaRoot;
    LibraryControl* LibGeneral = nullptr;
    LibraryControl* LibMCom = nullptr;
    LibraryControl* LibLCom = nullptr;
    int32_t LastObjectSize = 0;
    bool Busy = false;
    bool FormLoading = false;
    int32_t CurrentLessonID = 0;
    int32_t CurrentLessonSegmentID = 0;
    int16_t StartLessonRequest = 0;
    int16_t StartRCRequest = 0;
    int16_t TipsEventIndex = 0;
    int16_t LessonMenuPage = 0;
    bool LessonMenuBuilt = false;
    int32_t CurrentPatternID = 0;
    std::string GlossaryMode;
    std::string TabHeadPrefix;
    std::string TabHeadSuffix;
    std::vector<std::string> TabHeadings;
    bool Paused = false;
    bool Playing = false;
    bool RCWaiting = false;
    bool VideoDragging = false;
    bool PopupShowing = false;
    int16_t MovieSlot = 0;

    // Recordset variables; each reader replaces what its variable held.
    RecordsetVariable rsSystem;
    RecordsetVariable rsLessons;
    RecordsetVariable rsLessonSegments;
    RecordsetVariable rsRepeatContinues;
    RecordsetVariable rsVideoClips;
    RecordsetVariable rsVideos;
    RecordsetVariable rsVideoEvents;
    RecordsetVariable rsGraphicLinks;
    RecordsetVariable rsGraphicOverlays;
    RecordsetVariable rsHelps;
    RecordsetVariable rsHelpText;
    RecordsetVariable rsGraphics;
    RecordsetVariable rsTextRTFs;
    RecordsetVariable rsAttract;
    RecordsetVariable rsAudioWAVClips;
    RecordsetVariable rsAudioWAVs;
    RecordsetVariable rsTips;
    RecordsetVariable rsTipVideoClips;
    RecordsetVariable rsTipVideos;
    RecordsetVariable rsTipTextRTFs;
    RecordsetVariable rsTipGraphics;
    RecordsetVariable rsSupplies;
    RecordsetVariable rsPatterns;
};

} // namespace app
