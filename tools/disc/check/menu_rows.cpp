#include "tools/disc/check/menu_rows.h"

#include "tools/disc/check/object_uses.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace disc {
namespace {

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
    return Require(plan, group, *object, expected, why + ", by " + row->name, problems, limit);
}

// A page: the first row's asset is the text, every later row's a picture at a text index.
void CheckPage(const ContentRows& rows, const LibraryPlan& plan, std::string_view table,
               std::string_view idColumn, int64_t id, const std::string& group, const std::string& page,
               Problems& problems) {
    std::vector<const ContentRow*> pageRows;
    for (const ContentRow& row : rows.Rows(table)) {
        if (WholeField(row, idColumn) == id)
            pageRows.push_back(&row);
    }
    if (pageRows.empty()) {
        problems.Add(page, "has no " + std::string(table) + " rows for " + std::string(idColumn) + " " +
                               std::to_string(id));
        return;
    }
    std::stable_sort(pageRows.begin(), pageRows.end(), [](const ContentRow* a, const ContentRow* b) {
        return WholeField(*a, "Sequence").value_or(0) < WholeField(*b, "Sequence").value_or(0);
    });
    for (size_t index = 0; index < pageRows.size(); ++index) {
        const ContentRow& row = *pageRows[index];
        const int64_t asset = WholeField(row, "AssetID").value_or(-1);
        if (index == 0) {
            RequireNamedBy(rows, plan, "TextRTFs", "TextRTFID", asset, group, Expected::Text,
                           row.name + "'s text", problems);
            continue;
        }
        RequireNamedBy(rows, plan, "Graphics", "GraphicID", asset, group, Expected::Picture,
                       row.name + "'s picture", problems);
        if (WholeField(row, "FrameInsertIndex").value_or(-1) < 0)
            problems.Add(row.name, "FrameInsertIndex is not a text index");
    }
}

} // namespace

void CheckMenuRows(const ContentRows& rows, const LibraryPlan& plan, Problems& problems) {
    for (const ContentRow& picture : rows.Rows("Attract"))
        RequireNamedBy(rows, plan, "Graphics", "GraphicID", WholeField(picture, "GraphicID").value_or(-1),
                       "ATTR", Expected::Picture, picture.name, problems, {SizeRule::Exactly, {640, 480}});

    CheckPage(rows, plan, "Supplies", "SupplyID", kSupplyID, "SUPP", "the supplies page", problems);
    for (int64_t pattern = 1; pattern <= kPatternCount; ++pattern) {
        char group[8];
        std::snprintf(group, sizeof group, "P%02d", static_cast<int>(pattern));
        CheckPage(rows, plan, "Patterns", "PatternID", pattern, group,
                  "the pattern page of pattern " + std::to_string(pattern), problems);
    }

    for (int64_t lesson : kLessonMenuLessons) {
        if (!rows.Find("Lessons", "LessonID", lesson))
            problems.Add("the lesson menu", "its button for lesson " + std::to_string(lesson) +
                                                " starts nothing: there is no Lessons row " +
                                                std::to_string(lesson));
    }
}

} // namespace disc
