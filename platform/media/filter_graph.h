#pragma once
// The media graph: one file opened for playing, seen through five small interfaces that share
// one graph object (control, position, audio, video size and the video window). Whoever holds
// any of them keeps the graph alive; the graph stops playing and closes its window when the last
// one goes.
//
// What callers rely on:
// - GetState answers the state last asked for (Run, Pause, Stop) at once, whatever the engine's
//   threads are still doing.
// - Positions and times are seconds of file time. Once the position reaches the stop time, or
//   the stream ends before it, the position reads exactly the stop time (never past it) and
//   holds there; the state stays as asked (Running) until Stop or Pause.
// - An engine error while playing ends the playback: the position reads the stop time from then
//   on, so a caller that polls for the end moves on.
// - Stop keeps the position, and Run resumes there. A seek keeps the stop time; a seek while
//   paused or stopped shows the frame at the new position.
// - RenderFile waits, within a bound, until the file is ready to play, so its failures and the
//   video size are known when it returns; nothing else waits for the engine.
// - A file without sound opens (the audio calls answer E_NOINTERFACE); a file without video has
//   no video window (the video calls answer E_NOINTERFACE).
// - Volume is in hundredths of a decibel, -10000 (silence) to 0 (full); balance is -10000 (left
//   only) to 10000 (right only), the other channel attenuated by as many hundredths of a decibel.
//
// Interface thread only: the thread that created the graph receives its frames and engine
// messages through its queue.

#include "platform/base/result.h"
#include "platform/user/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace media {

enum class GraphState : int32_t { Stopped = 0, Paused = 1, Running = 2 };

// A piece of the media engine that a file needs and this machine lacks.
struct MissingPlugin {
    // The engine's own words for it, for example "H.264 (High Profile) decoder".
    std::string description;
    // The Debian package that usually brings it.
    std::string debianPackage;
    friend bool operator==(const MissingPlugin&, const MissingPlugin&) = default;
};

class IMediaControl {
public:
    virtual ~IMediaControl() = default;
    // Builds the chain that plays the file (a Windows-style or local path) and prepares it to
    // play from its start, paused. Failures: kFileNotFound, kCannotRender, kMissingPlugin,
    // kPrerollTimedOut, E_UNEXPECTED when the graph already has a file. A file of which some
    // streams need a missing plugin still renders and plays the others.
    [[nodiscard]] virtual base::Result<void> RenderFile(const std::string& fileName) = 0;
    // What the last RenderFile found missing (empty when nothing was).
    virtual const std::vector<MissingPlugin>& MissingPlugins() const = 0;
    // The engine's description of the last RenderFile failure ("" when none).
    virtual const std::string& RenderError() const = 0;
    [[nodiscard]] virtual base::Result<void> Run() = 0;
    [[nodiscard]] virtual base::Result<void> Pause() = 0;
    [[nodiscard]] virtual base::Result<void> Stop() = 0;
    // The state asked for last; a graph without a file answers Stopped.
    [[nodiscard]] virtual base::Result<GraphState> GetState(uint32_t timeoutMs) = 0;
};

class IMediaPosition {
public:
    virtual ~IMediaPosition() = default;
    [[nodiscard]] virtual base::Result<double> Duration() = 0;
    [[nodiscard]] virtual base::Result<double> CurrentPosition() = 0;
    // Seeks; a time below 0 seeks to 0, one at or past the stop time reaches the stop time.
    [[nodiscard]] virtual base::Result<void> PutCurrentPosition(double seconds) = 0;
    // The stop time is the duration until it is set.
    [[nodiscard]] virtual base::Result<double> StopTime() = 0;
    [[nodiscard]] virtual base::Result<void> PutStopTime(double seconds) = 0;
};

class IBasicAudio {
public:
    virtual ~IBasicAudio() = default;
    [[nodiscard]] virtual base::Result<void> PutVolume(int32_t hundredthsOfDecibel) = 0;
    [[nodiscard]] virtual base::Result<int32_t> Volume() = 0;
    [[nodiscard]] virtual base::Result<void> PutBalance(int32_t balance) = 0;
    [[nodiscard]] virtual base::Result<int32_t> Balance() = 0;
};

class IBasicVideo {
public:
    virtual ~IBasicVideo() = default;
    // The native size of the video in pixels.
    [[nodiscard]] virtual base::Result<int32_t> VideoWidth() = 0;
    [[nodiscard]] virtual base::Result<int32_t> VideoHeight() = 0;
};

// The window the video is drawn in. Until it has an owner it is a top-level window of its own;
// with one it is a child of the owner's window, placed in the owner's client pixels and clipped
// out of the owner's own drawing. It repaints its last frame whenever it is uncovered.
class IVideoWindow {
public:
    virtual ~IVideoWindow() = default;
    [[nodiscard]] virtual base::Result<void> PutVisible(bool visible) = 0;
    [[nodiscard]] virtual base::Result<bool> Visible() = 0;
    // While on (the default), Run shows the window.
    [[nodiscard]] virtual base::Result<void> PutAutoShow(bool autoShow) = 0;
    [[nodiscard]] virtual base::Result<bool> AutoShow() = 0;
    // 0 makes the window top-level again.
    [[nodiscard]] virtual base::Result<void> PutOwner(user::HWND owner) = 0;
    [[nodiscard]] virtual base::Result<user::HWND> Owner() = 0;
    // Window style bits besides WS_CHILD, WS_POPUP and WS_VISIBLE, which the window manages.
    [[nodiscard]] virtual base::Result<void> PutWindowStyle(uint32_t style) = 0;
    [[nodiscard]] virtual base::Result<uint32_t> WindowStyle() = 0;
    [[nodiscard]] virtual base::Result<void> PutLeft(int32_t left) = 0;
    [[nodiscard]] virtual base::Result<int32_t> Left() = 0;
    [[nodiscard]] virtual base::Result<void> PutTop(int32_t top) = 0;
    [[nodiscard]] virtual base::Result<int32_t> Top() = 0;
    [[nodiscard]] virtual base::Result<void> PutWidth(int32_t width) = 0;
    [[nodiscard]] virtual base::Result<int32_t> Width() = 0;
    [[nodiscard]] virtual base::Result<void> PutHeight(int32_t height) = 0;
    [[nodiscard]] virtual base::Result<int32_t> Height() = 0;
};

// One graph with all five faces.
class FilterGraph : public IMediaControl,
                    public IMediaPosition,
                    public IBasicAudio,
                    public IBasicVideo,
                    public IVideoWindow {};

// Makes graphs: the GStreamer engine in the program, a scripted fake in tests.
class GraphFactory {
public:
    virtual ~GraphFactory() = default;
    // A new graph without a file. Fails with kEngineUnavailable when the engine cannot start.
    [[nodiscard]] virtual base::Result<std::shared_ptr<FilterGraph>> CreateGraph() = 0;
};

} // namespace media
