/*
 * Carries decoded pictures and bus messages from GStreamer's threads into a graph's mailbox. Each
 * Connect function gives the engine its own heap-allocated shared_ptr as callback data, so the
 * mailbox stays alive while a callback can still run. Pictures are copied out of the engine's
 * buffer before the sample is released, so no frame in the mailbox points into engine memory.
 */
#include "platform/media/gst_sinks.h"

#include "platform/media/missing_plugins.h"

#include <gst/app/gstappsink.h>
#include <gst/pbutils/missing-plugins.h>
#include <gst/video/video-info.h>

#include <cstring>

namespace media {

namespace {

using MailboxRef = std::shared_ptr<GraphMailbox>;

// The engine calls this when it lets go of the callbacks; it frees only this copy of the
// shared_ptr, and the mailbox goes with the last copy.
void DeleteMailboxRef(gpointer data) {
    delete static_cast<MailboxRef*>(data);
}

GraphMailbox& MailboxOf(gpointer data) {
    return **static_cast<MailboxRef*>(data);
}

// The picture of a sample as 0x00RRGGBB pixels; the sink's caps ask for BGRx, whose bytes read as
// that value on a little-endian machine.
void OfferSample(GstSample* sample, GraphMailbox& mailbox) {
    // Both pull calls answer null when the sink has stopped or reached its end.
    if (!sample)
        return;
    GstVideoInfo info;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) &&
        gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const int width = GST_VIDEO_INFO_WIDTH(&info);
        const int height = GST_VIDEO_INFO_HEIGHT(&info);
        const size_t stride = static_cast<size_t>(GST_VIDEO_INFO_PLANE_STRIDE(&info, 0));
        const size_t rowBytes = static_cast<size_t>(width) * 4;
        // The last row may come without its padding, so only the rows before it count with the
        // full stride: 100 x 2 pixels at stride 416 need 416 + 400 = 816 bytes. A buffer shorter
        // than that gives no frame.
        if (width > 0 && height > 0 && stride >= rowBytes &&
            map.size >= stride * static_cast<size_t>(height - 1) + rowBytes) {
            VideoFrame frame;
            frame.width = width;
            frame.height = height;
            frame.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
            for (int y = 0; y < height; ++y) {
                uint32_t* row = frame.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
                std::memcpy(row, map.data + stride * static_cast<size_t>(y), rowBytes);
                // The fourth byte of BGRx is undefined, so it is cleared: bytes 10 20 30 FF read
                // as 0xFF302010 and become 0x00302010.
                for (int x = 0; x < width; ++x)
                    row[x] &= 0x00FFFFFFu;
            }
            mailbox.OfferFrame(std::move(frame));
        }
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
}

// Delivers the picture that a paused pipeline stops on, also after a seek. The same picture can
// come again through OnSample once playback starts.
GstFlowReturn OnPreroll(GstAppSink* sink, gpointer data) {
    OfferSample(gst_app_sink_pull_preroll(sink), MailboxOf(data));
    return GST_FLOW_OK;
}

GstFlowReturn OnSample(GstAppSink* sink, gpointer data) {
    OfferSample(gst_app_sink_pull_sample(sink), MailboxOf(data));
    return GST_FLOW_OK;
}

GstBusSyncReply OnBusMessage(GstBus*, GstMessage* message, gpointer data) {
    GraphMailbox& mailbox = MailboxOf(data);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
        mailbox.NoteEnded();
        break;
    case GST_MESSAGE_ASYNC_DONE:
        mailbox.NotePrerollDone();
        break;
    case GST_MESSAGE_ERROR: {
        // The parse call hands over copies, so both are freed here after the mailbox has taken the
        // message.
        GError* error = nullptr;
        gchar* debug = nullptr;
        gst_message_parse_error(message, &error, &debug);
        mailbox.NoteError(error && error->message ? error->message : "unknown media error");
        if (error)
            g_error_free(error);
        g_free(debug);
        break;
    }
    case GST_MESSAGE_ELEMENT:
        if (gst_is_missing_plugin_message(message)) {
            gchar* description = gst_missing_plugin_message_get_description(message);
            gchar* detail = gst_missing_plugin_message_get_installer_detail(message);
            mailbox.NoteMissing(MissingPlugin{description ? description : "a media plugin",
                                              DebianPackageFor(detail ? detail : "")});
            g_free(description);
            g_free(detail);
        }
        break;
    default:
        break;
    }
    return GST_BUS_DROP;
}

} // namespace

void ConnectVideoSink(GstElement* appsink, const std::shared_ptr<GraphMailbox>& mailbox) {
    GstAppSinkCallbacks callbacks{};
    callbacks.new_preroll = &OnPreroll;
    callbacks.new_sample = &OnSample;
    // The sink copies the callback struct, so the local one may go out of scope.
    gst_app_sink_set_callbacks(GST_APP_SINK(appsink), &callbacks, new MailboxRef(mailbox), &DeleteMailboxRef);
}

void ConnectBus(GstElement* pipeline, const std::shared_ptr<GraphMailbox>& mailbox) {
    GstBus* bus = gst_element_get_bus(pipeline);
    gst_bus_set_sync_handler(bus, &OnBusMessage, new MailboxRef(mailbox), &DeleteMailboxRef);
    gst_object_unref(bus);
}

} // namespace media
