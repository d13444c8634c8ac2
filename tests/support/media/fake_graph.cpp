/*
 * Imitates playback without decoding: a graph keeps a position, a stop time and window values, and
 * works out where it is from the current clock. FakeGraphFactory makes the graphs, and those of
 * one FakeMedia share its files, call log and scripted failures. Apart from MissingPlugins and
 * RenderError, a call is logged first, may then fail as scripted, and only after that touches the
 * graph's state. RenderFile has to succeed before the position, sound, video and window calls or a
 * change of state can.
 */
#include "tests/support/media/fake_graph.h"

#include "platform/base/clock.h"
#include "platform/base/hresult.h"
#include "platform/media/media_errors.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace mediatest {

namespace {

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Flag(bool value) {
    return value ? "true" : "false";
}

// The private helpers stack: Opened adds the test for a rendered file to Call, and Sound and Video
// each add a test for their stream to Opened. The graph holds a plain reference to its FakeMedia
// and uses it even in the destructor, so the FakeMedia has to outlive its graphs.
class FakeGraph final : public media::FilterGraph {
public:
    FakeGraph(FakeMedia& media, int id) : m_media(media), m_id(id) {}
    ~FakeGraph() override { m_media.NoteGraphReleased(m_id); }

    // IMediaControl
    base::Result<void> RenderFile(const std::string& fileName) override {
        if (base::Result<void> call = Call("RenderFile", fileName); !call.Ok())
            return call;
        // A graph takes one file in its life. After a failed render m_file is still empty, so
        // another try gets past this test.
        if (m_file)
            return base::Failure{base::E_UNEXPECTED};
        const FakeMediaFile* file = m_media.File(fileName);
        if (!file)
            return base::Failure{media::kFileNotFound};
        // Copied before the failure test, so the missing plugins can be read after a failed render
        // as well as after a successful one.
        m_missing = file->missing;
        if (file->renderFailure != 0) {
            m_renderError = "scripted render failure";
            return base::Failure{file->renderFailure};
        }
        // This is a copy, so the graph does not depend on the entry in FakeMedia afterwards. The
        // stop time starts at the file's end.
        m_file = *file;
        m_stopTime = file->duration;
        m_width = file->videoWidth;
        m_height = file->videoHeight;
        return {};
    }
    const std::vector<media::MissingPlugin>& MissingPlugins() const override { return m_missing; }
    const std::string& RenderError() const override { return m_renderError; }
    base::Result<void> Run() override { return ChangeState("Run", media::GraphState::Running); }
    base::Result<void> Pause() override { return ChangeState("Pause", media::GraphState::Paused); }
    base::Result<void> Stop() override { return ChangeState("Stop", media::GraphState::Stopped); }
    base::Result<media::GraphState> GetState(uint32_t timeoutMs) override {
        // The timeout is just logged: a change of state takes effect at once here, so there is
        // nothing to wait for. No file is needed either.
        if (base::Result<void> call = Call("GetState", std::to_string(timeoutMs)); !call.Ok())
            return base::Failure{call.Error()};
        return m_state;
    }

    // IMediaPosition
    base::Result<double> Duration() override {
        if (base::Result<void> call = Opened("Duration", ""); !call.Ok())
            return base::Failure{call.Error()};
        return m_file->duration;
    }
    base::Result<double> CurrentPosition() override {
        if (base::Result<void> call = Opened("CurrentPosition", ""); !call.Ok())
            return base::Failure{call.Error()};
        // A scripted stale read repeats the last answer given, or 0 before the first one, while
        // playback itself moves on.
        if (m_media.TakeStaleRead())
            return m_lastRead;
        m_lastRead = Position();
        return m_lastRead;
    }
    base::Result<void> PutCurrentPosition(double seconds) override {
        if (base::Result<void> call = Opened("PutCurrentPosition", Number(seconds)); !call.Ok())
            return call;
        // Settle restarts the time count, so a running graph goes on from the new position: after
        // a seek to 4, a read 2.5 s later gives 6.5 if the stop time and the file reach that far.
        Settle();
        m_position = std::clamp(seconds, 0.0, m_file->duration);
        m_ended = seconds >= m_stopTime;
        return {};
    }
    base::Result<double> StopTime() override {
        if (base::Result<void> call = Opened("StopTime", ""); !call.Ok())
            return base::Failure{call.Error()};
        return m_stopTime;
    }
    base::Result<void> PutStopTime(double seconds) override {
        if (base::Result<void> call = Opened("PutStopTime", Number(seconds)); !call.Ok())
            return call;
        Settle();
        m_stopTime = std::max(seconds, 0.0);
        m_ended = m_position >= m_stopTime;
        return {};
    }

    // IBasicAudio
    base::Result<void> PutVolume(int32_t volume) override {
        if (base::Result<void> call = Sound("PutVolume", std::to_string(volume)); !call.Ok())
            return call;
        // Tested after Sound, so a file without sound answers E_NOINTERFACE even to a volume out
        // of range.
        if (volume < -10000 || volume > 0)
            return base::Failure{base::E_INVALIDARG};
        m_volume = volume;
        return {};
    }
    base::Result<int32_t> Volume() override {
        if (base::Result<void> call = Sound("Volume", ""); !call.Ok())
            return base::Failure{call.Error()};
        return m_volume;
    }
    base::Result<void> PutBalance(int32_t balance) override {
        if (base::Result<void> call = Sound("PutBalance", std::to_string(balance)); !call.Ok())
            return call;
        if (balance < -10000 || balance > 10000)
            return base::Failure{base::E_INVALIDARG};
        m_balance = balance;
        return {};
    }
    base::Result<int32_t> Balance() override {
        if (base::Result<void> call = Sound("Balance", ""); !call.Ok())
            return base::Failure{call.Error()};
        return m_balance;
    }

    // IBasicVideo
    base::Result<int32_t> VideoWidth() override { return VideoValue("VideoWidth", m_width); }
    base::Result<int32_t> VideoHeight() override { return VideoValue("VideoHeight", m_height); }

    // IVideoWindow
    base::Result<void> PutVisible(bool visible) override {
        return PutVideo("PutVisible", Flag(visible), m_visible, visible);
    }
    base::Result<bool> Visible() override { return VideoValue("Visible", m_visible); }
    base::Result<void> PutAutoShow(bool autoShow) override {
        return PutVideo("PutAutoShow", Flag(autoShow), m_autoShow, autoShow);
    }
    base::Result<bool> AutoShow() override { return VideoValue("AutoShow", m_autoShow); }
    base::Result<void> PutOwner(user::HWND owner) override {
        return PutVideo("PutOwner", std::to_string(owner), m_owner, owner);
    }
    base::Result<user::HWND> Owner() override { return VideoValue("Owner", m_owner); }
    base::Result<void> PutWindowStyle(uint32_t style) override {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", style);
        return PutVideo("PutWindowStyle", text, m_style, style);
    }
    base::Result<uint32_t> WindowStyle() override { return VideoValue("WindowStyle", m_style); }
    base::Result<void> PutLeft(int32_t left) override {
        return PutVideo("PutLeft", std::to_string(left), m_left, left);
    }
    base::Result<int32_t> Left() override { return VideoValue("Left", m_left); }
    base::Result<void> PutTop(int32_t top) override {
        return PutVideo("PutTop", std::to_string(top), m_top, top);
    }
    base::Result<int32_t> Top() override { return VideoValue("Top", m_top); }
    base::Result<void> PutWidth(int32_t width) override {
        return PutVideo("PutWidth", std::to_string(width), m_windowWidth, width);
    }
    base::Result<int32_t> Width() override { return VideoValue("Width", m_windowWidth); }
    base::Result<void> PutHeight(int32_t height) override {
        return PutVideo("PutHeight", std::to_string(height), m_windowHeight, height);
    }
    base::Result<int32_t> Height() override { return VideoValue("Height", m_windowHeight); }

private:
    base::Result<void> Call(const std::string& method, const std::string& arguments) {
        return m_media.Call(m_id, method, arguments);
    }
    base::Result<void> Opened(const std::string& method, const std::string& arguments) {
        if (base::Result<void> call = Call(method, arguments); !call.Ok())
            return call;
        if (!m_file)
            return base::Failure{media::kNoFileRendered};
        return {};
    }
    base::Result<void> Sound(const std::string& method, const std::string& arguments) {
        if (base::Result<void> call = Opened(method, arguments); !call.Ok())
            return call;
        if (!m_file->hasSound)
            return base::Failure{base::E_NOINTERFACE};
        return {};
    }
    base::Result<void> Video(const std::string& method, const std::string& arguments) {
        if (base::Result<void> call = Opened(method, arguments); !call.Ok())
            return call;
        // The size tells whether there is a picture: a file with no width or no height refuses the
        // video and window calls.
        if (m_width <= 0 || m_height <= 0)
            return base::Failure{base::E_NOINTERFACE};
        return {};
    }
    template <class T> base::Result<T> VideoValue(const std::string& method, const T& value) {
        if (base::Result<void> call = Video(method, ""); !call.Ok())
            return base::Failure{call.Error()};
        return value;
    }
    // The field and the value share one type T, so a setter whose argument type differs from its
    // member's does not compile.
    template <class T>
    base::Result<void> PutVideo(const std::string& method, const std::string& arguments, T& field, T value) {
        if (base::Result<void> call = Video(method, arguments); !call.Ok())
            return call;
        field = value;
        return {};
    }
    base::Result<void> ChangeState(const std::string& method, media::GraphState state) {
        if (base::Result<void> call = Opened(method, ""); !call.Ok())
            return call;
        // Has to come before m_state changes, because Position counts elapsed time by the old
        // state. Pausing 2 s into a run from 0 stores 2; with the state already Paused those 2 s
        // would be lost.
        Settle();
        m_state = state;
        m_since = base::CurrentClock().MonotonicMs();
        // Running shows the window again even after PutVisible(false), as long as auto show is on.
        // Pausing and stopping leave it as it is.
        if (state == media::GraphState::Running && m_autoShow && m_width > 0)
            m_visible = true;
        return {};
    }

    // Where playback is now: it advances while running and holds at the stop time, which the
    // end of a shorter file counts as.
    double Position() {
        // Once reached, the end holds until a seek or a new stop time sets m_ended afresh; Run
        // alone does not start the file over.
        if (m_ended)
            return m_stopTime;
        double position = m_position;
        if (m_state == media::GraphState::Running)
            position += static_cast<double>(base::CurrentClock().MonotonicMs() - m_since) / 1000.0;
        // With a stop time of 8 and a file of 6 s, six seconds of running from 0 give 6 >= min(8,
        // 6), and the answer is 8.
        if (position >= std::min(m_stopTime, m_file->duration)) {
            m_ended = true;
            return m_stopTime;
        }
        return position;
    }
    // Fixes the position before a change of state or segment.
    void Settle() {
        if (!m_file)
            return;
        const double position = Position();
        if (!m_ended)
            m_position = position;
        m_since = base::CurrentClock().MonotonicMs();
    }

    FakeMedia& m_media;
    const int m_id;
    std::optional<FakeMediaFile> m_file;
    std::vector<media::MissingPlugin> m_missing;
    std::string m_renderError;
    media::GraphState m_state = media::GraphState::Stopped;
    double m_position = 0;
    double m_stopTime = 0;
    bool m_ended = false;
    uint64_t m_since = 0;
    double m_lastRead = 0;
    int32_t m_volume = 0;
    int32_t m_balance = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_visible = false;
    bool m_autoShow = true;
    user::HWND m_owner = 0;
    uint32_t m_style = 0;
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_windowWidth = 0;
    int32_t m_windowHeight = 0;
};

} // namespace

const FakeMediaFile* FakeMedia::File(const std::string& path) const {
    auto found = m_files.find(path);
    return found == m_files.end() ? nullptr : &found->second;
}

// Replaces an earlier script for the method instead of adding to it. The count goes by method name
// over all graphs: FailCalls("Run", 2, code) fails the next two Run calls, whichever graphs get
// them.
void FakeMedia::FailCalls(const std::string& method, int times, base::Code code) {
    m_failing[method] = Failing{times, code};
}

std::string FakeMedia::DescribeLog() const {
    std::string text;
    for (const std::string& line : m_log)
        text += line + "\n";
    return text;
}

base::Result<void> FakeMedia::Call(int graph, const std::string& method, const std::string& arguments) {
    // Logged before the failure is decided, so failed calls appear in the log too.
    m_log.push_back("graph" + std::to_string(graph) + "." + method + "(" + arguments + ")");
    auto failing = m_failing.find(method);
    if (failing == m_failing.end() || failing->second.times <= 0)
        return {};
    --failing->second.times;
    return base::Failure{failing->second.code};
}

bool FakeMedia::TakeStaleRead() {
    if (m_staleReads <= 0)
        return false;
    --m_staleReads;
    return true;
}

// Clears the flag as it reads it, so one request fails one creation and the next graph is made
// normally.
bool FakeMedia::TakeFailNextGraph() {
    const bool fail = m_failNextGraph;
    m_failNextGraph = false;
    return fail;
}

void FakeMedia::NoteGraphReleased(int graph) {
    --m_graphsAlive;
    m_log.push_back("graph" + std::to_string(graph) + " released");
}

base::Result<std::shared_ptr<media::FilterGraph>> FakeGraphFactory::CreateGraph() {
    // Comes before NoteGraphCreated, so a refused graph takes no id and no FakeGraph exists to log
    // its release.
    if (m_media.TakeFailNextGraph())
        return base::Failure{media::kEngineUnavailable};
    return std::shared_ptr<media::FilterGraph>(
        std::make_shared<FakeGraph>(m_media, m_media.NoteGraphCreated()));
}

} // namespace mediatest
