/*
 * Works out rectangles in lesson screen pixels and compares them. CheckLessonGeometry first goes
 * through the fixed controls, then through the overlays shown by the steps that WalkLessons
 * gathered; both end in CheckBubble, which sets a help bubble against the thing it explains. Sizes
 * come from the planned pictures, so the plan must be complete before this runs. A rectangle that
 * cannot be worked out is passed over without a problem.
 */
#include "tools/disc/check/lesson_geometry.h"

#include "tools/disc/check/lesson_objects.h"
#include "tools/disc/check/object_uses.h"

#include "platform/gdi/gdi_types.h"

#include <set>

namespace disc {
namespace {

// The lesson screen's controls with a help number, at their design places. Picture buttons take
// the size of their up picture; the others keep their design size.
struct LessonControl {
    int32_t helpNumber;
    std::string_view name;
    gdi::Rect design;
    std::string_view group;
    std::string_view upPicture;
};

// The help numbers are the same fourteen as kLessonHelpNumbers in lesson_objects.h, which checks
// that their help exists. Change the two lists together, or a control's bubble is checked in one
// place and not in the other.
constexpr LessonControl kLessonControls[] = {
    {5000, "the lesson menu button", {569, 410, 589, 430}, "MCOM", "LEUP"},
    {5001, "the Previous Graphic button", {40, 308, 60, 328}, "LCOM", "GRLU"},
    {5002, "the Next Graphic button", {216, 308, 236, 328}, "LCOM", "GRRU"},
    {5003, "the Repeat button", {472, 413, 492, 433}, "LCOM", "RCLU"},
    {5004, "the Continue button", {517, 413, 537, 433}, "LCOM", "RCRU"},
    {5005, "the Pause button", {289, 306, 293, 318}, "LCOM", "PAUU"},
    {5006, "the Play button", {289, 306, 309, 326}, "LCOM", "RUNU"},
    {5007, "button 7", {424, 0, 444, 20}, "", ""},
    {5008, "the Related Advice button", {48, 356, 68, 376}, "LCOM", "MORU"},
    {5009, "the Definitions button", {148, 356, 168, 376}, "LCOM", "TERU"},
    {5020, "the lesson text", {372, 341, 636, 409}, "", ""},
    {5030, "the step bar", {23, 420, 357, 458}, "", ""},
    {5040, "the video bar", {372, 310, 614, 336}, "", ""},
    {5050, "the graphic", {23, 58, 278, 295}, "", ""},
};

// The video window's place (picVideo) with the 320 x 240 of the lesson videos.
constexpr gdi::Rect kVideoWindow{296, 61, 616, 301};
constexpr gdi::Rect kScreen{0, 0, 640, 480};

// Right and bottom edges lie just outside a rectangle, so rectangles that merely touch do not
// overlap: one ending at 296 is clear of the video window starting at 296.
bool Overlap(const gdi::Rect& a, const gdi::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Shared edges count as inside: a bubble whose right edge is 640 still fits the screen.
bool Inside(const gdi::Rect& inner, const gdi::Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Writes place and size, not two corners: the video window reads "296,61 320x240".
std::string RectText(const gdi::Rect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " +
           std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top);
}

// The row holds a size, the rectangle needs the far corner: Left 100 and Width 150 give a right
// edge of 250. One null field is enough to give no bubble.
std::optional<gdi::Rect> BubbleOf(const ContentRow& help) {
    const std::optional<int64_t> left = WholeField(help, "Left");
    const std::optional<int64_t> top = WholeField(help, "Top");
    const std::optional<int64_t> width = WholeField(help, "Width");
    const std::optional<int64_t> height = WholeField(help, "Height");
    if (!left || !top || !width || !height)
        return std::nullopt;
    return gdi::Rect{static_cast<int32_t>(*left), static_cast<int32_t>(*top),
                     static_cast<int32_t>(*left + *width), static_cast<int32_t>(*top + *height)};
}

// The overlay's rectangle, sized by its picture as the segment fetches it.
std::optional<gdi::Rect> OverlayRect(const ContentRow& overlay, const ContentRows& rows,
                                     const LibraryPlan& plan, const SegmentPlay& play) {
    const ContentRow* graphic =
        rows.Find("Graphics", "GraphicID", WholeField(overlay, "GraphicID").value_or(-1));
    if (!graphic)
        return std::nullopt;
    // The same choice of group as FetchGroup in lesson_objects.cpp; if they differed, the size
    // measured here could be that of another picture. Outside "LCOM" the picture, and so the size,
    // can change from segment to segment.
    const std::string group =
        TextField(*graphic, "KavroLibGroupName") == "LCOM" ? std::string("LCOM") : play.group;
    const PlannedObject* picture = plan.Find(group, TextField(*graphic, "KavroLibObjectName").value_or(""));
    const std::optional<int64_t> x = WholeField(overlay, "x");
    const std::optional<int64_t> y = WholeField(overlay, "y");
    if (!picture || picture->kind != ObjectKind::Picture || !x || !y)
        return std::nullopt;
    const gdi::Size size = PictureSize(*picture);
    return gdi::Rect{static_cast<int32_t>(*x), static_cast<int32_t>(*y), static_cast<int32_t>(*x + size.cx),
                     static_cast<int32_t>(*y + size.cy)};
}

void CheckBubble(const ContentRows& rows, int32_t helpNumber, const gdi::Rect& control,
                 const std::string& name, Problems& problems) {
    // HelpID is the base plus the number: 5003 looks for 995003.
    const ContentRow* help = rows.Find("Helps", "HelpID", int64_t{kHoverHelpBase} + helpNumber);
    if (!help)
        return; // The lesson objects check names a missing help.
    const std::optional<gdi::Rect> bubble = BubbleOf(*help);
    if (!bubble)
        return;
    if (!Inside(*bubble, kScreen))
        problems.Add(help->name,
                     "its bubble " + RectText(*bubble) + " does not lie on the 640x480 lesson screen");
    // Tested apart from the screen test, so one bubble can be reported for both.
    if (Overlap(*bubble, control))
        problems.Add(help->name, "its bubble " + RectText(*bubble) + " covers " + name + " at " +
                                     RectText(control) + ", the control it explains");
}

} // namespace

void CheckLessonGeometry(const LessonPlays& plays, const ContentRows& rows, const LibraryPlan& plan,
                         Problems& problems) {
    for (const LessonControl& control : kLessonControls) {
        gdi::Rect rect = control.design;
        if (!control.upPicture.empty()) {
            // Where the up picture is not planned as a picture, the design rectangle stands in, so
            // the bubble is still checked.
            if (const PlannedObject* up = plan.Find(control.group, control.upPicture);
                up && up->kind == ObjectKind::Picture) {
                const gdi::Size size = PictureSize(*up);
                // Left and top stay as designed and the far corner moves: a 30 x 24 picture puts
                // the Repeat button at 472,413 to 502,437.
                rect.right = rect.left + size.cx;
                rect.bottom = rect.top + size.cy;
            }
        }
        CheckBubble(rows, control.helpNumber, rect, std::string(control.name), problems);
    }

    // Overlays already checked, by row and group, since the group can change the picture's size.
    // The "+" marks a check that included the bubble; without it, an earlier showing in another
    // step would keep the tutorial's second step from checking the bubble.
    std::set<std::pair<const ContentRow*, std::string>> checked;
    auto checkOverlay = [&](const ContentRow& overlay, const SegmentPlay& play, bool withHelp) {
        if (!checked.insert({&overlay, play.group + (withHelp ? "+" : "")}).second)
            return;
        const std::optional<gdi::Rect> rect = OverlayRect(overlay, rows, plan, play);
        if (!rect)
            return;
        if (Overlap(*rect, kVideoWindow))
            problems.Add(overlay.name,
                         "at " + RectText(*rect) + " covers the video window at " + RectText(kVideoWindow));
        const std::optional<int64_t> number = WholeField(overlay, "HelpContextID");
        // A HelpContextID that is null or below 1 means no bubble to check. The overlay's own
        // rectangle serves as the control the bubble must not cover.
        if (withHelp && number && *number >= 1)
            CheckBubble(rows, static_cast<int32_t>(*number), *rect, overlay.name, problems);
    };
    for (const SegmentPlay& play : plays.segments) {
        const bool tutorial = WholeField(*play.lesson, "LessonID") == kTutorialLessonID;
        for (size_t index = 0; index < play.steps.size(); ++index) {
            for (const ContentRow* event : play.steps[index].events) {
                // Type 23 shows an overlay, and its EventID is then a GraphicOverlayID.
                if (WholeField(*event, "EventType") != 23)
                    continue;
                const ContentRow* overlay = rows.Find("GraphicOverlays", "GraphicOverlayID",
                                                      WholeField(*event, "EventID").value_or(-1));
                // Hover help shows in the tutorial lesson at the second step of each segment.
                if (overlay)
                    checkOverlay(*overlay, play, tutorial && index == 1);
            }
        }
        // Moving on to a next lesson shows one more overlay that no event names, so it is checked
        // here with the group of the lesson's last segment.
        const std::optional<int64_t> nextLesson = WholeField(*play.lesson, "NextLessonID");
        if (play.lastOfLesson && nextLesson && *nextLesson != kNone) {
            if (const ContentRow* overlay =
                    rows.Find("GraphicOverlays", "GraphicOverlayID", kNextLessonOverlayID))
                checkOverlay(*overlay, play, false);
        }
    }
}

} // namespace disc
