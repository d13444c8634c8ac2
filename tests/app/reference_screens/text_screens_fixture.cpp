/*
 * Builds the data that the screens with a text control run on, and gives the tests ways to look at
 * the result. SetUp adds table rows, pictures and RTF texts to the base fixture and puts a
 * recording printer in place; UseRealScreen then swaps a form's factory for the program's own
 * form, so it has to be called before that form is created. Number and Put reach a control's
 * properties by name. FindPicture and PicturesTopToBottom read the window's pixels and recognise a
 * picture purely by the colour ColourOf gives for its group and name.
 */
#include "tests/app/reference_screens/text_screens_fixture.h"

#include "app/screens/frm_glossary.h"
#include "app/screens/frm_pat_menu.h"
#include "app/screens/frm_pattern.h"
#include "app/screens/frm_tips.h"
#include "platform/user/framebuffer.h"
#include "platform/user/window_surface.h"

#include <algorithm>
#include <map>

namespace referencetest {

std::vector<std::string> NumberedLines(const std::string& prefix, int count, size_t width) {
    std::vector<std::string> lines;
    for (int line = 1; line <= count; ++line) {
        std::string text = prefix + " line " + std::to_string(line);
        // The sizes are unsigned, so without this test a text longer than the width would make the
        // subtraction wrap to a huge count.
        if (text.size() < width)
            text.append(width - text.size(), 'x');
        lines.push_back(text);
    }
    return lines;
}

namespace {

void AddPictures(screenfixtures::ScreenLibrary& library, const std::string& group,
                 std::initializer_list<const char*> names, int width, int height) {
    for (const char* name : names)
        library.Add(group, name, width, height);
}

// The outside scroll bar's pictures: the arrows, a ruler as tall as the pages' bars, the thumb.
void AddScrollArt(screenfixtures::ScreenLibrary& library, const std::string& group) {
    AddPictures(library, group, {"SCUP", "SCDO", "SCTH"}, 25, 20);
    library.Add(group, "SCBA", 25, 213);
}

// The glossary's text: a heading for every tab, each followed by two lines of its section.
std::vector<std::string> GlossaryLines() {
    std::vector<std::string> lines;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        lines.push_back(std::string("-- ") + letter + " --");
        lines.push_back(std::string("Terms with ") + letter + " come here");
        lines.push_back("and go on here");
    }
    // The letters give 26 times 3, or 78 lines; this section and the six short lines after it
    // bring the text to 86.
    lines.push_back("-- Symbols --");
    lines.push_back("The symbols of the charts stand in the picture below.");
    // Short last lines, so that the picture 20 characters before the end has lines after it.
    for (const char* last : {"End", "of", "the", "glossary", "text", "."})
        lines.push_back(last);
    // The six last words hold 21 characters even without their line breaks, so a place 20
    // characters before the end falls among them.
    return lines;
}

} // namespace

// An AssetID can mean different tables: 312 is the graphic SU02 in the Supplies row but the text
// PTXC in the row of pattern 12. The pictures and texts named here are registered under SUPP, P07,
// P12 and L02, not under XX, so a lookup by the rows' own group name would find none of them.
const char* const kTextScreenRows = R"(
table Supplies
row SupplyID=1 Sequence=1 AssetID=301 FrameInsertIndex=0
row SupplyID=1 Sequence=2 AssetID=311 FrameInsertIndex=120
row SupplyID=1 Sequence=3 AssetID=312 FrameInsertIndex=480
table Patterns
row PatternID=7 Sequence=1 AssetID=307 FrameInsertIndex=0
row PatternID=7 Sequence=2 AssetID=317 FrameInsertIndex=120
row PatternID=7 Sequence=3 AssetID=318 FrameInsertIndex=480
row PatternID=12 Sequence=1 AssetID=312 FrameInsertIndex=0
table TextRTFs
row TextRTFID=301 KavroLibGroupName="XX" KavroLibObjectName="SUTX"
row TextRTFID=307 KavroLibGroupName="XX" KavroLibObjectName="PTX7"
row TextRTFID=312 KavroLibGroupName="XX" KavroLibObjectName="PTXC"
row TextRTFID=331 KavroLibGroupName="XX" KavroLibObjectName="TPG1"
row TextRTFID=332 KavroLibGroupName="XX" KavroLibObjectName="TTX1"
table Graphics
row GraphicID=311 KavroLibGroupName="XX" KavroLibObjectName="SU01"
row GraphicID=312 KavroLibGroupName="XX" KavroLibObjectName="SU02"
row GraphicID=317 KavroLibGroupName="XX" KavroLibObjectName="PT01"
row GraphicID=318 KavroLibGroupName="XX" KavroLibObjectName="PT02"
row GraphicID=341 KavroLibGroupName="XX" KavroLibObjectName="TGR1"
row GraphicID=342 KavroLibGroupName="XX" KavroLibObjectName="TOV1"
table VideoClips
row VideoClipID=351 VideoID=361 InTime=2 OutTime=5
row VideoClipID=352 VideoID=362 InTime=1 OutTime=3
table Videos
row VideoID=361 FileName="TIP1.AVI"
row VideoID=362 FileName="TIP2.AVI"
)";

void TextScreensTest::SetUp() {
    // The base goes first because the rows and the library extended below belong to it.
    ReferenceScreensTest::SetUp();
    rows += kTextScreenRows;
    AddScrollArt(library, "MCOM");
    AddPictures(library, "MCOM", {"PRTU", "PRTO", "PRTD"}, 20, 20);
    AddPictures(library, "PAME", {"HEAD", "PBOX"}, 57, 49);
    // The names keep two digits: 9 gives PA09 and 10 gives PA10.
    for (int pattern = 1; pattern <= 17; ++pattern)
        library.Add("PAME", (pattern < 10 ? "PA0" : "PA") + std::to_string(pattern), 60, 24);
    library.Add("SUPP", "HEAD", 57, 49);
    AddPictures(library, "SUPP", {"SU01", "SU02"}, 100, 40);
    AddPictures(library, "P07", {"PT01", "PT02"}, 100, 40);
    library.Add("GLOS", "TABS", 580, 70);
    library.Add("GLOS", "SYMB", 120, 40);
    AddPictures(library, "GLOS", {"GLHE", "INHE", "LOAD"}, 49, 17);
    AddScrollArt(library, "GLOS");
    library.Add("L02", "TGR1", 120, 80);
    library.Add("L02", "TOV1", 89, 81);

    // This assignment replaces the whole list, so a text added earlier is lost. The last part of
    // an entry lists its links by their text. In the index, "Double running stitch" is the one
    // entry without a link, and "Darning (ab-3)" has a link but letters where the others have a
    // number.
    texts = {
        {"PAME", "PMTX", RtfOfLines(NumberedLines("Patterns", 40)), {}},
        {"SUPP", "SUTX", RtfOfLines(NumberedLines("Supplies", 30)), {}},
        {"P07", "PTX7", RtfOfLines(NumberedLines("Pattern seven", 30)), {}},
        {"P12", "PTXC", RtfOfLines(NumberedLines("Pattern twelve", 3)), {}},
        {"GLOS", "GLOS", RtfOfLines(GlossaryLines()), {}},
        {"GLOS",
         "INDX",
         RtfOfLines({"-- A --", "Needle threading (12-3)", "Aida cloth (88-1)", "-- B --",
                     "Backstitch (5-12)", "Basting (1-2)", "-- C --", "Colours (77-5)", "Charts (66-1)",
                     "Cross (99-1)", "Couching (4-99)", "-- D --", "Darning (ab-3)", "Double running stitch",
                     "-- Symbols --", "Symbols (50-3)"}),
         {{"Needle threading (12-3)", 1, 100},
          {"Aida cloth (88-1)", 1, 100},
          {"Backstitch (5-12)", 1, 100},
          {"Basting (1-2)", 1, 100},
          {"Colours (77-5)", 1, 100},
          {"Charts (66-1)", 1, 100},
          {"Cross (99-1)", 1, 100},
          {"Couching (4-99)", 1, 100},
          {"Darning (ab-3)", 1, 100},
          {"Symbols (50-3)", 1, 100}}},
        {"L02", "TPG1", RtfOfLines(NumberedLines("Printable page", 12)), {}},
        {"L02", "TTX1", RtfOfLines({"A short note about hoops.", "See the frames."}), {{"frames", 1, 7}}},
    };
    m_printBackend = std::make_unique<print::ScopedPrintBackend>(printer);
}

void TextScreensTest::TearDown() {
    ReferenceScreensTest::TearDown();
    // Released only after the base's teardown, so the recording printer is still in place while
    // that runs.
    m_printBackend.reset();
}

void TextScreensTest::UseRealScreen(const std::string& name) {
    // The factories capture the fixture and dereference state and movie only when a form is
    // created, so registering a screen before those exist is fine.
    if (name == "frmTips")
        factories[name] = [this](forms::Application& application) {
            return std::make_unique<app::frmTips>(application, *state, lessonState, *movie);
        };
    else if (name == "frmPatMenu")
        factories[name] = [this](forms::Application& application) {
            return std::make_unique<app::frmPatMenu>(application, *state);
        };
    else if (name == "frmSupplies" || name == "frmPattern")
        factories[name] = [this, name](forms::Application& application) {
            // Both pages are one class told apart by its PageKind. The name is captured by value
            // because the factory outlives the parameter.
            return std::make_unique<app::frmPattern>(application, *state,
                                                     name == "frmSupplies" ? app::PageKind::Supplies
                                                                           : app::PageKind::Pattern);
        };
    else if (name == "frmGlossary")
        factories[name] = [this](forms::Application& application) {
            return std::make_unique<app::frmGlossary>(application, *state);
        };
    else
        ADD_FAILURE() << "no such reference screen: " << name;
}

int32_t TextScreensTest::Number(forms::Control& control, const std::string& property) {
    base::Result<com::Variant> value = control.Get(property);
    // A failed Get is passed on as it is, so the single check below covers both a missing property
    // and a value that does not convert.
    base::Result<com::Variant> number = value ? value->ConvertTo(com::VariantType::I4) : value;
    EXPECT_TRUE(number) << control.Name() << "." << property;
    // The check above does not end the test, so a recognisable number is returned in place of a
    // value.
    return number ? number->AsI4() : -9999;
}

void TextScreensTest::Put(forms::Control& control, const std::string& property, int32_t value) {
    EXPECT_TRUE(control.Put(property, com::Variant::FromI4(value))) << control.Name() << "." << property;
}

user::POINT TextScreensTest::FindPicture(forms::Form& form, const std::string& group, const std::string& name,
                                         const user::RECT& area) {
    base::Result<user::WindowSurface> surface = user::GetWindowSurface(form.hWnd());
    // A window without a surface gives the same answer as a picture that is not found.
    if (!surface)
        return user::POINT{-1, -1};
    const uint32_t colour = ColourOf(group, name);
    // The right and bottom edges are exclusive, and an empty area finds nothing. Points are
    // relative to the form: with the surface's origin at (100, 50), the point (3, 4) is read from
    // the framebuffer at (103, 54). If the picture's corner is covered, the point returned is its
    // first visible pixel, not its corner.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (surface->framebuffer->Pixel(surface->origin.x + x, surface->origin.y + y) == colour)
                return user::POINT{x, y};
    return user::POINT{-1, -1};
}

Texts TextScreensTest::PicturesTopToBottom(forms::Form& form, const std::string& group, const Texts& names,
                                           const user::RECT& area) {
    base::Result<user::WindowSurface> surface = user::GetWindowSurface(form.hWnd());
    if (!surface)
        return {};
    // The colours must differ among the names: two with the same colour would share one entry, and
    // the later name would win.
    std::map<uint32_t, std::string> byColour;
    for (const std::string& name : names)
        byColour[ColourOf(group, name)] = name;
    Texts seen;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            auto found =
                byColour.find(surface->framebuffer->Pixel(surface->origin.x + x, surface->origin.y + y));
            // A picture is entered at its first visible pixel and skipped from then on, so one
            // starting at row 10 comes before one starting at row 30, however far they overlap in
            // height.
            if (found != byColour.end() && std::find(seen.begin(), seen.end(), found->second) == seen.end())
                seen.push_back(found->second);
        }
    return seen;
}

} // namespace referencetest
