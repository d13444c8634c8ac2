// The library reader on arbitrary file bytes: open, select every group with and without preload,
// fetch every listed object and a few names besides, take half of what is fetched. No crash, no
// hang, and every memory block is freed or handed out.

#include "imaging/library/byte_source.h"
#include "imaging/library/name_tag.h"
#include "imaging/library/object_library.h"
#include "platform/base/global_memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Picture objects become a copy of their bytes; a first byte of 'X' fails like a loader does.
base::Result<base::GlobalBlock> CopyingPictureDecoder(std::span<const uint8_t> bytes, imaging::NameTag) {
    if (!bytes.empty() && bytes[0] == 'X')
        return base::Failure{static_cast<base::Code>(0x800403EAu)};
    base::GlobalBlock frame = base::GlobalBlock::Allocate(bytes.size());
    if (!frame)
        return base::Failure{1000};
    base::GlobalLockGuard lock(frame.Get());
    if (!bytes.empty())
        std::memcpy(lock.Bytes(), bytes.data(), bytes.size());
    return frame;
}

constexpr size_t kMaxGroups = 16;
constexpr size_t kMaxObjectsPerGroup = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t blocksBefore = base::GlobalBlockCount();
    {
        std::vector<base::GlobalBlock> taken;
        imaging::ObjectLibrary library(CopyingPictureDecoder);
        (void)library.GetObject("NONE");
        if (library.OpenLibrary(imaging::MakeMemorySource(std::vector<uint8_t>(data, data + size))).Ok()) {
            std::vector<imaging::NameTag> groups = library.GroupTags();
            if (groups.size() > kMaxGroups)
                groups.resize(kMaxGroups);
            bool take = false;
            for (imaging::NameTag group : groups) {
                for (imaging::Preload preload : {imaging::Preload::Yes, imaging::Preload::No}) {
                    if (!library.SetGroup(imaging::UnpackNameTag(group), preload).Ok())
                        continue;
                    std::vector<imaging::NameTag> objects = library.ObjectTags();
                    if (objects.size() > kMaxObjectsPerGroup)
                        objects.resize(kMaxObjectsPerGroup);
                    objects.push_back(imaging::PackNameTag("ZZZZ"));
                    for (imaging::NameTag object : objects) {
                        if (!library.GetObject(imaging::UnpackNameTag(object)).Ok())
                            continue;
                        take = !take;
                        if (take)
                            taken.push_back(std::move(library.TakePendingObject().block));
                    }
                }
            }
            (void)library.SetGroup("NONE", imaging::Preload::Yes);
            (void)library.GetObject("NONE");
        }
        library.CloseLibrary();
    }
    if (base::GlobalBlockCount() != blocksBefore)
        std::abort();
    return 0;
}
