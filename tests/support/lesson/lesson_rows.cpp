/*
 * Holds the standard lesson rows as one text and builds further rows texts on demand. ChainRows
 * and EventRows use the same table and row syntax as kStandardRows and point at ids it holds: a
 * chain names graphics 100 to 105, an event names a GraphicLinks row. Ids are written as given and
 * not looked up here. Each rows text ends in a line break, so another can follow directly.
 */
#include "tests/support/lesson/lesson_rows.h"

#include <cstdio>

namespace lessonfixtures {

// Rows point at each other by id, from the lesson down to the picture. Step 2011 plays clip 1, cut
// from video 1; the clip's event 101 has type 22 and EventID 11, which leads to GraphicLinks row
// 11, then graphic 110, then object "G110" of group "L02". The event type decides what EventID
// means: 22 a graphic link, 23 a graphic overlay, 31 a text. A link row repeats the clip of the
// event that uses it, so the two change together. -1 ends a chain of segments or steps.
const char* const kStandardRows = R"(
table Lessons
row LessonID=2 FirstLessonSegmentID=201 NextLessonID=3
row LessonID=3 FirstLessonSegmentID=301 NextLessonID=-1
row LessonID=5 FirstLessonSegmentID=501 NextLessonID=-1
row LessonID=99 FirstLessonSegmentID=9901 NextLessonID=-1

table LessonSegments
row LessonSegmentID=201 KavroLibGroupName="L02" BackgroundGraphicID=100 HeadingGraphicID=101 VideoScrollBackgroundGraphicID=102 VideoScrollThumbGraphicID=103 RCScrollBackgroundGraphicID=104 RCScrollThumbGraphicID=105 FirstRepeatContinueID=2011 NextLessonSegmentID=202
row LessonSegmentID=202 KavroLibGroupName="L02" BackgroundGraphicID=106 HeadingGraphicID=101 VideoScrollBackgroundGraphicID=102 VideoScrollThumbGraphicID=103 RCScrollBackgroundGraphicID=104 RCScrollThumbGraphicID=105 FirstRepeatContinueID=2021 NextLessonSegmentID=-1
row LessonSegmentID=301 KavroLibGroupName="L03" BackgroundGraphicID=100 HeadingGraphicID=101 VideoScrollBackgroundGraphicID=102 VideoScrollThumbGraphicID=103 RCScrollBackgroundGraphicID=104 RCScrollThumbGraphicID=105 FirstRepeatContinueID=3011 NextLessonSegmentID=-1
row LessonSegmentID=501 KavroLibGroupName="L05" BackgroundGraphicID=100 HeadingGraphicID=101 VideoScrollBackgroundGraphicID=102 VideoScrollThumbGraphicID=103 RCScrollBackgroundGraphicID=104 RCScrollThumbGraphicID=105 FirstRepeatContinueID=5011 NextLessonSegmentID=-1
row LessonSegmentID=9901 KavroLibGroupName="L99" BackgroundGraphicID=100 HeadingGraphicID=101 VideoScrollBackgroundGraphicID=102 VideoScrollThumbGraphicID=103 RCScrollBackgroundGraphicID=104 RCScrollThumbGraphicID=105 FirstRepeatContinueID=99011 NextLessonSegmentID=-1

table RepeatContinues
row RepeatContinueID=2013 Name="Third" Title="Step three" LessonID=2 LessonSegmentID=201 PreviousRepeatContinueID=2012 NextRepeatContinueID=-1 VideoClipID=3
row RepeatContinueID=2011 Name="First" Title="Step one" LessonID=2 LessonSegmentID=201 PreviousRepeatContinueID=-1 NextRepeatContinueID=2012 VideoClipID=1
row RepeatContinueID=2012 Name="Second" Title="Step two" LessonID=2 LessonSegmentID=201 PreviousRepeatContinueID=2011 NextRepeatContinueID=2013 VideoClipID=2
row RepeatContinueID=2021 Name="Only" Title="Segment two" LessonID=2 LessonSegmentID=202 PreviousRepeatContinueID=-1 NextRepeatContinueID=-1 VideoClipID=4
row RepeatContinueID=3011 Name="Only" Title="Lesson three" LessonID=3 LessonSegmentID=301 PreviousRepeatContinueID=-1 NextRepeatContinueID=-1 VideoClipID=5
row RepeatContinueID=5011 Name="First" Title="Lesson five" LessonID=5 LessonSegmentID=501 PreviousRepeatContinueID=-1 NextRepeatContinueID=5012 VideoClipID=5
row RepeatContinueID=5012 Name="Second" Title="Lesson five" LessonID=5 LessonSegmentID=501 PreviousRepeatContinueID=5011 NextRepeatContinueID=-1 VideoClipID=4
row RepeatContinueID=99011 Name="Intro" Title="Welcome" LessonID=99 LessonSegmentID=9901 PreviousRepeatContinueID=-1 NextRepeatContinueID=99012 VideoClipID=6
row RepeatContinueID=99012 Name="Help" Title="The screen" LessonID=99 LessonSegmentID=9901 PreviousRepeatContinueID=99011 NextRepeatContinueID=99013 VideoClipID=7
row RepeatContinueID=99013 Name="End" Title="Goodbye" LessonID=99 LessonSegmentID=9901 PreviousRepeatContinueID=99012 NextRepeatContinueID=-1 VideoClipID=8

table Videos
row VideoID=1 FileName="L02A.AVI"
row VideoID=2 FileName="L02B.AVI"
row VideoID=3 FileName="L03.AVI"
row VideoID=4 FileName="L99.AVI"

table VideoClips
row VideoClipID=1 VideoID=1 InTime=12.5 OutTime=20
row VideoClipID=2 VideoID=1 InTime=20 OutTime=26
row VideoClipID=3 VideoID=2 InTime=0 OutTime=5
row VideoClipID=4 VideoID=2 InTime=5 OutTime=9
row VideoClipID=5 VideoID=3 InTime=0 OutTime=4
row VideoClipID=6 VideoID=4 InTime=0 OutTime=3
row VideoClipID=7 VideoID=4 InTime=3 OutTime=6
row VideoClipID=8 VideoID=4 InTime=6 OutTime=9

table VideoEvents
row VideoEventID=101 Name="graphic" VideoClipID=1 EventTime=0 EventType=22 EventID=11
row VideoEventID=103 Name="overlay" VideoClipID=1 EventTime=0 EventType=23 EventID=20
row VideoEventID=104 Name="more" VideoClipID=1 EventTime=2 EventType=51 EventID=700
row VideoEventID=105 Name="graphic" VideoClipID=1 EventTime=3 EventType=22 EventID=12
row VideoEventID=106 Name="no more" VideoClipID=1 EventTime=4 EventType=52 EventID=0
row VideoEventID=201 Name="graphic" VideoClipID=2 EventTime=0 EventType=22 EventID=21
row VideoEventID=301 Name="graphic" VideoClipID=3 EventTime=0 EventType=22 EventID=31
row VideoEventID=302 Name="text" VideoClipID=3 EventTime=0 EventType=31 EventID=1
row VideoEventID=401 Name="graphic" VideoClipID=4 EventTime=0 EventType=22 EventID=41
row VideoEventID=501 Name="graphic" VideoClipID=5 EventTime=0 EventType=22 EventID=51
row VideoEventID=601 Name="graphic" VideoClipID=6 EventTime=0 EventType=22 EventID=61
row VideoEventID=701 Name="graphic" VideoClipID=7 EventTime=0 EventType=22 EventID=71
row VideoEventID=801 Name="graphic" VideoClipID=8 EventTime=0 EventType=22 EventID=81

table GraphicLinks
row GraphicLinkID=11 VideoClipID=1 GraphicID=110
row GraphicLinkID=12 VideoClipID=1 GraphicID=111
row GraphicLinkID=21 VideoClipID=2 GraphicID=110
row GraphicLinkID=31 VideoClipID=3 GraphicID=111
row GraphicLinkID=41 VideoClipID=4 GraphicID=110
row GraphicLinkID=51 VideoClipID=5 GraphicID=110
row GraphicLinkID=61 VideoClipID=6 GraphicID=110
row GraphicLinkID=71 VideoClipID=7 GraphicID=111
row GraphicLinkID=81 VideoClipID=8 GraphicID=110

table Graphics
row GraphicID=1 KavroLibGroupName="L02" KavroLibObjectName="G001"
row GraphicID=10 KavroLibGroupName="L02" KavroLibObjectName="G010"
row GraphicID=100 KavroLibGroupName="MCOM" KavroLibObjectName="LBAK"
row GraphicID=101 KavroLibGroupName="L02" KavroLibObjectName="HEAD"
row GraphicID=102 KavroLibGroupName="LCOM" KavroLibObjectName="VBAR"
row GraphicID=103 KavroLibGroupName="LCOM" KavroLibObjectName="VTHM"
row GraphicID=104 KavroLibGroupName="LCOM" KavroLibObjectName="RBAR"
row GraphicID=105 KavroLibGroupName="LCOM" KavroLibObjectName="RTHM"
row GraphicID=106 KavroLibGroupName="MCOM" KavroLibObjectName="LBK2"
row GraphicID=110 KavroLibGroupName="L02" KavroLibObjectName="G110"
row GraphicID=111 KavroLibGroupName="L02" KavroLibObjectName="G111"
row GraphicID=112 KavroLibGroupName="LCOM" KavroLibObjectName="G112"
row GraphicID=113 KavroLibGroupName="lcom" KavroLibObjectName="G111"
row GraphicID=120 KavroLibGroupName="L02" KavroLibObjectName="OV20"
row GraphicID=121 KavroLibGroupName="L02" KavroLibObjectName="OV21"
row GraphicID=122 KavroLibGroupName="L02" KavroLibObjectName="OV22"
row GraphicID=123 KavroLibGroupName="LCOM" KavroLibObjectName="OV23"
row GraphicID=130 KavroLibGroupName="LCOM" KavroLibObjectName="NXTL"

table GraphicOverlays
row GraphicOverlayID=1 GraphicID=130 x=300 y=200 HelpContextID=null
row GraphicOverlayID=20 GraphicID=120 x=100 y=40 HelpContextID=12
row GraphicOverlayID=21 GraphicID=121 x=150 y=60 HelpContextID=null
row GraphicOverlayID=22 GraphicID=122 x=160 y=70 HelpContextID=13
row GraphicOverlayID=23 GraphicID=123 x=170 y=80 HelpContextID=null

table TextRTFs
row TextRTFID=1 KavroLibGroupName="L02" KavroLibObjectName="T001"
row TextRTFID=2 KavroLibGroupName="LCOM" KavroLibObjectName="T002"
row TextRTFID=50 KavroLibGroupName="L99" KavroLibObjectName="H001"

table Helps
row HelpID=995005 TextRTFID=50 Left=100 Top=50 Width=200 Height=80
row HelpID=990012 TextRTFID=50 Left=10 Top=20 Width=100 Height=40
row HelpID=995030 TextRTFID=50 Left=30 Top=300 Width=120 Height=40
)";

// Both constants end in a backslash, so the parts join without a separator: "L02A.AVI" becomes
// "D:\VIDEOS\L02A.AVI". An empty name gives the folder itself.
std::string VideoPath(const std::string& fileName) {
    // The first operand has to be a std::string, because two plain character pointers cannot be
    // added.
    return std::string(kMediaRoot) + kVideosDir + fileName;
}

// ChainRows(400, 3, 4001, 1) gives steps 4001, 4002 and 4003 with previous ids -1, 4001, 4002 and
// next ids 4002, 4003, -1. With steps at zero the RepeatContinues table stays empty, although the
// segment still names firstStep. Every step says lesson 2, whatever the segment, and no Lessons
// row is written, so a lesson that starts at this segment needs its own row.
std::string ChainRows(int segment, int steps, int firstStep, int clip) {
    // The table line at the end makes the rows that follow belong to RepeatContinues, so it has to
    // come after the segment row.
    std::string rows = "table LessonSegments\nrow LessonSegmentID=" + std::to_string(segment) +
                       " KavroLibGroupName=\"L02\" BackgroundGraphicID=100 HeadingGraphicID=101"
                       " VideoScrollBackgroundGraphicID=102 VideoScrollThumbGraphicID=103"
                       " RCScrollBackgroundGraphicID=104 RCScrollThumbGraphicID=105 FirstRepeatContinueID=" +
                       std::to_string(firstStep) + " NextLessonSegmentID=-1\ntable RepeatContinues\n";
    for (int step = 0; step < steps; ++step) {
        const int id = firstStep + step;
        // The first step has nothing before it. Without this case its previous id would be
        // firstStep - 1, a row this text does not hold.
        const int previous = step == 0 ? -1 : id - 1;
        // With three steps the last has step 2, and 2 + 1 == 3 ends the chain. A single step is
        // first and last at once, so both its links are -1.
        const int next = step + 1 == steps ? -1 : id + 1;
        rows += "row RepeatContinueID=" + std::to_string(id) + " Name=\"Step\" Title=\"Step\" LessonID=2" +
                " LessonSegmentID=" + std::to_string(segment) +
                " PreviousRepeatContinueID=" + std::to_string(previous) +
                " NextRepeatContinueID=" + std::to_string(next) + " VideoClipID=" + std::to_string(clip) +
                "\n";
    }
    return rows;
}

// EventRows(1, 3, 900, 11, 0.5, 0.25) gives events 900, 901 and 902 at 0.500, 0.750 and 1.000 s,
// all with link 11. A count of zero leaves just the table line. The ids are not compared with
// those of the standard events, which lie between 101 and 801.
std::string EventRows(int clip, int count, int firstEvent, int link, double start, double spacing) {
    std::string rows = "table VideoEvents\n";
    for (int event = 0; event < count; ++event) {
        char time[32];
        // Each time is worked out from start and not from the event before, so rounding does not
        // add up over a long list. Three decimals keep milliseconds; a spacing under 0.001 s would
        // give some neighbours the same time.
        std::snprintf(time, sizeof time, "%.3f", start + event * spacing);
        // Type 22 makes EventID a graphic link id, as for the graphics of the standard clips.
        rows += "row VideoEventID=" + std::to_string(firstEvent + event) +
                " Name=\"graphic\" VideoClipID=" + std::to_string(clip) + " EventTime=" + time +
                " EventType=22 EventID=" + std::to_string(link) + "\n";
    }
    return rows;
}

} // namespace lessonfixtures
