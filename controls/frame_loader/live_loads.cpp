/*
 * Keeps one process-wide map from load id to a loader pointer it does not own; loaders add and
 * remove themselves, and lookups copy the pointer out under the mutex.
 */
#include "controls/frame_loader/live_loads.h"

#include "controls/frame_loader/frame_loader.h"

#include <mutex>
#include <unordered_map>

namespace controls {
namespace {

struct LiveLoadTable {
    std::mutex mutex;
    std::unordered_map<uint32_t, FrameLoader*> loaders;
};

LiveLoadTable& Table() {
    static LiveLoadTable table;
    return table;
}

FrameLoader* Find(uint32_t loadId) {
    LiveLoadTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto found = table.loaders.find(loadId);
    return found == table.loaders.end() ? nullptr : found->second;
}

} // namespace

// An id of 0 means no load and answers S_FALSE without a lookup.
base::HRESULT AbortRunningLoad(uint32_t loadId) {
    // The lock is not held across the abort: the owner's notice handler may start new loads.
    FrameLoader* loader = loadId ? Find(loadId) : nullptr;
    if (!loader)
        return base::S_FALSE;
    return loader->AbortLoad();
}

bool LoadIsLive(uint32_t loadId) {
    return loadId != 0 && Find(loadId) != nullptr;
}

namespace detail {

// Entering an id that is already present replaces its pointer.
void EnterLiveLoad(uint32_t loadId, FrameLoader& loader) {
    LiveLoadTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.loaders[loadId] = &loader;
}

// Erasing an absent id changes nothing.
void LeaveLiveLoad(uint32_t loadId) {
    LiveLoadTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.loaders.erase(loadId);
}

} // namespace detail

} // namespace controls
