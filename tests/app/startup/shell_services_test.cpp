// The form host's help engine and shell executor over the shell layer, with a launcher that
// records what would be started.

#include "app/shell_help_engine.h"
#include "app/shell_web_executor.h"
#include "platform/shell/shell_errors.h"
#include "support/db/fixture_database.h"
#include "tests/support/shell/recording_launcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace startup_test {
namespace {

using shellfixture::RecordingLauncher;

// Each test hands the launcher and a Recorder to the service it builds, then compares two records:
// launcher.launched for what would be started, and told for what the user was told.
class ShellServices : public ::testing::Test {
protected:
    // The help "file" is a folder of pages here. Only topic 1000 has a page of its own, so any
    // other topic has just index.html to fall back on.
    void SetUp() override {
        std::filesystem::create_directories(folder.File("TavHelp.hlp"));
        for (const char* page : {"TavHelp.hlp/index.html", "TavHelp.hlp/1000.html"})
            std::ofstream(folder.File(page)) << "<html></html>";
    }
    // The callback holds this fixture's address and copies the text into told, so the text need
    // not outlive the call.
    app::TellUser Recorder() {
        return [this](std::string_view text) { told.emplace_back(text); };
    }

    dbfixture::ScratchFolder folder;
    RecordingLauncher launcher;
    std::vector<std::string> told;
};

TEST_F(ShellServices, HelpOpensTheTopicsPageOrTheContentsAndNamesAMissingFile) {
    app::ShellHelpEngine help(launcher, Recorder());
    const std::string file = folder.Path() + "\\TavHelp.hlp";
    help.ShowHelp(0, file, forms::HelpCommand::Context, 1000);
    help.ShowHelp(0, file, forms::HelpCommand::Finder, 0);
    help.ShowHelp(0, file, forms::HelpCommand::Context, 2000);
    // The expected paths are canonical, with links resolved, as the launcher is given them; the
    // scratch path itself may contain links.
    const std::string pages = std::filesystem::canonical(folder.File("TavHelp.hlp")).string();
    // Topic 1000 opens its own page, and Finder opens the contents. Topic 2000 has no page and
    // also opens the contents, without a message.
    EXPECT_EQ(launcher.launched,
              (std::vector<std::vector<std::string>>{{"xdg-open", pages + "/1000.html"},
                                                     {"xdg-open", pages + "/index.html"},
                                                     {"xdg-open", pages + "/index.html"}}));
    EXPECT_TRUE(told.empty());

    help.ShowHelp(0, folder.Path() + "\\Missing.hlp", forms::HelpCommand::Context, 1000);
    EXPECT_EQ(launcher.launched.size(), 3u) << "nothing is started for a missing file";
    EXPECT_EQ(told,
              std::vector<std::string>{"The help file " + folder.Path() + "\\Missing.hlp cannot be found."});
}

TEST_F(ShellServices, WebAddressesOpenAsOneArgumentAndRefusalsAreTold) {
    app::ShellWebExecutor executor(launcher, Recorder());
    // The blank, the quotes and the $( ) would be split or expanded by a command shell. The
    // address must reach the launcher unchanged as a single argument.
    const std::string address = "https://example.org/a page?q=\"$(touch x)\"";
    const std::string workingFolder = folder.Path() + "\\";
    forms::ShellRequest request;
    request.operation = "open";
    request.file = address;
    request.folder = workingFolder;
    EXPECT_TRUE(executor.Execute(request).Ok());
    ASSERT_EQ(launcher.launched.size(), 1u);
    EXPECT_EQ(launcher.launched[0], (std::vector<std::string>{"xdg-open", address}));
    // The closing backslash of the request's folder reaches the launcher as a slash.
    EXPECT_EQ(launcher.folders[0], folder.Path() + "/");
    EXPECT_TRUE(told.empty());

    struct Refusal {
        const char* address;
        base::Code code;
        const char* message;
    };
    // An empty address has its own code, apart from a refused one. In the last row the line break
    // inside the address is shown as "?", which keeps the message on one line.
    const Refusal refusals[] = {
        {"", shell::kNoWebAddress, "There is no web address to open."},
        {"file:///etc/passwd", shell::kWebAddressRefused,
         "This web address cannot be opened: file:///etc/passwd"},
        {"http://a\nb", shell::kWebAddressRefused, "This web address cannot be opened: http://a?b"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.address);
        // Without this, messages of earlier rows would still be in the list, which must hold
        // exactly one.
        told.clear();
        request.file = refusal.address;
        EXPECT_EQ(executor.Execute(request).Error(), refusal.code);
        EXPECT_EQ(told, std::vector<std::string>{refusal.message});
    }
    // The one launch is the accepted address from the start of the test.
    EXPECT_EQ(launcher.launched.size(), 1u) << "nothing refused is started";

    told.clear();
    // The address is acceptable this time but the launcher fails, which gives a different code and
    // message from a refusal.
    launcher.fails = true;
    request.file = "http://example.org/";
    EXPECT_EQ(executor.Execute(request).Error(), shell::kOpenerFailed);
    EXPECT_EQ(told, std::vector<std::string>{"The web browser could not be started for http://example.org/"});
}

} // namespace
} // namespace startup_test
