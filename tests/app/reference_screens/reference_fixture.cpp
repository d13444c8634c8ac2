/*
 * Gathers lesson rows, form factories and button art for a test, then puts the art and texts into
 * a library file that the library controls read. SetUp fills the shared collections, a test may
 * change them, and Open writes the file from what they hold at that moment, so art or texts added
 * later do not reach it.
 */
#include "tests/app/reference_screens/reference_fixture.h"

#include "app/procedure.h"
#include "app/screens/frm_less_menu.h"

namespace referencetest {

// NextLessonID links 2 to 12 and 14 to 15 into two runs that end in -1; 99 stands alone and 13 has
// no row. The leading line break keeps the table line apart from rows already in the string.
const char* const kLessonRows = R"(
table Lessons
row LessonID=99 FirstLessonSegmentID=9901 NextLessonID=-1
row LessonID=2 FirstLessonSegmentID=201 NextLessonID=3
row LessonID=3 FirstLessonSegmentID=301 NextLessonID=4
row LessonID=4 FirstLessonSegmentID=401 NextLessonID=5
row LessonID=5 FirstLessonSegmentID=501 NextLessonID=6
row LessonID=6 FirstLessonSegmentID=601 NextLessonID=7
row LessonID=7 FirstLessonSegmentID=701 NextLessonID=8
row LessonID=8 FirstLessonSegmentID=801 NextLessonID=9
row LessonID=9 FirstLessonSegmentID=901 NextLessonID=10
row LessonID=10 FirstLessonSegmentID=1001 NextLessonID=11
row LessonID=11 FirstLessonSegmentID=1101 NextLessonID=12
row LessonID=12 FirstLessonSegmentID=1201 NextLessonID=-1
row LessonID=14 FirstLessonSegmentID=1401 NextLessonID=15
row LessonID=15 FirstLessonSegmentID=1501 NextLessonID=-1
)";

namespace {

void AddButton(screenfixtures::ScreenLibrary& library, const std::string& group, const std::string& code,
               int width, int height) {
    // Names come out four characters long: NE gives NEUP, NEOV and NEDO, while L01 takes only the
    // frame's first letter and gives L01U, L01O and L01D.
    const bool threeLetters = code.size() == 3;
    for (const char* frame : {"UP", "OV", "DO"})
        library.Add(group, threeLetters ? code + frame[0] : code + frame, width, height);
}

// The lesson menu's art: its heading, the fourteen lesson buttons, Next and Previous.
void AddLessonMenuArt(screenfixtures::ScreenLibrary& library) {
    library.Add("LM", "HEAD", 57, 49);
    for (int lesson = 1; lesson <= 14; ++lesson)
        AddButton(library, "LM", (lesson < 10 ? "L0" : "L") + std::to_string(lesson), 113, 33);
    AddButton(library, "LM", "NE", 20, 20);
    AddButton(library, "LM", "PR", 20, 20);
}

// The tips popup's art in the lesson-common group: its backdrop, Continue and Print, the frame
// around the video and the panel behind the text.
void AddTipsArt(screenfixtures::ScreenLibrary& library) {
    library.Add("LCOM", "TIBK", 450, 450);
    AddButton(library, "LCOM", "TIC", 45, 22);
    AddButton(library, "LCOM", "TIP", 45, 22);
    library.Add("LCOM", "TIVF", 100, 90);
    library.Add("LCOM", "TIPA", 260, 330);
}

} // namespace

void ReferenceScreensTest::SetUp() {
    ScreensTest::SetUp();
    AddLessonMenuArt(library);
    AddTipsArt(library);
    rows += kLessonRows;
    factories["frmLessMenu"] = [this](forms::Application& application) {
        return std::make_unique<app::frmLessMenu>(application, *state);
    };
}

void ReferenceScreensTest::Open() {
    // A failed ASSERT in there leaves only that function, hence the check before going on.
    ScreensTest::Open();
    if (HasFatalFailure())
        return;
    const std::string libraryFile = folder.File("TavLibWithTexts.Lib");
    const std::string written = WriteReferenceLibrary(library, texts, otherObjects, libraryFile);
    ASSERT_TRUE(written.empty()) << written;
    app::Procedure procedure(*state);
    for (app::LibraryControl* bound : {&general, &mcom, &lcom}) {
        bound->SetLibraryFile(procedure, libraryFile);
        bound->SetPreload(procedure, true);
    }
    mcom.SetGroupName(procedure, "MCOM");
    ASSERT_FALSE(state->ErrorHappened);
}

void ReferenceScreensTest::StandIn(const std::string& name) {
    // Replaces the factory only; a form already made stays as it is.
    factories[name] = [this](forms::Application& application) {
        return std::make_unique<screenfixtures::StandInForm>(application, script);
    };
}

Texts ReferenceScreensTest::Logged(const std::string& event) const {
    // The dot is part of the match: without it "Load" would also pick up "frmLesson.Unload".
    // Repeated entries stay, in log order.
    const std::string suffix = "." + event;
    Texts forms;
    for (const std::string& entry : script.log)
        if (entry.ends_with(suffix))
            forms.push_back(entry.substr(0, entry.size() - suffix.size()));
    return forms;
}

bool ReferenceScreensTest::ButtonShown(forms::Form& form, int16_t index) {
    forms::Control& button = form.Item("kimButton", index);
    // Enabled can fail to give a value, which counts as not shown.
    base::Result<bool> enabled = button.Enabled();
    return button.Visible() && enabled && *enabled;
}

} // namespace referencetest
