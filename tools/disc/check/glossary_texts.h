#pragma once
// The glossary's two texts. The index's references, links of type 1 and user id 100 whose text
// ends "(L-R)", must each start something: lesson L (1 is the tutorial, 99) at step R of its
// first segment, the pattern menu (88), the supplies page (77) or the options screen (66); a 99
// on either side is the "not yet available" message, as meant. The letter tabs find their
// sections by the first place their heading stands, in the glossary and in the index alike, so
// every heading from "-- A --" to "-- Symbols --" must stand in both texts, each after the one
// before.

#include "tools/disc/check/lesson_walk.h"
#include "tools/disc/check/problems.h"
#include "tools/disc/content/content_folder.h"
#include "tools/disc/content/library_plan.h"

#include <string_view>

namespace disc {

// What a click on a reference does, read as the glossary reads it.
struct RelatedLink {
    enum class Kind {
        NotReference,
        NotAvailable,
        PatternMenu,
        SuppliesPage,
        OptionsScreen,
        Lesson
    } kind = Kind::NotReference;
    int lesson = 0;
    int step = 0;
};
RelatedLink ReadRelatedLink(std::string_view text);

void CheckGlossaryTexts(const LessonPlays& plays, const LibraryPlan& plan, ContentFolder& folder,
                        Problems& problems);

} // namespace disc
