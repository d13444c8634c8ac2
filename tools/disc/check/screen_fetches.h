#pragma once
// The objects the screens fetch by fixed codes (the rows' objects are checked where the rows
// are): each must lie in the group it is fetched from, be a picture or a text as the screen
// takes it, and have the size its control needs. A button's three frames must share one size
// (its control takes the size of its picture), and button art at 8 bits must have the key
// colour in its palette, or its background could not be transparent.

#include "tools/disc/check/problems.h"
#include "tools/disc/content/content_folder.h"
#include "tools/disc/content/library_plan.h"

namespace disc {

void CheckScreenFetches(const LibraryPlan& plan, ContentFolder& folder, Problems& problems);

// The three frames of a picture button (UP/OV/DO after a two-letter code, U/O/D after a
// three-letter one) fetched from group: each present, all of one size. Answers the up frame.
const PlannedObject* RequireButton(const LibraryPlan& plan, ContentFolder& folder, std::string_view group,
                                   std::string_view stem, const std::string& why, Problems& problems);

} // namespace disc
