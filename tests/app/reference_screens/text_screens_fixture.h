#pragma once
// The fixture of the screens with a text control (the tips popup, the pattern menu, the pattern
// and supplies pages, the glossary): the reference screens' fixture with the real text control of
// libKavroTxt.so, the art and texts those screens load, the lesson's event list for the tips, and
// a recording printer in place of the default printer.

#include "lesson/lesson_state.h"
#include "tests/app/reference_screens/reference_fixture.h"
#include "tests/support/print/recording_printer.h"

#include <memory>
#include <string>
#include <vector>

namespace referencetest {

// Supplies and pattern rows (pattern 7 with two pictures, pattern 12 with its text only), their
// TextRTFs and Graphics rows, and the tips' clips, videos, texts and graphics.
extern const char* const kTextScreenRows;

// Lines of plain text: "<prefix> line 1" to "<prefix> line <count>", padded to `width` characters.
std::vector<std::string> NumberedLines(const std::string& prefix, int count, size_t width = 40);

class TextScreensTest : public ReferenceScreensTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The form registered as `name` is the program's own from now on.
    void UseRealScreen(const std::string& name);
    // A late-bound value of a control as a number (a failure of the test when it has none).
    int32_t Number(forms::Control& control, const std::string& property);
    void Put(forms::Control& control, const std::string& property, int32_t value);
    // The first point of the form's window, from the top left row by row inside `area` (pixels
    // of the form), that shows the picture `group`/`name`; {-1, -1} when none does.
    user::POINT FindPicture(forms::Form& form, const std::string& group, const std::string& name,
                            const user::RECT& area);
    // The pictures among `names` of `group` that the window shows inside `area`, in the order
    // their top rows come (and left to right within a row).
    Texts PicturesTopToBottom(forms::Form& form, const std::string& group, const Texts& names,
                              const user::RECT& area);

    lesson::LessonState lessonState;
    print_support::RecordingPrinter printer{print::A4Medium()};

private:
    std::unique_ptr<print::ScopedPrintBackend> m_printBackend;
};

} // namespace referencetest
