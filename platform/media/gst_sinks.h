#pragma once
// The engine-thread side of a graph: the appsink's callbacks, which turn each decoded picture
// into a VideoFrame for the mailbox, and the bus handler, which notes the engine's messages
// there. Both run on GStreamer's threads and only touch the mailbox.

#include "platform/media/graph_mailbox.h"

#include <gst/gst.h>

#include <memory>

namespace media {

// Connects the appsink to the mailbox; the sink keeps the mailbox alive while it lives.
void ConnectVideoSink(GstElement* appsink, const std::shared_ptr<GraphMailbox>& mailbox);
// Sends every message of the pipeline's bus to the mailbox (and drops it there).
void ConnectBus(GstElement* pipeline, const std::shared_ptr<GraphMailbox>& mailbox);

} // namespace media
