/*
 * Writes a job's bytes to a temporary file next to the target path and renames it over that path
 * at the end. Begin opens the file, Write appends to it and remembers a failure, and Deliver or
 * Drop ends it. An open m_descriptor marks a job in progress, and a non-empty m_partPath names a
 * file still to be renamed or removed.
 */
#include "platform/print/pdf_file_backend.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/print/pdf_target.h"
#include "platform/print/print_result.h"

namespace print {
namespace {

int32_t NextJobId() {
    static int32_t next = 0;
    return ++next;
}

class PdfFileOutput final : public JobOutput {
public:
    explicit PdfFileOutput(std::string path) : m_path(std::move(path)) {}
    ~PdfFileOutput() override { (void)Drop(); }

    // A job still open is dropped first, so its partial file does not stay behind.
    base::Result<int32_t> Begin(std::string_view) override {
        (void)Drop();
        // A name of the job's own beside the file (same folder, so the rename cannot cross file
        // systems); created new, never an existing file or link followed.
        static uint32_t counter = 0;
        for (int attempt = 0; attempt < 100 && m_descriptor < 0; ++attempt) {
            m_partPath = m_path + ".part-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
            m_descriptor = open(m_partPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            // Only a name already taken is worth another try; a missing folder or denied access
            // would fail the same way under the next name.
            if (m_descriptor < 0 && errno != EEXIST)
                break;
        }
        if (m_descriptor < 0) {
            m_partPath.clear();
            return base::Failure{kOutputFailed};
        }
        m_writeFailed = false;
        return NextJobId();
    }

    bool Write(const uint8_t* data, size_t size) override {
        // write may take fewer bytes than asked: if it keeps 1000 of 4096, the loop goes on with
        // the other 3096.
        while (size > 0 && m_descriptor >= 0) {
            ssize_t written = write(m_descriptor, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                m_writeFailed = true;
                return false;
            }
            data += written;
            size -= static_cast<size_t>(written);
        }
        return m_descriptor >= 0;
    }

    base::Result<void> Deliver() override {
        if (m_descriptor < 0)
            return base::Failure{kOutputFailed};
        // Synced before the rename, so the final name does not come to stand for data still
        // unwritten. After a failed write the sync is skipped, but the file is closed all the
        // same.
        bool fine = !m_writeFailed && fsync(m_descriptor) == 0;
        fine = close(m_descriptor) == 0 && fine;
        m_descriptor = -1;
        fine = fine && rename(m_partPath.c_str(), m_path.c_str()) == 0;
        if (!fine) {
            unlink(m_partPath.c_str());
            m_partPath.clear();
            return base::Failure{kOutputFailed};
        }
        m_partPath.clear();
        return {};
    }

    base::Result<void> Drop() override {
        if (m_descriptor >= 0) {
            close(m_descriptor);
            m_descriptor = -1;
        }
        if (!m_partPath.empty()) {
            unlink(m_partPath.c_str());
            m_partPath.clear();
        }
        return {};
    }

private:
    std::string m_path;
    std::string m_partPath;
    int m_descriptor = -1;
    bool m_writeFailed = false;
};

} // namespace

base::Result<std::unique_ptr<PrintTarget>> PdfFileBackend::OpenDefault() {
    if (m_path.empty())
        return base::Failure{kNoPrinter};
    std::unique_ptr<PrintTarget> target =
        std::make_unique<PdfTarget>(A4Medium(), std::make_unique<PdfFileOutput>(m_path));
    return target;
}

} // namespace print
