/*
 * Builds the world a start-up test runs in and carries out the start-up by loading frmStartup.
 * SetUp creates the session, then the message box on its application, then the program state on
 * that message box, and registers factories for the two forms. A test next fills the scratch
 * folder and the fake environment, and only then calls RunStartup, because the load does all the
 * work. Afterwards it reads the results from the state, the session and the fake's record of
 * labels read.
 */
#include "tests/app/startup/startup_fixture.h"

#include "app/screens/frm_startup.h"
#include "platform/shell/shell_errors.h"
#include "tools/library/library_writer.h"

#include <filesystem>
#include <fstream>

namespace startup_test {

// Joins the letters in list order without separators: drives D and E give "DE", and no drives give
// "".
std::string FakeEnvironment::GetCDROMDrives() {
    std::string letters;
    for (const FakeDrive& drive : drives)
        letters += drive.letter;
    return letters;
}

// The first character that is not a blank is taken as the letter, so " E:" asks for E. The letter
// is recorded before the lookup, so reads that fail show up in labelsRead too.
base::Result<std::string> FakeEnvironment::GetVolumeLabel(std::string_view drive) {
    const size_t first = drive.find_first_not_of(' ');
    // An empty or blank name has no letter to index, so it fails without being recorded.
    if (first == std::string_view::npos)
        return base::Failure{shell::kLabelUnreadable};
    labelsRead += drive[first];
    for (const FakeDrive& candidate : drives) {
        if (candidate.letter == drive[first] && candidate.label)
            return *candidate.label;
    }
    return base::Failure{shell::kLabelUnreadable};
}

const forms::FormDesign& StandInAttract::Design() const {
    // Static because a reference is returned, so the design must outlive the call.
    static const forms::FormDesign design{"Attract", 3000, 2000, false, 0x8000000F, {}};
    return design;
}

void StartupTest::SetUp() {
    forms::testing::SessionOptions options;
    options.libraryFolder = std::filesystem::path(KAVRO200_LIBRARY_PATH).parent_path();
    session = std::make_unique<forms::testing::HeadlessSession>(options);
    messages = std::make_unique<app::HostMessageBox>(App());
    state = std::make_unique<app::ProgramState>(*messages);
    // The factory runs when the form is loaded and refers to the fixture's environment, so changes
    // a test makes after SetUp still count. Registering the name again replaces the form, as a
    // test with its own environment does.
    App().Register("frmStartup", [this](forms::Application& application) {
        return std::make_unique<app::frmStartup>(application, *state, environment);
    });
    App().Register("frmAttract", [this](forms::Application& application) {
        return std::make_unique<StandInAttract>(application, attractLoads);
    });
    environment.programFolder = scratch.File("app");
}

void StartupTest::TearDown() {
    // Failures are held by the session, so they are collected before it is released.
    for (const std::string& failure : session->Failures())
        ADD_FAILURE() << failure;
    // The forms go first: the start-up form refers to the state.
    session.reset();
    state.reset();
}

void StartupTest::RunStartup() {
    // Refusals must load with Ok as well; they show in the exit status and the messages. A failed
    // assertion leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(App().Forms("frmStartup").Load().Ok());
}

std::string StartupTest::MakeFolder(const std::string& relative) {
    const std::string path = scratch.File(relative);
    std::filesystem::create_directories(path);
    return path;
}

std::string StartupTest::MakeFile(const std::string& relative, const std::string& bytes) {
    const std::string path = scratch.File(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

void StartupTest::WriteDatabase(const std::string& relativeFolder, const std::string& rows,
                                const std::string& password) {
    const std::string folder = MakeFolder(relativeFolder);
    std::string diagnostic;
    // The rows follow the table's heading line, so callers pass only row lines; an empty text
    // leaves System without rows.
    ASSERT_TRUE(dbfixture::WriteDatabase(folder + "/TavDB.mdb", dbfixture::ProjectSchemaText(),
                                         "table System\n" + rows, password, diagnostic))
        << diagnostic;
}

void StartupTest::WriteLibrary(const std::string& relativeFile) {
    // The library is built in memory first and its error checked, so a failed build leaves no file
    // behind.
    tools::WrittenLibrary written = tools::BuildLibrary({{"MCOM", {{"NOTE", "TXT", {'h', 'i'}}}}});
    ASSERT_TRUE(written.Ok()) << written.error;
    std::filesystem::create_directories(std::filesystem::path(scratch.File(relativeFile)).parent_path());
    ASSERT_TRUE(tools::WriteFileBytes(scratch.File(relativeFile), written.bytes));
}

void StartupTest::MakeWorkingApplicationFolder(const std::string& rows) {
    WriteDatabase("app", rows);
    MakeFile("app/VIDEOS/LESSON1.AVI");
}

} // namespace startup_test
