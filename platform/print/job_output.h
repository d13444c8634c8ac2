#pragma once
// JobOutput: where the PDF of a job goes. A job begins it, feeds it the PDF's bytes as they are
// written, and then delivers or drops it; one output serves the jobs of its printer one after
// another. Interface thread only.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/base/result.h"

namespace print {

class JobOutput {
public:
    virtual ~JobOutput() = default;
    // Starts a job's output and answers the job's id.
    [[nodiscard]] virtual base::Result<int32_t> Begin(std::string_view documentName) = 0;
    // False when the bytes could not be kept; the job then fails at its end.
    [[nodiscard]] virtual bool Write(const uint8_t* data, size_t size) = 0;
    // The PDF is complete: it goes to the printer (or its file).
    [[nodiscard]] virtual base::Result<void> Deliver() = 0;
    // The job is abandoned: nothing of it is printed or left behind.
    virtual base::Result<void> Drop() = 0;
};

} // namespace print
