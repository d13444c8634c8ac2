/*
 * Describes a GStreamer pipeline as text, runs it to its end and leaves a small clip on disk.
 * WriteClip takes the sound or the video description by whether the spec has colours; both name
 * their file sink "out", which is how it finds the sink to give it the path. The decoder switch
 * changes ranks in the registry, so it acts on the whole process.
 */
#include "tests/support/media/clip_writer.h"

#include "platform/base/hresult.h"
#include "platform/media/gst_runtime.h"

#include <gst/gst.h>

#include <cstdio>
#include <map>
#include <string>

namespace mediatest {

namespace {

// Each colour becomes a source of framesPerSecond frames, which is one second, and concat plays
// the sources one after another. Three colours at 10 frames a second give 30 frames and, with
// sound, 30 buffers of 0.1 s.
std::string VideoPipeline(const ClipSpec& spec) {
    const std::string caps = "video/x-raw,width=" + std::to_string(spec.width) +
                             ",height=" + std::to_string(spec.height) +
                             ",framerate=" + std::to_string(spec.framesPerSecond) + "/1";
    std::string text =
        "concat name=c ! videoconvert ! jpegenc quality=100 ! avimux name=m ! filesink name=out ";
    for (uint32_t colour : spec.colours) {
        char argb[16];
        std::snprintf(argb, sizeof argb, "0xff%06x", colour & 0xFFFFFFu);
        text += "videotestsrc pattern=solid-color foreground-color=" + std::string(argb) +
                " num-buffers=" + std::to_string(spec.framesPerSecond) + " ! " + caps + " ! c. ";
    }
    if (spec.withSound) {
        // 8000 samples a second in buffers of 800: ten buffers a second of video.
        text += "audiotestsrc wave=sine num-buffers=" + std::to_string(spec.colours.size() * 10) +
                " samplesperbuffer=800 ! audio/x-raw,rate=8000,channels=1,format=S16LE ! m. ";
    }
    return text;
}

std::string SoundPipeline(const ClipSpec& spec) {
    // The cast rounds down to whole tenths of a second: 2.0 gives 20 buffers, 0.25 gives 2.
    const int buffers = static_cast<int>(spec.soundSeconds * 10);
    return "audiotestsrc wave=sine num-buffers=" + std::to_string(buffers) +
           " samplesperbuffer=800 ! audio/x-raw,rate=8000,channels=1,format=S16LE ! wavenc ! filesink "
           "name=out";
}

} // namespace

base::Result<void> WriteClip(const std::string& path, const ClipSpec& spec) {
    if (!media::StartGstreamer())
        return base::Failure{base::E_FAIL};
    const std::string description = spec.colours.empty() ? SoundPipeline(spec) : VideoPipeline(spec);
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    if (error) {
        std::fprintf(stderr, "clip pipeline: %s\n", error->message);
        g_error_free(error);
        // gst_parse_launch can return a partly built pipeline together with an error.
        if (pipeline)
            gst_object_unref(pipeline);
        return base::Failure{base::E_FAIL};
    }
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    g_object_set(sink, "location", path.c_str(), nullptr);
    gst_object_unref(sink);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    // The muxer completes the file at the end of the stream, so stopping earlier would leave it
    // unfinished. A null message means 60 s passed with neither outcome, and counts as not
    // written.
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus, 60 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    bool written = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (message && !written) {
        GError* failure = nullptr;
        gst_message_parse_error(message, &failure, nullptr);
        std::fprintf(stderr, "clip pipeline: %s\n", failure ? failure->message : "error");
        if (failure)
            g_error_free(failure);
    }
    if (message)
        gst_message_unref(message);
    gst_object_unref(bus);
    // A pipeline has to be in the NULL state before its last reference goes.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    if (!written)
        return base::Failure{base::E_FAIL};
    return {};
}

bool NearColour(uint32_t pixel, uint32_t colour) {
    for (int shift : {0, 8, 16}) {
        // Subtracting as int lets the difference go negative. A difference of 24 still passes, and
        // the top byte is not compared.
        const int difference =
            static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF);
        if (difference < -24 || difference > 24)
            return false;
    }
    return true;
}

void SetJpegDecodersAvailable(bool available) {
    if (!media::StartGstreamer())
        return;
    static std::map<std::string, guint> originalRanks;
    for (const char* name : {"jpegdec", "avdec_mjpeg"}) {
        GstPluginFeature* feature = gst_registry_lookup_feature(gst_registry_get(), name);
        if (!feature)
            continue;
        // Only the first rank seen is kept, so switching off twice does not store GST_RANK_NONE as
        // the rank to restore.
        if (!originalRanks.count(name))
            originalRanks[name] = gst_plugin_feature_get_rank(feature);
        gst_plugin_feature_set_rank(feature, available ? originalRanks[name] : guint{GST_RANK_NONE});
        gst_object_unref(feature);
    }
}

} // namespace mediatest
