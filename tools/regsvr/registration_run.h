#pragma once
// One run of the registration command: every library is loaded and checked, and the registry
// store read, before anything is written; then each library registers (or unregisters) in turn.
// When one fails, those done in the same run are undone again, so the store is left as it was,
// and the run fails. Messages go to the two streams given.

#include <cstdio>
#include <string>
#include <vector>

namespace regsvr {

enum class Action { Register, Unregister };

struct RunRequest {
    Action action = Action::Register;
    std::vector<std::string> libraries;
};

// Exit status: 0 done, 1 a library or the store failed, 2 bad arguments.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Reads the arguments after the program name: [/u] <library>..., or [/u] --folder <folder> for
// the two control libraries of a disc folder. False when they are not a request.
bool ParseArguments(const std::vector<std::string>& arguments, RunRequest& request);

int Run(const RunRequest& request, std::FILE* out, std::FILE* err);

} // namespace regsvr
