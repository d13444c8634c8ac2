/*
 * Starts GStreamer and picks the audio sink for new graphs. Both answers live in function-local
 * statics, so the first call does the work, calls racing with it wait for its result, and a failed
 * start or an absent device is not tried again. MakeAudioSink does not start the engine itself, so
 * StartGstreamer has to have succeeded before it.
 */
#include "platform/media/gst_runtime.h"

#include <gst/pbutils/pbutils.h>

#include <cstdio>
#include <mutex>

namespace media {

namespace {

// True when the automatic sink finds a real device: it falls back to a fake sink of its own
// when every device sink fails to open.
bool SoundDeviceAvailable() {
    GstElement* probe = gst_element_factory_make("autoaudiosink", nullptr);
    if (!probe)
        return false;
    // Turns the floating reference into an owned one, which the unref at the end gives back.
    gst_object_ref_sink(probe);
    bool available = false;
    // Going to READY makes the automatic sink choose and open its child, which shows what it found
    // without playing anything.
    if (gst_element_set_state(probe, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE) {
        GstIterator* children = gst_bin_iterate_elements(GST_BIN(probe));
        GValue item = G_VALUE_INIT;
        while (gst_iterator_next(children, &item) == GST_ITERATOR_OK) {
            auto* child = GST_ELEMENT(g_value_get_object(&item));
            GstElementFactory* factory = gst_element_get_factory(child);
            const char* name = factory ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : "";
            if (g_strcmp0(name, "fakesink") != 0 && g_strcmp0(name, "fakeaudiosink") != 0)
                available = true;
            g_value_reset(&item);
        }
        g_value_unset(&item);
        gst_iterator_free(children);
    }
    // An element has to be back in NULL before its last reference goes, or its device may stay
    // open.
    gst_element_set_state(probe, GST_STATE_NULL);
    gst_object_unref(probe);
    return available;
}

} // namespace

bool StartGstreamer() {
    static const bool started = [] {
        GError* error = nullptr;
        const bool ok = gst_init_check(nullptr, nullptr, &error);
        if (error)
            g_error_free(error);
        if (ok)
            gst_pb_utils_init();
        return ok;
    }();
    return started;
}

GstElement* MakeAudioSink() {
    static const bool device = [] {
        const bool found = SoundDeviceAvailable();
        if (!found)
            std::fputs("tavelin: no sound device; sound plays silently\n", stderr);
        return found;
    }();
    if (device) {
        if (GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr))
            return sink;
    }
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    // Without sync, fakesink would swallow the sound as fast as it is decoded.
    if (sink)
        g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

} // namespace media
