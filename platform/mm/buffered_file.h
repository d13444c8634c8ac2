#pragma once
// Buffered file reading, the way the library reader uses it: open read-only, seek, read, close.
// BufferedFile is the typed reader; the mmio functions are the handle form the callers know.
// Reads go through one buffer (8 KiB unless asked otherwise); a read larger than the buffer goes
// straight to the file. Positions are 64-bit; the handle form answers -1 for a position that
// does not fit its 32-bit result.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/result.h"

namespace mm {

// Error codes (the mmio set).
constexpr int32_t MMIOERR_FILENOTFOUND = 257;
constexpr int32_t MMIOERR_OUTOFMEMORY = 258;
constexpr int32_t MMIOERR_CANNOTOPEN = 259;
constexpr int32_t MMIOERR_CANNOTREAD = 261;
constexpr int32_t MMIOERR_CANNOTSEEK = 263;
constexpr int32_t MMIOERR_PATHNOTFOUND = 267;
constexpr int32_t MMIOERR_ACCESSDENIED = 268;
constexpr int32_t MMIOERR_TOOMANYOPENFILES = 271;

// Open flags. Only reading is offered; MMIO_ALLOCBUF (buffering) is always on.
constexpr uint32_t MMIO_READ = 0x00000000;
constexpr uint32_t MMIO_WRITE = 0x00000001;
constexpr uint32_t MMIO_READWRITE = 0x00000002;
constexpr uint32_t MMIO_ALLOCBUF = 0x00010000;

// Seek origins (the values of SEEK_SET, SEEK_CUR and SEEK_END).
enum class SeekOrigin : int { Begin = 0, Current = 1, End = 2 };

class BufferedFile {
public:
    static constexpr size_t kDefaultBufferSize = 8192;

    // Fails with one of the MMIOERR codes.
    [[nodiscard]] static base::Result<std::unique_ptr<BufferedFile>>
    Open(const std::string& path, size_t bufferSize = kDefaultBufferSize);
    ~BufferedFile();
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;

    // The new position; a position before the start fails with MMIOERR_CANNOTSEEK. A position past
    // the end is allowed, and reads there give 0 bytes.
    [[nodiscard]] base::Result<int64_t> Seek(int64_t offset, SeekOrigin origin);
    // Reads up to count bytes; fewer (0 at the end) when the file ends. MMIOERR_CANNOTREAD on a
    // read error.
    [[nodiscard]] base::Result<size_t> Read(void* destination, size_t count);
    int64_t Position() const { return m_position; }

private:
    BufferedFile(int descriptor, size_t bufferSize);
    [[nodiscard]] base::Result<size_t> ReadAt(int64_t offset, uint8_t* destination, size_t count);

    int m_descriptor;
    std::vector<uint8_t> m_buffer;
    int64_t m_bufferStart = 0; // file offset of m_buffer[0]
    size_t m_bufferLength = 0;
    int64_t m_position = 0;
};

using HMMIO = uint32_t;

// Opens for reading; 0 on failure, with the reason in *error when given.
[[nodiscard]] HMMIO mmioOpen(const std::string& path, uint32_t flags, int32_t* error = nullptr);
// Answers the new position, or -1.
int32_t mmioSeek(HMMIO file, int32_t offset, int origin);
// Answers the number of bytes read (0 at the end), or -1.
int32_t mmioRead(HMMIO file, void* buffer, int32_t count);
// 0, or MMSYSERR_INVALHANDLE (5) for a handle that is not open.
uint32_t mmioClose(HMMIO file, uint32_t flags);
// How many files mmioOpen opened that are not closed yet.
size_t mmioOpenCount();

} // namespace mm
