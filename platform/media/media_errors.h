#pragma once
// The failure codes of the media graph. Besides these, a graph answers E_INVALIDARG for a value
// out of range, E_NOINTERFACE for a video call on a graph without video and E_UNEXPECTED for a
// call the graph's state does not allow (a second RenderFile).

#include "platform/base/hresult.h"
#include "platform/base/result.h"

namespace media {

// The file named to RenderFile does not exist.
constexpr base::Code kFileNotFound = base::Hr(0x80070002);
// The graph has no file: it was never rendered, or its render failed.
constexpr base::Code kNoFileRendered = base::Hr(0x80040301);
// The file is not something the media engine can play (damaged, not a media file).
constexpr base::Code kCannotRender = base::Hr(0x80040302);
// A decoder or another plugin that the file needs is not installed, and nothing of the file
// can play without it; MissingPlugins says what is missing.
constexpr base::Code kMissingPlugin = base::Hr(0x80040303);
// The file did not become ready to play within the preroll bound.
constexpr base::Code kPrerollTimedOut = base::Hr(0x80040304);
// The media engine cannot start (its libraries or the playing element are missing).
constexpr base::Code kEngineUnavailable = base::Hr(0x80040305);

} // namespace media
