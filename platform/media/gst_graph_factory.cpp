/*
 * Makes each graph through GstFilterGraph::Create with the factory's preroll timeout and hands it
 * out as the abstract FilterGraph; a failure's code passes through unchanged.
 */
#include "platform/media/gst_graph_factory.h"

#include "platform/media/gst_filter_graph.h"

namespace media {

base::Result<std::shared_ptr<FilterGraph>> GstGraphFactory::CreateGraph() {
    base::Result<std::shared_ptr<GstFilterGraph>> graph = GstFilterGraph::Create(m_prerollTimeoutMs);
    if (!graph.Ok())
        return base::Failure{graph.Error()};
    return std::shared_ptr<FilterGraph>(std::move(*graph));
}

} // namespace media
