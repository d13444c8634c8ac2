#pragma once
// What the engine's threads hand to the graph on the interface thread: the newest video frame
// and the engine's messages (end of stream, a finished seek or preroll, errors, missing
// plugins). The engine's threads only put things in and post one task at a time to the
// interface thread's queue; the graph takes them out there, either in that task or when a call
// of its own needs them now (a position read never waits for the task).

#include "platform/media/filter_graph.h"
#include "platform/media/video_frame.h"
#include "platform/user/types.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace media {

// What has arrived since the last Take.
struct MailboxContents {
    std::optional<VideoFrame> frame;
    bool ended = false;        // end of stream (or the stop time) for the current segment
    uint64_t prerollsDone = 0; // prerolls and seeks that completed
    std::vector<std::string> errors;
    std::vector<MissingPlugin> missing;
};

class GraphMailbox : public std::enable_shared_from_this<GraphMailbox> {
public:
    explicit GraphMailbox(user::ThreadId interfaceThread) : m_interfaceThread(interfaceThread) {}

    // Any thread.
    void OfferFrame(VideoFrame frame);
    void NoteEnded();
    void NotePrerollDone();
    void NoteError(std::string description);
    void NoteMissing(MissingPlugin plugin);
    // A seek or a new segment: an end of stream noted from now on belongs to it; one noted
    // before is dropped.
    void StartSegment();

    // Interface thread. Waits up to timeoutMs until a preroll completes or an error arrives;
    // answers false on time-out.
    bool WaitForPrerollOrError(uint32_t timeoutMs);
    MailboxContents Take();
    // Called on the interface thread whenever something arrived (from the posted task).
    void SetReceiver(std::function<void()> receiver) { m_receiver = std::move(receiver); }

private:
    void PostDelivery(std::unique_lock<std::mutex>& lock);

    const user::ThreadId m_interfaceThread;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    MailboxContents m_contents;
    bool m_deliveryPosted = false;
    std::function<void()> m_receiver; // interface thread only
};

} // namespace media
