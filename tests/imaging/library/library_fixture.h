#pragma once
// Small helpers for the library reader's tests: libraries built by the library writer, held in
// memory or written to a scratch file, a byte source that counts its reads, and a stand-in
// picture decoder.

#include "imaging/library/byte_source.h"
#include "imaging/library/library_format.h"
#include "imaging/library/object_library.h"
#include "platform/base/global_memory.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "tools/library/library_writer.h"
#include "tools/library/lzw_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace library_test {

inline std::vector<uint8_t> Bytes(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

inline tools::LibraryObjectSource Raw(std::string name, std::string_view content, std::string type = "TXT") {
    return tools::LibraryObjectSource{std::move(name), std::move(type), Bytes(content)};
}

inline tools::LibraryObjectSource Compressed(std::string name, std::string_view content) {
    std::vector<uint8_t> data = Bytes(content);
    return tools::LibraryObjectSource{std::move(name), "MM1", tools::MakeCompressedObject(data)};
}

// 256 entries: red = index, green = 255 - index, blue = index / 2, flags = 0x55 (which the
// palette must not keep).
inline std::vector<uint8_t> PaletteBytes() {
    std::vector<uint8_t> bytes;
    for (int index = 0; index < 256; ++index) {
        bytes.push_back(static_cast<uint8_t>(index));
        bytes.push_back(static_cast<uint8_t>(255 - index));
        bytes.push_back(static_cast<uint8_t>(index / 2));
        bytes.push_back(0x55);
    }
    return bytes;
}

inline std::vector<uint8_t> BuildBytes(const std::vector<tools::LibraryGroupSource>& groups,
                                       tools::LibraryWriteOptions options = {}) {
    tools::WrittenLibrary library = tools::BuildLibrary(groups, options);
    EXPECT_TRUE(library.Ok()) << library.error;
    return library.bytes;
}

// Reads that a source served, shared with the test after the library took the source over.
struct ReadLog {
    int reads = 0;
};

class CountingSource final : public imaging::ByteSource {
public:
    CountingSource(std::vector<uint8_t> bytes, std::shared_ptr<ReadLog> log)
        : m_inner(imaging::MakeMemorySource(std::move(bytes))), m_log(std::move(log)) {}
    uint64_t Size() const override { return m_inner->Size(); }
    bool ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
        ++m_log->reads;
        return m_inner->ReadAt(offset, buffer);
    }

private:
    std::unique_ptr<imaging::ByteSource> m_inner;
    std::shared_ptr<ReadLog> m_log;
};

inline base::Result<void> OpenBytes(imaging::ObjectLibrary& library, std::vector<uint8_t> bytes) {
    return library.OpenLibrary(imaging::MakeMemorySource(std::move(bytes)));
}

// A stand-in for the frame loader: a "frame" is "DIB:" followed by the picture's bytes. Bytes
// that begin with "BAD" fail as the loader does, with 0x800403EE (unsupported colour depth).
inline base::Result<base::GlobalBlock> FakePictureDecoder(std::span<const uint8_t> bytes, imaging::NameTag) {
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), "BAD", 3) == 0)
        return base::Failure{static_cast<base::Code>(0x800403EEu)};
    base::GlobalBlock frame = base::GlobalBlock::Allocate(4 + bytes.size());
    base::GlobalLockGuard lock(frame.Get());
    std::memcpy(lock.Bytes(), "DIB:", 4);
    if (!bytes.empty())
        std::memcpy(lock.Bytes() + 4, bytes.data(), bytes.size());
    return frame;
}

// The 256 entries of a palette object's GDI palette.
inline imaging::PaletteEntries PaletteEntriesOf(const imaging::OwnedPalette& palette) {
    imaging::PaletteEntries entries{};
    EXPECT_EQ(gdi::GetPaletteEntries(palette.Get(), 0, entries), 256u);
    return entries;
}

inline std::vector<uint8_t> BlockBytes(base::HGLOBAL block) {
    base::GlobalLockGuard lock(block);
    if (!lock)
        return {};
    return std::vector<uint8_t>(lock.Bytes(), lock.Bytes() + lock.Size());
}

inline std::string BlockText(base::HGLOBAL block) {
    std::vector<uint8_t> bytes = BlockBytes(block);
    return std::string(bytes.begin(), bytes.end());
}

// A scratch file removed with the fixture.
class ScratchFile {
public:
    explicit ScratchFile(const std::vector<uint8_t>& bytes) {
        static int counter = 0;
        m_path = (std::filesystem::temp_directory_path() /
                  ("library_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".lib"))
                     .string();
        EXPECT_TRUE(tools::WriteFileBytes(m_path, bytes));
    }
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Little-endian patches of a built library, for corrupt fixtures.
inline void PatchU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}
inline void PatchU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int index = 0; index < 4; ++index)
        bytes[at + index] = static_cast<uint8_t>(value >> (8 * index));
}
inline uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
    return imaging::ReadLittleU32(bytes.data() + at);
}

// Offset of the first group record (the writer puts the directory right after the slots).
inline size_t DirectoryOffset(const std::vector<uint8_t>& bytes) {
    return U32At(bytes, imaging::kLibraryHeaderDirectoryOffset);
}
// Offset of entry index of the first group record.
inline size_t FirstGroupEntry(const std::vector<uint8_t>& bytes, size_t index) {
    return DirectoryOffset(bytes) + imaging::kGroupRecordHeaderSize + index * imaging::kObjectEntrySize;
}

} // namespace library_test
