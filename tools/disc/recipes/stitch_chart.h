#pragma once
// Stitch charts: the motifs of the pattern pictures and thumbnails, one letter a stitch. A chart
// file has one statement a line:
//
//   colour <letter> <colour>     the thread of a letter
//   row <letters>                one row of stitches, top row first; "." is no stitch
//
// Worked example, a small heart 5 stitches wide and 3 high, red with a pink middle:
//
//   colour r #B22234
//   colour p #F2A0B0
//   row .r.r.
//   row rpppr
//   row .rpr.
//
// Rows may differ in length; the chart is as wide as its longest row. A letter without a colour
// is an error.

#include "platform/base/result.h"
#include "platform/gdi/gdi_types.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace disc {

struct StitchChart {
    std::map<char, gdi::ColorRef> threads;
    std::vector<std::string> rows;
    int width = 0;
};

[[nodiscard]] base::Result<StitchChart> ParseStitchChart(std::string_view text, std::string& diagnostic);

} // namespace disc
