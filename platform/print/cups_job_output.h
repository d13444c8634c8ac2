#pragma once
// The output of a CUPS destination's jobs: created on the server when the document starts, the
// PDF spooled to an unnamed temporary file while the pages are drawn, sent as the job's one
// document at the end, and the job cancelled on the server when it is dropped (also when the
// sending fails, so no job waits there for ever).

#include <cstdio>
#include <string>

#include "platform/print/job_output.h"

namespace print {

class CupsJobOutput final : public JobOutput {
public:
    explicit CupsJobOutput(std::string destination) : m_destination(std::move(destination)) {}
    ~CupsJobOutput() override;
    CupsJobOutput(const CupsJobOutput&) = delete;
    CupsJobOutput& operator=(const CupsJobOutput&) = delete;

    base::Result<int32_t> Begin(std::string_view documentName) override;
    bool Write(const uint8_t* data, size_t size) override;
    base::Result<void> Deliver() override;
    base::Result<void> Drop() override;

private:
    // Sends the spool as the job's document; false when the server did not take all of it.
    bool Send();
    void CloseSpool();

    std::string m_destination;
    std::string m_title;
    int m_job = 0;
    std::FILE* m_spool = nullptr;
    bool m_spoolFailed = false;
};

} // namespace print
