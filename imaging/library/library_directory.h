#pragma once
// LibraryDirectory: a library file's header, slot table and directory, read once when the file
// is opened and checked whole, so every later lookup stays inside what was read: the slot count
// is not 0 and matches the slot table's byte size, the slot table and the directory lie inside
// the file, and every non-empty slot points at a group record whose entries lie inside the
// directory. Object offsets and sizes point into the file and are checked when an object is read.

#include "imaging/library/byte_source.h"
#include "imaging/library/library_format.h"
#include "imaging/library/name_tag.h"
#include "platform/base/result.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace imaging {

struct ObjectEntry {
    NameTag name = 0;
    NameTag type = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// A group record inside the directory; valid while its directory lives.
class GroupRecord {
public:
    GroupRecord(const uint8_t* record) : m_record(record) {}

    NameTag Tag() const { return ReadLittleU32(m_record); }
    uint16_t ObjectCount() const { return ReadLittleU16(m_record + 4); }
    ObjectEntry Entry(size_t index) const;
    // Binary search of the entries by name tag (unsigned order); a group with no objects finds
    // nothing.
    std::optional<ObjectEntry> Find(NameTag name) const;

private:
    const uint8_t* m_record;
};

class LibraryDirectory {
public:
    // Reads and checks the header, slot table and directory: 1008 for a bad or short header,
    // a version other than 2 or a directory that does not hold together, 1000 when the tables
    // cannot be allocated.
    [[nodiscard]] static base::Result<LibraryDirectory> Read(ByteSource& source);

    uint16_t SlotCount() const { return static_cast<uint16_t>(m_slots.size()); }
    // One tag per non-empty slot, in slot order.
    const std::vector<NameTag>& GroupTags() const { return m_groupTags; }
    // The record in the group's slot (tag mod slot count) when it carries this tag. A group whose
    // slot holds another group cannot be found.
    std::optional<GroupRecord> FindGroup(NameTag group) const;

private:
    uint32_t m_directoryOffset = 0;
    std::vector<uint32_t> m_slots;
    std::vector<uint8_t> m_directory;
    std::vector<NameTag> m_groupTags;
};

} // namespace imaging
