/*
 * Checks the content tables against one another by running through four constant lists, so a
 * further rule of a known form is a new entry and not new code. CheckRowReferences takes plain ids
 * first, then ids whose table depends on a type, then unique keys and last the fields that may not
 * be null. The passes do not depend on each other and go on after a finding, so one bad row does
 * not hide the next. Other checks pass over null names and times in silence because these lists
 * report them.
 */
#include "tools/disc/check/row_references.h"

#include <map>
#include <set>
#include <string_view>

namespace disc {
namespace {

// What a column may hold instead of an id. Refused accepts neither -1 nor null, MinusOne accepts
// -1 but not null, and MinusOneOrNull accepts both.
enum class None { Refused, MinusOneOrNull, MinusOne };

// A column whose value must be found in targetColumn of the target table. The views point at
// string literals, so they stay valid for the whole run and the list can be constexpr.
struct Reference {
    std::string_view table;
    std::string_view column;
    std::string_view target;
    std::string_view targetColumn;
    // The strict form is the default, so an entry has to say openly that it lets -1 through.
    None none = None::Refused;
};

// The links between steps accept only -1 as their end, while the links to the next segment and the
// next lesson may also be null. AssetID of Supplies and Patterns is not listed, because its table
// depends on the row's place in the page, which CheckPage works out.
constexpr Reference kReferences[] = {
    {"Lessons", "FirstLessonSegmentID", "LessonSegments", "LessonSegmentID"},
    {"Lessons", "NextLessonID", "Lessons", "LessonID", None::MinusOneOrNull},
    {"LessonSegments", "BackgroundGraphicID", "Graphics", "GraphicID"},
    {"LessonSegments", "HeadingGraphicID", "Graphics", "GraphicID"},
    {"LessonSegments", "VideoScrollBackgroundGraphicID", "Graphics", "GraphicID"},
    {"LessonSegments", "VideoScrollThumbGraphicID", "Graphics", "GraphicID"},
    {"LessonSegments", "RCScrollBackgroundGraphicID", "Graphics", "GraphicID"},
    {"LessonSegments", "RCScrollThumbGraphicID", "Graphics", "GraphicID"},
    {"LessonSegments", "FirstRepeatContinueID", "RepeatContinues", "RepeatContinueID"},
    {"LessonSegments", "NextLessonSegmentID", "LessonSegments", "LessonSegmentID", None::MinusOneOrNull},
    {"RepeatContinues", "LessonID", "Lessons", "LessonID"},
    {"RepeatContinues", "LessonSegmentID", "LessonSegments", "LessonSegmentID"},
    {"RepeatContinues", "PreviousRepeatContinueID", "RepeatContinues", "RepeatContinueID", None::MinusOne},
    {"RepeatContinues", "NextRepeatContinueID", "RepeatContinues", "RepeatContinueID", None::MinusOne},
    {"RepeatContinues", "VideoClipID", "VideoClips", "VideoClipID"},
    {"VideoClips", "VideoID", "Videos", "VideoID"},
    {"VideoEvents", "VideoClipID", "VideoClips", "VideoClipID"},
    {"GraphicLinks", "VideoClipID", "VideoClips", "VideoClipID"},
    {"GraphicLinks", "GraphicID", "Graphics", "GraphicID"},
    {"GraphicOverlays", "GraphicID", "Graphics", "GraphicID"},
    {"Helps", "TextRTFID", "TextRTFs", "TextRTFID"},
    {"Tips", "VideoOverlayGraphicID", "Graphics", "GraphicID", None::MinusOne},
    {"Attract", "GraphicID", "Graphics", "GraphicID"},
    {"AudioWAVClips", "AudioWAVID", "AudioWAVs", "AudioWAVID"},
};

// Ids whose table depends on the row's type field.
struct TypedReference {
    std::string_view table;
    std::string_view typeColumn;
    // The entry applies only to rows whose typeColumn holds this value.
    int64_t type;
    std::string_view column;
    std::string_view target;
    std::string_view targetColumn;
};

// The same column leads to different tables: EventID 7 is a GraphicLinks id in an event of type 22
// and a Tips id in one of type 51. A row whose type has no entry is not looked up. A TipID may
// stand on several rows, and one of them is enough for the reference.
constexpr TypedReference kTypedReferences[] = {
    {"VideoEvents", "EventType", 22, "EventID", "GraphicLinks", "GraphicLinkID"},
    {"VideoEvents", "EventType", 23, "EventID", "GraphicOverlays", "GraphicOverlayID"},
    {"VideoEvents", "EventType", 24, "EventID", "GraphicOverlays", "GraphicOverlayID"},
    {"VideoEvents", "EventType", 31, "EventID", "TextRTFs", "TextRTFID"},
    {"VideoEvents", "EventType", 51, "EventID", "Tips", "TipID"},
    {"VideoEvents", "EventType", 53, "EventID", "Tips", "TipID"},
    {"Tips", "AssetType", 12, "AssetID", "VideoClips", "VideoClipID"},
    {"Tips", "AssetType", 21, "AssetID", "Graphics", "GraphicID"},
    {"Tips", "AssetType", 31, "AssetID", "TextRTFs", "TextRTFID"},
    {"Tips", "AssetType", 131, "AssetID", "TextRTFs", "TextRTFID"},
};

// Each table's id, unique among its rows (several columns: unique together).
struct UniqueKey {
    std::string_view table;
    std::string_view column;
    // Empty for a key of one column.
    std::string_view second;
};

// Tips, Supplies and Patterns spread one id over several rows told apart by Sequence. Tip 5 may
// have the sequences 1 and 2, but not 1 twice.
constexpr UniqueKey kUniqueKeys[] = {
    {"Lessons", "LessonID", ""},
    {"LessonSegments", "LessonSegmentID", ""},
    {"RepeatContinues", "RepeatContinueID", ""},
    {"VideoClips", "VideoClipID", ""},
    {"Videos", "VideoID", ""},
    {"VideoEvents", "VideoEventID", ""},
    {"GraphicLinks", "GraphicLinkID", ""},
    {"Graphics", "GraphicID", ""},
    {"TextRTFs", "TextRTFID", ""},
    {"GraphicOverlays", "GraphicOverlayID", ""},
    {"Helps", "HelpID", ""},
    {"AudioWAVs", "AudioWAVID", ""},
    {"Tips", "TipID", "Sequence"},
    {"Supplies", "SupplyID", "Sequence"},
    {"Patterns", "PatternID", "Sequence"},
};

// Fields the readers convert, so that a null stops the procedure that reads them.
struct RequiredField {
    std::string_view table;
    std::string_view column;
};

// RequireMedia, CheckClip and RequireNamedBy return quietly on a null FileName, InTime, OutTime or
// KavroLibObjectName, and CheckMediaTiming skips a null EventTime. Without their entries here
// those nulls would go unreported by these checks.
constexpr RequiredField kRequiredFields[] = {
    {"Graphics", "KavroLibGroupName"},
    {"Graphics", "KavroLibObjectName"},
    {"TextRTFs", "KavroLibGroupName"},
    {"TextRTFs", "KavroLibObjectName"},
    {"Videos", "FileName"},
    {"AudioWAVs", "FileName"},
    {"VideoClips", "InTime"},
    {"VideoClips", "OutTime"},
    {"AudioWAVClips", "InTime"},
    {"AudioWAVClips", "OutTime"},
    {"VideoEvents", "EventTime"},
    {"VideoEvents", "EventType"},
    {"VideoEvents", "EventID"},
    {"LessonSegments", "KavroLibGroupName"},
    {"GraphicOverlays", "x"},
    {"GraphicOverlays", "y"},
    {"Helps", "Left"},
    {"Helps", "Top"},
    {"Helps", "Width"},
    {"Helps", "Height"},
    {"Tips", "AssetType"},
    {"Tips", "AssetID"},
    {"Attract", "ShowTime"},
    {"Attract", "WipeInType"},
    {"Attract", "WipeInSpeed"},
    {"Supplies", "AssetID"},
    {"Supplies", "FrameInsertIndex"},
    {"Patterns", "AssetID"},
    {"Patterns", "FrameInsertIndex"},
    {"RepeatContinues", "Name"},
    {"RepeatContinues", "Title"},
    {"VideoEvents", "Name"},
};

void CheckReference(const ContentRows& rows, const ContentRow& row, std::string_view column,
                    std::string_view target, std::string_view targetColumn, None none, Problems& problems) {
    const std::optional<int64_t> id = WholeField(row, column);
    if (!id) {
        // Null is settled before the lookup, as there is no number to search for; only
        // MinusOneOrNull lets it pass.
        if (none != None::MinusOneOrNull)
            problems.Add(row.name, std::string(column) + " is null");
        return;
    }
    // Under Refused, -1 goes on to the lookup like any other id and is reported when no row
    // carries it.
    if (*id == -1 && none != None::Refused)
        return;
    if (!rows.Find(target, targetColumn, *id))
        problems.Add(row.name, std::string(column) + " " + std::to_string(*id) + " names no " +
                                   std::string(target) + " row");
}

} // namespace

void CheckRowReferences(const ContentRows& rows, Problems& problems) {
    for (const Reference& reference : kReferences) {
        for (const ContentRow& row : rows.Rows(reference.table))
            CheckReference(rows, row, reference.column, reference.target, reference.targetColumn,
                           reference.none, problems);
    }
    // These ids have no value for "none": once the type has chosen the table, the id must name a
    // row in it.
    for (const TypedReference& reference : kTypedReferences) {
        for (const ContentRow& row : rows.Rows(reference.table)) {
            // An empty optional never equals a number, so a row with a null type matches no entry;
            // the last pass reports that null.
            if (WholeField(row, reference.typeColumn) == reference.type)
                CheckReference(rows, row, reference.column, reference.target, reference.targetColumn,
                               None::Refused, problems);
        }
    }
    for (const UniqueKey& key : kUniqueKeys) {
        // A new set for each key, since the same number may well be an id in several tables.
        std::set<std::pair<int64_t, int64_t>> seen;
        for (const ContentRow& row : rows.Rows(key.table)) {
            const std::optional<int64_t> first = WholeField(row, key.column);
            // A key of one column is paired with a constant 0, so one kind of set serves both
            // forms: id 5 is kept as (5, 0) and clashes exactly when 5 comes again.
            const std::optional<int64_t> second = key.second.empty() ? 0 : WholeField(row, key.second);
            // An incomplete key is reported and kept out of the set, so two rows with a null id
            // count as two nulls and not as a duplicate.
            if (!first || !second) {
                problems.Add(row.name, std::string(key.column) + (key.second.empty() ? "" : " or ") +
                                           std::string(key.second) + " is null");
                continue;
            }
            // insert reports whether the pair was new, so the first row with a key passes and each
            // later one is named.
            if (!seen.insert({*first, *second}).second)
                problems.Add(row.name, key.second.empty() ? "a second row with " + std::string(key.column) +
                                                                " " + std::to_string(*first)
                                                          : "a second row with " + std::string(key.second) +
                                                                " " + std::to_string(*second));
        }
    }
    for (const RequiredField& field : kRequiredFields) {
        for (const ContentRow& row : rows.Rows(field.table)) {
            // A field may hold text or a number, so it counts as null only when neither reader
            // gets a value from it.
            if (!TextField(row, field.column) && !RealField(row, field.column))
                problems.Add(row.name, std::string(field.column) + " is null");
        }
    }
}

} // namespace disc
