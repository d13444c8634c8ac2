#pragma once
// Writes library files in the layout imaging/library/library_format.h reads: the 28-byte
// header, the slot table right after it, the directory with one group record per group (in the
// order given, entries sorted by name tag as an unsigned number), then every object's stored
// bytes in the same order.

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct LibraryObjectSource {
    std::string name;
    // The type's name, padded to four characters ("MM1" and "MM1 " are the same type).
    std::string type;
    // The bytes as stored: for "MM1 " an LZW stream (MakeCompressedObject), for "PAL " 256
    // entries of red, green, blue and flags.
    std::vector<uint8_t> stored;
};

struct LibraryGroupSource {
    std::string name;
    std::vector<LibraryObjectSource> objects;
};

struct LibraryWriteOptions {
    // 0: the smallest slot count from the group count up in which every group has a slot of its
    // own. Any other count is used as given; a group whose slot another group took first then
    // has a record but no slot, which readers cannot find (fixtures for that case).
    uint16_t slotCount = 0;
};

struct WrittenLibrary {
    std::vector<uint8_t> bytes;
    uint16_t slotCount = 0;
    // Empty on success; otherwise why nothing was written.
    std::string error;

    bool Ok() const { return error.empty(); }
};

// Fails for two groups or two objects of a group with the same tag, a group of more than 65535
// objects, no collision-free slot count, or a file beyond 4 GB.
WrittenLibrary BuildLibrary(const std::vector<LibraryGroupSource>& groups,
                            const LibraryWriteOptions& options = {});

// Writes bytes to path; false when the file cannot be written.
[[nodiscard]] bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace tools
