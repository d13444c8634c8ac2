/*
 * Ends the process through _Exit, which runs no exit handlers or static destructors, so buffered
 * output is flushed first.
 */
#include "platform/forms/program_exit.h"

#include <cstdio>
#include <cstdlib>

namespace forms {

namespace {

class ProcessExit final : public ProgramExit {
public:
    void Exit(int status) override {
        std::fflush(nullptr);
        std::_Exit(status);
    }
};

} // namespace

std::unique_ptr<ProgramExit> CreateProcessExit() {
    return std::make_unique<ProcessExit>();
}

} // namespace forms
