#pragma once
// ByteSource: where the library reader gets its bytes from. The reader asks for whole ranges at
// known offsets, so any random-access store serves: an open file (the default), or bytes already
// in memory (tests, fuzzing). Kept small so the buffered file reading of the multimedia layer
// can take the file's place later.

#include "platform/base/result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace imaging {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Size in bytes, fixed when the source was opened.
    virtual uint64_t Size() const = 0;
    // Fills the whole buffer from offset. False when fewer bytes could be read; the buffer's
    // content is then undefined.
    [[nodiscard]] virtual bool ReadAt(uint64_t offset, std::span<uint8_t> buffer) = 0;
};

// Opens a library file by path; 1001 when it cannot be opened. The caller owns the source.
using ByteSourceOpener = std::function<base::Result<std::unique_ptr<ByteSource>>(std::string_view path)>;

// Opens a local file read-only; 1001 when it cannot be opened or is not a regular file. The path
// may be Windows-style or POSIX: base::ResolvePath maps drive letters and backslashes and matches
// names without regard to case when the exact name is absent.
[[nodiscard]] base::Result<std::unique_ptr<ByteSource>> OpenFileSource(std::string_view path);

// A source over bytes it keeps.
std::unique_ptr<ByteSource> MakeMemorySource(std::vector<uint8_t> bytes);

} // namespace imaging
