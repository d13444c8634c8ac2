// The application folder and the media root: the folder the program runs from, the development
// marker, the media folder's files and the CD-ROM search with its two refusals.

#include "platform/base/path_resolver.h"
#include "tests/app/startup/startup_fixture.h"

#include <ostream>

namespace startup_test {
namespace {

// The three lists are laid out before start-up, and the last three fields are compared afterwards.
// An empty message also selects the branch of the test that expects the attract screen; any other
// text selects the refusal checks.
struct MediaCase {
    const char* name;
    // Files and folders made under the application folder "app" (which always holds the database).
    std::vector<std::string> files;
    std::vector<std::string> folders;
    // Order matters, because the search asks the drives in this order. A label of std::nullopt
    // makes the label read fail, while "" is a label that was read and does not match.
    std::vector<FakeDrive> drives;
    // The media root as start-up left it: "app" for the application folder, else a drive's root.
    std::string mediaRoot;
    // The message of a refusal; "" when start-up goes on.
    std::string message;
    // The drives whose labels were read, in order.
    std::string labelsRead;
};

// Cases print as their names in test listings.
void PrintTo(const MediaCase& row, std::ostream* out) {
    *out << row.name;
}

class MediaRoot : public StartupTest, public ::testing::WithParamInterface<MediaCase> {};

TEST_P(MediaRoot, IsTheApplicationFolderWithMediaElseTheFirstTutorialDisc) {
    const MediaCase& row = GetParam();
    // Refusal rows get a database too, so an empty LessonDB at the end means the open was never
    // reached, not that there was no file to open.
    WriteDatabase("app", kQuietSettings);
    // MakeFile makes the folders on the way, so a row with "VIDEOS/LESSON1.AVI" need not list
    // VIDEOS among its folders.
    for (const std::string& file : row.files)
        MakeFile("app/" + file);
    for (const std::string& folder : row.folders)
        MakeFolder("app/" + folder);
    environment.drives = row.drives;

    RunStartup();

    // The scratch path is known only while the test runs, so the table writes "app" and it is
    // turned into the full path with its closing backslash here. Drive roots and the empty root of
    // a refusal are compared as they stand.
    const std::string expectedRoot = row.mediaRoot == "app" ? Folder("app") : row.mediaRoot;
    EXPECT_EQ(state->MediaRoot, expectedRoot);
    // The fake adds a letter for each request, so this string also shows where the search stopped:
    // "D" with drives D and E means E was not asked after D matched, and "" means no label was
    // read.
    EXPECT_EQ(environment.labelsRead, row.labelsRead) << "each drive is asked once, in order";
    if (row.message.empty()) {
        EXPECT_TRUE(AttractShown());
        EXPECT_EQ(ExitStatus(), std::nullopt);
        EXPECT_TRUE(MessagesShown().empty());
        return;
    }
    EXPECT_FALSE(AttractShown());
    EXPECT_EQ(ExitStatus(), 1);
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{row.message});
    // An assertion that ends the test is needed here, since the next lines index the first box.
    ASSERT_EQ(session->MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(session->MessageBoxes().Shown()[0].title, "Tavelin");
    EXPECT_EQ(session->MessageBoxes().Shown()[0].buttons, forms::MessageBoxButtons::Ok);
    EXPECT_FALSE(state->LessonDB) << "a refusal comes before the database";
}

// Expected when the machine lists no CD-ROM drive at all; kNoDisc is for a machine that has
// drives, none of them with a matching label.
const char* const kNoDrive = "Sorry, a CD-ROM drive is required to run Tavelin";
const char* const kNoDisc = "Please press OK and then insert the Tavelin CD-ROM";

// The near misses mark the limits of a match. A hidden file and a subfolder do not make VIDEOS
// count as media, so with no drives that row ends in kNoDrive. "TAVELIN2" is not accepted for its
// beginning: D and E are both read, giving "DE", and the row ends in kNoDisc.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaRoot,
    ::testing::Values(
        MediaCase{"AFileInVideos", {"VIDEOS/LESSON1.AVI"}, {}, {{'D', "TAVELIN"}}, "app", "", ""},
        MediaCase{"VideosFolderNamedInLowerCase", {"videos/intro.mpg"}, {}, {}, "app", "", ""},
        MediaCase{"AnEmptyVideosFolderAndNoDrive", {}, {"VIDEOS"}, {}, "", kNoDrive, ""},
        MediaCase{"OnlyASubfolderAndAHiddenFile", {"VIDEOS/.keep"}, {"VIDEOS/OLD"}, {}, "", kNoDrive, ""},
        MediaCase{"TheSecondDriveLabelledInLowerCase",
                  {},
                  {"VIDEOS"},
                  {{'D', "DATA"}, {'E', "tavelin"}},
                  "E:\\",
                  "",
                  "DE"},
        MediaCase{"TheFirstMatchingDriveWins", {}, {}, {{'D', "TAVELIN"}, {'E', "TAVELIN"}}, "D:\\", "", "D"},
        MediaCase{"ADriveWithoutADiscIsPassedOver",
                  {},
                  {},
                  {{'D', std::nullopt}, {'F', "Tavelin"}},
                  "F:\\",
                  "",
                  "DF"},
        MediaCase{"NoDriveHoldsTheDisc", {}, {}, {{'D', ""}, {'E', "TAVELIN2"}}, "", kNoDisc, "DE"},
        MediaCase{"NoDriveHasAReadableLabel", {}, {}, {{'D', std::nullopt}}, "", kNoDisc, "D"}),
    [](const ::testing::TestParamInfo<MediaCase>& info) { return info.param.name; });

TEST_F(StartupTest, AProgramFolderWithBlanksAroundGetsOneClosingBackslash) {
    MakeWorkingApplicationFolder();
    // Blanks on both sides and a backslash already in place: the expected folder has lost the
    // blanks and still ends in a single backslash.
    environment.programFolder = "  " + scratch.File("app") + "\\  ";
    RunStartup();
    EXPECT_EQ(state->AppDir, scratch.File("app") + "\\");
    EXPECT_TRUE(AttractShown());
}

TEST_F(StartupTest, AProgramFolderAtADriveRootGetsNoSecondBackslash) {
    MakeFolder("root");
    base::ScopedDriveMountPoint drive('G', scratch.File("root"));
    WriteDatabase("root", kQuietSettings);
    MakeFile("root/VIDEOS/LESSON1.AVI");
    WriteLibrary("root/TavLib.Lib");
    environment.programFolder = "G:\\";

    RunStartup();

    EXPECT_EQ(state->AppDir, "G:\\");
    EXPECT_EQ(state->MediaRoot, "G:\\");
    EXPECT_TRUE(state->LessonDB);
    forms::Control* library = App().Forms("frmStartup").Loaded()->FindControl("kliLibrary");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->Get("LibraryFile")->AsString(), "G:\\TavLib.Lib");
    EXPECT_TRUE(AttractShown());
}

TEST_F(StartupTest, TheProjectMarkerRedirectsEverythingToTheTestFolder) {
    // The program runs from dev/EX beside its project file; dev/TEST holds what it reads.
    MakeFile("dev/EX/TAVELIN.project");
    // The literal is split because a hex escape takes in every hex digit that follows, and the E
    // of ELF is one.
    MakeFile("dev/EX/tavelin", "\x7f"
                               "ELF");
    // The 7 in this row arrives as an RCWaitTime of 7000. As dev/EX gets no database, that value
    // shows which folder was read. kQuietSettings ends with a line break, so the added row starts
    // on its own line.
    WriteDatabase("dev/TEST", kQuietSettings + "row NumericFieldName=\"RCWAITTIME\" NumericFieldValue=7\n");
    MakeFile("dev/TEST/VIDEOS/LESSON1.AVI");
    WriteLibrary("dev/TEST/TavLib.Lib");
    environment.programFolder = scratch.File("dev/EX");

    RunStartup();

    EXPECT_EQ(state->AppDir, scratch.File("dev/TEST") + "\\");
    EXPECT_EQ(state->MediaRoot, state->AppDir);
    EXPECT_EQ(state->settings.RCWaitTime, 7000) << "the test folder's database";
    forms::Control* library = App().Forms("frmStartup").Loaded()->FindControl("kliLibraryLCom");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->Get("LibraryFile")->AsString(), state->AppDir + "TavLib.Lib");
    EXPECT_TRUE(AttractShown());
}

TEST_F(StartupTest, TheExecutableIsNoProjectMarkerWhateverItsCase) {
    MakeWorkingApplicationFolder();
    MakeFile("app/tavelin", "\x7f"
                            "ELF");
    // A second file beside "tavelin" where file names are case-sensitive. Neither it nor the
    // folder whose name merely begins like the marker's may move AppDir away from "app".
    MakeFile("app/TAVELIN");
    MakeFolder("app/TAVELIN.project.d");
    RunStartup();
    EXPECT_EQ(state->AppDir, Folder("app"));
    EXPECT_TRUE(AttractShown());
}

} // namespace
} // namespace startup_test
