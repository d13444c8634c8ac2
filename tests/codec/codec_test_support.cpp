/*
 * Builds the fixture list that the codec tests loop over and checks a decoded frame against the
 * picture its file was written from. Each fixture pairs encoded bytes with the expected pixels,
 * format code, row order and allowed channel difference. The frame check works from the outside
 * in: header and exact size first, then the colour table, then the rows, so the later steps can
 * index the raw bytes.
 */
#include "tests/codec/codec_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace codec::testing {

using namespace fixtures;

std::vector<RgbQuad> PicTable(const std::vector<RgbQuad>& table) {
    std::vector<RgbQuad> result;
    for (const RgbQuad& entry : table) {
        // Dropping two bits and scaling by 255/63 maps the top level back to full: 255 becomes 63
        // and then 255 again, while 200 becomes 50 and then 12750 / 63 = 202.
        auto widen = [](uint8_t v) { return uint8_t((v >> 2) * 255 / 63); };
        result.push_back(RgbQuad{widen(entry.blue), widen(entry.green), widen(entry.red), 0});
    }
    return result;
}

const std::vector<FixtureFile>& AllFixtures() {
    // The list is built on the first call and kept for the life of the program, so the returned
    // reference and its elements stay valid between tests.
    static const std::vector<FixtureFile> files = [] {
        // A row of 13 pixels takes 39 bytes, so the decoded frame needs one padding byte per row,
        // and the frame check covers it.
        TestImage colour = Gradient24(13, 9);
        TestImage indexed = Stripes8(11, 7, 6);
        TestImage smooth = PhotoLike(24, 16, 7);
        TestImage grey = Grey8(16, 16);
        TestImage picExpected = indexed;
        picExpected.table = PicTable(indexed.table);
        // The last two values are whether the file stores its top row first and the tolerance.
        // Only the JPEG entries allow a difference; the rest must match exactly.
        std::vector<FixtureFile> list = {
            {"png_palette", WritePng(indexed), indexed, kFormatPng, true, 0},
            {"png_rgb", WritePng(colour), colour, kFormatPng, true, 0},
            {"png_interlaced", WritePng(colour, Interlace::Yes), colour, kFormatPngInterlaced, true, 0},
            {"jpeg_rgb", WriteJpeg(smooth, 95), smooth, kFormatJpeg, true, 40},
            {"jpeg_grey", WriteJpeg(grey, 95), grey, kFormatJpeg, true, 8},
            {"jpeg_progressive", WriteJpeg(smooth, 95, true), smooth, kFormatJpegProgressive, true, 40},
            {"gif", WriteGif(indexed), indexed, kFormatGif, true, 0},
            {"gif_interlaced", WriteGif(Stripes8(9, 21, 200), Interlace::Yes), Stripes8(9, 21, 200),
             kFormatGifInterlaced, true, 0},
            {"tiff_palette", WriteTiff(indexed), indexed, kFormatTiff, true, 0},
            {"tiff_palette_lzw", WriteTiff(indexed, TiffCompression::Lzw), indexed, kFormatTiffLzw, true, 0},
            {"tiff_rgb", WriteTiff(colour), colour, kFormatTiff, true, 0},
            {"tiff_rgb_packbits", WriteTiff(colour, TiffCompression::PackBits), colour, kFormatTiff, true, 0},
            {"tga_plain_rgb", WriteTga(colour, TgaEncoding::Plain), colour, kFormatTga, false, 0},
            {"tga_rle_mapped", WriteTga(indexed, TgaEncoding::RunLength), indexed, kFormatTgaRle, false, 0},
            {"tga_rle_rgb_top_first", WriteTga(colour, TgaEncoding::RunLength, RowOrder::TopFirst), colour,
             kFormatTgaRle, true, 0},
            {"pcx_256", WritePcx(indexed), indexed, kFormatPcx, true, 0},
            {"pcx_rgb", WritePcx(colour), colour, kFormatPcx, true, 0},
            {"pic_packed", WritePic(indexed, true, 16), picExpected, kFormatPic, false, 0},
            {"pic_plain", WritePic(indexed, false), picExpected, kFormatPicPlain, false, 0},
            {"bmp_8", WriteBmp(indexed), indexed, kFormatBmp, false, 0},
            {"bmp_24", WriteBmp(colour), colour, kFormatBmp, false, 0},
        };
        return list;
    }();
    return files;
}

// A failed ASSERT leaves only this function, so the caller carries on with its next fixture.
void ExpectFrameMatches(const Frame& frame, const TestImage& expected, int tolerance) {
    ASSERT_FALSE(frame.Empty());
    BitmapInfoHeader header = frame.Header();
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, expected.width);
    EXPECT_EQ(header.biHeight, expected.height);
    EXPECT_EQ(header.biPlanes, 1);
    ASSERT_EQ(header.biBitCount, expected.bitCount);
    EXPECT_EQ(header.biCompression, 0u);
    // Rows are rounded up to a multiple of four bytes: for 13 pixels at 24 bits, 39 + 3 = 42, and
    // clearing the low two bits gives 40.
    const size_t stride = (size_t(expected.width) * size_t(expected.bitCount / 8) + 3) & ~size_t{3};
    EXPECT_EQ(header.biSizeImage, stride * size_t(expected.height));
    // An 8-bit frame carries all 256 table entries however few the picture uses: 40 + 256 * 4 =
    // 1064.
    const size_t rowsOffset = expected.bitCount == 8 ? 1064 : 40;
    // This has to be fatal, because the loops below read the raw bytes at offsets computed from
    // this size.
    ASSERT_EQ(frame.Bytes().size(), rowsOffset + stride * size_t(expected.height));

    const uint8_t* bytes = frame.Bytes().data();
    if (expected.bitCount == 8) {
        // Only the entries that the expected picture defines are compared; the rest of the 256 are
        // not looked at.
        for (size_t i = 0; i < expected.table.size(); ++i) {
            RgbQuad entry;
            std::memcpy(&entry, bytes + 40 + 4 * i, 4);
            if (!(entry == expected.table[i])) {
                ADD_FAILURE() << "colour table entry " << i << " is " << int(entry.red) << ","
                              << int(entry.green) << "," << int(entry.blue);
                return;
            }
        }
    }
    const int pixelBytes = expected.bitCount / 8;
    // The largest difference is gathered over the whole picture, so lossy damage gives one failure
    // with its size instead of one per byte.
    int worst = 0;
    for (int y = 0; y < expected.height; ++y) {
        // Rows are stored bottom row first.
        const uint8_t* stored = bytes + rowsOffset + size_t(expected.height - 1 - y) * stride;
        const uint8_t* want = expected.Row(y);
        for (int i = 0; i < expected.width * pixelBytes; ++i)
            worst = std::max(worst, std::abs(int(stored[i]) - int(want[i])));
        for (size_t i = size_t(expected.width * pixelBytes); i < stride; ++i)
            EXPECT_EQ(stored[i], 0) << "row padding of row " << y;
    }
    EXPECT_LE(worst, tolerance);
}

} // namespace codec::testing
