/*
 * Compares a constant table of fixed codes with the library plan and collects what does not fit in
 * Problems. CheckScreenFetches takes each entry, lets CodesOf turn it into one or more codes, and
 * sends a button to RequireButton and a picture or text to Require. Where an object is found,
 * further checks follow on its transparent colour or its opaque background. A problem does not end
 * the walk, so one run covers the whole table. The content folder is passed along because the
 * colour table of an 8-bit picture has to be loaded through it.
 */
#include "tools/disc/check/screen_fetches.h"

#include "tools/disc/check/object_uses.h"
#include "tools/disc/pictures/picture_drawing.h"
#include "tools/disc/recipes/recipe_words.h"

#include <cstdio>
#include <vector>

namespace disc {
namespace {

// Picture and Text stand for one object under the code as written. Button stands for three
// objects, whose codes RequireButton forms from the entry's code.
enum class Fetch { Picture, Text, Button };

// The table below fills this struct by position, so an entry that needs a later field writes out
// the ones before it, as in "{}, 0, 0, kButtonKey". A field inserted in the middle would shift the
// values of those entries; a new one belongs at the end with a default.
struct ScreenFetch {
    std::string_view group;
    // A button's code without its frame suffix.
    std::string_view code;
    // Also decides which later fields count: for a Button the limit, key and opaque fields are not
    // read.
    Fetch kind;
    // Handed to the checks as the reason the object is needed, so it is worded to be read by
    // whoever sees the problem.
    std::string_view screen;
    // The default is used where the screen asks for no particular size.
    SizeLimit limit{};
    // Numbered codes: the code followed by two digits, first to last.
    int first = 0;
    // Zero marks an entry without numbers, whose code is fetched as it stands. A numbered range
    // must therefore end at 1 or higher.
    int last = 0;
    // The colour that must be transparent in the picture: an 8-bit picture needs it in its palette.
    gdi::ColorRef key = 0;
    // Shown by an opaque control: nothing in the picture is transparent.
    bool opaque = false;
};

// The size of a full screen, used both as an exact demand for backgrounds and as an upper bound
// for the closing picture.
constexpr gdi::Size kScreen{640, 480};
constexpr SizeLimit kFullScreen{SizeRule::Exactly, kScreen};

// What the menu, reference, attract, options, end, tips and lesson screens fetch by fixed code.
constexpr ScreenFetch kScreenFetches[] = {
    {"MCOM", "BACK", Fetch::Picture, "the menu screens' background", kFullScreen},
    {"MCOM", "QU", Fetch::Button, "the navigation bar's Quit"},
    {"MCOM", "MM", Fetch::Button, "the navigation bar's Main Menu"},
    {"MCOM", "PA", Fetch::Button, "the navigation bar's Patterns"},
    {"MCOM", "SU", Fetch::Button, "the navigation bar's Supplies"},
    {"MCOM", "OP", Fetch::Button, "the navigation bar's Options"},
    {"MCOM", "LE", Fetch::Button, "the navigation bar's and the lesson's Lesson Menu"},
    {"MCOM", "QUIN", Fetch::Picture, "the navigation bar's inactive Quit"},
    {"MCOM", "MMIN", Fetch::Picture, "the navigation bar's inactive Main Menu"},
    {"MCOM", "PAIN", Fetch::Picture, "the navigation bar's inactive Patterns"},
    {"MCOM", "SUIN", Fetch::Picture, "the navigation bar's inactive Supplies"},
    {"MCOM", "OPIN", Fetch::Picture, "the navigation bar's inactive Options"},
    {"MCOM", "LEIN", Fetch::Picture, "the navigation bar's inactive Lesson Menu"},
    {"MCOM", "SCUP", Fetch::Picture, "the pattern menu's and pages' scroll bar", {}, 0, 0, kButtonKey},
    {"MCOM", "SCDO", Fetch::Picture, "the pattern menu's and pages' scroll bar", {}, 0, 0, kButtonKey},
    {"MCOM", "SCBA", Fetch::Picture, "the pattern menu's and pages' scroll bar", {}, 0, 0, kButtonKey},
    {"MCOM", "SCTH", Fetch::Picture, "the pattern menu's and pages' scroll bar", {}, 0, 0, kButtonKey},
    {"MCOM", "PRT", Fetch::Button, "the pages' Print button"},

    {"MM", "BACK", Fetch::Picture, "the main menu's background", kFullScreen},
    {"MM", "OVER", Fetch::Picture, "the main menu's basket overlay"},
    {"MM", "PA", Fetch::Button, "the main menu's Patterns"},
    {"MM", "SU", Fetch::Button, "the main menu's Supplies"},
    {"MM", "OP", Fetch::Button, "the main menu's Options"},
    {"MM", "LE", Fetch::Button, "the main menu's Lesson Menu"},

    {"ATTR", "ATBL", Fetch::Picture, "the attract screen's backdrop", kFullScreen},

    {"OPT", "HEAD", Fetch::Picture, "the options screen's heading", {}, 0, 0, kMagentaKey},
    {"OPT", "GL", Fetch::Button, "the options screen's Glossary"},
    {"OPT", "IN", Fetch::Button, "the options screen's Index"},
    {"OPT", "FA", Fetch::Button, "the options screen's help topic"},
    {"OPT", "SO", Fetch::Button, "the options screen's Sources"},
    {"OPT", "HE", Fetch::Button, "the options screen's Help"},
    {"OPT", "WEBW", Fetch::Picture, "the web notice", {SizeRule::AtMost, {320, 240}}},

    {"END", "END", Fetch::Picture, "the end screen's closing picture", {SizeRule::AtMost, kScreen}},

    {"LM", "HEAD", Fetch::Picture, "the lesson menu's heading"},
    {"LM", "L", Fetch::Button, "the lesson menu's lesson buttons", {}, 1, 14},
    {"LM", "NE", Fetch::Button, "the lesson menu's Next"},
    {"LM", "PR", Fetch::Button, "the lesson menu's Previous"},

    {"PAME", "HEAD", Fetch::Picture, "the pattern menu's heading"},
    {"PAME", "PBOX", Fetch::Picture, "the pattern menu's box", {}, 0, 0, 0, true},
    {"PAME", "PA", Fetch::Picture, "the pattern menu's thumbnails", {}, 1, 17, kMagentaKey},
    {"PAME", "PMTX", Fetch::Text, "the pattern menu's text"},

    {"SUPP", "HEAD", Fetch::Picture, "the supplies page's heading"},

    {"GLOS",
     "TABS",
     Fetch::Picture,
     "the glossary's letter tabs (27 hot spots)",
     {SizeRule::AtLeast, {575, 69}},
     0,
     0,
     kButtonKey},
    {"GLOS", "GLOS", Fetch::Text, "the glossary's text"},
    {"GLOS", "SYMB", Fetch::Picture, "the glossary's symbols picture", {}, 0, 0, kMagentaKey},
    {"GLOS", "GLHE", Fetch::Picture, "the glossary's heading"},
    {"GLOS", "INDX", Fetch::Text, "the index's text"},
    {"GLOS", "LOAD", Fetch::Picture, "the index's loading picture", {}, 0, 0, 0, true},
    {"GLOS", "INHE", Fetch::Picture, "the index's heading"},
    {"GLOS", "SCUP", Fetch::Picture, "the glossary's scroll bar", {}, 0, 0, kButtonKey},
    {"GLOS", "SCDO", Fetch::Picture, "the glossary's scroll bar", {}, 0, 0, kButtonKey},
    {"GLOS", "SCBA", Fetch::Picture, "the glossary's scroll bar", {}, 0, 0, kButtonKey},
    {"GLOS", "SCTH", Fetch::Picture, "the glossary's scroll bar", {}, 0, 0, kButtonKey},

    {"LCOM", "GFRA", Fetch::Picture, "the lesson's graphic frame", {}, 0, 0, kButtonKey},
    {"LCOM", "VFRA", Fetch::Picture, "the lesson's video frame", {}, 0, 0, kButtonKey},
    {"LCOM", "SEGT", Fetch::Picture, "the lesson's next-step prompt"},
    {"LCOM", "LEST", Fetch::Picture, "the lesson's end-of-segment prompt"},
    {"LCOM", "GRL", Fetch::Button, "the lesson's Previous Graphic"},
    {"LCOM", "GRR", Fetch::Button, "the lesson's Next Graphic"},
    {"LCOM", "RCL", Fetch::Button, "the lesson's Repeat"},
    {"LCOM", "RCR", Fetch::Button, "the lesson's Continue"},
    {"LCOM", "PAU", Fetch::Button, "the lesson's Pause"},
    {"LCOM", "RUN", Fetch::Button, "the lesson's Play"},
    {"LCOM", "MOR", Fetch::Button, "the lesson's Related Advice"},
    {"LCOM", "TER", Fetch::Button, "the lesson's Definitions"},
    {"LCOM", "TIBK", Fetch::Picture, "the tips popup's backdrop", {SizeRule::Exactly, {450, 450}}},
    {"LCOM", "TIC", Fetch::Button, "the tips popup's Continue"},
    {"LCOM", "TIP", Fetch::Button, "the tips popup's Print"},
    {"LCOM", "TIVF", Fetch::Picture, "the tips popup's video frame", {}, 0, 0, kButtonKey},
    {"LCOM", "TIPA", Fetch::Picture, "the tips popup's text panel"},
};

// Expands an entry into the codes to look up. "PA" with 1 to 17 gives PA01 to PA17, both ends
// included. The button entry "L" with 1 to 14 gives L01 to L14; these are three characters long,
// so RequireButton then looks for L01U, L01O and L01D.
std::vector<std::string> CodesOf(const ScreenFetch& fetch) {
    if (fetch.last == 0)
        return {std::string(fetch.code)};
    std::vector<std::string> codes;
    for (int number = fetch.first; number <= fetch.last; ++number) {
        // Room for two digits and the terminator. A number of 100 or more would be cut to its
        // first two digits, so ranges must stay below 100.
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02d", number);
        codes.push_back(std::string(fetch.code) + digits);
    }
    return codes;
}

// An 8-bit picture can only be transparent in a colour its palette holds exactly.
void CheckKeyInPalette(const PlannedObject& object, gdi::ColorRef key, ContentFolder& folder,
                       Problems& problems) {
    // At other depths there is no palette that could lack the colour, so such pictures pass
    // without a report.
    const PictureFormat& format = RecipeFormat(object.recipe);
    if (object.kind != ObjectKind::Picture || format.bitsPerPixel != 8)
        return;
    std::string why;
    // If the colour table cannot be had, the reason is reported against the picture and the search
    // is skipped, as there is nothing to search.
    base::Result<ColourTable> colours = FormatColours(format, folder, why);
    if (!colours) {
        problems.Add(object.Label(), why);
        return;
    }
    if (!HoldsColour(*colours, key)) {
        // Exactly enough for "#", six hexadecimal digits and the terminator.
        char text[8];
        std::snprintf(text, sizeof text, "#%02X%02X%02X", base::RedOf(key), base::GreenOf(key),
                      base::BlueOf(key));
        problems.Add(object.Label(), "its palette '" + format.palette +
                                         "' has no entry for the transparent colour " + text +
                                         ", so its background cannot be transparent");
    }
}

} // namespace

// Picks the suffixes by the length of the stem so that the usual codes come out four characters
// long: QU gives QUUP, QUOV and QUDO, while PRT gives PRTU, PRTO and PRTD. A stem of any length
// but two takes the one-letter suffixes. Null is answered when a frame was not obtained or the
// sizes differ; a palette without the key colour is reported but does not change the answer.
const PlannedObject* RequireButton(const LibraryPlan& plan, ContentFolder& folder, std::string_view group,
                                   std::string_view stem, const std::string& why, Problems& problems) {
    const bool shortCode = stem.size() == 2;
    const std::string suffixes[3] = {shortCode ? "UP" : "U", shortCode ? "OV" : "O", shortCode ? "DO" : "D"};
    // In the order up, over, down, matching the suffixes. The up frame at index 0 is the one the
    // others are measured against and the one returned.
    const PlannedObject* frames[3] = {};
    // Looks up all three frames before giving up, so a button lacking several frames is dealt with
    // in a single run.
    for (int frame = 0; frame < 3; ++frame) {
        frames[frame] =
            Require(plan, group, std::string(stem) + suffixes[frame], Expected::Picture, why, problems);
        if (frames[frame])
            CheckKeyInPalette(*frames[frame], kButtonKey, folder, problems);
    }
    // Sizes can be compared only when all three frames are there.
    if (!frames[0] || !frames[1] || !frames[2])
        return nullptr;
    const gdi::Size up = PictureSize(*frames[0]);
    // Stops at the first frame that differs. If both the over and the down frame are wrong, only
    // the over frame is named.
    for (int frame = 1; frame < 3; ++frame) {
        if (PictureSize(*frames[frame]) != up) {
            problems.Add(frames[frame]->Label(), "differs in size from " + frames[0]->Label() +
                                                     ": a button's three frames share one size");
            return nullptr;
        }
    }
    return frames[0];
}

// Runs through the table in order. The checks that need an object are skipped when Require answers
// null, so an absent picture does not lead to follow-up messages about its colours.
void CheckScreenFetches(const LibraryPlan& plan, ContentFolder& folder, Problems& problems) {
    for (const ScreenFetch& fetch : kScreenFetches) {
        const std::string why(fetch.screen);
        for (const std::string& code : CodesOf(fetch)) {
            if (fetch.kind == Fetch::Button) {
                // The returned frame is not needed here, since the findings go to Problems.
                // RequireButton tests the button key itself, so the loop goes on to the next code.
                RequireButton(plan, folder, fetch.group, code, why, problems);
                continue;
            }
            const PlannedObject* object = Require(
                plan, fetch.group, code, fetch.kind == Fetch::Text ? Expected::Text : Expected::Picture, why,
                problems, fetch.limit);
            // A key of zero means that no transparent colour is asked for, so black cannot be
            // given as a key in the table. The palette is tested first, then the picture's
            // background against the same colour.
            if (object && fetch.key != 0) {
                CheckKeyInPalette(*object, fetch.key, folder, problems);
                CheckBackgroundKey(*object, fetch.key, why, problems);
            }
            if (object && fetch.opaque)
                CheckOpaqueBackground(*object, why, problems);
        }
    }
}

} // namespace disc
