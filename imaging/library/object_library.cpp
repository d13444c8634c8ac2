/*
 * Opens a library through a byte source, reads its directory and serves objects of the selected
 * group by name. A fetch uses a matching preloaded item if one is left and otherwise reads the
 * file; either way the result becomes the pending object, which the caller then takes. The current
 * group is kept as a name and looked up in the directory again on each file fetch, so it outlives
 * a change of library. Preloaded items do not: closing the file or selecting a group frees them.
 */
#include "imaging/library/object_library.h"

#include "imaging/kavro_error.h"
#include "imaging/library/library_format.h"
#include "platform/base/ascii.h"

#include <new>

namespace imaging {

ObjectLibrary::ObjectLibrary(PictureDecoder pictureDecoder, ByteSourceOpener opener)
    : m_pictureDecoder(std::move(pictureDecoder)), m_opener(std::move(opener)) {}

base::Result<void> ObjectLibrary::OpenLibrary(std::string_view path) {
    if (path.empty() || base::EqualsIgnoreAsciiCase(path, "close")) {
        CloseFile();
        return {};
    }
    if (!m_opener)
        return base::Failure{ErrFileNotFound};
    base::Result<std::unique_ptr<ByteSource>> source = m_opener(path);
    // An opener may also succeed without a source, which is reported as file not found. Error() is
    // read only when the result is a failure.
    if (!source || !source.Value())
        return base::Failure{source.Ok() ? ErrFileNotFound : source.Error()};
    return OpenLibrary(std::move(source).Value());
}

base::Result<void> ObjectLibrary::OpenLibrary(std::unique_ptr<ByteSource> source) {
    if (!source)
        return base::Failure{ErrFileNotFound};
    CloseFile();
    base::Result<LibraryDirectory> directory = LibraryDirectory::Read(*source);
    if (!directory)
        return base::Failure{directory.Error()};
    std::vector<NameTag> groupTags;
    try {
        groupTags = directory->GroupTags();
    } catch (const std::bad_alloc&) {
        return base::Failure{ErrOutOfMemory};
    }
    // The members are set only once the directory and the tag list are complete, so a failure
    // after CloseFile leaves the library closed, never half open.
    m_file = std::move(source);
    m_directory = std::move(directory).Value();
    m_groupTags = std::move(groupTags);
    return {};
}

// The pending object and the last fetch's size and type are left alone, so an object already
// fetched survives opening another library.
void ObjectLibrary::CloseFile() {
    FreePreloadedItems();
    m_directory.reset();
    m_file.reset();
}

void ObjectLibrary::CloseLibrary() {
    CloseFile();
    m_pending = LibraryObject{};
    m_objectSize = 0;
    m_objectType = 0;
}

void ObjectLibrary::FreePreloadedItems() {
    // A taken item gave its block away when it was fetched, so clearing frees only what the
    // reader still owns.
    m_items.clear();
}

size_t ObjectLibrary::PreloadedCount() const {
    size_t count = 0;
    for (const LibraryItem& item : m_items)
        count += item.taken ? 0 : 1;
    return count;
}

base::Result<void> ObjectLibrary::SetGroup(std::string_view name, Preload preload) {
    if (name.empty())
        return base::Failure{ErrUndefinedGroup};
    // This must come before the lookup: GetObject matches items by name alone, so an item left
    // from the previous group could be returned for the new one.
    FreePreloadedItems();
    NameTag group = PackNameTag(name);
    // The name is stored even when no library is open or the lookup below fails; FetchFromFile
    // resolves it against whichever library is open then.
    m_currentGroup = group;
    if (!IsOpen())
        return {};
    std::optional<GroupRecord> record = m_directory->FindGroup(group);
    if (!record)
        return base::Failure{ErrUndefinedGroup};
    std::vector<NameTag> objectTags;
    try {
        // Reserving here confines the allocation to the try block; the push_back calls below then
        // never need to grow the list.
        objectTags.reserve(record->ObjectCount());
    } catch (const std::bad_alloc&) {
        return base::Failure{ErrOutOfMemory};
    }
    for (size_t index = 0; index < record->ObjectCount(); ++index)
        objectTags.push_back(record->Entry(index).name);
    m_objectTags = std::move(objectTags);
    if (preload == Preload::No)
        return {};
    // The object list already belongs to the new group, and it stays so if preloading fails.
    return PreloadGroup(*record, group);
}

base::Result<base::GlobalBlock> ObjectLibrary::ReadStoredBytes(const ObjectEntry& entry) {
    // The entry's offset and size are outside bytes: they must lie inside the file, and the read
    // must deliver every byte, or the object is bad.
    uint64_t end = uint64_t{entry.offset} + entry.size;
    // The sum is made in 64 bits so that it cannot wrap: offset 0xFFFFFFF0 plus size 0x20 gives
    // 0x100000010, where 32 bits would give 0x10 and could pass this check.
    if (end > m_file->Size())
        return base::Failure{ErrInvalidDib};
    base::GlobalBlock block = base::GlobalBlock::Allocate(entry.size);
    if (!block)
        return base::Failure{ErrOutOfMemory};
    base::GlobalLockGuard lock(block.Get());
    if (!lock)
        return base::Failure{ErrOutOfMemory};
    if (!m_file->ReadAt(entry.offset, std::span<uint8_t>(lock.Bytes(), entry.size)))
        return base::Failure{ErrInvalidDib};
    return block;
}

base::Result<void> ObjectLibrary::PreloadGroup(const GroupRecord& record, NameTag group) {
    try {
        m_items.reserve(record.ObjectCount());
    } catch (const std::bad_alloc&) {
        return base::Failure{ErrOutOfMemory};
    }
    // One display description serves the whole group, and holding the shared pointer keeps it
    // alive through the loop.
    std::shared_ptr<const base::DisplayDescription> display = base::CurrentDisplay();
    for (size_t index = 0; index < record.ObjectCount(); ++index) {
        ObjectEntry entry = record.Entry(index);
        base::Result<base::GlobalBlock> stored = ReadStoredBytes(entry);
        if (!stored) {
            // Only a lack of memory ends the preload; items stored before that stay usable.
            if (stored.Error() == ErrOutOfMemory)
                return base::Failure{ErrOutOfMemory};
            // A bad object is left to the file, where fetching it reports it.
            continue;
        }
        LibraryItem item;
        item.group = group;
        item.name = entry.name;
        item.type = entry.type;
        // Palettes are decoded now, for the display in force at preload. Other types keep their
        // stored bytes and are decoded when fetched.
        if (entry.type == kTypePalette) {
            base::GlobalLockGuard lock(stored->Get());
            base::Result<OwnedPalette> palette =
                DecodePaletteObject(std::span<const uint8_t>(lock.Bytes(), lock.Size()), *display);
            if (!palette) {
                if (palette.Error() == ErrOutOfMemory)
                    return base::Failure{ErrOutOfMemory};
                // The skipped palette has no item, so a later fetch reads it from the file and
                // returns the error there.
                continue;
            }
            item.palette = std::move(palette).Value();
            item.size = 0;
        } else {
            item.size = static_cast<int32_t>(entry.size);
            item.stored = std::move(stored).Value();
        }
        m_items.push_back(std::move(item));
    }
    return {};
}

base::Result<LibraryObject> ObjectLibrary::FetchPreloaded(LibraryItem& item) {
    // An item is used once, whether it decodes or not; later fetches read the file.
    item.taken = true;
    // A preloaded palette has no stored bytes left to decode, so it is handed over as it was made.
    if (item.palette) {
        LibraryObject object;
        object.type = item.type;
        object.size = 0;
        object.palette = std::move(item.palette);
        return object;
    }
    return DecodeStoredObject(item.type, std::move(item.stored), m_pictureDecoder, *base::CurrentDisplay());
}

// The checks run from library to group to object, so the error names the first thing that is
// absent.
base::Result<LibraryObject> ObjectLibrary::FetchFromFile(NameTag name) {
    if (!IsOpen())
        return base::Failure{ErrNoObjectLibrary};
    if (!m_currentGroup)
        return base::Failure{ErrUndefinedGroup};
    std::optional<GroupRecord> record = m_directory->FindGroup(*m_currentGroup);
    if (!record)
        return base::Failure{ErrUndefinedGroup};
    std::optional<ObjectEntry> entry = record->Find(name);
    if (!entry)
        return base::Failure{ErrUndefinedObject};
    base::Result<base::GlobalBlock> stored = ReadStoredBytes(*entry);
    if (!stored)
        return base::Failure{stored.Error()};
    return DecodeStoredObject(entry->type, std::move(stored).Value(), m_pictureDecoder,
                              *base::CurrentDisplay());
}

base::Result<void> ObjectLibrary::GetObject(std::string_view name) {
    NameTag tag = PackNameTag(name);
    LibraryItem* preloaded = nullptr;
    for (LibraryItem& item : m_items) {
        // The group needs no check because the items all come from the last SetGroup. If two items
        // share a name, the first fetch takes the earlier one, the next fetch the later one, and
        // after that the file is read.
        if (!item.taken && item.name == tag) {
            preloaded = &item;
            break;
        }
    }
    base::Result<LibraryObject> object = preloaded ? FetchPreloaded(*preloaded) : FetchFromFile(tag);
    if (!object)
        return base::Failure{object.Error()};
    // The object that was pending and never taken is the reader's to free.
    m_pending = std::move(object).Value();
    // These copies outlive the pending object, so the size and type can still be queried after it
    // is taken.
    m_objectSize = m_pending.size;
    m_objectType = m_pending.type;
    return {};
}

LibraryObject ObjectLibrary::TakePendingObject() {
    LibraryObject object = std::move(m_pending);
    // Moving copies the plain size and type fields and leaves them set in the source, so a fresh
    // object is assigned to clear them.
    m_pending = LibraryObject{};
    return object;
}

} // namespace imaging
