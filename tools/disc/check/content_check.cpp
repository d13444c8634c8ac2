/*
 * Runs the content checks one after another into a single Problems list and returns it; findings
 * of one check do not stop the next, so one run gathers them all.
 */
#include "tools/disc/check/content_check.h"

#include "tools/disc/check/glossary_texts.h"
#include "tools/disc/check/help_pages.h"
#include "tools/disc/check/lesson_geometry.h"
#include "tools/disc/check/lesson_objects.h"
#include "tools/disc/check/lesson_walk.h"
#include "tools/disc/check/media_timing.h"
#include "tools/disc/check/menu_rows.h"
#include "tools/disc/check/row_references.h"
#include "tools/disc/check/screen_fetches.h"
#include "tools/disc/check/settings_rows.h"

namespace disc {

Problems CheckContent(const DiscContent& content, ContentFolder& folder) {
    Problems problems;
    const ContentRows& rows = *content.rows;
    CheckSettingsRows(rows, problems);
    CheckRowReferences(rows, problems);
    // The walk must come before the object, glossary and geometry checks, which take its plays; it
    // runs even when the row checks above have found problems.
    const LessonPlays plays = WalkLessons(rows, problems);
    CheckScreenFetches(content.library, folder, problems);
    CheckMenuRows(rows, content.library, folder, problems);
    CheckLessonObjects(plays, rows, content.library, problems);
    CheckGlossaryTexts(plays, content.library, folder, problems);
    CheckMediaTiming(content, problems);
    CheckLessonGeometry(plays, rows, content.library, problems);
    CheckHelpPages(folder, problems);
    return problems;
}

} // namespace disc
