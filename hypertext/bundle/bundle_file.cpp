/*
 * Writes a bundle through a sink that owns an open descriptor and a temporary name from Create
 * onwards. Commit ends the writing: it closes the descriptor and renames the file. A descriptor of
 * -1 means already closed and m_committed means renamed, and from these two the destructor knows
 * what is left to clean up.
 */
#include "hypertext/bundle/bundle_file.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace hypertext {
namespace {

constexpr int kCreateAttempts = 100;

std::string TemporaryName(const std::string& target) {
    // The process id separates processes and the atomic counter separates calls within one, giving
    // names such as "a.tmp412-0".
    static std::atomic<unsigned> counter{0};
    return target + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

} // namespace

BundleFileSink::BundleFileSink(std::string target, std::string temporary, int descriptor)
    : m_target(std::move(target)), m_temporary(std::move(temporary)), m_descriptor(descriptor) {}

base::Result<std::unique_ptr<BundleFileSink>> BundleFileSink::Create(const std::string& path) {
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        std::string temporary = TemporaryName(path);
        // A new name of our own: never a file or link that someone else put there.
        int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            // A leftover file can hold the name; the next attempt gets a new counter value. Other
            // errors are not retried.
            if (errno == EEXIST)
                continue;
            return base::Failure{kBundleNotWritten};
        }
        struct stat existing;
        if (stat(path.c_str(), &existing) == 0) {
            // Renaming over a device node or a socket would replace it. No sink exists yet, so the
            // temporary file is closed and removed by hand here.
            if (!S_ISREG(existing.st_mode)) {
                close(descriptor);
                unlink(temporary.c_str());
                return base::Failure{kBundleNotWritten};
            }
            fchmod(descriptor, existing.st_mode & 07777);
        }
        return std::unique_ptr<BundleFileSink>(new BundleFileSink(path, std::move(temporary), descriptor));
    }
    return base::Failure{kBundleNotWritten};
}

BundleFileSink::~BundleFileSink() {
    if (m_descriptor >= 0)
        close(m_descriptor);
    if (!m_committed)
        unlink(m_temporary.c_str());
}

base::Result<void> BundleFileSink::Write(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(m_descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure too, or the loop could spin without progress.
        if (written <= 0)
            return base::Failure{kBundleWriteFault};
        // A write may be partial: 1000 of 4096 bytes taken leaves 3096 for the next round.
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return {};
}

base::Result<void> BundleFileSink::Commit() {
    // The data must reach the disk before the rename, or a crash could leave the target name on an
    // incomplete file.
    if (fsync(m_descriptor) != 0)
        return base::Failure{kBundleWriteFault};
    int descriptor = m_descriptor;
    // Cleared before close, so the destructor does not close the same number again even when close
    // fails.
    m_descriptor = -1;
    if (close(descriptor) != 0)
        return base::Failure{kBundleWriteFault};
    if (rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return base::Failure{kBundleNotWritten};
    m_committed = true;
    return {};
}

base::Result<void> WriteBundleFile(const BundleDescription& bundle, const std::string& path) {
    // Tested before Create, so an empty text touches nothing on disk.
    if (bundle.text.empty())
        return base::Failure{kBundleNotWritten};
    base::Result<std::unique_ptr<BundleFileSink>> sink = BundleFileSink::Create(path);
    if (!sink)
        return base::Failure{sink.Error()};
    return WriteBundle(bundle, **sink);
}

} // namespace hypertext
