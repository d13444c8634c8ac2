// The help file and web addresses: which page or address reaches the opener, what is refused,
// and (with a stand-in opener on PATH) that an address arrives as one argument, untouched.
#include "platform/base/clock.h"
#include "platform/shell/help_file.h"
#include "platform/shell/launcher.h"
#include "platform/shell/shell_errors.h"
#include "platform/shell/web_address.h"
#include "support/db/fixture_database.h"
#include "tests/support/shell/recording_launcher.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace shelltest {
namespace {

using shellfixture::RecordingLauncher;

// Replaces what the file held before. The folder must exist already, so the tests make their
// folders first.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

TEST(HelpFile, TheTopicPageOrTheContentsPageAndAMissingFileNamed) {
    dbfixture::ScratchFolder folder;
    // The help "file" is a folder here, with one page for each topic number and index.html for the
    // contents.
    ASSERT_EQ(::mkdir(folder.File("TavHelp.hlp").c_str(), 0755), 0);
    WriteFile(folder.File("TavHelp.hlp/index.html"), "<p>contents</p>");
    WriteFile(folder.File("TavHelp.hlp/1000.html"), "<p>colours</p>");
    struct Case {
        const char* name;
        shell::HelpCommand command;
        uint32_t context;
        const char* page;
    };
    // Topic 1000 has its own page; 2000 has none and falls back to the contents. The finder row
    // passes 1000 too, to show that the number is ignored although 1000.html exists.
    const Case cases[] = {
        {"a topic with a page", shell::HelpCommand::Context, 1000, "1000.html"},
        {"a topic without one", shell::HelpCommand::Context, 2000, "index.html"},
        {"the finder", shell::HelpCommand::Finder, 1000, "index.html"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A new recorder for each row, so the count of one below covers this call alone.
        RecordingLauncher launcher;
        // The system names the file Windows-style and in its own case.
        ASSERT_TRUE(
            shell::OpenHelpFile(folder.Path() + "\\TAVHELP.HLP", row.command, row.context, launcher).Ok());
        ASSERT_EQ(launcher.launched.size(), 1u);
        EXPECT_EQ(
            launcher.launched[0],
            (std::vector<std::string>{"xdg-open", folder.File(std::string("TavHelp.hlp/") + row.page)}));
    }
    // Both failing calls share this recorder; that it is empty at the end shows neither of them
    // reached the opener.
    RecordingLauncher launcher;
    EXPECT_EQ(shell::OpenHelpFile(folder.File("Other.hlp"), shell::HelpCommand::Finder, 0, launcher).Error(),
              shell::kHelpFileMissing);
    ::unlink(folder.File("TavHelp.hlp/index.html").c_str());
    // 1000.html is still there, but topic 2000 has no page and its fallback has just been deleted,
    // so the help counts as missing.
    EXPECT_EQ(
        shell::OpenHelpFile(folder.File("TavHelp.hlp"), shell::HelpCommand::Context, 2000, launcher).Error(),
        shell::kHelpFileMissing);
    EXPECT_TRUE(launcher.launched.empty());
    EXPECT_EQ(shell::HelpFileMessage("TavHelp.hlp"), "The help file TavHelp.hlp cannot be found.");
}

TEST(WebAddress, OnlyHttpAndHttpsWithoutControlCharactersAreOpened) {
    struct Case {
        const char* address;
        base::Code result;
    };
    const Case cases[] = {
        {"https://example.com/sources", 0},
        {"HTTP://Example.com/a b", 0},
        {"", shell::kNoWebAddress},
        {"http://", shell::kWebAddressRefused},
        {"ftp://example.com/", shell::kWebAddressRefused},
        {"file:///etc/passwd", shell::kWebAddressRefused},
        {"javascript:alert(1)", shell::kWebAddressRefused},
        {"--help", shell::kWebAddressRefused},
        {"https://example.com/a\nb", shell::kWebAddressRefused},
        {"https://example.com/\x7F", shell::kWebAddressRefused},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.address);
        RecordingLauncher launcher;
        // Error() is 0 on success, so one comparison covers opened and refused rows alike.
        EXPECT_EQ(shell::OpenWebAddress(row.address, "/", launcher).Error(), row.result);
        EXPECT_EQ(launcher.launched.size(), row.result == 0 ? 1u : 0u);
    }
    EXPECT_EQ(shell::WebAddressMessage(shell::kNoWebAddress, ""), "There is no web address to open.");
    // The newline is shown as "?", so the message stays on one line whatever the address holds.
    EXPECT_EQ(shell::WebAddressMessage(shell::kWebAddressRefused, "ftp://a\nb"),
              "This web address cannot be opened: ftp://a?b");
}

// Polls for a file, with a generous bound: the opener runs on its own.
bool WaitForFile(const std::string& path) {
    base::SystemClock clock;
    const uint64_t end = clock.MonotonicMs() + 30000;
    struct stat info {};
    // The deadline is looked at only after a failed stat, so a file that turns up during the last
    // sleep is still found.
    while (::stat(path.c_str(), &info) != 0) {
        if (clock.MonotonicMs() > end)
            return false;
        std::this_thread::yield();
        clock.SleepMs(5);
    }
    return true;
}

TEST(WebAddress, TheOpenerGetsTheAddressAsOneArgumentInTheApplicationFolder) {
    dbfixture::ScratchFolder folder;
    ASSERT_EQ(::mkdir(folder.File("bin").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(folder.File("app").c_str(), 0755), 0);
    const std::string record = folder.File("record.txt");
    // The script writes the argument count, the first argument and its working folder to a .tmp
    // file, then renames it. The record thus appears complete, and WaitForFile cannot catch it
    // half written.
    WriteFile(folder.File("bin/xdg-open"),
              "#!/bin/sh\n{ printf '%s\\n' \"$#\"; printf '%s\\n' \"$1\"; pwd; } > \"$RECORD.tmp\"\n"
              "mv \"$RECORD.tmp\" \"$RECORD\"\n");
    // A file made by ofstream has no execute permission, and without it the script could not be
    // run from PATH.
    ASSERT_EQ(::chmod(folder.File("bin/xdg-open").c_str(), 0755), 0);
    // The value is copied into a string because setenv may invalidate the pointer that getenv
    // gives. The script's folder goes first, ahead of an installed xdg-open, and the old value
    // stays behind it so that mv is found.
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (folder.File("bin") + ":" + savedPath).c_str(), 1);
    ::setenv("RECORD", record.c_str(), 1);

    const std::string marker = folder.File("ran");
    // A shell would split this at the space, the & and the ; and would run both touch commands. If
    // either ran, the marker file would exist.
    const std::string address =
        "https://example.com/a b?q=\"x\"&c='y';$(touch " + marker + ")`touch " + marker + "`";
    shell::SpawnLauncher launcher;
    // PATH is put back straight after this call, before the ASSERT lines, since a failing ASSERT
    // leaves the test at once and later tests would inherit the changed value.
    base::Result<void> opened = shell::OpenWebAddress(address, folder.File("app"), launcher);
    ::setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(opened.Ok());
    ASSERT_TRUE(WaitForFile(record));
    std::ifstream file(record);
    std::stringstream text;
    text << file.rdbuf();
    // "1" is the argument count; the address follows with its quotes and blanks intact, then the
    // folder passed to OpenWebAddress.
    EXPECT_EQ(text.str(), "1\n" + address + "\n" + folder.File("app") + "\n");
    struct stat info {};
    // Checked only now that the record exists, when the opener has already had the address.
    EXPECT_NE(::stat(marker.c_str(), &info), 0) << "nothing in the address was run";

    EXPECT_EQ(launcher.Launch({"no-such-opener-anywhere"}, "").Error(), shell::kOpenerFailed);
}

} // namespace
} // namespace shelltest
