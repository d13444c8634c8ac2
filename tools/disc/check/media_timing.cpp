/*
 * Holds the file names and times in the content rows against the recipes they name.
 * CheckMediaTiming takes the videos first, then the clips cut from them with the events inside
 * each clip, and last the music clips and the attract pictures timed against the first of these. A
 * row that cannot be resolved ends its own branch, so the later comparisons work only on values
 * that are present and in order. Findings go to the shared Problems list, and nothing stops the
 * run.
 */
#include "tools/disc/check/media_timing.h"

#include <cstdio>

namespace disc {
namespace {

// %g drops trailing zeros, so 12.50 reads as "12.5 s".
std::string Seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", value);
    return text;
}

const MediaSource* RequireMedia(const DiscContent& content, const ContentRow& row, MediaKind kind,
                                Problems& problems) {
    // A null name is passed over here because CheckRowReferences reports a null FileName for both
    // tables.
    const std::optional<std::string> fileName = TextField(row, "FileName");
    if (!fileName)
        return nullptr;
    const MediaSource* media = content.FindMedia(*fileName);
    if (!media) {
        problems.Add(row.name, "FileName \"" + *fileName + "\" has no recipe in the media folder");
        return nullptr;
    }
    if (media->recipe.kind != kind) {
        // The message is worded from the wanted kind: asking for a video and getting another kind
        // reads as "music, not a video".
        problems.Add(row.name, "FileName \"" + *fileName + "\" is " +
                                   (kind == MediaKind::Video ? "music, not a video" : "a video, not music"));
        return nullptr;
    }
    return media;
}

// Checks InTime and OutTime of a clip row against its file; answers the clip's length.
std::optional<double> CheckClip(const ContentRow& clip, const MediaSource& media, Problems& problems) {
    const std::optional<double> in = RealField(clip, "InTime");
    const std::optional<double> out = RealField(clip, "OutTime");
    if (!in || !out)
        return std::nullopt;
    const double length = media.recipe.Duration();
    // Start and end are put in order before the end is held against the file, so the length
    // answered below is above zero. In a file of 12 s, 2 to 10 gives 8, while 10 to 10 and 2 to 13
    // are refused.
    if (*in < 0 || *out <= *in) {
        problems.Add(clip.name,
                     "runs from " + Seconds(*in) + " to " + Seconds(*out) + ": a clip ends after it starts");
        return std::nullopt;
    }
    if (*out > length) {
        problems.Add(clip.name, "ends at " + Seconds(*out) + ", after the end of " + media.recipe.fileName +
                                    " (" + Seconds(length) + ")");
        return std::nullopt;
    }
    return *out - *in;
}

} // namespace

void CheckMediaTiming(const DiscContent& content, Problems& problems) {
    const ContentRows& rows = *content.rows;
    for (const ContentRow& video : rows.Rows("Videos")) {
        const MediaSource* media = RequireMedia(content, video, MediaKind::Video, problems);
        if (media && media->recipe.frameSize != kVideoFrameSize)
            problems.Add(video.name, media->recipe.fileName + " is " +
                                         std::to_string(media->recipe.frameSize.cx) + "x" +
                                         std::to_string(media->recipe.frameSize.cy) +
                                         "; the lesson's and the tips' video places hold 320x240");
    }
    for (const ContentRow& clip : rows.Rows("VideoClips")) {
        const std::optional<int64_t> videoId = WholeField(clip, "VideoID");
        const ContentRow* video = videoId ? rows.Find("Videos", "VideoID", *videoId) : nullptr;
        if (!video)
            continue;
        const std::optional<std::string> fileName = TextField(*video, "FileName");
        const MediaSource* media = fileName ? content.FindMedia(*fileName) : nullptr;
        // The loop over Videos has already reported a missing recipe or a wrong kind on the
        // video's own row, so its clips are passed over without a second message.
        if (!media || media->recipe.kind != MediaKind::Video)
            continue;
        const std::optional<double> length = CheckClip(clip, *media, problems);
        if (!length)
            continue;
        for (const ContentRow& event : rows.Rows("VideoEvents")) {
            if (WholeField(event, "VideoClipID") != WholeField(clip, "VideoClipID"))
                continue;
            const std::optional<double> time = RealField(event, "EventTime");
            // Event times count from the start of the clip, not of the file: in a clip from 2 to
            // 10 s an event at 8 is still inside and one at 8.5 is not.
            if (time && (*time < 0 || *time > *length))
                problems.Add(event.name, "EventTime " + Seconds(*time) + " lies outside its clip (0 to " +
                                             Seconds(*length) + ")");
        }
    }
    // A position in the music file, not a length. It stays empty when the first clip is absent or
    // fails its checks, and then no attract picture is compared.
    std::optional<double> musicEnd;
    for (const ContentRow& clip : rows.Rows("AudioWAVClips")) {
        const std::optional<int64_t> wavId = WholeField(clip, "AudioWAVID");
        const ContentRow* wav = wavId ? rows.Find("AudioWAVs", "AudioWAVID", *wavId) : nullptr;
        const MediaSource* media = wav ? RequireMedia(content, *wav, MediaKind::Music, problems) : nullptr;
        if (!media)
            continue;
        // The first clip is known by its address in the table. Later clips are checked as well,
        // but their end must not replace musicEnd.
        const bool first = &clip == &rows.Rows("AudioWAVClips").front();
        if (CheckClip(clip, *media, problems) && first)
            musicEnd = RealField(clip, "OutTime");
    }
    // The attract screen plays the first clip only and shows a picture once the music passes its
    // time, so a picture due after the clip's end never shows.
    for (const ContentRow& picture : rows.Rows("Attract")) {
        const std::optional<double> time = RealField(picture, "ShowTime");
        if (time && musicEnd && *time > *musicEnd)
            problems.Add(picture.name, "ShowTime " + Seconds(*time) + " comes after the music ends (" +
                                           Seconds(*musicEnd) + "), so it is never shown");
    }
}

} // namespace disc
