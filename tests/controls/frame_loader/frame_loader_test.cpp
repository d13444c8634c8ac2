// The frame loader's synchronous path: picture bytes in memory into a frame block, through
// DecodeBlob, with the codes of a failed decoding and the choice of decoding by format code.

#include "controls/frame_loader/decode_operation.h"
#include "controls/frame_loader/frame_loader.h"
#include "platform/base/global_memory.h"
#include "platform/codec/decoder.h"
#include "platform/codec/dib_layout.h"
#include "tests/support/codec/picture_writers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace controls {
namespace {

using codec::fixtures::Gradient24;
using codec::fixtures::Stripes8;

// Copies the block's contents while the guard holds its lock. The caller gets a vector of its own
// and the lock is gone on return. A block that cannot be locked gives an empty vector, which the
// size checks in the tests then report.
std::vector<uint8_t> BlockBytes(base::HGLOBAL block) {
    base::GlobalLockGuard lock(block);
    if (!lock)
        return {};
    return std::vector<uint8_t>(lock.Bytes(), lock.Bytes() + lock.Size());
}

// The header is copied out with memcpy, so the byte vector need not be aligned for it. Fewer than
// 40 bytes record a failure and give a zeroed header, so nothing is read past the end. EXPECT is
// used because an ASSERT cannot return from a function that has a result.
codec::BitmapInfoHeader HeaderOf(const std::vector<uint8_t>& dib) {
    codec::BitmapInfoHeader header{};
    EXPECT_GE(dib.size(), sizeof(header));
    if (dib.size() >= sizeof(header))
        std::memcpy(&header, dib.data(), sizeof(header));
    return header;
}

struct PictureCase {
    const char* name;
    // Called inside the loop, so a picture is written only when its row runs and a failure in the
    // writer is reported under the row's name.
    std::function<std::vector<uint8_t>()> write;
    int width;
    int height;
    int bitCount;
};

TEST(FrameLoaderDecodeBlob, EveryLibraryPictureFormatBecomesAPackedDib) {
    using namespace codec::fixtures;
    // Most widths need padding, because rows of a DIB fill whole groups of four bytes. At 13
    // pixels and 24 bits a row has 39 bytes of colour and takes 40. At 7 pixels and 8 bits it
    // takes 8.
    const PictureCase cases[] = {
        {"TGA run-length 24", [] { return WriteTga(Gradient24(13, 9), TgaEncoding::RunLength); }, 13, 9, 24},
        {"TGA mapped, top row first",
         [] { return WriteTga(Stripes8(7, 5, 16), TgaEncoding::Plain, RowOrder::TopFirst); }, 7, 5, 8},
        {"PIC packed", [] { return WritePic(Stripes8(11, 7, 8), true); }, 11, 7, 8},
        {"GIF interlaced", [] { return WriteGif(Stripes8(11, 7, 200), Interlace::Yes); }, 11, 7, 8},
        {"TIFF LZW", [] { return WriteTiff(Gradient24(10, 6), TiffCompression::Lzw); }, 10, 6, 24},
        {"PNG palette", [] { return WritePng(Stripes8(9, 4, 5)); }, 9, 4, 8},
        {"JPEG baseline", [] { return WriteJpeg(Gradient24(16, 8)); }, 16, 8, 24},
        {"JPEG progressive", [] { return WriteJpeg(Gradient24(16, 8), 90, true); }, 16, 8, 24},
        {"PCX 24", [] { return WritePcx(Gradient24(5, 3)); }, 5, 3, 24},
    };
    for (const PictureCase& row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> file = row.write();
        ASSERT_FALSE(file.empty());
        base::Result<base::GlobalBlock> frame = DecodePictureBlob(file);
        // ASSERT rather than EXPECT, since reading the frame below needs a successful result. A
        // failure here ends the whole test, so later rows do not run.
        ASSERT_TRUE(frame.Ok()) << std::hex << frame.Error();
        std::vector<uint8_t> dib = BlockBytes(frame->Get());
        codec::BitmapInfoHeader header = HeaderOf(dib);
        EXPECT_EQ(header.biSize, 40u);
        EXPECT_EQ(header.biWidth, row.width);
        EXPECT_EQ(header.biHeight, row.height) << "rows bottom row first, height positive";
        EXPECT_EQ(header.biBitCount, row.bitCount);
        // An 8-bit frame must carry a full table of 256 four-byte entries, however few colours the
        // picture uses; a 24-bit frame carries none.
        size_t colours = row.bitCount == 8 ? 256 : 0;
        uint64_t rowBytes = codec::DibRowBytes(row.bitCount, row.width);
        EXPECT_EQ(header.biSizeImage, rowBytes * uint64_t(row.height));
        // Header, table and rows follow each other without gaps. The 13 by 9 TGA gives 40 + 0 + 40
        // * 9 = 400 bytes, and the 7 by 5 one gives 40 + 1024 + 8 * 5 = 1104.
        EXPECT_EQ(dib.size(), 40 + colours * 4 + rowBytes * uint64_t(row.height));
        // The frame is the picture as the codecs decode it, table and rows.
        base::Result<codec::Frame> reference = codec::DecodePicture(file);
        ASSERT_TRUE(reference.Ok());
        EXPECT_TRUE(std::equal(dib.begin(), dib.end(), reference->Bytes().begin(), reference->Bytes().end()));
    }
}

TEST(FrameLoaderDecodeBlob, FailuresGiveTheLoadersCodesAndLeaveNothingAllocated) {
    std::vector<uint8_t> png = codec::fixtures::WritePng(Gradient24(20, 20));
    // Half of the file keeps the PNG signature, so the format is still recognised and the failure
    // has to come from the missing data.
    std::vector<uint8_t> cutPng(png.begin(), png.begin() + png.size() / 2);
    std::vector<uint8_t> corruptPng = png;
    // The first 60 bytes stay whole, and with them the 8-byte signature and the 25-byte header
    // chunk, as do the last 12, the length of the closing chunk. The damage therefore lies in
    // between. XOR with a nonzero value changes each byte it touches.
    for (size_t index = 60; index < corruptPng.size() - 12; ++index)
        corruptPng[index] ^= 0x5A;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        base::HRESULT expected;
    } cases[] = {
        {"no bytes", {}, kLoadInvalidPicture},
        {"not a picture", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, kLoadInvalidPicture},
        {"cut short", cutPng, kLoadInvalidPicture},
        {"corrupt data", corruptPng, kLoadInvalidPicture},
        {"CMYK JPEG, 32 bits", codec::fixtures::WriteJpegCmyk(Gradient24(8, 8)), kLoadUnsupportedDepth},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Counted afresh for each row, just before the decoding, so that only blocks made by this
        // call can change the number.
        size_t blocks = base::GlobalBlockCount();
        base::Result<base::GlobalBlock> frame = DecodePictureBlob(row.bytes);
        EXPECT_EQ(frame.Error(), row.expected);
        // The failed result is still alive here, so a block held by it would be counted as well as
        // one that leaked.
        EXPECT_EQ(base::GlobalBlockCount(), blocks);
    }
}

TEST(FrameLoaderDecodeBlob, TheLoaderKeepsItsNoticeAndIsSpentAfterwards) {
    std::vector<uint8_t> gif = codec::fixtures::WriteGif(Stripes8(6, 6, 4));
    base::Result<std::unique_ptr<FrameLoader>> loader = FrameLoader::InitFrameLoader(3, LoadKind::Frame);
    ASSERT_TRUE(loader.Ok());
    // The first star opens the result and the second the unique_ptr. The reference is good only
    // while the loader variable lives.
    FrameLoader& frameLoader = **loader;
    EXPECT_EQ(frameLoader.State(), LoaderState::NotStarted);
    base::Result<base::GlobalBlock> frame = frameLoader.DecodeBlob(gif);
    ASSERT_TRUE(frame.Ok());
    // The whole picture arrives in one piece, so the total and the chunk are both the size of the
    // input.
    EXPECT_EQ(frameLoader.Notice().total, gif.size());
    EXPECT_EQ(frameLoader.Notice().chunk, gif.size());
    EXPECT_EQ(frameLoader.Notice().frameIndex, 3);
    EXPECT_EQ(frameLoader.Notice().kind, LoadKind::Frame);
    // The block now belongs to the returned frame. A handle left in the notice would give it two
    // owners.
    EXPECT_EQ(frameLoader.Notice().data, 0u) << "the picture went to the caller";
    EXPECT_TRUE(frameLoader.Decoded());
    EXPECT_EQ(frameLoader.Colours(), 256);
    EXPECT_EQ(frameLoader.Consumed(), gif.size());
    EXPECT_EQ(frameLoader.LastResult(), base::S_OK);
    // A decoded loader does nothing more.
    frameLoader.DecodeStep();
    // The extra step must neither decode again nor turn the earlier success into an error.
    EXPECT_EQ(frameLoader.LastResult(), base::S_OK);
    EXPECT_TRUE(frame->Get() != 0);
    // The caller's bytes are untouched.
    EXPECT_EQ(gif, codec::fixtures::WriteGif(Stripes8(6, 6, 4)));
}

// The sixteenth is one of area: 64 by 32 is 2048 pixels, and 16 by 8 is 128, so each side shrinks
// to a quarter. The PNG row accepts the same setting without an error and keeps its full size.
TEST(FrameLoaderDecodeBlob, ThumbnailsReduceJpegsOnly) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int width;
        int height;
    } cases[] = {
        {"baseline JPEG", codec::fixtures::WriteJpeg(Gradient24(64, 32)), 16, 8},
        {"progressive JPEG", codec::fixtures::WriteJpeg(Gradient24(64, 32), 90, true), 16, 8},
        {"PNG", codec::fixtures::WritePng(Gradient24(64, 32)), 64, 32},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row needs a new loader, because one that has decoded does no further work. The
        // thumbnail size is set before DecodeBlob, which decodes at once.
        base::Result<std::unique_ptr<FrameLoader>> loader = FrameLoader::InitFrameLoader(0, LoadKind::Frame);
        ASSERT_TRUE(loader.Ok());
        (*loader)->SetLoaderThumbnail(codec::Thumbnail::Sixteenth);
        base::Result<base::GlobalBlock> frame = (*loader)->DecodeBlob(row.bytes);
        ASSERT_TRUE(frame.Ok());
        codec::BitmapInfoHeader header = HeaderOf(BlockBytes(frame->Get()));
        EXPECT_EQ(header.biWidth, row.width);
        EXPECT_EQ(header.biHeight, row.height);
    }
}

TEST(FrameLoaderDecodeOperation, TheFormatCodeChoosesTheDecoding) {
    const struct {
        const char* code;
        DecodeOperation operation;
        // True for both JPEG operations, and so not the same question as which operation is
        // chosen.
        bool scales;
    } cases[] = {
        {"JPGE", DecodeOperation::Jpeg, true},
        {"PC2E", DecodeOperation::Jpeg, true},
        {"JPEG", DecodeOperation::Jpeg, true},
        {"PC2J", DecodeOperation::Jpeg, true},
        {"PICJ", DecodeOperation::Jpeg, true},
        {"TIFJ", DecodeOperation::Jpeg, true},
        {"PJPG", DecodeOperation::ProgressiveJpeg, true},
        {"GIFI", DecodeOperation::General, false},
        {"TIFL", DecodeOperation::General, false},
        {"PNGN", DecodeOperation::General, false},
        {"TGAR", DecodeOperation::General, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.code);
        // Starts at zero because the loop only ORs bytes in. The first letter goes to the lowest
        // byte, so "JPGE" becomes 0x4547504A. The cast to uint8_t keeps a negative char from
        // spreading its sign into the higher bytes.
        codec::FormatCode code{};
        for (int index = 0; index < 4; ++index)
            code.value |= uint32_t(uint8_t(row.code[index])) << (8 * index);
        DecodeChoice choice = ChooseDecodeOperation(code);
        EXPECT_EQ(choice.operation, row.operation);
        EXPECT_EQ(choice.scalesToThumbnail, row.scales);
        // The same request for a quarter goes in for each row. It must come through where the
        // choice scales and turn into None where it does not.
        EXPECT_EQ(DecodeOptionsFor(choice, codec::Thumbnail::Quarter).thumbnail,
                  row.scales ? codec::Thumbnail::Quarter : codec::Thumbnail::None);
    }
}

} // namespace
} // namespace controls
