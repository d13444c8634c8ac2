#pragma once
// RecordingPrinter: a print backend for tests. Its printer prints nothing; it logs the job calls
// and every drawing operation on its pages in the order they come, one line each:
//   open                                   OpenDefault gave a printer
//   startdoc "Name" job N
//   startpage N                            pages counted from 1 in each document
//   fill ... / polygon ... / line ... / text ... / transfer ... / pixel ...
//                                          as gdi_support::RecordingDevice writes them
//   transfer L,T,R,B <- L,T,R,B rop CC key #RRGGBB      a keyed transfer
//   endpage N
//   enddoc / abortdoc
//   release                                the printer was released (its context deleted)
// Calls can be made to fail with a code: opening, StartDoc, the StartPage of one page number,
// EndDoc. A failed call is logged with " failed" after it.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/hresult.h"
#include "platform/print/print_backend.h"

namespace print_support {

class RecordingPrinter final : public print::PrintBackend {
public:
    explicit RecordingPrinter(const print::Medium& medium);

    void FailOpen(base::HRESULT code) { m_state->failOpen = code; }
    void FailStartDoc(base::HRESULT code) { m_state->failStartDoc = code; }
    void FailStartPage(int32_t pageNumber, base::HRESULT code) {
        m_state->failPage = pageNumber;
        m_state->failStartPage = code;
    }
    void FailEndDoc(base::HRESULT code) { m_state->failEndDoc = code; }

    const std::vector<std::string>& Log() const { return m_state->log; }
    void ClearLog() { m_state->log.clear(); }

    base::Result<std::unique_ptr<print::PrintTarget>> OpenDefault() override;

    // Shared by the backend and the printers it opened, which may outlive it.
    struct State {
        print::Medium medium;
        base::HRESULT failOpen = 0;
        base::HRESULT failStartDoc = 0;
        int32_t failPage = 0;
        base::HRESULT failStartPage = 0;
        base::HRESULT failEndDoc = 0;
        int32_t nextJob = 1;
        std::vector<std::string> log;
    };

private:
    std::shared_ptr<State> m_state;
};

} // namespace print_support
