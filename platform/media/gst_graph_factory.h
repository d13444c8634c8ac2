#pragma once
// The program's graphs: GStreamer's playbin, with an appsink that hands the video frames to the
// graph's window and the machine's sound device (or a clock-synced silent sink).

#include "platform/media/filter_graph.h"

#include <cstdint>

namespace media {

class GstGraphFactory final : public GraphFactory {
public:
    // How long RenderFile waits for a file to become ready to play.
    static constexpr uint32_t kDefaultPrerollTimeoutMs = 10000;

    explicit GstGraphFactory(uint32_t prerollTimeoutMs = kDefaultPrerollTimeoutMs)
        : m_prerollTimeoutMs(prerollTimeoutMs) {}
    [[nodiscard]] base::Result<std::shared_ptr<FilterGraph>> CreateGraph() override;

private:
    uint32_t m_prerollTimeoutMs;
};

} // namespace media
