/*
 * Lays out a whole library in memory and writes finished bytes to disk. BuildLibrary checks the
 * groups, settles the slot count, adds up the sizes and then fills one zeroed buffer. Slots point
 * to group records and entries point to object bytes by offsets from the start of the file, all
 * derived from that first sum. The sizing and the filling must therefore count the same parts in
 * the same order. A failed build returns a message and no bytes.
 */
#include "tools/library/library_writer.h"

#include "imaging/library/library_format.h"
#include "imaging/library/name_tag.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace tools {
namespace {

using imaging::NameTag;

// Low byte first: 0x1234 is stored as 34 12. The buffer must already reach past at + 1, since
// nothing here grows it.
void PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int index = 0; index < 4; ++index)
        bytes[at + index] = static_cast<uint8_t>(value >> (8 * index));
}

// Tries counts upwards until all the remainders differ. Tags 4, 7 and 10 clash at 3 (all give 1)
// but fit at 4 (0, 3 and 2). No tags give 1, and 0 means that no count up to 65535 fits. The tags
// must be distinct, as equal ones clash at any count.
uint16_t CollisionFreeSlotCount(const std::vector<NameTag>& tags) {
    uint32_t first = std::max<uint32_t>(1, static_cast<uint32_t>(tags.size()));
    // The counter is wider than the result so that it can pass 0xFFFF and end the loop; 16 bits
    // would wrap to 0.
    for (uint32_t count = first; count <= 0xFFFF; ++count) {
        std::set<uint32_t> used;
        bool clash = false;
        for (NameTag tag : tags) {
            if (!used.insert(tag % count).second) {
                clash = true;
                break;
            }
        }
        if (!clash)
            return static_cast<uint16_t>(count);
    }
    return 0;
}

} // namespace

WrittenLibrary BuildLibrary(const std::vector<LibraryGroupSource>& groups,
                            const LibraryWriteOptions& options) {
    WrittenLibrary result;
    std::vector<NameTag> groupTags;
    for (const LibraryGroupSource& group : groups) {
        NameTag tag = imaging::PackNameTag(group.name);
        // Compares packed tags, not spellings, because the tag is all that the file keeps of a
        // name.
        if (std::find(groupTags.begin(), groupTags.end(), tag) != groupTags.end()) {
            result.error = "two groups pack to the same name: '" + group.name + "'";
            return result;
        }
        // The group record holds its entry count in 16 bits.
        if (group.objects.size() > 0xFFFF) {
            result.error = "group '" + group.name + "' has more than 65535 objects";
            return result;
        }
        groupTags.push_back(tag);
    }
    uint16_t slotCount = options.slotCount ? options.slotCount : CollisionFreeSlotCount(groupTags);
    // Reached with 0 only when the search failed, since a zero option is what starts the search.
    if (slotCount == 0) {
        result.error = "no slot count gives every group a slot of its own";
        return result;
    }

    // Sizes first, so every offset is known before anything is written.
    uint64_t slotTableOffset = imaging::kLibraryHeaderSize;
    uint64_t directoryOffset = slotTableOffset + uint64_t{slotCount} * imaging::kSlotSize;
    uint64_t directorySize = 0;
    for (const LibraryGroupSource& group : groups)
        directorySize += imaging::kGroupRecordHeaderSize + group.objects.size() * imaging::kObjectEntrySize;
    uint64_t objectsOffset = directoryOffset + directorySize;
    uint64_t total = objectsOffset;
    for (const LibraryGroupSource& group : groups)
        for (const LibraryObjectSource& object : group.objects)
            total += object.stored.size();
    // The sums are 64-bit so that this test sees the true total. Once it passes, the casts of
    // offsets and object sizes to 32 bits below lose nothing.
    if (total > 0xFFFFFFFFull) {
        result.error = "the library would be larger than 4 GB";
        return result;
    }

    std::vector<uint8_t>& bytes = result.bytes;
    // The zero fill is relied on: a slot of four zero bytes counts as free below, and bytes that
    // no later step sets stay 0.
    bytes.assign(static_cast<size_t>(total), 0);
    PutU16(bytes, imaging::kLibraryHeaderVersionOffset, imaging::kLibraryVersion);
    PutU16(bytes, imaging::kLibraryHeaderSlotBytesOffset,
           static_cast<uint16_t>(slotCount * imaging::kSlotSize));
    PutU16(bytes, imaging::kLibraryHeaderSlotCountOffset, slotCount);
    PutU32(bytes, imaging::kLibraryHeaderSlotTableOffset, static_cast<uint32_t>(slotTableOffset));
    PutU32(bytes, imaging::kLibraryHeaderDirectoryOffset, static_cast<uint32_t>(directoryOffset));
    PutU32(bytes, imaging::kLibraryHeaderDirectorySizeOffset, static_cast<uint32_t>(directorySize));

    uint64_t recordOffset = directoryOffset;
    uint64_t objectOffset = objectsOffset;
    for (size_t groupIndex = 0; groupIndex < groups.size(); ++groupIndex) {
        const LibraryGroupSource& group = groups[groupIndex];
        NameTag groupTag = groupTags[groupIndex];
        // The slot is the tag's remainder: with 4 slots, tag 10 goes to slot 2.
        size_t slotAt = static_cast<size_t>(slotTableOffset + (groupTag % slotCount) * imaging::kSlotSize);
        // Zero can mean free because records lie behind the header and the slot table, so no
        // record has offset 0.
        bool slotFree =
            bytes[slotAt] == 0 && bytes[slotAt + 1] == 0 && bytes[slotAt + 2] == 0 && bytes[slotAt + 3] == 0;
        // The first group in the given order keeps the slot. With a count from the search the slot
        // is free for each group; with a count from the options the order decides.
        if (slotFree)
            PutU32(bytes, slotAt, static_cast<uint32_t>(recordOffset));

        // A directory entry whose offset is fixed before sorting, so sorting moves entries and not
        // object bytes. Tags 9 and 5 with 10 and 20 bytes, placed from offset 100, lie at 100 and
        // 110, while the entries list 5 (110) before 9 (100).
        struct Placed {
            NameTag name;
            NameTag type;
            uint32_t offset;
            uint32_t size;
        };
        std::vector<Placed> entries;
        std::set<NameTag> names;
        for (const LibraryObjectSource& object : group.objects) {
            Placed placed{imaging::PackNameTag(object.name), imaging::PackNameTag(object.type),
                          static_cast<uint32_t>(objectOffset), static_cast<uint32_t>(object.stored.size())};
            if (!names.insert(placed.name).second) {
                // The buffer is partly filled by now, so it is emptied to keep a failed result
                // free of bytes.
                result.bytes.clear();
                result.error = "group '" + group.name + "' has two objects named '" + object.name + "'";
                return result;
            }
            std::copy(object.stored.begin(), object.stored.end(),
                      bytes.begin() + static_cast<ptrdiff_t>(objectOffset));
            objectOffset += object.stored.size();
            entries.push_back(placed);
        }
        // Readers search the entries by the tag as an unsigned number.
        std::sort(entries.begin(), entries.end(),
                  [](const Placed& a, const Placed& b) { return a.name < b.name; });

        size_t at = static_cast<size_t>(recordOffset);
        PutU32(bytes, at, groupTag);
        // The count fits, as larger groups were refused before the layout began.
        PutU16(bytes, at + 4, static_cast<uint16_t>(entries.size()));
        at += imaging::kGroupRecordHeaderSize;
        for (const Placed& entry : entries) {
            PutU32(bytes, at, entry.name);
            PutU32(bytes, at + 4, entry.type);
            PutU32(bytes, at + 8, entry.offset);
            PutU32(bytes, at + 12, entry.size);
            at += imaging::kObjectEntrySize;
        }
        // The next record starts right behind this one's last entry. After the last group this
        // equals objectsOffset, because the same record and entry sizes made up directorySize.
        recordOffset = at;
    }
    result.slotCount = slotCount;
    return result;
}

// Opening drops the content of an existing file, so the bytes must be complete before the call.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace tools
