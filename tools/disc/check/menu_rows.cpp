/*
 * Follows the attract pictures, the supplies page and the pattern pages from their rows to the
 * planned objects of the library, and looks for the lesson behind each lesson button. A lookup
 * goes from row id to object name and then to Require, in the group the screen fetches from. The
 * rows of a page are sorted by Sequence first, because the place of a row decides whether it is
 * the text or a picture. The characters of the text are then used to judge where the pictures are
 * inserted; when they cannot be read, the pictures are still looked up but their places are not
 * compared.
 */
#include "tools/disc/check/menu_rows.h"

#include "tools/disc/check/object_uses.h"
#include "tools/disc/texts/text_bundle.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace disc {
namespace {

// Joins a row id to a planned object. The row supplies only the object name; the group comes from
// the caller, not from the row's KavroLibGroupName. A null object name answers nothing without a
// message, since CheckRowReferences reports it.
const PlannedObject* RequireNamedBy(const ContentRows& rows, const LibraryPlan& plan, std::string_view table,
                                    std::string_view idColumn, int64_t id, std::string_view group,
                                    Expected expected, const std::string& why, Problems& problems,
                                    SizeLimit limit = {}) {
    const ContentRow* row = rows.Find(table, idColumn, id);
    if (!row) {
        problems.Add(why,
                     "names " + std::string(table) + " " + std::to_string(id) + ", which does not exist");
        return nullptr;
    }
    const std::optional<std::string> object = TextField(*row, "KavroLibObjectName");
    if (!object)
        return nullptr;
    // The asset row's name joins the reason, so the message shows the whole way from the page row
    // to the object.
    return Require(plan, group, *object, expected, why + ", by " + row->name, problems, limit);
}

// The characters of a page's text, when the builder can read it; a text that cannot be read is
// reported where its bundle is made.
std::optional<std::string> PageText(const PlannedObject* text, ContentFolder& folder) {
    // Null is accepted so that CheckPage can hand in the answer of its lookup even when that
    // lookup failed.
    if (!text || !TextBundlesAvailable())
        return std::nullopt;
    // The calls below need a place for their reason, but it is dropped: an empty answer here only
    // turns the index comparison off.
    std::string why;
    base::Result<std::string> rtf = folder.ReadText(text->file, why);
    if (!rtf)
        return std::nullopt;
    TextSource source{text->file, std::vector<uint8_t>(rtf->begin(), rtf->end()), {}};
    base::Result<std::string> characters = DocumentText(source, why);
    if (!characters)
        return std::nullopt;
    return std::move(*characters);
}

// The text control lays a picture out after the line that holds its index, so a picture whose
// index is not a paragraph's closing line break may cut its paragraph after any line.
void CheckPictureIndex(const ContentRow& row, int64_t index, const std::string& text, Problems& problems) {
    // Indexes count from 0, so the size itself is already past the end. In "One\r\nTwo\r\n", which
    // has 10 characters, 3 and 4 pass, 5 is the T and is reported further down, and 10 is reported
    // here.
    if (index >= static_cast<int64_t>(text.size())) {
        problems.Add(row.name, "FrameInsertIndex " + std::to_string(index) +
                                   " lies past the end of its text (" + std::to_string(text.size()) +
                                   " characters)");
        return;
    }
    // CheckPage has ruled out negative indexes, which this cast would turn into huge ones.
    const char at = text[static_cast<size_t>(index)];
    if (at != '\r' && at != '\n')
        problems.Add(row.name, "FrameInsertIndex " + std::to_string(index) +
                                   " is not at the line break that ends a paragraph: the picture would "
                                   "follow the line holding it and may split that paragraph");
}

// A page: the first row's asset is the text, every later row's a picture at a text index.
void CheckPage(const ContentRows& rows, const LibraryPlan& plan, ContentFolder& folder,
               std::string_view table, std::string_view idColumn, int64_t id, const std::string& group,
               const std::string& page, Problems& problems) {
    std::vector<const ContentRow*> pageRows;
    for (const ContentRow& row : rows.Rows(table)) {
        if (WholeField(row, idColumn) == id)
            pageRows.push_back(&row);
    }
    // A page without rows needs its own message, because the loop below would pass over it in
    // silence.
    if (pageRows.empty()) {
        problems.Add(page, "has no " + std::string(table) + " rows for " + std::string(idColumn) + " " +
                               std::to_string(id));
        return;
    }
    // A null Sequence sorts as 0, and rows with equal values keep their table order, so the choice
    // of the text row does not vary between runs.
    std::stable_sort(pageRows.begin(), pageRows.end(), [](const ContentRow* a, const ContentRow* b) {
        return WholeField(*a, "Sequence").value_or(0) < WholeField(*b, "Sequence").value_or(0);
    });
    std::optional<std::string> text;
    for (size_t index = 0; index < pageRows.size(); ++index) {
        const ContentRow& row = *pageRows[index];
        // A null AssetID is looked up as -1 and so ends in the same message as an id without a
        // row.
        const int64_t asset = WholeField(row, "AssetID").value_or(-1);
        if (index == 0) {
            text = PageText(RequireNamedBy(rows, plan, "TextRTFs", "TextRTFID", asset, group, Expected::Text,
                                           row.name + "'s text", problems),
                            folder);
            continue;
        }
        // Only the problem this may add matters, not its answer. No limit is passed, so a picture
        // of any size will do.
        RequireNamedBy(rows, plan, "Graphics", "GraphicID", asset, group, Expected::Picture,
                       row.name + "'s picture", problems);
        const int64_t insertAt = WholeField(row, "FrameInsertIndex").value_or(-1);
        if (insertAt < 0)
            problems.Add(row.name, "FrameInsertIndex is not a text index");
        else if (text)
            CheckPictureIndex(row, insertAt, *text, problems);
    }
}

} // namespace

void CheckMenuRows(const ContentRows& rows, const LibraryPlan& plan, ContentFolder& folder,
                   Problems& problems) {
    for (const ContentRow& picture : rows.Rows("Attract"))
        RequireNamedBy(rows, plan, "Graphics", "GraphicID", WholeField(picture, "GraphicID").value_or(-1),
                       "ATTR", Expected::Picture, picture.name, problems, {SizeRule::Exactly, {640, 480}});

    CheckPage(rows, plan, folder, "Supplies", "SupplyID", kSupplyID, "SUPP", "the supplies page", problems);
    // The zero padding is part of the group name: pattern 1 is read from P01 and pattern 17 from
    // P17.
    for (int64_t pattern = 1; pattern <= kPatternCount; ++pattern) {
        char group[8];
        std::snprintf(group, sizeof group, "P%02d", static_cast<int>(pattern));
        CheckPage(rows, plan, folder, "Patterns", "PatternID", pattern, group,
                  "the pattern page of pattern " + std::to_string(pattern), problems);
    }

    // The ids are not an unbroken run (99 comes first and 13 is absent), so they are taken from a
    // list instead of being counted.
    for (int64_t lesson : kLessonMenuLessons) {
        if (!rows.Find("Lessons", "LessonID", lesson))
            problems.Add("the lesson menu", "its button for lesson " + std::to_string(lesson) +
                                                " starts nothing: there is no Lessons row " +
                                                std::to_string(lesson));
    }
}

} // namespace disc
