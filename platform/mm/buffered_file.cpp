/*
 * Reads files for the mmio calls through one buffer per file. Each open file is a BufferedFile in
 * a process-wide handle table; the mmio functions look it up, call it and turn its results into
 * 32-bit return values. Seek only moves m_position, and Read serves from the buffer when that
 * covers the position, otherwise refilling it or reading straight into the caller's memory. File
 * data is fetched with pread, so the descriptor's own offset plays no part.
 */
#include "platform/mm/buffered_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/base/handle_table.h"

namespace mm {

namespace {

// ENOENT also stands for a missing directory within the path, so that answers MMIOERR_FILENOTFOUND
// too; MMIOERR_PATHNOTFOUND means that something used as a directory is not one.
int32_t OpenError(int error) {
    switch (error) {
    case ENOENT:
        return MMIOERR_FILENOTFOUND;
    case ENOTDIR:
        return MMIOERR_PATHNOTFOUND;
    case EACCES:
    case EPERM:
        return MMIOERR_ACCESSDENIED;
    case EMFILE:
    case ENFILE:
        return MMIOERR_TOOMANYOPENFILES;
    case ENOMEM:
        return MMIOERR_OUTOFMEMORY;
    default:
        return MMIOERR_CANNOTOPEN;
    }
}

constexpr uint32_t MMSYSERR_INVALHANDLE = 5;

} // namespace

// A size of 0 is raised to 1, which in effect turns buffering off, since a read of one byte or
// more then counts as large.
BufferedFile::BufferedFile(int descriptor, size_t bufferSize)
    : m_descriptor(descriptor), m_buffer(std::max<size_t>(bufferSize, 1)) {}

BufferedFile::~BufferedFile() {
    ::close(m_descriptor);
}

base::Result<std::unique_ptr<BufferedFile>> BufferedFile::Open(const std::string& path, size_t bufferSize) {
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return base::Failure{OpenError(errno)};
    struct stat info {};
    // Opening a directory read-only succeeds, so it has to be turned down here.
    if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(descriptor);
        return base::Failure{MMIOERR_CANNOTOPEN};
    }
    return std::unique_ptr<BufferedFile>(new BufferedFile(descriptor, bufferSize));
}

// Leaves the buffer alone, so seeking back into its range costs no new read. A position past the
// end is accepted, and a Read there gets 0 bytes.
base::Result<int64_t> BufferedFile::Seek(int64_t offset, SeekOrigin origin) {
    int64_t base = 0;
    switch (origin) {
    case SeekOrigin::Begin:
        break;
    case SeekOrigin::Current:
        base = m_position;
        break;
    case SeekOrigin::End: {
        struct stat info {};
        if (::fstat(m_descriptor, &info) != 0)
            return base::Failure{MMIOERR_CANNOTSEEK};
        base = static_cast<int64_t>(info.st_size);
        break;
    }
    default:
        return base::Failure{MMIOERR_CANNOTSEEK};
    }
    // The overflow test runs before the sum is formed. With base 10, an offset of -11 gives -1 and
    // fails, and the position stays where it was.
    if ((offset > 0 && base > std::numeric_limits<int64_t>::max() - offset) || base + offset < 0)
        return base::Failure{MMIOERR_CANNOTSEEK};
    m_position = base + offset;
    return m_position;
}

base::Result<size_t> BufferedFile::ReadAt(int64_t offset, uint8_t* destination, size_t count) {
    size_t done = 0;
    // pread may deliver less than asked, so this goes on until the count is met or it answers 0. A
    // result below count therefore means the end of the file.
    while (done < count) {
        ssize_t got =
            ::pread(m_descriptor, destination + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            // A signal interrupted the call before any byte was read, so the same range is asked
            // for again.
            if (errno == EINTR)
                continue;
            return base::Failure{MMIOERR_CANNOTREAD};
        }
        if (got == 0)
            break; // end of file
        done += static_cast<size_t>(got);
    }
    return done;
}

base::Result<size_t> BufferedFile::Read(void* destination, size_t count) {
    if (count == 0)
        return size_t{0};
    if (!destination)
        return base::Failure{MMIOERR_CANNOTREAD};
    auto* out = static_cast<uint8_t*>(destination);
    size_t done = 0;
    while (done < count) {
        // From the buffer when it holds the position.
        if (m_position >= m_bufferStart &&
            m_position < m_bufferStart + static_cast<int64_t>(m_bufferLength)) {
            size_t offset = static_cast<size_t>(m_position - m_bufferStart);
            // Limited by both the request and the buffer: with 4096 bytes buffered from offset 0
            // and the position at 4090, a read of 10 takes 6 here, refills at 4096 and takes the
            // other 4.
            size_t take = std::min(count - done, m_bufferLength - offset);
            std::memcpy(out + done, m_buffer.data() + offset, take);
            done += take;
            m_position += static_cast<int64_t>(take);
            continue;
        }
        size_t left = count - done;
        if (left >= m_buffer.size()) {
            // Large reads skip the buffer.
            base::Result<size_t> direct = ReadAt(m_position, out + done, left);
            if (!direct.Ok())
                return base::Failure{direct.Error()};
            done += *direct;
            m_position += static_cast<int64_t>(*direct);
            // ReadAt has already gone on to the full count or the end of the file, so another
            // round could add nothing.
            break;
        }
        base::Result<size_t> filled = ReadAt(m_position, m_buffer.data(), m_buffer.size());
        if (!filled.Ok())
            return base::Failure{filled.Error()};
        m_bufferStart = m_position;
        // Near the end of the file this is less than the buffer's size. A length of 0 covers no
        // position, so the next Read asks the file again.
        m_bufferLength = *filled;
        if (m_bufferLength == 0)
            break; // end of file
    }
    return done;
}

namespace {

// Made on the first call, so it does not depend on the order in which other static objects are set
// up.
base::HandleTable<BufferedFile>& OpenFiles() {
    static base::HandleTable<BufferedFile> table(base::HandleKind::Other);
    return table;
}

} // namespace

HMMIO mmioOpen(const std::string& path, uint32_t flags, int32_t* error) {
    if (flags & (MMIO_WRITE | MMIO_READWRITE)) {
        if (error)
            *error = MMIOERR_ACCESSDENIED; // nothing here writes multimedia files
        return 0;
    }
    base::Result<std::unique_ptr<BufferedFile>> opened = BufferedFile::Open(path);
    if (!opened.Ok()) {
        if (error)
            *error = opened.Error();
        return 0;
    }
    HMMIO handle = OpenFiles().Insert(std::shared_ptr<BufferedFile>(std::move(opened).Value()));
    // A zero handle from Insert is reported as too many open files; the reader is then released
    // and its descriptor closed.
    if (error)
        *error = handle ? 0 : MMIOERR_TOOMANYOPENFILES;
    return handle;
}

int32_t mmioSeek(HMMIO file, int32_t offset, int origin) {
    // The shared_ptr keeps the reader alive through the call even if its handle is closed
    // meanwhile.
    std::shared_ptr<BufferedFile> reader = OpenFiles().Get(file);
    if (!reader || origin < 0 || origin > 2)
        return -1;
    base::Result<int64_t> position = reader->Seek(offset, static_cast<SeekOrigin>(origin));
    if (!position.Ok() || *position > std::numeric_limits<int32_t>::max())
        return -1;
    return static_cast<int32_t>(*position);
}

int32_t mmioRead(HMMIO file, void* buffer, int32_t count) {
    std::shared_ptr<BufferedFile> reader = OpenFiles().Get(file);
    if (!reader || count < 0)
        return -1;
    base::Result<size_t> got = reader->Read(buffer, static_cast<size_t>(count));
    // Read returns at most count, which came in as an int32_t, so the cast loses nothing. 0 means
    // the end of the file or a zero count.
    return got.Ok() ? static_cast<int32_t>(*got) : -1;
}

uint32_t mmioClose(HMMIO file, uint32_t flags) {
    // Gives up the table's reference; the descriptor closes with the last one, so a read still
    // under way finishes first.
    return OpenFiles().Remove(file) ? 0 : MMSYSERR_INVALHANDLE;
}

size_t mmioOpenCount() {
    return OpenFiles().Count();
}

} // namespace mm
