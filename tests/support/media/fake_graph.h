#pragma once
// A scripted media graph for the screens' tests. It follows the real graph's contract on the
// fake clock of base: once running, the position advances with the clock, and it holds at the
// stop time once it gets there or the file ends first (a file shorter than its clip), reading the
// stop time from then on; GetState answers the state asked for; Stop keeps the position; a seek
// keeps the stop time.
//
// Every call of every graph is logged in order as "graphN.Method(arguments)" (and "graphN
// released" when the last reference goes). A test can make a named call fail, make position
// reads answer a failure (what the video module turns into -1) or a stale value (the one read
// before), and describe each file a graph may open. No GoogleTest here.

#include "platform/base/hresult.h"
#include "platform/media/filter_graph.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mediatest {

// A file the fake can open. Files not described fail RenderFile with kFileNotFound.
struct FakeMediaFile {
    double duration = 60.0;
    // 0 x 0: a file without video (no video window).
    int32_t videoWidth = 320;
    int32_t videoHeight = 240;
    bool hasSound = true;
    // What RenderFile answers (0: it renders).
    base::Code renderFailure = 0;
    std::vector<media::MissingPlugin> missing;
};

// The script and the log that all fake graphs of a test share.
class FakeMedia {
public:
    void AddFile(const std::string& path, FakeMediaFile file) { m_files[path] = std::move(file); }
    const FakeMediaFile* File(const std::string& path) const;

    // The next `times` calls of the method (its name as logged, "Run", "PutOwner",
    // "CurrentPosition", ...) fail with `code`.
    void FailCalls(const std::string& method, int times = 1, base::Code code = base::Hr(0x80004005));
    // The next `times` position reads answer what the read before them answered.
    void StalePositionReads(int times = 1) { m_staleReads = times; }
    // The next CreateGraph fails with kEngineUnavailable.
    void FailNextGraph() { m_failNextGraph = true; }

    const std::vector<std::string>& Log() const { return m_log; }
    // The log since the last ClearLog, one entry per line, for failure output.
    std::string DescribeLog() const;
    void ClearLog() { m_log.clear(); }
    int GraphsCreated() const { return m_graphsCreated; }
    int GraphsAlive() const { return m_graphsAlive; }

    // For the fake graphs.
    [[nodiscard]] base::Result<void> Call(int graph, const std::string& method, const std::string& arguments);
    bool TakeStaleRead();
    bool TakeFailNextGraph();
    int NoteGraphCreated() {
        ++m_graphsAlive;
        return ++m_graphsCreated;
    }
    void NoteGraphReleased(int graph);

private:
    struct Failing {
        int times = 0;
        base::Code code = 0;
    };
    std::map<std::string, FakeMediaFile> m_files;
    std::map<std::string, Failing> m_failing;
    std::vector<std::string> m_log;
    int m_staleReads = 0;
    bool m_failNextGraph = false;
    int m_graphsCreated = 0;
    int m_graphsAlive = 0;
};

class FakeGraphFactory final : public media::GraphFactory {
public:
    // media must outlive the factory and every graph it makes.
    explicit FakeGraphFactory(FakeMedia& media) : m_media(media) {}
    [[nodiscard]] base::Result<std::shared_ptr<media::FilterGraph>> CreateGraph() override;

private:
    FakeMedia& m_media;
};

} // namespace mediatest
