/*
 * Carries one print job from creation on the server to delivery or cancellation. Begin creates the
 * job and opens a temporary spool file, Write appends to it, and Deliver sends the file through
 * Send. A nonzero m_job marks a job still owed an ending, which Drop supplies by cancelling it.
 * Each exchange with the server opens its own connection, so none is held while pages are written.
 */
#include "platform/print/cups_job_output.h"

#include <vector>

#include "platform/print/cups_connection.h"
#include "platform/print/print_result.h"

namespace print {

// A job that was begun but not delivered is cancelled here; the result is discarded because a
// destructor has nobody to report it to.
CupsJobOutput::~CupsJobOutput() {
    (void)Drop();
}

base::Result<int32_t> CupsJobOutput::Begin(std::string_view documentName) {
    (void)Drop();
    CupsConnection http = ConnectToPrintServer();
    if (!http)
        return base::Failure{kJobRefused};
    m_title.assign(documentName);
    m_job = cupsCreateJob(http.get(), m_destination.c_str(), m_title.c_str(), 0, nullptr);
    if (m_job <= 0) {
        m_job = 0;
        return base::Failure{kJobRefused};
    }
    m_spool = std::tmpfile();
    m_spoolFailed = false;
    // The job already exists on the server at this point, so a missing spool file must also cancel
    // it.
    if (!m_spool) {
        (void)Drop();
        return base::Failure{kOutputFailed};
    }
    return m_job;
}

bool CupsJobOutput::Write(const uint8_t* data, size_t size) {
    if (!m_spool || std::fwrite(data, 1, size, m_spool) != size) {
        // The failure is remembered, so a later successful write cannot let an incomplete document
        // through Send.
        m_spoolFailed = true;
        return false;
    }
    return true;
}

bool CupsJobOutput::Send() {
    if (!m_spool || m_spoolFailed || std::fflush(m_spool) != 0 || std::fseek(m_spool, 0, SEEK_SET) != 0)
        return false;
    CupsConnection http = ConnectToPrintServer();
    if (!http)
        return false;
    if (cupsStartDocument(http.get(), m_destination.c_str(), m_job, m_title.c_str(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE)
        return false;
    std::vector<char> buffer(64 * 1024);
    bool sent = true;
    while (sent) {
        size_t count = std::fread(buffer.data(), 1, buffer.size(), m_spool);
        // A count of zero means either the end of the file or a read error; ferror tells them
        // apart after the loop.
        if (count == 0)
            break;
        sent = cupsWriteRequestData(http.get(), buffer.data(), count) == HTTP_STATUS_CONTINUE;
    }
    sent = sent && !std::ferror(m_spool);
    // The request is finished either way, so the connection is left in order.
    ipp_status_t status = cupsFinishDocument(http.get(), m_destination.c_str());
    return sent && status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

base::Result<void> CupsJobOutput::Deliver() {
    if (!m_job)
        return base::Failure{kJobOutOfOrder};
    if (!Send()) {
        (void)Drop();
        return base::Failure{kJobRefused};
    }
    // Clearing the number gives up the job, so that the destructor or the next Begin does not
    // cancel what was delivered.
    m_job = 0;
    CloseSpool();
    return {};
}

base::Result<void> CupsJobOutput::Drop() {
    CloseSpool();
    if (!m_job)
        return {};
    int job = m_job;
    // The number is forgotten before the server is asked, so a cancellation that fails is reported
    // once and not tried again by a later Drop.
    m_job = 0;
    CupsConnection http = ConnectToPrintServer();
    if (!http || cupsCancelJob2(http.get(), m_destination.c_str(), job, 0) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return base::Failure{kJobRefused};
    return {};
}

void CupsJobOutput::CloseSpool() {
    if (m_spool) {
        std::fclose(m_spool);
        m_spool = nullptr;
    }
}

} // namespace print
