#pragma once
// The rows the menu and reference screens read: the attract pictures (group ATTR, full
// screen), the supplies page (supply 1: its text, then pictures, in group SUPP), the seventeen
// pattern pages (patterns 1 to 17 in groups P01 to P17, the ids the pattern menu's thumbnails
// carry), and the lessons the lesson menu's buttons start. A page's pictures stand at the line
// breaks that end its paragraphs.

#include "tools/disc/check/problems.h"
#include "tools/disc/content/content_folder.h"
#include "tools/disc/content/content_rows.h"
#include "tools/disc/content/library_plan.h"

#include <array>
#include <cstdint>

namespace disc {

// The lessons the lesson menu's buttons start, page by page.
constexpr std::array<int64_t, 14> kLessonMenuLessons = {99, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15};
constexpr int64_t kPatternCount = 17;
constexpr int64_t kSupplyID = 1;

void CheckMenuRows(const ContentRows& rows, const LibraryPlan& plan, ContentFolder& folder,
                   Problems& problems);

} // namespace disc
