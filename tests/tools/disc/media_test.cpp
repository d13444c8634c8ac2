// Media made with GStreamer through the media cache: a small video and a short piece of music
// are made once, kept under their recipe's key, and taken from the cache by the next build.

#include "content_copy.h"

#include "tools/disc/media/media_cache.h"
#include "tools/disc/media/media_recipe.h"
#include "tools/disc/media/video_frames.h"

#include "support/db/fixture_database.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Returns a value, so it cannot use ASSERT; a recipe that does not parse marks the test as failed
// and goes on with an empty one.
disc::MediaSource SourceOf(const std::string& text) {
    std::string why;
    base::Result<disc::MediaRecipe> recipe = disc::ParseMediaRecipe(text, why);
    EXPECT_TRUE(recipe.Ok()) << why;
    return disc::MediaSource{"media/test.media", text, recipe ? *recipe : disc::MediaRecipe{}};
}

// Four bytes in the machine's own order, which matches the file's on a little-endian machine. The
// caller makes sure that they lie inside the string.
uint32_t U32At(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

TEST(MediaCache, MakesAVideoOnceAndTakesItFromTheCacheAfterwards) {
    dbfixture::ScratchFolder scratch;
    const disc::MediaSource source = SourceOf(
        "video SMALL.OGV 64x48 5\nscene 0 1 #2E5A88 440 \"Lesson 2\"\nscene 1 2 #3A6B2E 0 \"Lesson 3\"\n");
    disc::MediaCache cache(scratch.Path());
    bool made = false;
    std::string why;
    base::Result<std::string> path = cache.Provide(source, made, why);
    ASSERT_TRUE(path.Ok()) << why;
    EXPECT_TRUE(made);
    const std::string bytes = disc_test::ReadFileBytes(*path);
    EXPECT_EQ(bytes.rfind("OggS", 0), 0u);
    // Each codec's first header packet starts with a type byte and the codec's name: 0x80 for
    // Theora, 0x01 for Vorbis.
    EXPECT_NE(bytes.find("\x80theora"), std::string::npos) << "Theora pictures";
    EXPECT_NE(bytes.find("\x01vorbis"), std::string::npos) << "Vorbis sound";

    // made is still true from the first call, so the false expected below shows that Provide sets
    // it on a cache hit too.
    base::Result<std::string> again = cache.Provide(source, made, why);
    ASSERT_TRUE(again.Ok()) << why;
    EXPECT_FALSE(made);
    EXPECT_EQ(*again, *path);

    // A changed recipe is another file.
    const disc::MediaSource changed = SourceOf(
        "video SMALL.OGV 64x48 5\nscene 0 1 #2E5A88 440 \"Lesson 2\"\nscene 1 3 #3A6B2E 0 \"Lesson 3\"\n");
    // Only the end of the second scene differs, 3 instead of 2, and the file name is the same; the
    // key must change even so.
    base::Result<std::string> other = cache.Provide(changed, made, why);
    ASSERT_TRUE(other.Ok()) << why;
    EXPECT_TRUE(made);
    EXPECT_NE(*other, *path);
}

TEST(MediaCache, MakesMusicAsSixteenBitWav) {
    dbfixture::ScratchFolder scratch;
    const disc::MediaSource source = SourceOf("music TUNE.WAV 8000\nmelody 0 0.25 C4 E4\n");
    disc::MediaCache cache(scratch.Path());
    bool made = false;
    std::string why;
    base::Result<std::string> path = cache.Provide(source, made, why);
    ASSERT_TRUE(path.Ok()) << why;
    const std::string bytes = disc_test::ReadFileBytes(*path);
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 4), "WAVE");
    // Searches for the chunk, because other chunks may stand between the format and the samples.
    const size_t data = bytes.find("data");
    ASSERT_NE(data, std::string::npos);
    // The size follows the four-letter chunk name. Two notes of 0.25 s at 8000 samples a second
    // are 4000 samples, or 8000 bytes at two bytes each.
    EXPECT_EQ(U32At(bytes, data + 4), 8000u / 2 * 2) << "half a second of 16-bit mono samples";
}

// Tenths are cut off, not rounded: 12.35 shows 12.3, and 599.99 shows 09:59.9, not 10:00.0.
TEST(VideoFrames, ShowTheRunningTimeCode) {
    struct Case {
        double seconds;
        const char* code;
    };
    const Case cases[] = {{0, "00:00.0"}, {12.35, "00:12.3"}, {61.0, "01:01.0"}, {599.99, "09:59.9"}};
    for (const Case& row : cases)
        EXPECT_EQ(disc::TimeCode(row.seconds), row.code) << row.seconds;
}

} // namespace
