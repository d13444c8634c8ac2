/*
 * Implements one seekable byte-stream interface twice, over a growable vector and over a POSIX
 * file descriptor, and adds helpers that reach either through IStream. Both versions take their
 * seek arithmetic from ComputePosition, so the same limits hold for memory and files, and reads
 * and writes advance a single shared position. A short read is a success code, S_FALSE, so the
 * exact-size helpers check the byte count as well as the result. The integer helpers are built on
 * those and fix the byte order.
 */
#include "platform/com/stream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace com {
namespace {

using base::Failure;
using base::Result;

// New position from a move, or nothing when it would fall before the start or overflow.
bool ComputePosition(uint64_t current, uint64_t size, int64_t move, SeekOrigin origin, uint64_t& result) {
    uint64_t base = 0;
    switch (origin) {
    case SeekOrigin::Begin:
        base = 0;
        break;
    case SeekOrigin::Current:
        base = current;
        break;
    case SeekOrigin::End:
        base = size;
        break;
    default:
        return false;
    }
    if (move < 0) {
        // Negating INT64_MIN directly would overflow, so one is added before the negation and
        // given back in unsigned arithmetic. A move of -4 gives 3 + 1 = 4, and INT64_MIN gives
        // 2^63.
        uint64_t back = static_cast<uint64_t>(-(move + 1)) + 1;
        // From position 10 a move of -10 lands on 0, while -11 is refused.
        if (back > base)
            return false;
        result = base - back;
        return true;
    }
    uint64_t forward = static_cast<uint64_t>(move);
    // Tested by subtraction so the sum is never formed when it would pass INT64_MAX. Results
    // within that limit also fit the signed offset that lseek takes.
    if (forward > INT64_MAX - base)
        return false;
    result = base + forward;
    return true;
}

// Keeps the position apart from the vector, so it may lie beyond the end: reads there return
// nothing, and a write first extends the vector.
class MemoryStream final : public Object<IStream> {
public:
    explicit MemoryStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    HRESULT Read(void* buffer, uint32_t size, uint32_t* read) override {
        if (read)
            *read = 0;
        if (!buffer && size)
            return base::STG_E_INVALIDPOINTER;
        // The comparison comes first because the unsigned subtraction would wrap for a position
        // past the end. With 10 bytes and position 8, a 5-byte read copies 2 and returns S_FALSE.
        uint64_t available = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
        uint32_t count = static_cast<uint32_t>(available < size ? available : size);
        // A null buffer is accepted with size 0, so nothing may be copied in that case.
        if (count)
            std::memcpy(buffer, m_bytes.data() + m_position, count);
        m_position += count;
        if (read)
            *read = count;
        return count == size ? base::S_OK : base::S_FALSE;
    }

    HRESULT Write(const void* buffer, uint32_t size, uint32_t* written) override {
        if (written)
            *written = 0;
        if (!buffer && size)
            return base::STG_E_INVALIDPOINTER;
        // The sum cannot wrap: ComputePosition keeps positions at or below INT64_MAX and size has
        // 32 bits.
        uint64_t end = m_position + size;
        if (end > kMaxSize)
            return base::STG_E_MEDIUMFULL;
        // With 4 bytes stored and position 6, writing 2 bytes grows the vector to 8; bytes 4 and 5
        // become zero and the data lands in 6 and 7.
        if (end > m_bytes.size())
            m_bytes.resize(static_cast<size_t>(end), 0);
        if (size)
            std::memcpy(m_bytes.data() + m_position, buffer, size);
        m_position = end;
        if (written)
            *written = size;
        return base::S_OK;
    }

    HRESULT Seek(int64_t move, SeekOrigin origin, uint64_t* newPosition) override {
        uint64_t position = 0;
        if (!ComputePosition(m_position, m_bytes.size(), move, origin, position))
            return base::STG_E_INVALIDFUNCTION;
        m_position = position;
        if (newPosition)
            *newPosition = position;
        return base::S_OK;
    }

    HRESULT SetSize(uint64_t size) override {
        if (size > kMaxSize)
            return base::STG_E_MEDIUMFULL;
        // The position is left alone, even when shrinking puts it past the new end.
        m_bytes.resize(static_cast<size_t>(size), 0);
        return base::S_OK;
    }

    HRESULT Stat(StreamStat* stat) override {
        if (!stat)
            return base::STG_E_INVALIDPOINTER;
        stat->size = m_bytes.size();
        stat->name.clear();
        return base::S_OK;
    }

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    // A memory stream stays within what a 32-bit size field can describe.
    static constexpr uint64_t kMaxSize = 0xFFFFFFFFull;
    std::vector<uint8_t> m_bytes;
    uint64_t m_position = 0;
};

// Owns the descriptor and closes it when the last reference goes. The position is the kernel's
// file offset, so no copy of it is kept here.
class FileStream final : public Object<IStream> {
public:
    FileStream(int descriptor, std::string name) : m_descriptor(descriptor), m_name(std::move(name)) {}
    ~FileStream() override { ::close(m_descriptor); }

    HRESULT Read(void* buffer, uint32_t size, uint32_t* read) override {
        if (read)
            *read = 0;
        if (!buffer && size)
            return base::STG_E_INVALIDPOINTER;
        uint32_t done = 0;
        // read may deliver less than asked, so the loop goes on until the request is filled or a
        // result of 0 marks the end of the file. A call interrupted by a signal (EINTR) is
        // repeated, not reported.
        while (done < size) {
            ssize_t got = ::read(m_descriptor, static_cast<uint8_t*>(buffer) + done, size - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return base::STG_E_READFAULT;
            if (got == 0)
                break;
            done += static_cast<uint32_t>(got);
        }
        if (read)
            *read = done;
        return done == size ? base::S_OK : base::S_FALSE;
    }

    HRESULT Write(const void* buffer, uint32_t size, uint32_t* written) override {
        if (written)
            *written = 0;
        if (!buffer && size)
            return base::STG_E_INVALIDPOINTER;
        uint32_t done = 0;
        // Partial writes continue from where they stopped. On failure *written stays 0, even if
        // earlier rounds stored some bytes.
        while (done < size) {
            ssize_t put = ::write(m_descriptor, static_cast<const uint8_t*>(buffer) + done, size - done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return errno == ENOSPC ? base::STG_E_MEDIUMFULL : base::STG_E_WRITEFAULT;
            done += static_cast<uint32_t>(put);
        }
        if (written)
            *written = done;
        return base::S_OK;
    }

    HRESULT Seek(int64_t move, SeekOrigin origin, uint64_t* newPosition) override {
        // A zero move only reports the current offset. It fails on a descriptor that cannot seek,
        // such as a pipe, and the whole seek is then refused.
        off_t current = ::lseek(m_descriptor, 0, SEEK_CUR);
        // The struct keyword is required because the function stat hides the type of the same
        // name.
        struct stat info {};
        if (current < 0 || ::fstat(m_descriptor, &info) != 0)
            return base::STG_E_INVALIDFUNCTION;
        uint64_t position = 0;
        if (!ComputePosition(static_cast<uint64_t>(current), static_cast<uint64_t>(info.st_size), move,
                             origin, position))
            return base::STG_E_INVALIDFUNCTION;
        if (::lseek(m_descriptor, static_cast<off_t>(position), SEEK_SET) < 0)
            return base::STG_E_INVALIDFUNCTION;
        if (newPosition)
            *newPosition = position;
        return base::S_OK;
    }

    HRESULT SetSize(uint64_t size) override {
        // The range is tested before the cast because off_t is signed. As in the memory stream,
        // the position does not move.
        if (size > static_cast<uint64_t>(INT64_MAX) ||
            ::ftruncate(m_descriptor, static_cast<off_t>(size)) != 0)
            return base::STG_E_MEDIUMFULL;
        return base::S_OK;
    }

    HRESULT Stat(StreamStat* stat) override {
        if (!stat)
            return base::STG_E_INVALIDPOINTER;
        struct stat info {};
        if (::fstat(m_descriptor, &info) != 0)
            return base::STG_E_INVALIDFUNCTION;
        stat->size = static_cast<uint64_t>(info.st_size);
        stat->name = m_name;
        return base::S_OK;
    }

private:
    int m_descriptor;
    std::string m_name;
};

} // namespace

ComPtr<IStream> CreateMemoryStream(std::vector<uint8_t> initial) {
    return MakeObject<MemoryStream>(std::move(initial));
}

Result<std::vector<uint8_t>> StreamBytes(IStream& stream) {
    uint64_t position = 0;
    // Remembers the caller's position so it can be put back after the read.
    HRESULT hr = stream.Seek(0, SeekOrigin::Current, &position);
    StreamStat stat;
    if (base::Succeeded(hr))
        hr = stream.Stat(&stat);
    if (base::Failed(hr))
        return Failure{hr};
    // Read takes a 32-bit count, so a larger stream cannot be fetched in one call.
    if (stat.size > 0xFFFFFFFFull)
        return Failure{base::E_OUTOFMEMORY};
    std::vector<uint8_t> bytes(static_cast<size_t>(stat.size));
    hr = stream.Seek(0, SeekOrigin::Begin, nullptr);
    uint32_t read = 0;
    // The position is restored whether or not the read worked; hr keeps the read's own result,
    // which decides what is returned.
    if (base::Succeeded(hr))
        hr = stream.Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read);
    (void)stream.Seek(static_cast<int64_t>(position), SeekOrigin::Begin, nullptr);
    if (base::Failed(hr))
        return Failure{hr};
    // S_FALSE passes the failure test, so the buffer is cut to the bytes really delivered.
    bytes.resize(read);
    return bytes;
}

Result<ComPtr<IStream>> OpenFileStream(const std::filesystem::path& path, FileMode mode) {
    // Keeps the descriptor from leaking into programs started with exec.
    int flags = O_CLOEXEC;
    switch (mode) {
    case FileMode::Read:
        flags |= O_RDONLY;
        break;
    case FileMode::ReadWrite:
        flags |= O_RDWR;
        break;
    case FileMode::Create:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    }
    // The permission bits matter only when O_CREAT makes a new file, and the process umask still
    // reduces them.
    int descriptor = ::open(path.c_str(), flags, 0644);
    if (descriptor < 0)
        return Failure{errno == ENOENT ? base::STG_E_FILENOTFOUND : base::E_ACCESSDENIED};
    return ComPtr<IStream>(MakeObject<FileStream>(descriptor, path.string()));
}

Result<void> ReadExact(IStream& stream, void* buffer, uint32_t size) {
    uint32_t read = 0;
    HRESULT hr = stream.Read(buffer, size, &read);
    if (base::Failed(hr))
        return Failure{hr};
    // Reaching the end early is not a failure code, so only the count reveals it. The bytes read
    // so far stay consumed.
    if (read != size)
        return Failure{base::STG_E_READFAULT};
    return {};
}

Result<void> WriteAll(IStream& stream, const void* buffer, uint32_t size) {
    uint32_t written = 0;
    HRESULT hr = stream.Write(buffer, size, &written);
    if (base::Failed(hr))
        return Failure{hr};
    if (written != size)
        return Failure{base::STG_E_WRITEFAULT};
    return {};
}

Result<void> WriteU16(IStream& stream, uint16_t value) {
    // Shifts make the order independent of the host: 0x1234 is stored as 34 12.
    uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    return WriteAll(stream, bytes, 2);
}

Result<void> WriteU32(IStream& stream, uint32_t value) {
    uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return WriteAll(stream, bytes, 4);
}

Result<uint16_t> ReadU16(IStream& stream) {
    uint8_t bytes[2];
    auto ok = ReadExact(stream, bytes, 2);
    if (!ok)
        return Failure{ok.Error()};
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

Result<uint32_t> ReadU32(IStream& stream) {
    uint8_t bytes[4];
    auto ok = ReadExact(stream, bytes, 4);
    if (!ok)
        return Failure{ok.Error()};
    // Each byte is widened before shifting; a promoted int would overflow for a top byte of 0x80
    // or more. Bytes 78 56 34 12 give 0x12345678.
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

} // namespace com
