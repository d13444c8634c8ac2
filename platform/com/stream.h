#pragma once
// Streams: byte sequences with a seek position, in memory or on a file. Persistence writes
// control state to them byte-exact (little-endian integers).

#include "platform/base/result.h"
#include "platform/com/unknown.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace com {

enum class SeekOrigin : uint8_t { Begin = 0, Current = 1, End = 2 };

struct StreamStat {
    uint64_t size = 0;
    std::string name; // the file path, or empty for a memory stream
};

class IStream : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

    // Reads up to `size` bytes; *read (may be null) gets the count. S_FALSE when the end came
    // first.
    virtual HRESULT Read(void* buffer, uint32_t size, uint32_t* read) = 0;
    // Writes all `size` bytes at the position (growing the stream) or fails.
    virtual HRESULT Write(const void* buffer, uint32_t size, uint32_t* written) = 0;
    // Moves the position; a position before the start is STG_E_INVALIDFUNCTION. Seeking past
    // the end is allowed; a write there fills the gap with zeros.
    virtual HRESULT Seek(int64_t move, SeekOrigin origin, uint64_t* newPosition) = 0;
    virtual HRESULT SetSize(uint64_t size) = 0;
    virtual HRESULT Stat(StreamStat* stat) = 0;

protected:
    ~IStream() = default;
};

// A stream over bytes in memory; starts at position 0.
ComPtr<IStream> CreateMemoryStream(std::vector<uint8_t> initial = {});
// The whole content of a memory stream made by CreateMemoryStream (any other stream: read
// from the start, restoring the position).
base::Result<std::vector<uint8_t>> StreamBytes(IStream& stream);

enum class FileMode : uint8_t {
    Read,      // existing file, read only
    ReadWrite, // existing file
    Create,    // created or truncated, read and write
};
// STG_E_FILENOTFOUND when the file is missing; STG_E_ACCESSDENIED-like failures as E_ACCESSDENIED.
base::Result<ComPtr<IStream>> OpenFileStream(const std::filesystem::path& path, FileMode mode);

// Exact reads and writes: a short read is STG_E_READFAULT.
[[nodiscard]] base::Result<void> ReadExact(IStream& stream, void* buffer, uint32_t size);
[[nodiscard]] base::Result<void> WriteAll(IStream& stream, const void* buffer, uint32_t size);
[[nodiscard]] base::Result<void> WriteU16(IStream& stream, uint16_t value);
[[nodiscard]] base::Result<void> WriteU32(IStream& stream, uint32_t value);
base::Result<uint16_t> ReadU16(IStream& stream);
base::Result<uint32_t> ReadU32(IStream& stream);

} // namespace com
