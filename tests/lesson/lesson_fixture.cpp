/*
 * Puts GoogleTest's reports on top of the lesson harness, which returns its failures as text or as
 * a bool. Setup and input steps turn those into assertions. Reads of the lesson go through
 * Lesson(), which demands a loaded form, and then through Control() to the named control. A test
 * calls Open() before StartLesson(), and Restart() when it needs a fresh program; TearDown()
 * reports what stopping the harness finds.
 */
#include "tests/lesson/lesson_fixture.h"

#include <cstdlib>
#include <filesystem>

namespace lessontest {

namespace {

// The harness wants the folder, while the build defines the path of the library file itself, hence
// parent_path().
forms::testing::SessionOptions Options() {
    forms::testing::SessionOptions options;
    options.libraryFolder = std::filesystem::path(KAVRO200_LIBRARY_PATH).parent_path();
    return options;
}

} // namespace

LessonTest::LessonTest() : LessonHarness(Options()) {}

void LessonTest::Report(const Texts& failures) {
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

void LessonTest::TearDown() {
    Report(Stop());
}

void LessonTest::Restart() {
    Report(LessonHarness::Restart());
}

void LessonTest::Open() {
    const std::string failure = LessonHarness::Open();
    ASSERT_TRUE(failure.empty()) << failure;
}

bool LessonTest::StartLesson(int32_t lessonID) {
    // Checked first so that a missing registration gets its own message and is not mistaken for a
    // lesson that failed to start.
    if (!App().Forms(lesson::kLessonFormName).As<lesson::frmLesson>()) {
        ADD_FAILURE() << "the lesson form is not registered";
        return false;
    }
    return LessonHarness::StartLesson(lessonID);
}

lesson::frmLesson& LessonTest::Lesson() {
    EXPECT_TRUE(LessonLoaded()) << "the lesson form is not loaded";
    lesson::frmLesson* form = LessonForm();
    // A reference must be returned and there is no object to bind it to, so the run ends here.
    if (!form) {
        ADD_FAILURE() << "the lesson form is not registered";
        std::abort();
    }
    return *form;
}

forms::Control& LessonTest::Control(const std::string& name, int16_t index) {
    return Lesson().Item(name, index);
}

int16_t LessonTest::FrameOf(int16_t button) {
    base::Result<com::Variant> frame = Control("kimButton", button).Get("CurrentFrame");
    // A failed read becomes -1, which no test expects as a frame, so it shows up as a plain
    // mismatch.
    return frame ? frame->AsI2() : int16_t{-1};
}

bool LessonTest::IsVisible(const std::string& name, int16_t index) {
    return Control(name, index).Visible();
}

std::string LessonTest::TagOf(const std::string& name, int16_t index) {
    return Control(name, index).Tag();
}

int32_t LessonTest::ZLevelOf(const std::string& name, int16_t index) {
    base::Result<com::Variant> z = Control(name, index).Get("ZLevel");
    return z ? z->AsI4() : -99999;
}

int32_t LessonTest::BarValue(const std::string& bar, const char* property) {
    base::Result<com::Variant> value = Control(bar).Get(property);
    return value ? value->AsI4() : -99999;
}

void LessonTest::SetEvents(const std::vector<Event>& events) {
    ASSERT_TRUE(lessonState.VideoEventList.Resize(static_cast<int64_t>(events.size())).Ok());
    // The list counts from 1, so the first event gets id 900 + 1 = 901.
    int index = 1;
    for (const Event& event : events) {
        **lessonState.VideoEventList.Element(index) =
            lesson::VideoEvent{900 + index, "event", 1, event.time, event.type, event.id, false};
        ++index;
    }
    recorder->Clear();
}

// Lesson() is called for its check alone, so a click without a loaded form is reported as such.
void LessonTest::Click(const std::string& control, int16_t index) {
    (void)Lesson();
    ASSERT_TRUE(LessonHarness::Click(control, index)) << control << "(" << index << ")";
}

void LessonTest::ClickAt(int x, int y) {
    (void)Lesson();
    ASSERT_TRUE(LessonHarness::ClickAt(x, y));
}

} // namespace lessontest
