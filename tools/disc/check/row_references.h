#pragma once
// The rows' references to each other: every id a row names exists in its table (where the
// player takes -1 or null as "none", those too), the ids of each table are unique, and the
// fields the program's readers convert are not null. Ids that name different tables by the
// row's type (a video event's EventID, a tip's AssetID) are checked by that type.

#include "tools/disc/check/problems.h"
#include "tools/disc/content/content_rows.h"

namespace disc {

void CheckRowReferences(const ContentRows& rows, Problems& problems);

} // namespace disc
