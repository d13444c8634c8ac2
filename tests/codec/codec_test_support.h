#pragma once
// Shared by the codec tests: the table of fixture files of every format, and comparison of a
// decoded frame with the picture it was written from.

#include "platform/codec/frame.h"
#include "platform/codec/picture_info.h"
#include "tests/support/codec/picture_writers.h"

#include <string>
#include <vector>

namespace codec::testing {

struct FixtureFile {
    std::string name;
    std::vector<uint8_t> bytes;
    // What the frame must hold (top row first).
    fixtures::TestImage expected;
    FormatCode format;
    bool topFirst;
    // Largest allowed difference of a channel (lossy formats).
    int tolerance;
};

// One small picture of each kind the round trips cover.
const std::vector<FixtureFile>& AllFixtures();

// Checks the frame's header, exact size, colour table and rows (read from the raw bytes,
// bottom row first) against the expected picture. Reports through GoogleTest.
void ExpectFrameMatches(const Frame& frame, const fixtures::TestImage& expected, int tolerance);

// The table a PIC fixture comes back with: its 6-bit levels widened to 8 bits.
std::vector<RgbQuad> PicTable(const std::vector<RgbQuad>& table);

} // namespace codec::testing
