#pragma once
// The fixture of the whole-lesson tests: the lesson harness of tests/support/lesson (the form host
// on the headless window system with the real control libraries, the scripted media graph on the
// fake clock, the fixture lesson database and library file, stand-ins for the lesson menu and the
// tips screen, and a recorder of the lesson's calls by name) with GoogleTest's reports.
//
// A test may change rows, library, settings and media files before it calls Open().

#include "tests/support/lesson/lesson_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lessontest {

using Texts = lessonfixtures::Texts;

// A video event of a test's own: its absolute time, type and the id it acts on.
struct Event {
    double time;
    int32_t type;
    int32_t id = 0;
};

class LessonTest : public ::testing::Test, public lessonfixtures::LessonHarness {
protected:
    LessonTest();
    void TearDown() override;

    void Open();
    // A fresh program with the standard rows, library and media, not yet opened, for a table of
    // cases that each need their own.
    void Restart();
    bool StartLesson(int32_t lessonID);

    lesson::frmLesson& Lesson();
    forms::Control& Control(const std::string& name, int16_t index = forms::kNotInArray);
    int16_t FrameOf(int16_t button);
    bool IsVisible(const std::string& name, int16_t index = forms::kNotInArray);
    std::string TagOf(const std::string& name, int16_t index = forms::kNotInArray);
    int32_t ZLevelOf(const std::string& name, int16_t index = forms::kNotInArray);
    int32_t BarValue(const std::string& bar, const char* property);

    // The clip's event list replaced by `events` (ids from 901, not yet carried out); the
    // recorder starts afresh.
    void SetEvents(const std::vector<Event>& events);
    // A click on a control by injected input, then the program runs.
    void Click(const std::string& control, int16_t index = forms::kNotInArray);
    // A click at a point of the lesson form's client area.
    void ClickAt(int x, int y);

private:
    void Report(const Texts& failures);
};

} // namespace lessontest
