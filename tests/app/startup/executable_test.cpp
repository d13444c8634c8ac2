// The tavelin executable itself: started where there is no display, or where the display named
// does not answer, it says so on standard error, with where it lies and how to start it, and ends
// with status 1.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace startup_test {
namespace {

struct Finished {
    bool ended = false;
    int status = -1;
    std::string standardError;
};

// Runs the program without the display variables, or with only `display` as DISPLAY; waits for it
// within a generous bound.
Finished RunWithoutDisplay(const std::string& program, const std::string& display) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("DISPLAY=", 0) != 0 && variable.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            variable.rfind("SDL_VIDEODRIVER=", 0) != 0)
            variables.push_back(variable);
    }
    if (!display.empty())
        variables.push_back("DISPLAY=" + display);
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);

    Finished finished;
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0)
        return finished;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);
    std::string path = program;
    char* arguments[] = {path.data(), nullptr};
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, path.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(errorPipe[1]);
    if (spawned != 0) {
        ::close(errorPipe[0]);
        return finished;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ::close(errorPipe[0]);
            return finished;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::read(errorPipe[0], buffer, sizeof buffer)) > 0)
        finished.standardError.append(buffer, static_cast<size_t>(count));
    ::close(errorPipe[0]);
    finished.ended = WIFEXITED(status);
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return finished;
}

TEST(TavelinExecutable, WithoutADisplayItSaysHowToStartItAndEndsWithStatusOne) {
    struct Case {
        const char* name;
        std::string display; // DISPLAY, or empty for none
        std::string firstLine;
    };
    const Case cases[] = {
        {"no display variable", "",
         "tavelin: there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)."},
        // No X server listens on a display number this high.
        {"a display that does not answer", ":32765",
         "tavelin: the display could not be opened (DISPLAY \":32765\", WAYLAND_DISPLAY \"\")."},
    };
    const std::string program = std::filesystem::canonical(TAVELIN_EXECUTABLE).string();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const Finished finished = RunWithoutDisplay(TAVELIN_EXECUTABLE, row.display);
        ASSERT_TRUE(finished.ended) << "the program did not end by itself";
        EXPECT_EQ(finished.status, 1);
        const std::string& told = finished.standardError;
        EXPECT_NE(told.find(row.firstLine + "\n"), std::string::npos) << told;
        EXPECT_NE(told.find("\n    " + program + "\n"), std::string::npos) << told;
        EXPECT_NE(told.find("\n    xvfb-run -a -s \"-screen 0 1024x768x24\" " + program + "\n"),
                  std::string::npos)
            << told;
    }
}

} // namespace
} // namespace startup_test
