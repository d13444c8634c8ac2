#pragma once
// The fixture of the reference screens' tests: the screens' fixture (tests/app/screens) with the
// reference screens themselves registered in place of their stand-ins, the art they load added
// to the fixture library, and Lessons rows for every lesson the lesson menu offers (the first
// segment of lesson n is n * 100 + 1). The lesson form stays a stand-in.

#include "tests/app/reference_screens/reference_library.h"
#include "tests/app/screens/screens_fixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace referencetest {

using screenstest::Texts;

// Lessons rows for 99, 2 to 12, 14 and 15.
extern const char* const kLessonRows;

// The debug messages of failing steps, at least one (a missing library object fails both the
// choice of the object and the hand-over).
inline auto OnlyErrorHappened() {
    return ::testing::AllOf(::testing::Not(::testing::IsEmpty()),
                            ::testing::Each(::testing::Eq("ErrorHappened")));
}

class ReferenceScreensTest : public screenstest::ScreensTest {
protected:
    void SetUp() override;
    // The screens' Open, then the library controls on a library that holds the texts too.
    void Open();

    // The form registered as `name` becomes a stand-in again.
    void StandIn(const std::string& name);
    // The entries of the stand-ins' log that end in `event` ("Unload", "Load" ...), by form.
    Texts Logged(const std::string& event) const;
    bool ButtonShown(forms::Form& form, int16_t index);

    // The texts and other objects of the library, beside the pictures of `library`.
    std::vector<FixtureText> texts;
    std::vector<FixtureBytes> otherObjects;
};

} // namespace referencetest
