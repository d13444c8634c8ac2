#pragma once
// A graph over GStreamer's playbin. The pipeline stays prerolled (paused) while the graph is
// stopped or paused, so a seek shows its frame and Run resumes where the position is. The stop
// time is the stop of every seek's segment, so the engine itself ends the playback there; the
// position is read from the engine and held at the stop time once the segment has ended or the
// position reaches it. Interface thread only.

#include "platform/media/filter_graph.h"
#include "platform/media/graph_mailbox.h"
#include "platform/media/video_window.h"

#include <gst/gst.h>

#include <memory>
#include <optional>

namespace media {

class GstFilterGraph final : public FilterGraph {
public:
    [[nodiscard]] static base::Result<std::shared_ptr<GstFilterGraph>> Create(uint32_t prerollTimeoutMs);
    ~GstFilterGraph() override;
    GstFilterGraph(const GstFilterGraph&) = delete;
    GstFilterGraph& operator=(const GstFilterGraph&) = delete;

    // IMediaControl
    base::Result<void> RenderFile(const std::string& fileName) override;
    const std::vector<MissingPlugin>& MissingPlugins() const override { return m_missing; }
    const std::string& RenderError() const override { return m_renderError; }
    base::Result<void> Run() override;
    base::Result<void> Pause() override;
    base::Result<void> Stop() override;
    base::Result<GraphState> GetState(uint32_t timeoutMs) override;
    // IMediaPosition
    base::Result<double> Duration() override;
    base::Result<double> CurrentPosition() override;
    base::Result<void> PutCurrentPosition(double seconds) override;
    base::Result<double> StopTime() override;
    base::Result<void> PutStopTime(double seconds) override;
    // IBasicAudio
    base::Result<void> PutVolume(int32_t hundredthsOfDecibel) override;
    base::Result<int32_t> Volume() override;
    base::Result<void> PutBalance(int32_t balance) override;
    base::Result<int32_t> Balance() override;
    // IBasicVideo
    base::Result<int32_t> VideoWidth() override;
    base::Result<int32_t> VideoHeight() override;
    // IVideoWindow
    base::Result<void> PutVisible(bool visible) override;
    base::Result<bool> Visible() override;
    base::Result<void> PutAutoShow(bool autoShow) override;
    base::Result<bool> AutoShow() override;
    base::Result<void> PutOwner(user::HWND owner) override;
    base::Result<user::HWND> Owner() override;
    base::Result<void> PutWindowStyle(uint32_t style) override;
    base::Result<uint32_t> WindowStyle() override;
    base::Result<void> PutLeft(int32_t left) override;
    base::Result<int32_t> Left() override;
    base::Result<void> PutTop(int32_t top) override;
    base::Result<int32_t> Top() override;
    base::Result<void> PutWidth(int32_t width) override;
    base::Result<int32_t> Width() override;
    base::Result<void> PutHeight(int32_t height) override;
    base::Result<int32_t> Height() override;

    // The video window's handle (0 for a graph without video) and the frame it shows last, with
    // what the engine delivered since the last call taken in first; for tests and diagnostics.
    user::HWND VideoWindowHandle() const { return m_window ? m_window->Handle() : 0; }
    const VideoFrame& LastFrame();

private:
    struct GstDeleter {
        void operator()(GstElement* element) const;
    };
    using ElementPtr = std::unique_ptr<GstElement, GstDeleter>;

    GstFilterGraph(uint32_t prerollTimeoutMs, std::shared_ptr<GraphMailbox> mailbox)
        : m_prerollTimeoutMs(prerollTimeoutMs), m_mailbox(std::move(mailbox)) {}
    [[nodiscard]] base::Result<void> BuildPipeline();
    // Takes what the engine's threads left in the mailbox and acts on it.
    void Receive();
    [[nodiscard]] base::Result<void> Rendered() const;
    [[nodiscard]] base::Result<void> Sounding() const;
    [[nodiscard]] base::Result<VideoWindow*> Window() const;
    // Runs a call on the video window, or answers why there is none.
    template <class T, class Call> [[nodiscard]] base::Result<T> OnWindow(Call call);
    [[nodiscard]] base::Result<void> Seek(double seconds);
    [[nodiscard]] base::Result<void> SetPipelineState(GstState state);
    void FailRender(std::string description);

    const uint32_t m_prerollTimeoutMs;
    std::shared_ptr<GraphMailbox> m_mailbox;
    ElementPtr m_pipeline;
    GstElement* m_panorama = nullptr; // owned by the pipeline
    std::unique_ptr<VideoWindow> m_window;

    bool m_rendered = false;
    std::vector<MissingPlugin> m_missing;
    std::string m_renderError;
    GraphState m_state = GraphState::Stopped;
    double m_duration = 0; // 0 when the engine cannot tell
    double m_stopTime = 0;
    bool m_stopTimeSet = false;
    // The segment has ended (at the stop time or the stream's end): the position holds.
    bool m_ended = false;
    // A seek whose preroll has not completed: its target is the position until it does.
    std::optional<double> m_seekTarget;
    uint64_t m_prerollsSeen = 0;
    uint64_t m_prerollsWanted = 0;
    double m_lastPosition = 0;
    int32_t m_volume = 0;
    int32_t m_balance = 0;
    bool m_autoShow = true;
    bool m_hasSound = false;
};

} // namespace media
