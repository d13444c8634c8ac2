#pragma once
// The string table of libKavro200.so beside its error texts: the project name, the titles, help
// files and document strings of the property pages, the names of the wipe types and the entries of
// the pages' lists (the alignments and the thumbnail sizes), each under its id.

#include <string_view>

namespace controls {

enum PageStringId : int {
    kStringProjectName = 100,
    kStringScrollPropsTitle = 114,
    kStringScrollPropsHelpFile = 115,
    kStringScrollPropsDoc = 116,
    kStringBackdropPropsTitle = 119,
    kStringBackdropPropsHelpFile = 120,
    kStringBackdropPropsDoc = 121,
    kStringLabelPropsTitle = 124,
    kStringLabelPropsHelpFile = 125,
    kStringLabelPropsDoc = 126,
    kStringButtonPropsTitle = 130,
    kStringButtonPropsHelpFile = 131,
    kStringButtonPropsDoc = 132,
    kStringImagePropsTitle = 135,
    kStringImagePropsHelpFile = 136,
    kStringImagePropsDoc = 137,
    kStringFirstWipeType = 2000, // 2000..2012 name the wipe types in order
    kStringLeftJustify = 3000,
    kStringRightJustify = 3001,
    kStringCenter = 3002,
    kStringTopJustify = 3003,
    kStringBottomJustify = 3004,
    kStringVerticalCenter = 3005,
    kStringThumbNone = 4000,
    kStringThumb4 = 4001,
    kStringThumb16 = 4002,
    kStringThumb64 = 4003,
};

// The text under `id`; empty when the table has none.
std::string_view PageString(int id);

} // namespace controls
