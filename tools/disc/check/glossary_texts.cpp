/*
 * Checks that what can be clicked in the glossary leads somewhere. CheckGlossaryTexts looks up the
 * index and the glossary in the plan; the index has its links and headings checked, the glossary
 * its headings. ReadRelatedLink turns a link's text into a target, and CheckIndex holds lesson
 * targets against the lessons already walked, so WalkLessons has to run first.
 */
#include "tools/disc/check/glossary_texts.h"

#include "tools/disc/content/content_rows.h"

#include <optional>
#include <string>

namespace disc {
namespace {

constexpr int16_t kReferenceLinkType = 1;
constexpr int32_t kReferenceUserID = 100;

// A decimal number with blanks allowed around it.
std::optional<int> Numeric(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // Four digits at most keep the value at 9999 or below, so the int cannot overflow. Text that
    // is empty or all blanks is no number.
    if (text.empty() || text.size() > 4)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::vector<std::string> Headings() {
    std::vector<std::string> headings;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        headings.push_back(std::string("-- ") + letter + " --");
    headings.push_back("-- Symbols --");
    return headings;
}

void CheckIndex(const LessonPlays& plays, const PlannedObject& index, Problems& problems) {
    for (const LinkSpec& link : index.links) {
        if (link.linkType != kReferenceLinkType || link.userId != kReferenceUserID)
            continue;
        const std::string label = index.Label() + " reference \"" + link.text + "\"";
        const RelatedLink related = ReadRelatedLink(link.text);
        if (related.kind == RelatedLink::Kind::NotReference) {
            problems.Add(label, "is not a reference (L-R): a click on it does nothing");
            continue;
        }
        if (related.kind != RelatedLink::Kind::Lesson)
            continue;
        // The walk lists a lesson's segments in playing order, so the first match is its first
        // segment. A lesson from which the walk got no segment has no match.
        const SegmentPlay* first = nullptr;
        for (const SegmentPlay& play : plays.segments) {
            if (WholeField(*play.lesson, "LessonID") == related.lesson) {
                first = &play;
                break;
            }
        }
        if (!first) {
            problems.Add(label,
                         "starts lesson " + std::to_string(related.lesson) + ", which cannot be played");
            continue;
        }
        // Steps count from 1: with three steps, 0 and 4 are reported and 1 to 3 pass.
        if (related.step < 1 || related.step > static_cast<int>(first->steps.size()))
            problems.Add(label, "starts step " + std::to_string(related.step) + " of lesson " +
                                    std::to_string(related.lesson) + ", whose first segment has " +
                                    std::to_string(first->steps.size()) + " steps");
    }
}

void CheckHeadings(const PlannedObject& tabbed, ContentFolder& folder, Problems& problems) {
    std::string why;
    base::Result<std::string> text = folder.ReadText(tabbed.file, why);
    if (!text) {
        problems.Add(tabbed.Label(), why);
        return;
    }
    size_t previous = 0;
    std::string previousHeading;
    for (const std::string& heading : Headings()) {
        // The search starts at the top of the text for each heading, because the tab takes the
        // first place too; starting at the previous heading would hide an earlier stray copy.
        const size_t at = text->find(heading);
        if (at == std::string::npos) {
            problems.Add(tabbed.Label(), "has no heading \"" + heading + "\" for its letter tab");
            continue;
        }
        if (!previousHeading.empty() && at < previous)
            problems.Add(tabbed.Label(), "its heading \"" + heading + "\" first stands before \"" +
                                             previousHeading + "\": the tab would jump to the wrong section");
        // A misplaced heading still becomes the one to compare with, and a missing one leaves the
        // last found in force. With A at 0, B at 500, C at 300 and D at 400, C alone is reported.
        previous = at;
        previousHeading = heading;
    }
}

} // namespace

// Takes up to two characters on each side of the first dash and drops a bracket from them. "Knots
// (12-3)" gives "12" and "3)", so lesson 12, step 3; in "Cross-stitch (3-2)" the first dash
// follows "ss", which is no number, so it is not a reference.
RelatedLink ReadRelatedLink(std::string_view text) {
    RelatedLink link;
    const size_t dash = text.find('-');
    // Positions count from 1 as the glossary counts them: the dash must stand at 3 or later.
    if (dash == std::string_view::npos || dash < 2)
        return link;
    std::string_view left = text.substr(dash - 2, 2);
    if (left.front() == '(')
        left = left.substr(1);
    std::string_view right = text.substr(dash + 1, 2);
    if (!right.empty() && right.back() == ')')
        right = right.substr(0, 1);
    const std::optional<int> lesson = Numeric(left);
    const std::optional<int> step = Numeric(right);
    if (!lesson || !step)
        return link;
    // Tested before the lesson codes, so "(88-99)" is not available rather than the pattern menu.
    if (*lesson == 99 || *step == 99) {
        link.kind = RelatedLink::Kind::NotAvailable;
        return link;
    }
    switch (*lesson) {
    case 88:
        link.kind = RelatedLink::Kind::PatternMenu;
        return link;
    case 77:
        link.kind = RelatedLink::Kind::SuppliesPage;
        return link;
    case 66:
        link.kind = RelatedLink::Kind::OptionsScreen;
        return link;
    default:
        link.kind = RelatedLink::Kind::Lesson;
        // "(1-2)" becomes lesson 99, step 2. A written 99 was already taken above.
        link.lesson = *lesson == 1 ? 99 : *lesson;
        link.step = *step;
        return link;
    }
}

void CheckGlossaryTexts(const LessonPlays& plays, const LibraryPlan& plan, ContentFolder& folder,
                        Problems& problems) {
    if (const PlannedObject* index = plan.Find("GLOS", "INDX"); index && index->kind == ObjectKind::Text) {
        CheckIndex(plays, *index, problems);
        CheckHeadings(*index, folder, problems);
    }
    if (const PlannedObject* glossary = plan.Find("GLOS", "GLOS");
        glossary && glossary->kind == ObjectKind::Text)
        CheckHeadings(*glossary, folder, problems);
}

} // namespace disc
