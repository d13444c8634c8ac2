/*
 * Encodes a recipe by feeding raw frames and samples into a GStreamer pipeline that ends in a
 * file. WriteMediaFile checks the elements, then hands over to WriteVideo or WriteMusic, which
 * build a Pipeline, link it, start it, push data through appsrc and wait in Finish. Properties and
 * links are set before Start, and each source is told of its end of stream before Finish waits for
 * it. A step that fails fills diagnostic and the caller stops there, so the first reason survives.
 */
#include "tools/disc/media/media_writer.h"

#include "tools/disc/media/sound_samples.h"
#include "tools/disc/media/video_frames.h"
#include "tools/disc/pictures/canvas.h"

#include "platform/base/hresult.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace disc {
namespace {

// Each element with the Debian package that carries it, for the message when one is missing.
struct ElementSource {
    const char* factory;
    const char* package;
};
constexpr ElementSource kElementSources[] = {
    {"appsrc", "gstreamer1.0-plugins-base"},
    {"videoconvert", "gstreamer1.0-plugins-base"},
    {"audioconvert", "gstreamer1.0-plugins-base"},
    {"theoraenc", "gstreamer1.0-plugins-base"},
    {"vorbisenc", "gstreamer1.0-plugins-base"},
    {"oggmux", "gstreamer1.0-plugins-base"},
    {"queue", "libgstreamer1.0-0"},
    {"filesink", "libgstreamer1.0-0"},
    {"wavenc", "gstreamer1.0-plugins-good"},
};

// The longest a file may take to finish once everything is pushed; generous for loaded machines.
constexpr GstClockTime kFinishTimeout = 300 * GST_SECOND;
// Threshold for WaitForRoom, applied to each source on its own. A 320x240 frame takes 230400
// bytes, so 36 waiting frames are still below it and a 37th makes the writer wait. The 64-bit type
// matters: g_object_set reads max-bytes as a 64-bit variadic argument.
constexpr guint64 kQueuedBytes = 8 * 1024 * 1024;

struct UnrefObject {
    void operator()(gpointer object) const { gst_object_unref(object); }
};
using ElementPtr = std::unique_ptr<GstElement, UnrefObject>;

// Owns the pipeline and, through it, the elements added to it. Pointers from Add and Get are
// borrowed and must not be unreferenced or used after the Pipeline is gone.
class Pipeline {
public:
    Pipeline() : m_pipeline(gst_pipeline_new("media")) {}
    ~Pipeline() {
        // GStreamer wants elements in the NULL state before their last reference goes; this also
        // stops the streaming threads and closes the output file. The member drops its reference
        // after this body has run.
        if (m_pipeline)
            gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // Adds a new element; nothing when it cannot be made (PrepareMediaMaker has named any
    // missing plugin before).
    GstElement* Add(const char* factory, std::string& diagnostic) {
        GstElement* element = gst_element_factory_make(factory, nullptr);
        if (!element) {
            diagnostic = std::string("GStreamer cannot make the element '") + factory + "'";
            return nullptr;
        }
        // The bin takes over the new element's floating reference, so later failures need no
        // clean-up of single elements.
        gst_bin_add(GST_BIN(m_pipeline.get()), element);
        return element;
    }

    GstElement* Get() const { return m_pipeline.get(); }

private:
    ElementPtr m_pipeline;
};

// Links neighbours in the given order. An element may stand in several chains: WriteVideo ends two
// of them at the mux, and each of those links requests a separate input pad from it.
bool LinkChain(std::initializer_list<GstElement*> chain, std::string& diagnostic) {
    GstElement* previous = nullptr;
    for (GstElement* element : chain) {
        if (previous && !gst_element_link(previous, element)) {
            diagnostic = std::string("GStreamer cannot link ") + GST_ELEMENT_NAME(previous) + " to " +
                         GST_ELEMENT_NAME(element);
            return false;
        }
        previous = element;
    }
    return true;
}

// Takes ownership of caps on both paths: the source keeps its own reference once the property is
// set, so the caller must not release them.
GstElement* AddSource(Pipeline& pipeline, GstCaps* caps, std::string& diagnostic) {
    GstElement* source = pipeline.Add("appsrc", diagnostic);
    if (!source) {
        gst_caps_unref(caps);
        return nullptr;
    }
    // Not blocking: a push into a pipeline that has failed would wait for ever. WaitForRoom
    // keeps the queue short instead.
    g_object_set(source, "format", GST_FORMAT_TIME, "is-live", FALSE, "max-bytes", 4 * kQueuedBytes, "caps",
                 caps, nullptr);
    gst_caps_unref(caps);
    return source;
}

GstCaps* SoundCaps(int rate) {
    return gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING,
                               "interleaved", "rate", G_TYPE_INT, rate, "channels", G_TYPE_INT, 1, nullptr);
}

// Copies the bytes into a new buffer stamped in nanoseconds of the file.
bool Push(GstElement* source, std::vector<uint8_t> bytes, GstClockTime start, GstClockTime duration,
          std::string& diagnostic) {
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, bytes.size(), nullptr);
    gst_buffer_fill(buffer, 0, bytes.data(), bytes.size());
    GST_BUFFER_PTS(buffer) = start;
    GST_BUFFER_DURATION(buffer) = duration;
    // The push takes the buffer's reference even when it fails, so there is nothing to release
    // here.
    if (gst_app_src_push_buffer(GST_APP_SRC(source), buffer) != GST_FLOW_OK) {
        diagnostic = "GStreamer stopped taking data";
        return false;
    }
    return true;
}

bool PushSamples(GstElement* source, const MediaRecipe& recipe, int rate, int64_t first, int64_t last,
                 std::string& diagnostic) {
    // An empty range counts as success and sends no buffer.
    if (last <= first)
        return true;
    const std::vector<int16_t> samples = SoundSamples(recipe, rate, first, last);
    std::vector<uint8_t> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Low byte first, as the S16LE caps promise, whatever the host's byte order: -2 is 0xFFFE
        // and goes out as FE, FF.
        bytes[2 * i] = static_cast<uint8_t>(samples[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(samples[i]) >> 8);
    }
    // The start is worked out from the absolute sample index rather than summed over pushes, so
    // rounding does not build up. The scale function keeps a wide intermediate, so the product
    // with GST_SECOND does not overflow.
    return Push(source, std::move(bytes), gst_util_uint64_scale(first, GST_SECOND, rate),
                gst_util_uint64_scale(last - first, GST_SECOND, rate), diagnostic);
}

// Runs until end of stream or an error; the message of an error is the diagnostic.
bool Finish(Pipeline& pipeline, std::string& diagnostic) {
    GstBus* bus = gst_element_get_bus(pipeline.Get());
    // Messages of other types are dropped while waiting. A null result means the timeout passed
    // with neither an end of stream nor an error.
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus, kFinishTimeout, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    bool finished = false;
    if (!message) {
        diagnostic = "GStreamer did not finish the file in time";
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        diagnostic = std::string("GStreamer: ") + (error ? error->message : "unknown error");
        if (error)
            g_error_free(error);
    } else {
        finished = true;
    }
    if (message)
        gst_message_unref(message);
    gst_object_unref(bus);
    return finished;
}

// The message of an error the pipeline raised, waiting up to timeout for one; empty for none.
std::string TakeError(Pipeline& pipeline, GstClockTime timeout) {
    GstBus* bus = gst_element_get_bus(pipeline.Get());
    // Takes the error off the bus, so it is reported once; the caller has to keep the text. A
    // timeout of 0 only looks at what is already there.
    GstMessage* message = gst_bus_timed_pop_filtered(bus, timeout, GST_MESSAGE_ERROR);
    gst_object_unref(bus);
    if (!message)
        return std::string();
    GError* error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    std::string text = std::string("GStreamer: ") + (error ? error->message : "unknown error");
    if (error)
        g_error_free(error);
    gst_message_unref(message);
    return text;
}

// Waits while the source holds more than it should, so frames are made no faster than they are
// encoded; false when the pipeline failed meanwhile.
bool WaitForRoom(Pipeline& pipeline, GstElement* source, std::string& diagnostic) {
    // The wait for an error doubles as the sleep between two looks at the level. Without that
    // check a failed pipeline, which no longer drains its source, would keep this loop running for
    // ever.
    while (gst_app_src_get_current_level_bytes(GST_APP_SRC(source)) > kQueuedBytes) {
        if (std::string error = TakeError(pipeline, 5 * GST_MSECOND); !error.empty()) {
            diagnostic = error;
            return false;
        }
    }
    return true;
}

bool Start(Pipeline& pipeline, const std::string& path, std::string& diagnostic) {
    // An asynchronous state change is the normal answer here and counts as started; a failure that
    // shows up later is caught by WaitForRoom, Push or Finish.
    if (gst_element_set_state(pipeline.Get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE)
        return true;
    diagnostic = TakeError(pipeline, 0);
    if (diagnostic.empty())
        diagnostic = "GStreamer cannot start writing " + path;
    return false;
}

bool WriteVideo(const MediaRecipe& recipe, const std::string& path, std::string& diagnostic) {
    Pipeline pipeline;
    const int rate = recipe.samplesPerSecond;
    GstCaps* pictureCaps = gst_caps_new_simple(
        "video/x-raw", "format", G_TYPE_STRING, "BGR", "width", G_TYPE_INT, recipe.frameSize.cx, "height",
        G_TYPE_INT, recipe.frameSize.cy, "framerate", GST_TYPE_FRACTION, recipe.framesPerSecond, 1, nullptr);
    // Each step runs only if the one before gave an element, so a null runs through to sink and
    // one test covers the chain. The sound caps are likewise created only when AddSource is there
    // to release them.
    GstElement* pictures = AddSource(pipeline, pictureCaps, diagnostic);
    GstElement* convert = pictures ? pipeline.Add("videoconvert", diagnostic) : nullptr;
    GstElement* theora = convert ? pipeline.Add("theoraenc", diagnostic) : nullptr;
    // The queues give each encoder's output its own thread and some slack, because the mux needs
    // data from both streams to interleave them.
    GstElement* pictureQueue = theora ? pipeline.Add("queue", diagnostic) : nullptr;
    GstElement* sound = pictureQueue ? AddSource(pipeline, SoundCaps(rate), diagnostic) : nullptr;
    GstElement* soundConvert = sound ? pipeline.Add("audioconvert", diagnostic) : nullptr;
    GstElement* vorbis = soundConvert ? pipeline.Add("vorbisenc", diagnostic) : nullptr;
    GstElement* soundQueue = vorbis ? pipeline.Add("queue", diagnostic) : nullptr;
    GstElement* mux = soundQueue ? pipeline.Add("oggmux", diagnostic) : nullptr;
    GstElement* sink = mux ? pipeline.Add("filesink", diagnostic) : nullptr;
    if (!sink)
        return false;
    // A key frame every second keeps the lesson's seeks quick.
    g_object_set(theora, "keyframe-force", recipe.framesPerSecond, "quality", 40, nullptr);
    g_object_set(vorbis, "quality", 0.1, nullptr);
    g_object_set(sink, "location", path.c_str(), nullptr);
    if (!LinkChain({pictures, convert, theora, pictureQueue, mux}, diagnostic) ||
        !LinkChain({sound, soundConvert, vorbis, soundQueue, mux}, diagnostic) ||
        !LinkChain({mux, sink}, diagnostic))
        return false;
    if (!Start(pipeline, path, diagnostic))
        return false;

    // A 24-bit DIB stores blue first, which is the BGR order named in the caps. One canvas serves
    // the whole file, as DrawVideoFrame paints over it completely.
    base::Result<std::unique_ptr<Canvas>> canvas = Canvas::Create(recipe.frameSize, 24, nullptr);
    if (!canvas) {
        diagnostic = "no drawing surface for the frames";
        return false;
    }
    // Rounds a partial last frame up. The small allowance keeps floating-point noise from adding
    // one: 0.28 * 25 comes out just above 7 and must still give 7 frames.
    const int64_t frames = static_cast<int64_t>(std::ceil(recipe.Duration() * recipe.framesPerSecond - 1e-9));
    const GstClockTime frameLength = gst_util_uint64_scale(1, GST_SECOND, recipe.framesPerSecond);
    for (int64_t frame = 0; frame < frames; ++frame) {
        DrawVideoFrame(**canvas, recipe, frame);
        // Computed from the frame number, not by adding frameLength: at 15 frames a second that is
        // 66666666 ns, and 15 of them fall 10 ns short of a second.
        const GstClockTime start = gst_util_uint64_scale(frame, GST_SECOND, recipe.framesPerSecond);
        // Each frame's samples end where the next frame's begin, so integer division leaves no gap
        // or overlap. At 22050 samples and 24 frames a second, frame 0 gets samples 0 to 917 and
        // frame 1 gets 918 to 1836.
        const int64_t firstSample = frame * rate / recipe.framesPerSecond;
        const int64_t lastSample = (frame + 1) * rate / recipe.framesPerSecond;
        // Pictures and sound advance together, one frame's worth each, so the mux is not left
        // waiting for a stream that lags far behind.
        if (!WaitForRoom(pipeline, pictures, diagnostic) || !WaitForRoom(pipeline, sound, diagnostic) ||
            !Push(pictures, (*canvas)->TopDownRows(), start, frameLength, diagnostic) ||
            !PushSamples(sound, recipe, rate, firstSample, lastSample, diagnostic))
            return false;
    }
    // Both sources must end, or the mux would go on waiting for the open one and Finish would run
    // into its timeout.
    gst_app_src_end_of_stream(GST_APP_SRC(pictures));
    gst_app_src_end_of_stream(GST_APP_SRC(sound));
    return Finish(pipeline, diagnostic);
}

bool WriteMusic(const MediaRecipe& recipe, const std::string& path, std::string& diagnostic) {
    Pipeline pipeline;
    const int rate = recipe.samplesPerSecond;
    GstElement* sound = AddSource(pipeline, SoundCaps(rate), diagnostic);
    GstElement* convert = sound ? pipeline.Add("audioconvert", diagnostic) : nullptr;
    GstElement* wav = convert ? pipeline.Add("wavenc", diagnostic) : nullptr;
    GstElement* sink = wav ? pipeline.Add("filesink", diagnostic) : nullptr;
    if (!sink)
        return false;
    g_object_set(sink, "location", path.c_str(), nullptr);
    if (!LinkChain({sound, convert, wav, sink}, diagnostic))
        return false;
    if (!Start(pipeline, path, diagnostic))
        return false;
    const int64_t total = static_cast<int64_t>(std::ceil(recipe.Duration() * rate));
    // Pushes a second at a time, the last piece shorter: 2.5 seconds at 22050 make 55125 samples,
    // sent as 22050, 22050 and 11025.
    for (int64_t first = 0; first < total; first += rate) {
        if (!WaitForRoom(pipeline, sound, diagnostic) ||
            !PushSamples(sound, recipe, rate, first, std::min(total, first + rate), diagnostic))
            return false;
    }
    // At the end of stream wavenc goes back and writes the final sizes into the WAV header.
    gst_app_src_end_of_stream(GST_APP_SRC(sound));
    return Finish(pipeline, diagnostic);
}

} // namespace

base::Result<void> PrepareMediaMaker(std::string& diagnostic) {
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        diagnostic = std::string("GStreamer cannot start: ") + (error ? error->message : "unknown error");
        if (error)
            g_error_free(error);
        return base::Failure{base::E_FAIL};
    }
    for (const ElementSource& source : kElementSources) {
        GstElementFactory* factory = gst_element_factory_find(source.factory);
        // Finding a factory only consults the registry; loading it proves that the plugin's
        // library opens. The load returns a reference of its own, so both are released.
        GstPluginFeature* loaded = factory ? gst_plugin_feature_load(GST_PLUGIN_FEATURE(factory)) : nullptr;
        if (factory)
            gst_object_unref(factory);
        if (!loaded) {
            diagnostic = std::string("the GStreamer element '") + source.factory +
                         "' is missing (Debian package " + source.package + ")";
            return base::Failure{base::E_FAIL};
        }
        gst_object_unref(loaded);
    }
    return {};
}

base::Result<void> WriteMediaFile(const MediaRecipe& recipe, const std::string& path,
                                  std::string& diagnostic) {
    base::Result<void> prepared = PrepareMediaMaker(diagnostic);
    if (!prepared)
        return prepared;
    const bool written = recipe.kind == MediaKind::Video ? WriteVideo(recipe, path, diagnostic)
                                                         : WriteMusic(recipe, path, diagnostic);
    if (!written) {
        std::error_code ignored;
        // The pipeline was destroyed when the writing function returned, so the file is closed by
        // now. An error in removing it is ignored to keep the encoder's message.
        std::filesystem::remove(path, ignored);
        diagnostic = recipe.fileName + ": " + diagnostic;
        return base::Failure{base::STG_E_WRITEFAULT};
    }
    return {};
}

} // namespace disc
