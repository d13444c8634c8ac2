/*
 * Provides two stores behind ByteSource, an open file and a byte vector, which callers see only
 * through the interface. OpenFileSource resolves the path, opens it and checks the file's type
 * before a FileSource takes over the descriptor. Each read names its own offset, so reads may come
 * in any order.
 */
#include "imaging/library/byte_source.h"

#include "imaging/kavro_error.h"
#include "platform/base/path_resolver.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace imaging {
namespace {

// Owns the descriptor; copying is deleted because two owners would close it twice.
class FileSource final : public ByteSource {
public:
    FileSource(int descriptor, uint64_t size) : m_descriptor(descriptor), m_size(size) {}
    ~FileSource() override { ::close(m_descriptor); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    uint64_t Size() const override { return m_size; }

    bool ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
        size_t done = 0;
        while (done < buffer.size()) {
            // pread may return fewer bytes than asked, so the loop goes on from done, and a call
            // broken off by a signal is repeated. A result of 0 means the end of the file, so the
            // range cannot be filled.
            ssize_t got = ::pread(m_descriptor, buffer.data() + done, buffer.size() - done,
                                  static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            done += static_cast<size_t>(got);
        }
        return true;
    }

private:
    int m_descriptor;
    uint64_t m_size;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    uint64_t Size() const override { return m_bytes.size(); }

    bool ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
        // The offset is tested first so the subtraction cannot wrap. With 10 bytes, offset 8 and a
        // buffer of 4, only 2 bytes remain and the read fails.
        if (offset > m_bytes.size() || buffer.size() > m_bytes.size() - offset)
            return false;
        // memcpy needs valid pointers even for zero bytes, and an empty span or vector may have
        // none.
        if (!buffer.empty())
            std::memcpy(buffer.data(), m_bytes.data() + offset, buffer.size());
        return true;
    }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace

base::Result<std::unique_ptr<ByteSource>> OpenFileSource(std::string_view path) {
    // The system names its files Windows-style ("D:\TAVLIB.LIB"); the resolver finds them here.
    base::Result<std::string> resolved = base::ResolvePath(path);
    if (!resolved)
        return base::Failure{ErrFileNotFound};
    int descriptor = ::open(resolved->c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return base::Failure{ErrFileNotFound};
    struct stat status {};
    // A directory can also be opened read-only, so the type is checked here. No FileSource owns
    // the descriptor yet, so this path closes it by hand.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return base::Failure{ErrFileNotFound};
    }
    return std::unique_ptr<ByteSource>(
        std::make_unique<FileSource>(descriptor, static_cast<uint64_t>(status.st_size)));
}

std::unique_ptr<ByteSource> MakeMemorySource(std::vector<uint8_t> bytes) {
    return std::make_unique<MemorySource>(std::move(bytes));
}

} // namespace imaging
