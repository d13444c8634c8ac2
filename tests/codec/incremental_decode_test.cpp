// Pushing a file in pieces gives the same frame as one push; the answers before the end are
// "need more data" or "rows ready", and a cut file fails once the caller says it is complete.

#include "platform/codec/codec_error.h"
#include "platform/codec/decoder.h"
#include "tests/codec/codec_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace codec {
namespace {

using testing::AllFixtures;

// Feeds files to Probe and Decoder in pieces and compares the outcome with DecodePicture on the
// whole file. PushInChunks runs the full sequence: probe longer and longer prefixes, create a
// decoder from the probe's info, push the bytes, then make one empty push that says whether the
// data is complete; PushOutcome carries back what happened. The tests on cut files and on the
// partial picture drive the decoder directly, because they look at its answers between pushes.
struct PushOutcome {
    DecodeStatus status = DecodeStatus::Failed;
    std::vector<uint8_t> frame;
    int rowsReady = 0;
    bool earlyEnd = false;
};

// Probes on the bytes so far until the probe decides, then pushes the rest in chunks.
PushOutcome PushInChunks(const std::vector<uint8_t>& bytes, size_t chunk, DataComplete last) {
    // Starts as Failed with no bytes, which is what the caller gets if the probe or the decoder's
    // creation does not succeed.
    PushOutcome outcome;
    size_t probed = 0;
    ProbeResult probe;
    // Runs at least once, so an empty file is probed too. The chunk has to be at least 1, or the
    // prefix would never grow.
    do {
        probed = std::min(bytes.size(), probed + chunk);
        // The caller's word on completeness is passed on only when the prefix is the whole file; a
        // shorter prefix is never called complete.
        probe = Probe(std::span(bytes.data(), probed), probed == bytes.size() ? last : DataComplete::No);
    } while (probe.status == ProbeStatus::NeedMoreData && probed < bytes.size());
    if (probe.status != ProbeStatus::Recognised)
        return outcome;
    auto decoder = Decoder::Create(probe.info, {});
    if (!decoder)
        return outcome;
    // Starts again at byte 0: the probe only looked at the bytes, and the decoder needs the header
    // as well.
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        size_t count = std::min(chunk, bytes.size() - at);
        DecodeStatus status = (*decoder)->Push(std::span(bytes.data() + at, count), DataComplete::No);
        // Counts the pushes answered with "rows ready", not the rows themselves.
        if (status == DecodeStatus::RowsReady)
            ++outcome.rowsReady;
        // Only a failure sets the flag. After Finished with bytes left over, the loop goes on
        // pushing them.
        if (status == DecodeStatus::Failed || (status == DecodeStatus::Finished && at + count < bytes.size()))
            outcome.earlyEnd = status == DecodeStatus::Failed;
        if (status == DecodeStatus::Failed)
            break;
    }
    // Even the last chunk was pushed as "not complete", so this empty push is what settles the
    // status. After a failure it is made as well, and the failure stays.
    outcome.status = (*decoder)->Push({}, last);
    Frame frame = (*decoder)->TakeFrame();
    outcome.frame.assign(frame.Bytes().begin(), frame.Bytes().end());
    return outcome;
}

TEST(CodecIncrementalDecode, ChunksGiveTheSameFrameAsOnePush) {
    for (const testing::FixtureFile& file : AllFixtures()) {
        SCOPED_TRACE(file.name);
        base::Result<Frame> whole = DecodePicture(file.bytes);
        ASSERT_TRUE(whole.Ok());
        std::vector<uint8_t> expected(whole->Bytes().begin(), whole->Bytes().end());
        // One byte at a time splits every field of more than one byte; 7 and 41 are odd, so the
        // cuts fall at changing places within two- and four-byte fields.
        for (size_t chunk : {size_t{1}, size_t{7}, size_t{41}}) {
            SCOPED_TRACE(chunk);
            PushOutcome outcome = PushInChunks(file.bytes, chunk, DataComplete::Yes);
            EXPECT_FALSE(outcome.earlyEnd);
            ASSERT_EQ(outcome.status, DecodeStatus::Finished);
            // The packed bytes hold header, table, rows and padding, so all of these have to
            // match, not just the pixels.
            EXPECT_TRUE(outcome.frame == expected);
        }
    }
}

TEST(CodecIncrementalDecode, RowsAppearWhileTheDataArrives) {
    using namespace fixtures;
    TestImage colour = PhotoLike(64, 64, 2);
    TestImage indexed = Stripes8(64, 64, 32);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {{"png", WritePng(colour)},  {"jpeg", WriteJpeg(colour, 90)},
                          {"gif", WriteGif(indexed)}, {"tga", WriteTga(colour, TgaEncoding::RunLength)},
                          {"pcx", WritePcx(colour)},  {"pic", WritePic(indexed, true, 256)},
                          {"bmp", WriteBmp(colour)}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        PushOutcome outcome = PushInChunks(row.bytes, 97, DataComplete::Yes);
        EXPECT_EQ(outcome.status, DecodeStatus::Finished);
        // A decoder that held back its rows and gave them all at once would count 1 at most. The
        // final empty push is not counted.
        EXPECT_GE(outcome.rowsReady, 2);
    }
}

TEST(CodecIncrementalDecode, CutFileFailsOnceDataIsComplete) {
    for (const testing::FixtureFile& file : AllFixtures()) {
        SCOPED_TRACE(file.name);
        std::vector<uint8_t> cut(file.bytes.begin(),
                                 file.bytes.begin() + std::ptrdiff_t(file.bytes.size() * 2 / 3));
        // Probed on the whole file, so a failure below comes from the decoder and not from a
        // header that was cut.
        ProbeResult probe = Probe(file.bytes, DataComplete::Yes);
        ASSERT_EQ(probe.status, ProbeStatus::Recognised);
        auto decoder = Decoder::Create(probe.info, {});
        ASSERT_TRUE(decoder.Ok());
        // Two thirds of the file, but not said to be complete: the decoder has to keep waiting.
        DecodeStatus status = (*decoder)->Push(cut, DataComplete::No);
        EXPECT_TRUE(status == DecodeStatus::NeedMoreData || status == DecodeStatus::RowsReady);
        // No new bytes, only the word that none will come, turns the wait into a failure. After
        // that even the whole, valid file does not bring the decoder back.
        EXPECT_EQ((*decoder)->Push({}, DataComplete::Yes), DecodeStatus::Failed);
        EXPECT_EQ((*decoder)->Error(), kInvalidPicture);
        // The answer stays.
        EXPECT_EQ((*decoder)->Push(file.bytes, DataComplete::Yes), DecodeStatus::Failed);
    }
}

TEST(CodecIncrementalDecode, EveryCutIsAnAnswerNeverNeedMoreData) {
    // Whatever the length, complete data ends in Finished or Failed, never in a wait.
    for (const testing::FixtureFile& file : AllFixtures()) {
        SCOPED_TRACE(file.name);
        // Tries at most 97 lengths per file, starting with none at all: 970 bytes give steps of
        // 11, so 0, 11, 22 up to 968. Files shorter than 97 bytes are cut at every length.
        for (size_t length = 0; length < file.bytes.size(); length += 1 + file.bytes.size() / 97) {
            std::span<const uint8_t> part(file.bytes.data(), length);
            ProbeResult probe = Probe(part, DataComplete::Yes);
            EXPECT_NE(probe.status, ProbeStatus::NeedMoreData);
            // Too short a beginning may well go unrecognised; that is an answer too, and there is
            // nothing to decode.
            if (probe.status != ProbeStatus::Recognised)
                continue;
            auto decoder = Decoder::Create(probe.info, {});
            ASSERT_TRUE(decoder.Ok());
            DecodeStatus status = (*decoder)->Push(part, DataComplete::Yes);
            // Finished is allowed, as a cut can take away only bytes that the picture does not
            // need.
            EXPECT_TRUE(status == DecodeStatus::Finished || status == DecodeStatus::Failed) << length;
        }
    }
}

} // namespace
} // namespace codec

namespace codec {
namespace {

TEST(CodecIncrementalDecode, PartialPictureShowsTheRowsSoFar) {
    // At the first "rows ready" of a PNG download the top row is final and the bottom row is
    // still empty.
    std::vector<uint8_t> png = fixtures::WritePng(fixtures::PhotoLike(64, 64, 8));
    base::Result<Frame> whole = DecodePicture(png);
    ASSERT_TRUE(whole.Ok());
    ProbeResult probe = Probe(png, DataComplete::No);
    auto decoder = Decoder::Create(probe.info, {});
    ASSERT_TRUE(decoder.Ok());
    size_t at = 0;
    DecodeStatus status = DecodeStatus::NeedMoreData;
    // Stops at the first answer other than "need more data". By then at is past the chunk that
    // gave it, so the later push carries on with the next byte.
    while (status == DecodeStatus::NeedMoreData && at < png.size()) {
        size_t count = std::min<size_t>(64, png.size() - at);
        status = (*decoder)->Push(std::span(png.data() + at, count), DataComplete::No);
        at += count;
    }
    ASSERT_EQ(status, DecodeStatus::RowsReady);
    // The rows have to show in the first half of the file, not just before its end.
    EXPECT_LT(at, png.size() / 2);
    // Reading the picture does not end the decode: the rest of the file is pushed afterwards.
    const Frame& partial = (*decoder)->Picture();
    // A row is 64 * 3 = 192 bytes, a multiple of four, so there is no padding to leave out.
    EXPECT_EQ(std::memcmp(partial.Row(0), whole->Row(0), 64 * 3), 0);
    std::vector<uint8_t> zeros(64 * 3, 0);
    EXPECT_EQ(std::memcmp(partial.Row(63), zeros.data(), zeros.size()), 0);
    EXPECT_EQ((*decoder)->Push(std::span(png.data() + at, png.size() - at), DataComplete::Yes),
              DecodeStatus::Finished);
    EXPECT_TRUE(
        std::equal(whole->Bytes().begin(), whole->Bytes().end(), (*decoder)->Picture().Bytes().begin()));
}

} // namespace
} // namespace codec
