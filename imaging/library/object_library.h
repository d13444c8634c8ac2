#pragma once
// ObjectLibrary: the reader behind the library control. It opens a library file read-only,
// selects a group, fetches one object at a time by name and keeps the fetched object pending
// until its caller takes it. README.md beside this file describes the file and walks through a
// lookup.
//
// Ownership: the pending object belongs to the reader until TakePendingObject hands it over;
// from then on the caller owns its block. A pending object that nobody took is freed by the next
// successful fetch, by CloseLibrary and by the reader's destruction. Preloaded objects belong to
// the reader until a fetch takes them; taken ones are the caller's and are never freed here.
//
// Interface thread only: the reader holds no lock.

#include "imaging/library/byte_source.h"
#include "imaging/library/library_directory.h"
#include "imaging/library/name_tag.h"
#include "imaging/library/object_decoding.h"
#include "platform/base/result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace imaging {

enum class Preload { No, Yes };

class ObjectLibrary {
public:
    // pictureDecoder turns picture objects into frames (fetching one without a decoder gives
    // 1000); opener opens library files by path (local files by default).
    explicit ObjectLibrary(PictureDecoder pictureDecoder = {}, ByteSourceOpener opener = OpenFileSource);
    ObjectLibrary(const ObjectLibrary&) = delete;
    ObjectLibrary& operator=(const ObjectLibrary&) = delete;
    ObjectLibrary(ObjectLibrary&&) = default;
    ObjectLibrary& operator=(ObjectLibrary&&) = default;

    // Opens the library at path in place of the current one. An empty path or "close" (any
    // letter case) only closes the current library. A file that cannot be opened gives 1001 and
    // leaves the open library untouched; past that the current library is closed first, and a
    // bad header or directory gives 1008, no memory 1000. The current group and its object list
    // stay: the caller selects the group again.
    [[nodiscard]] base::Result<void> OpenLibrary(std::string_view path);
    // The same from a source already open (tests, fuzzing); the reader takes it over.
    [[nodiscard]] base::Result<void> OpenLibrary(std::unique_ptr<ByteSource> source);
    // Closes the file, frees the tables, every preloaded object not yet taken and the pending
    // object, and clears the last fetch's size and type. The group and object lists stay.
    void CloseLibrary();
    bool IsOpen() const { return m_directory.has_value(); }

    // Selects a group by name; 1003 for an empty name. Frees the preloaded objects not yet taken
    // and makes the name the current group. With no library open that is all. A group the
    // library does not hold gives 1003 and keeps the previous object list; otherwise the object
    // list becomes the group's, and with Preload::Yes every object's stored bytes are read now
    // (palettes made at once), 1000 when memory runs out. An object whose offset or size lies
    // outside the file is not preloaded; fetching it gives its error then.
    [[nodiscard]] base::Result<void> SetGroup(std::string_view name, Preload preload);

    // Fetches an object of the current group by name and makes it the pending object. A
    // preloaded object not yet taken is used first, once. Errors: 1008 with no library open,
    // 1003 when the current group is not in the library, 1004 when the object is not in it, 1002
    // for an object whose bytes lie outside the file or do not decode, 1000 when memory runs
    // out, the picture decoder's code for a picture. On failure the pending object and the last
    // fetch's size and type stay as they were.
    [[nodiscard]] base::Result<void> GetObject(std::string_view name);

    // Hands the pending object over and forgets it; an empty object when there is none. The
    // caller owns what it gets.
    [[nodiscard]] LibraryObject TakePendingObject();
    bool HasPendingObject() const { return !m_pending.Empty(); }

    // The last successful fetch: ObjectSize and ObjectType.
    int32_t ObjectSize() const { return m_objectSize; }
    NameTag ObjectType() const { return m_objectType; }

    // Groups counted when the library was opened, in slot order.
    const std::vector<NameTag>& GroupTags() const { return m_groupTags; }
    // Objects of the current group, in directory order.
    const std::vector<NameTag>& ObjectTags() const { return m_objectTags; }
    std::optional<NameTag> CurrentGroup() const { return m_currentGroup; }
    // Preloaded objects not yet taken.
    size_t PreloadedCount() const;

private:
    struct LibraryItem {
        NameTag group = 0;
        NameTag name = 0;
        NameTag type = 0;
        bool taken = false;
        base::GlobalBlock stored;
        OwnedPalette palette;
        int32_t size = 0;
    };

    void CloseFile();
    void FreePreloadedItems();
    [[nodiscard]] base::Result<base::GlobalBlock> ReadStoredBytes(const ObjectEntry& entry);
    [[nodiscard]] base::Result<void> PreloadGroup(const GroupRecord& record, NameTag group);
    [[nodiscard]] base::Result<LibraryObject> FetchPreloaded(LibraryItem& item);
    [[nodiscard]] base::Result<LibraryObject> FetchFromFile(NameTag name);

    PictureDecoder m_pictureDecoder;
    ByteSourceOpener m_opener;
    std::unique_ptr<ByteSource> m_file;
    std::optional<LibraryDirectory> m_directory;
    std::optional<NameTag> m_currentGroup;
    std::vector<NameTag> m_groupTags;
    std::vector<NameTag> m_objectTags;
    std::vector<LibraryItem> m_items;
    LibraryObject m_pending;
    int32_t m_objectSize = 0;
    NameTag m_objectType = 0;
};

} // namespace imaging
