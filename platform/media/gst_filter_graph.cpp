/*
 * Plays one file through a playbin pipeline and keeps the answers its callers poll for in its own
 * fields. Create builds the pipeline and RenderFile prerolls it; until that succeeds, the
 * playback, audio and video calls fail with kNoFileRendered. The engine reports into the mailbox,
 * and Receive moves what arrived into the end flag, the pending seek, the missing plugins and the
 * window. CurrentPosition consults those fields before it asks the engine, and Seek is where a new
 * segment starts. The window calls share OnWindow, which first checks that there is a window.
 */
#include "platform/media/gst_filter_graph.h"

#include "platform/base/hresult.h"
#include "platform/base/path_resolver.h"
#include "platform/media/audio_units.h"
#include "platform/media/gst_runtime.h"
#include "platform/media/gst_sinks.h"
#include "platform/media/media_errors.h"
#include "platform/user/message_loop.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace media {

namespace {

constexpr double kNanosecondsPerSecond = 1e9;
// playbin's flags: video, audio and soft volume; no subtitles, no visualisation.
constexpr guint kPlayFlags = 0x1 | 0x2 | 0x10;

// Rounds instead of truncating, since a product just under a whole number would lose a nanosecond;
// 2.5 s gives 2500000000.
gint64 ToEngineTime(double seconds) {
    return static_cast<gint64>(std::llround(seconds * kNanosecondsPerSecond));
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The engine's address of a file the system names: a URL as given, a path through the resolver.
base::Result<std::string> FileUri(const std::string& fileName) {
    if (base::ClassifyPath(fileName) == base::PathKind::Url)
        return fileName;
    base::Result<std::string> resolved = base::ResolvePath(fileName);
    // A directory or a device resolves too, but is reported as not found like a missing file.
    if (!resolved.Ok() || !IsRegularFile(*resolved))
        return base::Failure{kFileNotFound};
    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(resolved->c_str(), &error);
    if (error)
        g_error_free(error);
    if (!uri)
        return base::Failure{kFileNotFound};
    std::string text(uri);
    g_free(uri);
    return text;
}

// Keeps the first of equal entries, compared by description and package, so a plugin reported for
// several streams is listed once.
void AddMissing(std::vector<MissingPlugin>& into, std::vector<MissingPlugin> found) {
    for (MissingPlugin& plugin : found) {
        if (std::find(into.begin(), into.end(), plugin) == into.end())
            into.push_back(std::move(plugin));
    }
}

} // namespace

// GStreamer requires an element to be in the NULL state before its last reference goes; the state
// change also ends the streaming threads.
void GstFilterGraph::GstDeleter::operator()(GstElement* element) const {
    gst_element_set_state(element, GST_STATE_NULL);
    gst_object_unref(element);
}

base::Result<std::shared_ptr<GstFilterGraph>> GstFilterGraph::Create(uint32_t prerollTimeoutMs) {
    if (!StartGstreamer())
        return base::Failure{kEngineUnavailable};
    auto mailbox = std::make_shared<GraphMailbox>(user::GetCurrentThreadId());
    std::shared_ptr<GstFilterGraph> graph(new GstFilterGraph(prerollTimeoutMs, mailbox));
    if (base::Result<void> built = graph->BuildPipeline(); !built.Ok())
        return base::Failure{built.Error()};
    // A plain pointer, because a shared one would make a cycle (graph, mailbox, receiver, graph)
    // that keeps the graph alive for ever. The destructor clears the receiver in return.
    GstFilterGraph* receiver = graph.get();
    mailbox->SetReceiver([receiver] { receiver->Receive(); });
    return graph;
}

GstFilterGraph::~GstFilterGraph() {
    // First of all, since a queued task may still hold the mailbox while the graph is being
    // destroyed; with no receiver it does nothing.
    m_mailbox->SetReceiver(nullptr);
    // The engine's threads end here, before the window they draw into goes.
    m_pipeline.reset();
    m_window.reset();
}

base::Result<void> GstFilterGraph::BuildPipeline() {
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    GstElement* appsink = gst_element_factory_make("appsink", nullptr);
    if (!playbin || !appsink) {
        // A new element carries a floating reference. Sinking it and then dropping it frees the
        // one that was made when its partner was not.
        if (playbin)
            gst_object_unref(gst_object_ref_sink(playbin));
        if (appsink)
            gst_object_unref(gst_object_ref_sink(appsink));
        return base::Failure{kEngineUnavailable};
    }
    m_pipeline.reset(GST_ELEMENT(gst_object_ref_sink(playbin)));

    GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
    // With sync on, frames come out at their presentation time. At most two wait, and the oldest
    // is dropped when the reader falls behind, so a busy reader does not block the streaming
    // thread.
    g_object_set(appsink, "caps", caps, "sync", TRUE, "max-buffers", 2u, "drop", TRUE, nullptr);
    gst_caps_unref(caps);
    ConnectVideoSink(appsink, m_mailbox);

    g_object_set(playbin, "flags", kPlayFlags, "video-sink", appsink, nullptr);
    // Without a sink of its own choosing, playbin picks its default audio output.
    if (GstElement* audioSink = MakeAudioSink())
        g_object_set(playbin, "audio-sink", audioSink, nullptr);
    if (GstElement* panorama = gst_element_factory_make("audiopanorama", nullptr)) {
        // The simple method only attenuates one channel, which is what PanoramaForBalance computes
        // for; the other method also moves sound across channels.
        gst_util_set_object_arg(G_OBJECT(panorama), "method", "simple");
        g_object_set(playbin, "audio-filter", panorama, nullptr);
        // Borrowed: playbin keeps the element alive as its audio filter. When the element cannot
        // be made, the pointer stays unset and PutBalance answers E_NOTIMPL.
        m_panorama = panorama;
    }
    ConnectBus(playbin, m_mailbox);
    return {};
}

// Runs from the mailbox's task and also directly from calls that need current facts, so it must
// cope with an empty mailbox; nothing changes then.
void GstFilterGraph::Receive() {
    MailboxContents arrived = m_mailbox->Take();
    if (arrived.frame && m_window)
        m_window->ShowFrame(std::move(*arrived.frame));
    m_prerollsSeen += arrived.prerollsDone;
    // The target stands in for the position until the seek's own preroll is counted. With 1 seen
    // at the time of the seek, 2 are wanted, and the next completion clears it.
    if (m_seekTarget && m_prerollsSeen >= m_prerollsWanted)
        m_seekTarget.reset();
    if (arrived.ended)
        m_ended = true;
    for (const std::string& error : arrived.errors) {
        // Playback cannot go on past an engine error: the segment counts as ended, so the
        // position reads the stop time and the caller moves on instead of waiting for ever.
        std::fprintf(stderr, "tavelin: media playback error: %s\n", error.c_str());
        m_ended = true;
    }
    AddMissing(m_missing, std::move(arrived.missing));
}

// Takes waiting arrivals first, so the newest frame is in the window before it is returned;
// without a window the answer is one shared empty frame.
const VideoFrame& GstFilterGraph::LastFrame() {
    static const VideoFrame kNoFrame;
    Receive();
    return m_window ? m_window->LastFrame() : kNoFrame;
}

base::Result<void> GstFilterGraph::Rendered() const {
    if (!m_rendered)
        return base::Failure{kNoFileRendered};
    return {};
}

// A file without sound has nothing for the audio calls to act on.
base::Result<void> GstFilterGraph::Sounding() const {
    if (!m_rendered)
        return base::Failure{kNoFileRendered};
    if (!m_hasSound)
        return base::Failure{base::E_NOINTERFACE};
    return {};
}

// Tells two cases apart: no file yet, and a file that gave no window, either because no frame came
// with its preroll or because the window could not be created.
base::Result<VideoWindow*> GstFilterGraph::Window() const {
    if (!m_rendered)
        return base::Failure{kNoFileRendered};
    if (!m_window)
        return base::Failure{base::E_NOINTERFACE};
    return m_window.get();
}

void GstFilterGraph::FailRender(std::string description) {
    // The pipeline stops before the mailbox is emptied, so reports from the failed attempt are not
    // left for a later Receive. The missing plugins already gathered stay readable.
    gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
    (void)m_mailbox->Take();
    m_renderError = std::move(description);
}

base::Result<void> GstFilterGraph::RenderFile(const std::string& fileName) {
    // A graph gets one attempt. A failed one leaves m_renderError set, even when the file was not
    // found, so a retry needs a new graph.
    if (m_rendered || !m_renderError.empty() || !m_missing.empty())
        return base::Failure{base::E_UNEXPECTED};
    base::Result<std::string> uri = FileUri(fileName);
    if (!uri.Ok()) {
        m_renderError = "file not found";
        return base::Failure{uri.Error()};
    }
    g_object_set(m_pipeline.get(), "uri", uri->c_str(), nullptr);
    (void)m_mailbox->Take();
    // Going to PAUSED normally completes later on the engine's threads, hence the wait; a change
    // refused at once skips it.
    const bool settled =
        gst_element_set_state(m_pipeline.get(), GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE &&
        m_mailbox->WaitForPrerollOrError(m_prerollTimeoutMs);
    MailboxContents arrived = m_mailbox->Take();
    AddMissing(m_missing, std::move(arrived.missing));
    // Errors come before the time-out check because the wait also answers true when an error ended
    // it. Missing plugins were merged just above, since they decide which failure is reported;
    // without an error they do not stop the file from rendering.
    if (!arrived.errors.empty()) {
        FailRender(arrived.errors.front());
        return base::Failure{m_missing.empty() ? kCannotRender : kMissingPlugin};
    }
    if (!settled) {
        FailRender("the file did not become ready to play in time");
        return base::Failure{kPrerollTimedOut};
    }
    m_rendered = true;
    // Sets the baseline for later seeks: the prerolls of opening the file must not be taken for
    // the completion of a seek.
    m_prerollsSeen = arrived.prerollsDone;
    gint64 duration = 0;
    // The engine counts in nanoseconds, so 12500000000 becomes 12.5 s.
    if (gst_element_query_duration(m_pipeline.get(), GST_FORMAT_TIME, &duration) && duration > 0)
        m_duration = static_cast<double>(duration) / kNanosecondsPerSecond;
    // A file whose length the engine cannot tell plays to its end until a stop time is set.
    m_stopTime = m_duration > 0 ? m_duration : std::numeric_limits<double>::infinity();
    gint audioStreams = 0;
    g_object_get(m_pipeline.get(), "n-audio", &audioStreams, nullptr);
    m_hasSound = audioStreams > 0;
    // The frame that came with the preroll decides whether there is a video window and gives its
    // first size. A window that cannot be created does not fail the call; the sound still plays.
    if (arrived.frame) {
        base::Result<std::unique_ptr<VideoWindow>> window =
            VideoWindow::Create(arrived.frame->width, arrived.frame->height);
        if (window.Ok()) {
            m_window = std::move(*window);
            m_window->ShowFrame(std::move(*arrived.frame));
        }
    }
    return {};
}

base::Result<void> GstFilterGraph::SetPipelineState(GstState state) {
    // Only an immediate refusal is a failure. A change still under way counts as success, which
    // keeps Run, Pause and Stop from waiting on the engine.
    if (gst_element_set_state(m_pipeline.get(), state) == GST_STATE_CHANGE_FAILURE)
        return base::Failure{base::E_FAIL};
    return {};
}

base::Result<void> GstFilterGraph::Run() {
    if (base::Result<void> ready = Rendered(); !ready.Ok())
        return ready;
    // Hands a waiting frame to the window before the window may be shown below.
    Receive();
    if (base::Result<void> changed = SetPipelineState(GST_STATE_PLAYING); !changed.Ok())
        return changed;
    // Recorded only after the engine accepted the change, so a failed Run leaves the former state
    // in place.
    m_state = GraphState::Running;
    if (m_autoShow && m_window && !m_window->Visible())
        (void)m_window->PutVisible(true);
    return {};
}

base::Result<void> GstFilterGraph::Pause() {
    if (base::Result<void> ready = Rendered(); !ready.Ok())
        return ready;
    // Both Pause and Stop put the engine in PAUSED; only m_state tells them apart.
    if (base::Result<void> changed = SetPipelineState(GST_STATE_PAUSED); !changed.Ok())
        return changed;
    m_state = GraphState::Paused;
    return {};
}

// Stopped keeps the pipeline prerolled, so the position stays and a seek still shows its frame.
base::Result<void> GstFilterGraph::Stop() {
    if (base::Result<void> ready = Rendered(); !ready.Ok())
        return ready;
    if (base::Result<void> changed = SetPipelineState(GST_STATE_PAUSED); !changed.Ok())
        return changed;
    m_state = GraphState::Stopped;
    return {};
}

// The time-out has no use here, as the answer is the recorded request and nothing is waited for.
base::Result<GraphState> GstFilterGraph::GetState(uint32_t) {
    return m_state;
}

base::Result<double> GstFilterGraph::Duration() {
    if (base::Result<void> ready = Rendered(); !ready.Ok())
        return base::Failure{ready.Error()};
    return m_duration;
}

base::Result<double> GstFilterGraph::CurrentPosition() {
    if (base::Result<void> ready = Rendered(); !ready.Ok())
        return base::Failure{ready.Error()};
    // An end noted by an engine thread counts at once, even if the posted task has not run yet.
    Receive();
    if (m_ended)
        return m_stopTime;
    // During a seek the engine may still report the old position or none, so the target is
    // answered instead.
    if (m_seekTarget)
        return *m_seekTarget;
    gint64 position = 0;
    // A query can fail while the pipeline changes state; the last known position is better than an
    // error for a caller that polls.
    if (!gst_element_query_position(m_pipeline.get(), GST_FORMAT_TIME, &position) || position < 0)
        return m_lastPosition;
    const double seconds = static_cast<double>(position) / kNanosecondsPerSecond;
    // Latches the end, so later reads hold still: with a stop time of 10.0, a reading of 10.02
    // answers 10.0 from then on, until a seek clears the flag.
    if (seconds >= m_stopTime) {
        m_ended = true;
        return m_stopTime;
    }
    m_lastPosition = seconds;
    return seconds;
}

base::Result<void> GstFilterGraph::Seek(double seconds) {
    // An end of the old segment must not end the new one. StartSegment drops one still in the
    // mailbox, and clearing m_ended after Receive drops one already taken.
    m_mailbox->StartSegment();
    Receive();
    m_ended = false;
    // Without a known duration the upper bound is the value itself. std::clamp needs its bounds in
    // order, so seconds must not be negative then; PutCurrentPosition raises it to 0 beforehand.
    const double target = std::clamp(seconds, 0.0, m_duration > 0 ? m_duration : seconds);
    // NONE leaves the engine's present stop alone; once a stop time was set, each seek has to
    // carry it.
    const GstSeekType stopType = m_stopTimeSet ? GST_SEEK_TYPE_SET : GST_SEEK_TYPE_NONE;
    // FLUSH discards queued data and prerolls again, which also brings the new frame while paused.
    // ACCURATE goes to the exact time rather than a nearby key frame.
    const auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    if (!gst_element_seek(m_pipeline.get(), 1.0, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET,
                          ToEngineTime(target), stopType,
                          m_stopTimeSet ? ToEngineTime(m_stopTime) : GST_CLOCK_TIME_NONE))
        return base::Failure{base::E_FAIL};
    // Set only after the engine took the seek; otherwise the position would wait for a preroll
    // that never comes.
    m_seekTarget = target;
    // Relies on the Receive above having counted the completions that arrived before this seek.
    m_prerollsWanted = m_prerollsSeen + 1;
    m_lastPosition = target;
    return {};
}

base::Result<void> GstFilterGraph::PutCurrentPosition(double seconds) {
    if (base::Result<void> ready = Rendered(); !ready.Ok())
        return ready;
    // A NaN passes through std::max and std::min here unchanged and has no meaning as an engine
    // time.
    if (std::isnan(seconds))
        return base::Failure{base::E_INVALIDARG};
    const double target = std::max(seconds, 0.0);
    if (base::Result<void> sought = Seek(std::min(target, m_stopTime)); !sought.Ok())
        return sought;
    // Seek has just cleared the flag, so it is set afterwards. With a stop time of 10, asking for
    // 12 seeks to 10 and the position reads 10 as ended.
    if (target >= m_stopTime)
        m_ended = true;
    return {};
}

base::Result<double> GstFilterGraph::StopTime() {
    if (base::Result<void> ready = Rendered(); !ready.Ok())
        return base::Failure{ready.Error()};
    return m_stopTime;
}

base::Result<void> GstFilterGraph::PutStopTime(double seconds) {
    if (base::Result<void> ready = Rendered(); !ready.Ok())
        return ready;
    if (std::isnan(seconds))
        return base::Failure{base::E_INVALIDARG};
    // Read before the stop time changes, because CurrentPosition compares with it and answers it
    // after the end. If playback ended at 10 and the new stop is 20, this gives 10, and the seek
    // below reopens the segment from there.
    base::Result<double> position = CurrentPosition();
    const double here = position.Ok() ? *position : m_lastPosition;
    m_stopTime = std::max(seconds, 0.0);
    m_stopTimeSet = true;
    // A stop at or before the present position ends playback without a seek; the position then
    // reads the new stop time.
    if (here >= m_stopTime) {
        m_ended = true;
        return {};
    }
    // The stop travels with a seek, so the engine ends the segment there by itself.
    return Seek(here);
}

base::Result<void> GstFilterGraph::PutVolume(int32_t hundredthsOfDecibel) {
    if (base::Result<void> ready = Sounding(); !ready.Ok())
        return ready;
    if (hundredthsOfDecibel < kSilentVolume || hundredthsOfDecibel > kFullVolume)
        return base::Failure{base::E_INVALIDARG};
    // The engine takes a linear factor: -2000 becomes 0.1, and -10000 becomes 0.00001. The asked
    // value is kept beside it, so Volume returns exactly that number instead of converting back.
    g_object_set(m_pipeline.get(), "volume", LinearGain(hundredthsOfDecibel), nullptr);
    m_volume = hundredthsOfDecibel;
    return {};
}

base::Result<int32_t> GstFilterGraph::Volume() {
    if (base::Result<void> ready = Sounding(); !ready.Ok())
        return base::Failure{ready.Error()};
    return m_volume;
}

base::Result<void> GstFilterGraph::PutBalance(int32_t balance) {
    if (base::Result<void> ready = Sounding(); !ready.Ok())
        return ready;
    if (balance < kBalanceLeftOnly || balance > kBalanceRightOnly)
        return base::Failure{base::E_INVALIDARG};
    // Checked after the range, so a bad value answers E_INVALIDARG with or without the element. On
    // either failure the stored balance stays as it was.
    if (!m_panorama)
        return base::Failure{base::E_NOTIMPL};
    g_object_set(m_panorama, "panorama", static_cast<gfloat>(PanoramaForBalance(balance)), nullptr);
    m_balance = balance;
    return {};
}

base::Result<int32_t> GstFilterGraph::Balance() {
    if (base::Result<void> ready = Sounding(); !ready.Ok())
        return base::Failure{ready.Error()};
    return m_balance;
}

// Runs the call on the window, or passes on the failure from Window without running it. T is named
// by the caller, and what the lambda returns is converted to a Result of it.
template <class T, class Call> base::Result<T> GstFilterGraph::OnWindow(Call call) {
    base::Result<VideoWindow*> window = Window();
    if (!window.Ok())
        return base::Failure{window.Error()};
    return call(**window);
}

base::Result<int32_t> GstFilterGraph::VideoWidth() {
    // The size comes from the frame, not from the window, so PutWidth and PutHeight do not affect
    // it.
    return OnWindow<int32_t>([](VideoWindow& window) { return window.LastFrame().width; });
}

base::Result<int32_t> GstFilterGraph::VideoHeight() {
    return OnWindow<int32_t>([](VideoWindow& window) { return window.LastFrame().height; });
}

base::Result<void> GstFilterGraph::PutVisible(bool visible) {
    return OnWindow<void>([visible](VideoWindow& window) { return window.PutVisible(visible); });
}

base::Result<bool> GstFilterGraph::Visible() {
    return OnWindow<bool>([](VideoWindow& window) { return window.Visible(); });
}

base::Result<void> GstFilterGraph::PutAutoShow(bool autoShow) {
    // The flag belongs to the graph and takes effect at the next Run; the window is needed only to
    // refuse the call for a file without video.
    return OnWindow<void>([this, autoShow](VideoWindow&) {
        m_autoShow = autoShow;
        return base::Result<void>();
    });
}

base::Result<bool> GstFilterGraph::AutoShow() {
    return OnWindow<bool>([this](VideoWindow&) { return m_autoShow; });
}

base::Result<void> GstFilterGraph::PutOwner(user::HWND owner) {
    return OnWindow<void>([owner](VideoWindow& window) { return window.PutOwner(owner); });
}

base::Result<user::HWND> GstFilterGraph::Owner() {
    return OnWindow<user::HWND>([](VideoWindow& window) { return window.Owner(); });
}

base::Result<void> GstFilterGraph::PutWindowStyle(uint32_t style) {
    return OnWindow<void>([style](VideoWindow& window) { return window.PutStyle(style); });
}

base::Result<uint32_t> GstFilterGraph::WindowStyle() {
    return OnWindow<uint32_t>([](VideoWindow& window) { return window.Style(); });
}

base::Result<void> GstFilterGraph::PutLeft(int32_t left) {
    // PutPlace takes the whole rectangle, so the other three values are read back from the window.
    // At 10, 20 with size 320 by 240, a left of 50 gives 50, 20, 320, 240.
    return OnWindow<void>([left](VideoWindow& window) {
        return window.PutPlace(left, window.Top(), window.Width(), window.Height());
    });
}

base::Result<int32_t> GstFilterGraph::Left() {
    return OnWindow<int32_t>([](VideoWindow& window) { return window.Left(); });
}

base::Result<void> GstFilterGraph::PutTop(int32_t top) {
    return OnWindow<void>([top](VideoWindow& window) {
        return window.PutPlace(window.Left(), top, window.Width(), window.Height());
    });
}

base::Result<int32_t> GstFilterGraph::Top() {
    return OnWindow<int32_t>([](VideoWindow& window) { return window.Top(); });
}

base::Result<void> GstFilterGraph::PutWidth(int32_t width) {
    // Left and top are passed on unchanged, so the window grows or shrinks at its right edge.
    return OnWindow<void>([width](VideoWindow& window) {
        return window.PutPlace(window.Left(), window.Top(), width, window.Height());
    });
}

base::Result<int32_t> GstFilterGraph::Width() {
    return OnWindow<int32_t>([](VideoWindow& window) { return window.Width(); });
}

base::Result<void> GstFilterGraph::PutHeight(int32_t height) {
    // Each of the four setters places the window by itself, so a caller that sets all of them
    // moves it through intermediate rectangles.
    return OnWindow<void>([height](VideoWindow& window) {
        return window.PutPlace(window.Left(), window.Top(), window.Width(), height);
    });
}

base::Result<int32_t> GstFilterGraph::Height() {
    return OnWindow<int32_t>([](VideoWindow& window) { return window.Height(); });
}

} // namespace media
