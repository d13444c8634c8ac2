#pragma once
// The fixture lessons of the lesson's tests, as rows in the text form of tools/dbwriter
// (tools/dbwriter/README.md), for the project's schema; and writers of the long chains and event
// lists the limits need. Rows texts can be joined: each starts with its own table lines.
//
// The standard lessons (kStandardRows):
//   lesson 2: segment 201 of three steps stored out of order (2013, 2011, 2012; clips 1 to 3),
//             then segment 202 of one step (clip 4); Continue after it goes on to lesson 3.
//   lesson 3: segment 301 of one step (clip 5); nothing follows it.
//   lesson 5: segment 501 of two steps (clips 5 and 4); it loses its tool tips.
//   lesson 99, the tutorial: segment 9901 of three steps (clips 6 to 8), hover help at step 2.
// Clips 1 and 2 are cut from one file, "L02A.AVI" (12.5 to 20 s and 20 to 26 s); clips 3 and 4
// from "L02B.AVI"; clip 5 is "L03.AVI"; clips 6 to 8 are "L99.AVI" (0 to 3, 3 to 6, 6 to 9 s).
// Clip 1's events: at its start the graphic of link 11 (graphic 110) and overlay 20; More (tip
// 700) at 2 s, the graphic of link 12 (graphic 111) at 3 s, More hidden at 4 s. Clip 3 shows
// the graphic of link 31 and text 1 at its start. Every other clip shows one graphic at its start
// and nothing else.

#include <string>

namespace lessonfixtures {

extern const char* const kStandardRows;

// The video files' paths as the lesson opens them (media root "D:\", videos folder "VIDEOS\").
inline constexpr const char* kMediaRoot = "D:\\";
inline constexpr const char* kVideosDir = "VIDEOS\\";
std::string VideoPath(const std::string& fileName);

// A segment `segment` of `steps` steps with ids firstStep, firstStep + 1, ..., chained in
// order, each playing `clip`; the segment uses the standard art, group "L02", and is followed
// by nothing.
std::string ChainRows(int segment, int steps, int firstStep, int clip);

// `count` events of clip `clip`, each showing graphic link `link`, the first `start` seconds
// after the clip's start and the others `spacing` seconds apart, with ids from firstEvent.
std::string EventRows(int clip, int count, int firstEvent, int link, double start, double spacing);

} // namespace lessonfixtures
