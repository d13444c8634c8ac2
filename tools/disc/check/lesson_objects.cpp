/*
 * Checks that the plan holds the pictures and texts the lessons will fetch. CheckLessonObjects
 * takes the segments from WalkLessons one at a time, wraps each in a SegmentContext, and checks
 * its screen art, the events of its steps, its hover help and the overlay for moving to the next
 * lesson. RequireGraphic and RequireText choose the group, RequireRowObject finds the object's
 * name in the row, and Require tests it against the plan. An object is tested again for each
 * segment that uses it, because the group may differ.
 */
#include "tools/disc/check/lesson_objects.h"

#include "tools/disc/check/object_uses.h"
#include "tools/disc/recipes/recipe_words.h"

#include <algorithm>

namespace disc {
namespace {

// The size of the graphic's design rectangle in lesson_geometry.cpp: 278 - 23 by 295 - 58.
constexpr SizeLimit kGraphicArea{SizeRule::AtMost, {255, 237}};
// The size of the video window in lesson_geometry.cpp: 616 - 296 by 301 - 61.
constexpr SizeLimit kVideoPlace{SizeRule::AtMost, {320, 240}};
constexpr SizeLimit kTipGraphicArea{SizeRule::AtMost, {410, 380}};
constexpr int kOverlaySlots = 10;

// Borrows everything by reference and is made afresh for each segment, so it must not be kept
// beyond that pass.
struct SegmentContext {
    const ContentRows& rows;
    const LibraryPlan& plan;
    Problems& problems;
    const SegmentPlay& play;
};

// "LCOM", written exactly so, sends the fetch to the lesson-common library; anything else to
// the general one, which holds the segment's group.
std::string FetchGroup(const ContentRow& row, const SegmentPlay& play) {
    return TextField(row, "KavroLibGroupName") == "LCOM" ? std::string("LCOM") : play.group;
}

// Returns null without a problem when the row is missing or names no object. Otherwise it passes
// on what Require returns, with the row's name added to the reason so that a problem can be traced
// to its row.
const PlannedObject* RequireRowObject(const SegmentContext& context, std::string_view table,
                                      std::string_view idColumn, int64_t id, const std::string& group,
                                      Expected expected, const std::string& why, SizeLimit limit = {}) {
    const ContentRow* row = context.rows.Find(table, idColumn, id);
    if (!row)
        return nullptr; // The reference check names the missing row.
    const std::optional<std::string> object = TextField(*row, "KavroLibObjectName");
    if (!object)
        return nullptr;
    return Require(context.plan, group, *object, expected, why + ", by " + row->name, context.problems,
                   limit);
}

// With segmentGroupOnly the row's own group name is ignored, so even a row marked "LCOM" is looked
// for in the segment's group. Tips fetch this way; events do not. The row is read here first
// because the group depends on it.
void RequireGraphic(const SegmentContext& context, int64_t graphicId, bool segmentGroupOnly,
                    const std::string& why, SizeLimit limit = {}) {
    const ContentRow* graphic = context.rows.Find("Graphics", "GraphicID", graphicId);
    if (!graphic)
        return;
    const std::string group = segmentGroupOnly ? context.play.group : FetchGroup(*graphic, context.play);
    RequireRowObject(context, "Graphics", "GraphicID", graphicId, group, Expected::Picture, why, limit);
}

// Follows RequireGraphic's rule for the group; tips and hover help pass segmentGroupOnly, text
// events do not.
void RequireText(const SegmentContext& context, int64_t textId, bool segmentGroupOnly,
                 const std::string& why) {
    const ContentRow* text = context.rows.Find("TextRTFs", "TextRTFID", textId);
    if (!text)
        return;
    const std::string group = segmentGroupOnly ? context.play.group : FetchGroup(*text, context.play);
    RequireRowObject(context, "TextRTFs", "TextRTFID", textId, group, Expected::Text, why);
}

void CheckSegmentArt(const SegmentContext& context) {
    const ContentRow& segment = *context.play.segment;
    // A null column is looked up as id -1.
    auto graphicOf = [&](std::string_view column) { return WholeField(segment, column).value_or(-1); };
    const std::string of = " of " + segment.name;
    auto require = [&](std::string_view column, const std::string& group, const std::string& why,
                       SizeLimit limit) {
        return RequireRowObject(context, "Graphics", "GraphicID", graphicOf(column), group, Expected::Picture,
                                why + of, limit);
    };
    // The bars keep the scroll control's own transparent colour, magenta.
    auto requireBar = [&](std::string_view column, const std::string& why, SizeLimit limit) {
        // The colour test needs the object itself, so it is left out when require finds none.
        if (const PlannedObject* bar = require(column, "LCOM", why, limit))
            CheckBackgroundKey(*bar, kMagentaKey, why, context.problems);
    };
    require("BackgroundGraphicID", "MCOM", "the lesson background", {SizeRule::Exactly, {640, 480}});
    require("HeadingGraphicID", context.play.group, "the heading", {});
    // The exact sizes equal the bars' design rectangles in lesson_geometry.cpp: the video bar is
    // 614 - 372 by 336 - 310, the step bar 357 - 23 by 458 - 420. A thumb may be smaller than its
    // bar but not larger.
    requireBar("VideoScrollBackgroundGraphicID", "the video bar", {SizeRule::Exactly, {242, 26}});
    requireBar("VideoScrollThumbGraphicID", "the video bar's thumb", {SizeRule::AtMost, {242, 26}});
    requireBar("RCScrollBackgroundGraphicID", "the step bar", {SizeRule::Exactly, {334, 38}});
    requireBar("RCScrollThumbGraphicID", "the step bar's thumb", {SizeRule::AtMost, {334, 38}});
}

void CheckTip(const SegmentContext& context, int64_t tipId, const std::string& openedBy) {
    const std::string why = "tip " + std::to_string(tipId) + " opened by " + openedBy;
    // Several rows may share a TipID, so the loop runs on after a match and checks each asset of
    // the tip.
    for (const ContentRow& tip : context.rows.Rows("Tips")) {
        if (WholeField(tip, "TipID") != tipId)
            continue;
        const int64_t asset = WholeField(tip, "AssetID").value_or(-1);
        switch (WholeField(tip, "AssetType").value_or(0)) {
        case 12:
            // Of a video asset only the picture laid in the video's place is checked here; -1 or
            // null means it has none.
            if (const int64_t overlay = WholeField(tip, "VideoOverlayGraphicID").value_or(-1); overlay != -1)
                RequireGraphic(context, overlay, true, "the picture in the video's place of " + why,
                               kVideoPlace);
            break;
        case 21:
            RequireGraphic(context, asset, true, "the graphic of " + why, kTipGraphicArea);
            break;
        case 31:
        case 131:
            RequireText(context, asset, true, "the text of " + why);
            break;
        // A null AssetType is read as 0 and so ends here too.
        default:
            context.problems.Add(tip.name,
                                 "AssetType " + std::to_string(WholeField(tip, "AssetType").value_or(0)) +
                                     " is not a tip's video clip (12), graphic (21) or text (31, 131)");
        }
    }
}

// Plays the step's events through in order, keeping track of which overlays are up. This relies on
// EventsOfClip having sorted them by time; in any other order a hide could seem to come before its
// show.
void CheckEvents(const SegmentContext& context, const StepPlay& step) {
    // Starts empty for each step. An id shown twice stands here twice, and one hide takes away one
    // of them.
    std::vector<int64_t> shownOverlays;
    for (const ContentRow* event : step.events) {
        const int64_t id = WholeField(*event, "EventID").value_or(-1);
        const int64_t type = WholeField(*event, "EventType").value_or(0);
        const std::string why = "shown by " + event->name;
        switch (type) {
        case 22: {
            const ContentRow* link = nullptr;
            for (const ContentRow* candidate : step.graphicLinks) {
                if (WholeField(*candidate, "GraphicLinkID") == id)
                    link = candidate;
            }
            // A link that exists but belongs to another clip is reported. One that exists nowhere
            // adds no problem here.
            if (!link) {
                if (context.rows.Find("GraphicLinks", "GraphicLinkID", id))
                    context.problems.Add(event->name, "shows GraphicLinks " + std::to_string(id) +
                                                          ", which is not a graphic link of its clip");
                break;
            }
            RequireGraphic(context, WholeField(*link, "GraphicID").value_or(-1), false, "the graphic " + why,
                           kGraphicArea);
            break;
        }
        case 23: {
            if (const ContentRow* overlay = context.rows.Find("GraphicOverlays", "GraphicOverlayID", id))
                RequireGraphic(context, WholeField(*overlay, "GraphicID").value_or(-1), false,
                               "the overlay " + why);
            // Counts overlays up at the same moment, not all those in the step: after ten shows
            // and one hide, another show fits. The one too many is reported and not added, so the
            // list stays at ten.
            if (shownOverlays.size() == kOverlaySlots)
                context.problems.Add(event->name,
                                     "shows an eleventh overlay; the lesson has ten overlay slots");
            else
                shownOverlays.push_back(id);
            break;
        }
        case 24: {
            // The show must come earlier in the sorted events. At equal times the lower
            // VideoEventID goes first, so a show numbered 5 and a hide numbered 6 work together,
            // and the reverse is reported.
            auto shown = std::find(shownOverlays.begin(), shownOverlays.end(), id);
            if (shown == shownOverlays.end())
                context.problems.Add(event->name, "hides GraphicOverlays " + std::to_string(id) +
                                                      ", which its clip does not show at that time");
            else
                shownOverlays.erase(shown);
            break;
        }
        case 31:
            // For this type EventID is a TextRTFID; for the two types below it is a TipID.
            RequireText(context, id, false, "the text " + why);
            break;
        case 51:
        case 53:
            CheckTip(context, id, event->name);
            break;
        // Valid types for which nothing is looked up here. They are listed so that they do not
        // fall into the default case, where a null EventType, read as 0, also ends.
        case 52:
        case 54:
        case 61:
        case 62:
            break;
        default:
            context.problems.Add(event->name,
                                 "EventType " + std::to_string(type) + " is not a type the lesson plays");
        }
    }
}

// Needs both the Helps row and its text. Number 5003 asks for Helps 995003, and a missing row is
// reported once for each segment that needs it.
void CheckHelp(const SegmentContext& context, int32_t helpNumber, const std::string& control) {
    const int64_t helpId = int64_t{kHoverHelpBase} + helpNumber;
    const ContentRow* help = context.rows.Find("Helps", "HelpID", helpId);
    if (!help) {
        context.problems.Add(context.play.segment->name,
                             "has no Helps " + std::to_string(helpId) + " for the hover help of " + control);
        return;
    }
    // Help texts always come from the general library, so from the segment's group.
    RequireText(context, WholeField(*help, "TextRTFID").value_or(-1), true,
                "the hover help of " + control + " in " + context.play.segment->name);
}

void CheckHoverHelp(const SegmentContext& context) {
    // The second step is index 1, so a segment with fewer than two steps shows no hover help and
    // needs none.
    if (WholeField(*context.play.lesson, "LessonID") != kTutorialLessonID || context.play.steps.size() < 2)
        return;
    for (int32_t number : kLessonHelpNumbers)
        CheckHelp(context, number, "the lesson control with help number " + std::to_string(number));
    // Takes in each overlay the second step shows, even one it hides again later.
    for (const ContentRow* event : context.play.steps[1].events) {
        if (WholeField(*event, "EventType") != 23)
            continue;
        const ContentRow* overlay = context.rows.Find("GraphicOverlays", "GraphicOverlayID",
                                                      WholeField(*event, "EventID").value_or(-1));
        if (!overlay)
            continue;
        if (const std::optional<int64_t> number = WholeField(*overlay, "HelpContextID");
            number && *number >= 1)
            CheckHelp(context, static_cast<int32_t>(*number), overlay->name);
    }
}

} // namespace

void CheckLessonObjects(const LessonPlays& plays, const ContentRows& rows, const LibraryPlan& plan,
                        Problems& problems) {
    for (const SegmentPlay& play : plays.segments) {
        const SegmentContext context{rows, plan, problems, play};
        CheckSegmentArt(context);
        for (const StepPlay& step : play.steps)
            CheckEvents(context, step);
        CheckHoverHelp(context);
        // Null and kNone both mean that no lesson follows, and then no overlay is needed.
        const std::optional<int64_t> nextLesson = WholeField(*play.lesson, "NextLessonID");
        if (play.lastOfLesson && nextLesson && *nextLesson != kNone) {
            if (const ContentRow* overlay =
                    rows.Find("GraphicOverlays", "GraphicOverlayID", kNextLessonOverlayID))
                RequireGraphic(context, WholeField(*overlay, "GraphicID").value_or(-1), false,
                               "the overlay shown while Continue moves on from " + play.lesson->name);
            else
                problems.Add(play.lesson->name,
                             "Continue moves into the next lesson showing GraphicOverlays 1, "
                             "which does not exist");
        }
    }
}

} // namespace disc
