#pragma once
// The fixture of the start-up tests: the start-up form on a headless session whose library
// controls come from the built libKavro200.so, a stand-in for the attract screen, a machine of
// the test's own (program folder, CD-ROM drives and their labels) and a scratch folder for the
// application folder, media and discs. The display's depth is the test's through
// base::ScopedDisplay.

#include "app/host_message_box.h"
#include "app/program_state.h"
#include "app/startup_environment.h"
#include "platform/forms/application.h"
#include "support/db/fixture_database.h"
#include "tests/support/forms/headless_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace startup_test {

// A CD-ROM drive: its letter and the label of the disc in it (none: no disc, or unreadable).
struct FakeDrive {
    char letter;
    std::optional<std::string> label;
};

class FakeEnvironment final : public app::StartupEnvironment {
public:
    std::string ProgramFolder() override { return programFolder; }
    std::string GetCDROMDrives() override;
    base::Result<std::string> GetVolumeLabel(std::string_view drive) override;

    std::string programFolder;
    std::vector<FakeDrive> drives;
    // The drives whose labels were read, in order.
    std::string labelsRead;
};

// Stands in for the attract screen: a plain form that counts its loads.
class StandInAttract final : public forms::Form {
public:
    StandInAttract(forms::Application& application, int& loads) : Form(application), m_loads(loads) {}
    const forms::FormDesign& Design() const override;
    void Form_Load() override { ++m_loads; }

private:
    int& m_loads;
};

inline const std::string kQuietSettings = "row TextFieldName=\"LESSONDEBUG\" TextFieldValue=\"no\"\n";

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    forms::Application& App() { return session->App(); }
    // Loads frmStartup, as the program does; its load is the whole start-up.
    void RunStartup();
    bool AttractShown() { return App().Forms("frmAttract").Visible(); }
    std::vector<std::string> MessagesShown() { return session->MessageBoxes().Texts(); }
    std::optional<int> ExitStatus() { return session->Exit().Status(); }

    // A file or folder under the scratch folder ("app/VIDEOS/ONE.AVI"); folders on the way are made.
    std::string MakeFile(const std::string& relative, const std::string& bytes = "x");
    std::string MakeFolder(const std::string& relative);
    // The lesson database in a folder of the scratch folder, with these rows (the writer's text).
    void WriteDatabase(const std::string& relativeFolder, const std::string& rows = "",
                       const std::string& password = dbfixture::FixturePassword());
    // A library file with one group "MCOM" of one object.
    void WriteLibrary(const std::string& relativeFile);
    // The scratch folder's path of a relative one, as the system writes a folder.
    std::string Folder(const std::string& relative) const { return scratch.File(relative) + "\\"; }
    // An application folder "app" with its database and a media file, so that start-up gets as
    // far as the library files. The default rows turn the debug messages off.
    void MakeWorkingApplicationFolder(const std::string& rows = kQuietSettings);

    dbfixture::ScratchFolder scratch;
    FakeEnvironment environment;
    int attractLoads = 0;
    std::unique_ptr<forms::testing::HeadlessSession> session;
    // The program's messages go to the session's message boxes, as the program's do.
    std::unique_ptr<app::HostMessageBox> messages;
    std::unique_ptr<app::ProgramState> state;
};

} // namespace startup_test
