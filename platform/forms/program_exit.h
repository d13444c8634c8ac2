#pragma once
// How the program's end leaves the process. The desktop exit ends the process at once with the
// status, so no further event of any screen runs and the database, the libraries and the media
// go with the process; the headless sessions of the tests record the end instead and keep the
// process running.

#include <memory>

namespace forms {

class ProgramExit {
public:
    virtual ~ProgramExit() = default;
    virtual void Exit(int status) = 0;
};

// Flushes the standard streams and ends the process.
std::unique_ptr<ProgramExit> CreateProcessExit();

} // namespace forms
