// The whole tutorial played three times over on the sample disc's database and library, with
// fake videos of the disc's recipes on the fake clock: every lesson the lesson menu offers and
// every lesson reference of the glossary's index, each step played to its end, Repeat, Continue
// through the segments and on into the next lesson, each tip opened and read to its end, a drag
// of the video thumb, the previous and next graphic, a click on the step bar, and back to the
// menu. What lives in the process at each return to the menu must be the same in every pass:
// a screen that leaves a block, a GDI object, a window, an open file or a recordset behind grows
// a count from one pass to the next.
#include "tests/support/lesson/lesson_harness.h"
#include "tests/support/lesson/sample_disc_files.h"

#include "app/screens/follow_related_link.h"
#include "app/screens/frm_glossary.h"
#include "lesson/lesson_form.h"
#include "tests/support/db/fixture_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace soaktest {
namespace {

using lessonfixtures::LessonHarness;
using lessonfixtures::LiveResources;
using lessonfixtures::Texts;

constexpr int kPasses = 3;
constexpr int16_t kMenuNext = 6;
constexpr int16_t kMenuPrevious = 7;
constexpr int16_t kFirstMenuLessonButton = 101;
constexpr int16_t kLastMenuLessonButton = 106;
constexpr int kMenuPages = 3;
// The index's lesson references are links of this type and user id.
constexpr int16_t kReferenceLinkType = 1;
constexpr int32_t kReferenceUserID = 100;
// Pixels of the controls' designs.
constexpr int kTwipsPerPixel = 15;
constexpr int kVideoThumbWidth = 12;
// The lessons are minutes long; a step that has not ended within this much fake time never will.
constexpr uint64_t kStepBoundMs = 10 * 60 * 1000;

forms::testing::SessionOptions Options() {
    forms::testing::SessionOptions options;
    options.libraryFolder = std::filesystem::path(KAVRO200_LIBRARY_PATH).parent_path();
    // Three passes over every lesson take hours of fake time.
    options.timeBudgetMs = 24ull * 60 * 60 * 1000;
    return options;
}

struct Boundary {
    std::string where;
    LiveResources live;
};

// What a pass did, so that a soak that silently stops doing something shows.
struct Tally {
    int lessons = 0;
    int steps = 0;
    int repeats = 0;
    int continuedIntoNextLesson = 0;
    int tipsRead = 0;
    int dragSeeks = 0;
    int graphicSeeks = 0;
    int stepBarClicks = 0;
    friend bool operator==(const Tally&, const Tally&) = default;
};

std::string Describe(const Tally& tally) {
    return std::to_string(tally.lessons) + " lessons, " + std::to_string(tally.steps) + " steps, " +
           std::to_string(tally.repeats) + " repeats, " + std::to_string(tally.continuedIntoNextLesson) +
           " continued into the next lesson, " + std::to_string(tally.tipsRead) + " tips, " +
           std::to_string(tally.dragSeeks) + " drag seeks, " + std::to_string(tally.graphicSeeks) +
           " graphic seeks, " + std::to_string(tally.stepBarClicks) + " step-bar clicks";
}

// A pass's record: the boundaries it passed, what it did and what went wrong on the way.
struct Pass {
    std::vector<Boundary> boundaries;
    Tally tally;
    Texts problems;
    void Note(const std::string& where, const std::string& problem) {
        problems.push_back(where + ": " + problem);
    }
};

bool SeeksIn(const Texts& mediaCalls) {
    return std::any_of(mediaCalls.begin(), mediaCalls.end(), [](const std::string& call) {
        return call.find("PutCurrentPosition") != std::string::npos;
    });
}

// One reference of the index: the link's characters and what it starts.
struct IndexReference {
    int32_t start = 0;
    int32_t end = 0;
    std::string text;
};

std::optional<int32_t> LongOf(forms::Control& control, const char* property) {
    base::Result<com::Variant> value = control.Get(property);
    if (!value)
        return std::nullopt;
    return value->AsI4();
}

int Pixels(double twips) {
    return static_cast<int>(twips) / kTwipsPerPixel;
}

class LessonSoakTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        base::Result<lessonfixtures::SampleDiscFiles> files =
            lessonfixtures::WriteSampleDiscFiles(TAVELIN_CONTENT_FOLDER, folder.Path(), why);
        ASSERT_TRUE(files) << why;
        disc = *files;
        harness.databaseFile = disc.databaseFile;
        harness.libraryFile = disc.libraryFile;
        harness.referenceScreens = true;
        const std::string opened = harness.Open();
        ASSERT_TRUE(opened.empty()) << opened;
        harness.AddDiscVideos(disc.videos);
        ASSERT_TRUE(harness.App().Forms("frmLessMenu").IsLoaded());
    }
    void TearDown() override {
        for (const std::string& failure : harness.Stop())
            ADD_FAILURE() << failure;
    }

    lesson::frmLesson& Lesson() { return *harness.LessonForm(); }
    forms::Control& LessonControl(const std::string& name, int16_t index = forms::kNotInArray) {
        return Lesson().Item(name, index);
    }
    bool LessonButtonShown(int16_t button) {
        return harness.LessonLoaded() && LessonControl("kimButton", button).Visible();
    }

    // The video thumb dragged a quarter of the track on, the next and the previous graphic, and
    // the first step started again from the step bar.
    void SeekAround(Pass& pass) {
        harness.RunFor(1500);
        (void)harness.TakeMediaCalls();
        forms::Control& videoBar = LessonControl("kscVideoScroll");
        const std::optional<int32_t> low = LongOf(videoBar, "MinValue");
        const std::optional<int32_t> high = LongOf(videoBar, "MaxValue");
        const std::optional<int32_t> value = LongOf(videoBar, "ThumbPosition");
        if (low && high && value && *high > *low) {
            const int track = Pixels(videoBar.Width()) - kVideoThumbWidth;
            const int thumbCentre = Pixels(videoBar.Left()) + kVideoThumbWidth / 2 +
                                    static_cast<int>((*value - *low) * int64_t{track} / (*high - *low));
            const int y = Pixels(videoBar.Top()) + Pixels(videoBar.Height()) / 2;
            if (harness.Drag(user::POINT{thumbCentre, y}, user::POINT{thumbCentre + track / 4, y}))
                pass.tally.dragSeeks += SeeksIn(harness.TakeMediaCalls());
        }
        for (int16_t button : {lesson::kButtonNextGraphic, lesson::kButtonPreviousGraphic})
            if (LessonButtonShown(button) && harness.Click("kimButton", button))
                pass.tally.graphicSeeks += SeeksIn(harness.TakeMediaCalls());
        forms::Control& stepBar = LessonControl("kscRCScroll");
        if (harness.ClickAt(Pixels(stepBar.Left()) + 2,
                            Pixels(stepBar.Top()) + Pixels(stepBar.Height()) / 2) &&
            SeeksIn(harness.TakeMediaCalls()) && harness.lessonState.CurrentRC == 1)
            ++pass.tally.stepBarClicks;
    }

    // Plays the lesson that has just started to its end: at its first step the seeks and one
    // Repeat, at every step the tips its More and Terms buttons offer, then Continue until the
    // lesson has run into the next one (which is left at once) or has nothing after it.
    void PlayLesson(const std::string& where, Pass& pass) {
        if (!harness.LessonLoaded()) {
            pass.Note(where, "the lesson form did not show");
            return;
        }
        const int32_t lessonID = harness.state->CurrentLessonID;
        ++pass.tally.lessons;
        SeekAround(pass);
        bool repeated = false;
        while (harness.LessonLoaded() && harness.state->CurrentLessonID == lessonID) {
            const std::string step = where + ", segment " +
                                     std::to_string(harness.state->CurrentLessonSegmentID) + " step " +
                                     std::to_string(harness.lessonState.CurrentRC);
            std::array<bool, 2> tipsRead = {false, false};
            const std::array<int16_t, 2> tipButtons = {lesson::kButtonMore, lesson::kButtonTerms};
            auto tipWaiting = [&] {
                for (size_t tip = 0; tip < tipButtons.size(); ++tip)
                    if (!tipsRead[tip] && LessonButtonShown(tipButtons[tip]))
                        return true;
                return false;
            };
            for (;;) {
                const bool stopped = harness.session->RunUntil(
                    [&] { return !harness.LessonLoaded() || harness.state->RCWaiting || tipWaiting(); },
                    kStepBoundMs);
                if (!stopped) {
                    pass.Note(step, "the step did not end");
                    return;
                }
                if (!harness.LessonLoaded() || !tipWaiting()) {
                    ++pass.tally.steps;
                    break;
                }
                for (size_t tip = 0; tip < tipButtons.size(); ++tip)
                    if (!tipsRead[tip] && LessonButtonShown(tipButtons[tip])) {
                        tipsRead[tip] = true;
                        if (harness.OpenAndCloseTips(tipButtons[tip]) > 0)
                            ++pass.tally.tipsRead;
                        else
                            pass.Note(step, "the tip of button " + std::to_string(tipButtons[tip]) +
                                                " did not open");
                        if (harness.App().Forms("frmTips").IsLoaded() &&
                            harness.App().Forms("frmTips").Loaded()->Visible())
                            pass.Note(step, "the tips popup did not close");
                    }
            }
            if (!harness.LessonLoaded()) {
                pass.Note(step, "the lesson form went away");
                return;
            }
            if (!repeated) {
                repeated = true;
                if (harness.Click("kimButton", lesson::kButtonRepeat))
                    ++pass.tally.repeats;
                else
                    pass.Note(step, "Repeat is not shown at the end of the step");
                continue;
            }
            if (!LessonButtonShown(lesson::kButtonContinue)) {
                if (harness.lessonState.CurrentRC != harness.lessonState.RCCount)
                    pass.Note(step, "Continue is not shown before the last step");
                break;
            }
            (void)harness.Click("kimButton", lesson::kButtonContinue);
            if (harness.LessonLoaded() && harness.state->CurrentLessonID != lessonID)
                ++pass.tally.continuedIntoNextLesson;
        }
        LeaveLesson(where, pass);
    }

    void LeaveLesson(const std::string& where, Pass& pass) {
        if (!harness.LessonLoaded() || !harness.Click("kimButton", lesson::kButtonLessonMenu))
            pass.Note(where, "the lesson menu button could not be clicked");
        if (harness.LessonLoaded())
            pass.Note(where, "the lesson form stayed loaded after the lesson menu showed");
    }

    void RecordBoundary(const std::string& where, Pass& pass) {
        for (const std::string& message : harness.TakeMessages())
            pass.Note(where, "message \"" + message + "\"");
        (void)harness.TakeMediaCalls();
        pass.boundaries.push_back(Boundary{where, harness.CountLiveResources()});
    }

    forms::Form& Menu() { return *harness.App().Forms("frmLessMenu").Loaded(); }

    // Every lesson button of the three pages of the lesson menu, page by page.
    void PlayFromTheMenu(Pass& pass) {
        for (int page = 1; page <= kMenuPages; ++page) {
            for (int16_t button = kFirstMenuLessonButton; button <= kLastMenuLessonButton; ++button) {
                forms::Control& lessonButton = Menu().Item("kimButton", button);
                if (!lessonButton.Visible())
                    continue;
                const std::string where = "lesson " + lessonButton.Tag() + " from the menu";
                if (!harness.ClickOn("frmLessMenu", "kimButton", button)) {
                    pass.Note(where, "its button could not be clicked");
                    continue;
                }
                PlayLesson(where, pass);
                RecordBoundary(where, pass);
            }
            if (page < kMenuPages && !harness.ClickOn("frmLessMenu", "kimButton", kMenuNext))
                pass.Note("menu page " + std::to_string(page), "Next could not be clicked");
        }
        // Back to the first page for the next pass, as a user would turn back.
        for (int page = kMenuPages; page > 1; --page)
            (void)harness.ClickOn("frmLessMenu", "kimButton", kMenuPrevious);
        if (harness.state->LessonMenuPage != 1)
            pass.Note("the lesson menu", "Previous did not turn back to the first page");
    }

    bool ShowIndex() {
        // As the options screen shows it.
        harness.state->GlossaryMode = app::kIndexMode;
        const bool shown = harness.App().Forms("frmGlossary").Show().Ok();
        harness.session->Run();
        return shown && harness.App().Forms("frmGlossary").IsLoaded();
    }

    // The index's lesson references, in the text's order.
    std::vector<IndexReference> IndexReferences() {
        std::vector<IndexReference> references;
        forms::Control& text = harness.App().Forms("frmGlossary").Loaded()->Item("ktxText");
        const int32_t characters = LongOf(text, "NumChars").value_or(0);
        for (int32_t from = 0; from < characters;) {
            std::array<com::Variant, 4> arguments = {
                com::Variant::FromI2(kReferenceLinkType), com::Variant::FromI4(kReferenceUserID),
                com::Variant::FromI4(from), com::Variant::FromI4(characters)};
            (void)text.Call("FindUserID", arguments);
            const std::optional<int32_t> start = LongOf(text, "FoundStart");
            const std::optional<int32_t> end = LongOf(text, "FoundEnd");
            if (!start || !end || *start < from || *end <= *start)
                break;
            std::array<com::Variant, 2> range = {com::Variant::FromI4(*start), com::Variant::FromI4(*end)};
            base::Result<com::Variant> link = text.Call("GetText", range);
            if (link && link->Type() == com::VariantType::String &&
                app::FollowRelatedLink(link->AsString()).kind == app::RelatedLink::Kind::Lesson)
                references.push_back(IndexReference{*start, *end, link->AsString()});
            from = *end;
        }
        return references;
    }

    // Each lesson reference of the index followed as its link's click follows it, the lesson
    // played from its step, and back to the menu.
    void PlayFromTheIndex(Pass& pass) {
        if (!ShowIndex()) {
            pass.Note("the index", "it did not show");
            return;
        }
        const std::vector<IndexReference> references = IndexReferences();
        if (references.empty())
            pass.Note("the index", "no lesson reference found");
        for (size_t index = 0; index < references.size(); ++index) {
            const IndexReference& reference = references[index];
            const std::string where = "index reference " + reference.text;
            if (index > 0 && !ShowIndex()) {
                pass.Note(where, "the index did not show");
                continue;
            }
            // The text control reports a click on a link as LinkClick with the link's characters.
            auto* glossary = harness.App().Forms("frmGlossary").As<app::frmGlossary>();
            glossary->ktxText_LinkClick(kReferenceUserID, kReferenceLinkType, reference.start, reference.end);
            harness.session->Run();
            PlayLesson(where, pass);
            RecordBoundary(where, pass);
        }
    }

    dbfixture::ScratchFolder folder;
    lessonfixtures::SampleDiscFiles disc;
    LessonHarness harness{Options()};
};

TEST_F(LessonSoakTest, ThreePassesOverEveryLessonLeaveTheSameResourcesAtEachReturnToTheMenu) {
    Pass first;
    for (int number = 1; number <= kPasses; ++number) {
        SCOPED_TRACE("pass " + std::to_string(number));
        Pass pass;
        ASSERT_TRUE(harness.SelectCommonGroups());
        PlayFromTheMenu(pass);
        PlayFromTheIndex(pass);
        for (const std::string& problem : pass.problems)
            ADD_FAILURE() << problem;
        if (number == 1) {
            // The disc has tips, graphics and several steps in its full lessons.
            const Tally& did = pass.tally;
            EXPECT_TRUE(did.lessons > 0 && did.steps > did.lessons && did.repeats == did.lessons &&
                        did.continuedIntoNextLesson > 0 && did.tipsRead > 0 && did.dragSeeks > 0 &&
                        did.graphicSeeks > 0 && did.stepBarClicks > 0)
                << Describe(did);
            first = std::move(pass);
            continue;
        }
        EXPECT_EQ(Describe(pass.tally), Describe(first.tally));
        ASSERT_EQ(pass.boundaries.size(), first.boundaries.size());
        // A leak shows at every boundary after it: the first boundary where a count departs names
        // the lesson that left it, and how often it departs says whether it keeps growing.
        std::map<std::string, int> departures;
        for (size_t index = 0; index < pass.boundaries.size(); ++index)
            for (const lessonfixtures::CountDifference& difference :
                 lessonfixtures::Differences(first.boundaries[index].live, pass.boundaries[index].live))
                if (departures[difference.resource]++ == 0)
                    ADD_FAILURE() << "pass " << number << ", after " << pass.boundaries[index].where << ": "
                                  << difference.resource << " " << difference.found << ", pass 1 had "
                                  << difference.expected;
        for (const auto& [resource, count] : departures)
            if (count > 1)
                ADD_FAILURE() << "pass " << number << ": " << resource << " differ from pass 1 at " << count
                              << " of " << pass.boundaries.size() << " returns to the menu";
    }
}

} // namespace
} // namespace soaktest
