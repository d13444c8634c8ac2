#pragma once
// The loads that are running, by load id. A frame loader is in this table from its creation to
// its deletion, so a control keeps only the ids of its loads and can never reach a loader that
// finished and deleted itself. Load ids are numbered for the whole process (LoadNotice::loadId),
// and the table of the live ones lives beside that numbering.
//
// Interface thread only.

#include "platform/base/hresult.h"

#include <cstdint>

namespace controls {

class FrameLoader;

// Aborts the download of that load: its last notice (done = 0, 0x800403F5) reaches the owner
// before this returns, and the loader is gone afterwards. S_FALSE, with nothing done, when no
// load of that id is live or it runs no download.
base::HRESULT AbortRunningLoad(uint32_t loadId);
// Whether a loader of that id exists (its load may still be running).
bool LoadIsLive(uint32_t loadId);

namespace detail {
// Kept by FrameLoader itself: entered at its creation, left at its deletion.
void EnterLiveLoad(uint32_t loadId, FrameLoader& loader);
void LeaveLiveLoad(uint32_t loadId);
} // namespace detail

} // namespace controls
