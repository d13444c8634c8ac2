/*
 * Loads a library's tables into memory and answers group and object lookups from them without
 * going back to the file. Read checks the header, then the extents, then the record behind each
 * used slot, and fails on the first thing that does not fit. FindGroup and Entry do no bounds
 * checks of their own and depend on those having passed. A lookup goes from group tag to slot to
 * GroupRecord, whose Find gives the ObjectEntry.
 */
#include "imaging/library/library_directory.h"

#include "imaging/kavro_error.h"

#include <new>

namespace imaging {
// The index is not checked and must be below ObjectCount(). Entry 2 starts 6 + 2 × 16 = 38 bytes
// into the record.
ObjectEntry GroupRecord::Entry(size_t index) const {
    const uint8_t* entry = m_record + kGroupRecordHeaderSize + index * kObjectEntrySize;
    return ObjectEntry{ReadLittleU32(entry), ReadLittleU32(entry + 4), ReadLittleU32(entry + 8),
                       ReadLittleU32(entry + 12)};
}

std::optional<ObjectEntry> GroupRecord::Find(NameTag name) const {
    int32_t count = ObjectCount();
    if (count == 0)
        return std::nullopt;
    // The order of the stored search: it stops when the middle repeats. The entries are outside
    // bytes and need not be sorted, so the probes are bounded too; sorted entries never need more
    // than eighteen.
    int32_t low = 0;
    int32_t high = count - 1;
    int32_t previous = -1;
    int32_t middle = count / 2;
    for (int probe = 0; probe < 40; ++probe) {
        ObjectEntry entry = Entry(static_cast<size_t>(middle));
        if (entry.name == name)
            return entry;
        if (middle == previous)
            return std::nullopt;
        if (name > entry.name)
            low = middle + 1;
        else
            high = middle - 1;
        previous = middle;
        // Division rounds toward zero, so a name below the first entry (low 0, high -1) gives
        // middle 0 again and the search ends on the repeat.
        middle = (low + high) / 2;
        if (middle < 0 || middle >= count)
            return std::nullopt;
    }
    return std::nullopt;
}

base::Result<LibraryDirectory> LibraryDirectory::Read(ByteSource& source) {
    uint8_t header[kLibraryHeaderSize];
    if (source.Size() < kLibraryHeaderSize || !source.ReadAt(0, header))
        return base::Failure{ErrNoObjectLibrary};
    if (ReadLittleU16(header + kLibraryHeaderVersionOffset) != kLibraryVersion)
        return base::Failure{ErrNoObjectLibrary};
    // Held in 64 bits so that the sums of offset and size below cannot wrap.
    uint64_t slotBytes = ReadLittleU16(header + kLibraryHeaderSlotBytesOffset);
    uint64_t slotCount = ReadLittleU16(header + kLibraryHeaderSlotCountOffset);
    uint64_t slotTableOffset = ReadLittleU32(header + kLibraryHeaderSlotTableOffset);
    uint64_t directoryOffset = ReadLittleU32(header + kLibraryHeaderDirectoryOffset);
    uint64_t directorySize = ReadLittleU32(header + kLibraryHeaderDirectorySizeOffset);
    uint64_t fileSize = source.Size();
    // The slot table is indexed by slot count, so its byte size must be exactly that many slots.
    if (slotCount == 0 || slotBytes != slotCount * kSlotSize)
        return base::Failure{ErrNoObjectLibrary};
    if (slotTableOffset + slotBytes > fileSize || directoryOffset + directorySize > fileSize)
        return base::Failure{ErrNoObjectLibrary};

    LibraryDirectory directory;
    directory.m_directoryOffset = static_cast<uint32_t>(directoryOffset);
    std::vector<uint8_t> slotTable;
    try {
        slotTable.resize(slotBytes);
        directory.m_slots.resize(slotCount);
        directory.m_directory.resize(directorySize);
        // Reserved here so that the push_back calls below need no allocation outside this try
        // block.
        directory.m_groupTags.reserve(slotCount);
    } catch (const std::bad_alloc&) {
        return base::Failure{ErrOutOfMemory};
    }
    if (!source.ReadAt(slotTableOffset, slotTable) || !source.ReadAt(directoryOffset, directory.m_directory))
        return base::Failure{ErrNoObjectLibrary};

    for (size_t slot = 0; slot < slotCount; ++slot) {
        uint64_t recordOffset = ReadLittleU32(slotTable.data() + slot * kSlotSize);
        directory.m_slots[slot] = static_cast<uint32_t>(recordOffset);
        if (recordOffset == 0)
            continue;
        // The lower bound comes first, or the subtraction would wrap, and the six header bytes
        // must fit before the object count is read. With a directory of 60 bytes at 100, a record
        // at 120 with 2 entries ends at 20 + 38 = 58 and passes; with 3 it would end at 74 and
        // fails.
        if (recordOffset < directoryOffset ||
            recordOffset - directoryOffset + kGroupRecordHeaderSize > directorySize)
            return base::Failure{ErrNoObjectLibrary};
        GroupRecord record(directory.m_directory.data() + (recordOffset - directoryOffset));
        uint64_t recordSize = kGroupRecordHeaderSize + uint64_t{record.ObjectCount()} * kObjectEntrySize;
        if (recordOffset - directoryOffset + recordSize > directorySize)
            return base::Failure{ErrNoObjectLibrary};
        // The tag is not compared with its slot number, so a listed tag may be one that FindGroup
        // does not find.
        directory.m_groupTags.push_back(record.Tag());
    }
    return directory;
}

std::optional<GroupRecord> LibraryDirectory::FindGroup(NameTag group) const {
    // Read refuses a slot count of 0, so the remainder is defined. Tag 10 with 4 slots looks in
    // slot 2.
    uint32_t recordOffset = m_slots[group % m_slots.size()];
    if (recordOffset == 0)
        return std::nullopt;
    GroupRecord record(m_directory.data() + (recordOffset - m_directoryOffset));
    if (record.Tag() != group)
        return std::nullopt;
    return record;
}

} // namespace imaging
