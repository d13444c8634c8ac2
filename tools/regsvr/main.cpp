// kavro-regsvr [/u] <library>... | [/u] --folder <folder>: registers in-process server libraries
// into the registry store (KAVRO_REGISTRY, else the XDG config folder), or with /u unregisters
// them; --folder names the two control libraries of a disc folder. Nothing is written unless
// every library loads as a server and the store can be read, and a run that fails half-way is
// undone.

#include "tools/regsvr/registration_run.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    regsvr::RunRequest request;
    if (!regsvr::ParseArguments(arguments, request)) {
        std::fprintf(stderr, "usage: kavro-regsvr [/u] <library>...\n"
                             "       kavro-regsvr [/u] --folder <folder>\n");
        return regsvr::kExitUsage;
    }
    return regsvr::Run(request, stdout, stderr);
}
