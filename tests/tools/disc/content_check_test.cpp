// The content check: the real content passes it, and content broken in one line fails with a
// message that names the row or object.

#include "content_copy.h"

#include "tools/disc/check/content_check.h"
#include "tools/disc/check/glossary_texts.h"
#include "tools/disc/content/content_folder.h"
#include "tools/disc/content/disc_content.h"

#include "support/db/fixture_database.h"

#include <gtest/gtest.h>

namespace {

// Shows that the untouched content gives an empty problem list. BrokenContentFailsWithItsMessage
// builds on this: it changes one text at a time in a copy of the same content and looks for the
// problem that follows.
TEST(ContentCheck, TheRealContentPassesIt) {
    disc::ContentFolder folder(disc_test::RealContentFolder());
    std::string why;
    base::Result<std::unique_ptr<disc::DiscContent>> content = disc::LoadContent(folder, why);
    // An assertion, since the content is dereferenced two lines down; why holds the reason the
    // load gave.
    ASSERT_TRUE(content.Ok()) << why;
    const disc::Problems problems = disc::CheckContent(**content, folder);
    EXPECT_TRUE(problems.Empty()) << disc_test::Joined(problems.Lines());
}

// Each row is applied alone to a new copy, so from must stand in the file exactly as written, with
// its spaces and line breaks. The expected text is only part of a report, so it may stop in the
// middle of a message. For the bubble moved to 280,300, its 180x44 box spans 280 to 460 across and
// 300 to 344 down, and the button at 289,306 (36x28) lies wholly inside. The bubble moved to
// Top=100 meets an overlay that spans 70 to 110 down, while at 115 it stood clear below it.
const disc_test::Breakage kBreakages[] = {
    {"a row naming a missing object", "db/lesson99.rows", "KavroLibObjectName=\"G01\"",
     "KavroLibObjectName=\"GXX\"",
     "L99/GXX: missing from its group (the graphic shown by VideoEvents 99010104, by Graphics 99011)"},
    {"an object in another group than the one it is fetched from", "library.manifest",
     "object TP01 MM1 texts/l99/tp01.rtf", "object TQ01 MM1 texts/l99/tp01.rtf",
     "L99/TP01: missing from its group (the text of tip 9951 opened by VideoEvents 99020203, by TextRTFs "
     "99801)"},
    // A tip's objects are fetched from the group of the segment whose event opens it.
    {"a tip opened from a segment whose group lacks its objects", "db/lesson02.rows",
     "EventType=53 EventID=252", "EventType=53 EventID=9952",
     "L02/TO01: missing from its group (the picture in the video's place of tip 9952 opened by VideoEvents "
     "2020303"},
    {"a lesson background outside the menu-common group", "db/lesson02.rows",
     "KavroLibGroupName=\"L02\" BackgroundGraphicID=12 HeadingGraphicID=2001",
     "KavroLibGroupName=\"L02\" BackgroundGraphicID=2001 HeadingGraphicID=2001",
     "MCOM/HD01: missing from its group (the lesson background of LessonSegments 201"},
    {"a row sending its fetch to the lesson-common group that lacks the object", "db/lesson99.rows",
     "row GraphicID=99011 KavroLibGroupName=\"L99\"", "row GraphicID=99011 KavroLibGroupName=\"LCOM\"",
     "LCOM/G01: missing from its group"},
    {"a bubble over its control", "db/lesson99.rows", "HelpID=995005 TextRTFID=99505 Left=100 Top=250",
     "HelpID=995005 TextRTFID=99505 Left=280 Top=300",
     "Helps 995005: its bubble 280,300 180x44 covers the Pause button at 289,306 36x28, the control it "
     "explains"},
    {"a bubble over the overlay it explains", "db/lesson99.rows",
     "HelpID=990101 TextRTFID=99601 Left=40 Top=115", "HelpID=990101 TextRTFID=99601 Left=40 Top=100",
     "covers GraphicOverlays 9901 at 40,70 120x40"},
    {"an overlay over the video window", "db/lesson99.rows", "GraphicOverlayID=9902 GraphicID=99052 x=130",
     "GraphicOverlayID=9902 GraphicID=99052 x=200",
     "GraphicOverlays 9902: at 200,210 130x40 covers the video window"},
    {"a bad recipe", "art/lesson_common.pic", "round 0 0 12 26 4 #C8A04A", "round 0 0 12 26 4 #C8A04",
     "art/lesson_common.pic: line 45: round: colour: '#C8A04' is not a colour"},
    {"a picture at a size its control cannot take", "art/glossary.pic", "picture TABS 575x70",
     "picture TABS 560x70",
     "GLOS/TABS: is 560x70, the glossary's letter tabs (27 hot spots) takes at least 575x69"},
    {"button art that cannot be transparent", "art/lesson_common.pic", "button GRL 40x26 icon left",
     "button GRL 40x26 8 stock icon left",
     "LCOM/GRLU: its palette 'stock' has no entry for the transparent colour"},
    {"bar art on the button key, which the lesson's scroll bars do not take as transparent",
     "art/lesson_common.pic", "picture VSBG 242x26\n  fill magenta", "picture VSBG 242x26\n  fill key",
     "LCOM/VSBG: is drawn on #C66DD4, but the video bar is transparent in #FF00FF only, so its background "
     "shows"},
    {"a picture on magenta where the control takes the button key as transparent", "art/lesson_common.pic",
     "picture GFRA 255x237\n  fill key", "picture GFRA 255x237\n  fill magenta",
     "LCOM/GFRA: is drawn on #FF00FF, but the lesson's graphic frame is transparent in #C66DD4 only"},
    {"a picture on the key where its control is opaque", "art/pattern_menu.pic",
     "picture PBOX 57x49\n  fill #6B4226", "picture PBOX 57x49\n  fill key",
     "PAME/PBOX: is drawn on #C66DD4, but the pattern menu's box is opaque, so its background shows"},
    {"an index reference to a step that does not exist", "texts/glos/indx.links", "link \"(2-1)\" 1 100",
     "link \"(2-9)\" 1 100",
     "GLOS/INDX reference \"(2-9)\": starts step 9 of lesson 2, whose first segment has 4 steps"},
    // The letter tabs of both modes look for the same headings.
    {"a glossary without a letter's heading", "texts/glos/glos.rtf", "{\\b -- Q --}", "{\\b Q}",
     "GLOS/GLOS: has no heading \"-- Q --\" for its letter tab"},
    {"an index without a letter's heading", "texts/glos/indx.rtf", "{\\b -- A --}", "{\\b A}",
     "GLOS/INDX: has no heading \"-- A --\" for its letter tab"},
    {"an index heading before the one it follows", "texts/glos/indx.rtf", "Each entry names",
     "-- S -- Each entry names", "GLOS/INDX: its heading \"-- S --\" first stands before \"-- R --\""},
    // The text control lays a picture out after the line that holds its index.
    {"a page picture at the start of a paragraph, which it would split", "db/pages.rows",
     "AssetID=70001 FrameInsertIndex=7", "AssetID=70001 FrameInsertIndex=8",
     "Supplies 1: FrameInsertIndex 8 is not at the line break that ends a paragraph"},
    {"an event after its clip ends", "db/lesson02.rows",
     "VideoEventID=2010103 Name=\"Show graphic\" VideoClipID=20101 EventTime=3.0",
     "VideoEventID=2010103 Name=\"Show graphic\" VideoClipID=20101 EventTime=9.0",
     "VideoEvents 2010103: EventTime 9 s lies outside its clip (0 to 8 s)"},
    {"a clip past the end of its file", "db/lesson02.rows",
     "VideoClipID=20203 VideoID=2 InTime=48.0 OutTime=56.0",
     "VideoClipID=20203 VideoID=2 InTime=48.0 OutTime=57.5",
     "VideoClips 20203: ends at 57.5 s, after the end of LESSON2.OGV (56 s)"},
    {"a step chain that names a missing step", "db/lesson03.rows",
     "NextRepeatContinueID=30202 VideoClipID=30201", "NextRepeatContinueID=30209 VideoClipID=30201",
     "LessonSegments 302: its step chain names RepeatContinues 30209, which is not a step of this segment"},
    {"a setting the program does not know", "db/settings.rows", "row TextFieldName=\"VERSION\"",
     "row TextFieldName=\"VERSIONS\"", "System VERSIONS: is not a setting the program knows"},
    {"a video file without a recipe", "db/tips.rows", "FileName=\"TIPS.OGV\"", "FileName=\"TIPS2.OGV\"",
     "Videos 5: FileName \"TIPS2.OGV\" has no recipe in the media folder"},
    {"a tip event naming a missing tip", "db/lesson03.rows", "EventType=53 EventID=352",
     "EventType=53 EventID=353", "VideoEvents 3020203: EventID 353 names no Tips row"},
};

// Broken content can be refused at two points: LoadContent may fail and explain itself in why, or
// the load succeeds and CheckContent lists the problems. The test accepts the message from either
// one, so a table row need not say which step finds its problem.
TEST(ContentCheck, BrokenContentFailsWithItsMessage) {
    for (const disc_test::Breakage& breakage : kBreakages) {
        SCOPED_TRACE(breakage.name);
        // Declared inside the loop, so every row starts from its own copy and no breakage adds to
        // the one before it.
        dbfixture::ScratchFolder scratch;
        disc_test::CopyContent(scratch.Path());
        // Stops the test when the text to replace is no longer in the file. Without this the row
        // would run on whole content and fail later with an empty report, which hides the real
        // cause: the content was edited and the table was not.
        ASSERT_TRUE(disc_test::ReplaceInFile(scratch.File(breakage.file), breakage.from, breakage.to));
        disc::ContentFolder folder(scratch.Path());
        std::string why;
        base::Result<std::unique_ptr<disc::DiscContent>> content = disc::LoadContent(folder, why);
        // Starts as the message of the load; it is replaced by the check's lines only when the
        // load succeeded and there is content to check.
        std::string reported = why;
        if (content)
            reported = disc_test::Joined(disc::CheckContent(**content, folder).Lines());
        // Searches the whole report, so further problems caused by the same change do no harm. On
        // failure the report is printed, which gives the wording to compare with the table.
        EXPECT_NE(reported.find(breakage.expected), std::string::npos) << reported;
    }
}

// A reference is written "(first-second)". Normally the two numbers are a lesson and a step, but
// some first numbers lead elsewhere, and 99 in either place means there is nothing to open.
TEST(RelatedLink, ReadsReferencesAsTheGlossaryFollowsThem) {
    using Kind = disc::RelatedLink::Kind;
    struct Case {
        const char* text;
        Kind kind;
        int lesson;
        int step;
    };
    // "(12-3)" is step 3 of lesson 12, while "(1-2)" gives lesson 99, since a reference to lesson
    // 1 is stored under that number. A written 99 is different: "(99-1)", "(4-99)" and "(1-99)"
    // are all not available. 88, 77 and 66 in first place choose the pattern menu, the supplies
    // page and the options screen, whatever the second number in these rows. Text without the full
    // form, such as "(12-" or "-1", is no reference at all.
    const Case cases[] = {
        {"(12-3)", Kind::Lesson, 12, 3},       {"(5-12)", Kind::Lesson, 5, 12},
        {"(1-2)", Kind::Lesson, 99, 2},        {"(88-1)", Kind::PatternMenu, 0, 0},
        {"(77-5)", Kind::SuppliesPage, 0, 0},  {"(66-1)", Kind::OptionsScreen, 0, 0},
        {"(99-1)", Kind::NotAvailable, 0, 0},  {"(4-99)", Kind::NotAvailable, 0, 0},
        {"(1-99)", Kind::NotAvailable, 0, 0},  {"(ab-3)", Kind::NotReference, 0, 0},
        {"no dash", Kind::NotReference, 0, 0}, {"-1", Kind::NotReference, 0, 0},
        {"(12-", Kind::NotReference, 0, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        const disc::RelatedLink link = disc::ReadRelatedLink(row.text);
        EXPECT_EQ(link.kind, row.kind);
        // Checked for every kind, so a link that does not lead to a lesson must leave both numbers
        // at 0 and not keep what it read. "(77-5)", for example, must not report step 5.
        EXPECT_EQ(link.lesson, row.lesson);
        EXPECT_EQ(link.step, row.step);
    }
}

} // namespace
