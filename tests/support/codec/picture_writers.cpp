/*
 * Encodes a test image into a complete picture file in memory, with one independent writer per
 * format. PNG, JPEG, GIF and TIFF go through their libraries, whose output is collected in a byte
 * vector, while TGA, PCX, PIC and BMP are laid out by hand, low byte first. Pixels arrive as
 * palette indexes at 8 bits and otherwise as blue, green, red triples, so formats that store red
 * first need a swap. Row 0 is the top row, and formats stored bottom up walk the rows backwards.
 * An empty vector means that the depth does not suit the format or that a library reported a
 * failure.
 */
#include "tests/support/codec/picture_writers.h"

#include <cstdio>
#include <gif_lib.h>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace codec::fixtures {
namespace {

// Low byte first, so 0x1234 becomes 34 12. Bits above the sixteenth are dropped.
void PutU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// The pixel at (x, y) as blue, green, red, whatever the depth.
RgbQuad ColourAt(const TestImage& image, int x, int y) {
    const uint8_t* row = image.Row(y);
    if (image.bitCount == 8)
        return image.table[row[x]];
    return RgbQuad{row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
}

struct PngOutput {
    std::vector<uint8_t> bytes;
};

} // namespace

std::vector<uint8_t> WritePng(const TestImage& image, Interlace interlace) {
    PngOutput output;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, which frees both structs and discards
    // whatever was written so far.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // libpng delivers the file in many small pieces, each appended in turn. The flush callback is
    // empty because the bytes are already in their final place.
    png_set_write_fn(
        png, &output,
        [](png_structp p, png_bytep data, size_t length) {
            auto* out = static_cast<PngOutput*>(png_get_io_ptr(p));
            out->bytes.insert(out->bytes.end(), data, data + length);
        },
        [](png_structp) {});
    bool indexed = image.bitCount == 8;
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
                 interlace == Interlace::Yes ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    if (indexed) {
        for (int i = 0; i < 256; ++i)
            palette[i] = png_color{image.table[size_t(i)].red, image.table[size_t(i)].green,
                                   image.table[size_t(i)].blue};
        png_set_PLTE(png, info, palette, 256);
    }
    // Writes the chunks that precede the pixels, so the header and palette have to be set by now.
    // The blue-first setting below concerns the pixel data and only has to be in place before the
    // rows.
    png_write_info(png, info);
    if (!indexed)
        png_set_bgr(png);
    std::vector<png_bytep> rows(size_t(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(image.Row(y));
    // Needs all row pointers at once, because with Adam7 it passes over the image several times by
    // itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return output.bytes;
}

namespace {

// Expects rows packed without padding, width times components bytes each. Fatal errors go to
// libjpeg's standard handler, which ends the process, so there is no failure result to test for.
std::vector<uint8_t> CompressJpeg(int width, int height, int components, J_COLOR_SPACE space,
                                  const std::vector<uint8_t>& samples, int quality, bool progressive) {
    jpeg_compress_struct compress{};
    jpeg_error_mgr errors{};
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates and enlarges this buffer itself. The pointer and size are final only
    // after jpeg_finish_compress, and releasing the memory is left to the caller.
    jpeg_mem_dest(&compress, &buffer, &size);
    compress.image_width = JDIMENSION(width);
    compress.image_height = JDIMENSION(height);
    compress.input_components = components;
    compress.in_color_space = space;
    // Derives the file's settings from the input colour space, which must therefore be set before.
    // Quality and progression come after, since this call would reset them.
    jpeg_set_defaults(&compress);
    jpeg_set_quality(&compress, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&compress);
    jpeg_start_compress(&compress, TRUE);
    while (compress.next_scanline < compress.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(compress.next_scanline) * size_t(width) *
                                                                 size_t(components));
        jpeg_write_scanlines(&compress, &row, 1);
    }
    jpeg_finish_compress(&compress);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&compress);
    // Destroying the compressor does not release the output buffer, so it is freed here, after the
    // copy.
    std::free(buffer);
    return bytes;
}

} // namespace

std::vector<uint8_t> WriteJpeg(const TestImage& image, int quality, bool progressive) {
    // The palette indexes are stored directly as grey levels and the colour table is ignored, so
    // the result matches the image's colours only for a grey ramp.
    if (image.bitCount == 8)
        return CompressJpeg(image.width, image.height, 1, JCS_GRAYSCALE, image.pixels, quality, progressive);
    // JCS_EXT_BGR, a libjpeg-turbo extension, accepts blue-first triples, so no swapped copy is
    // needed.
    return CompressJpeg(image.width, image.height, 3, JCS_EXT_BGR, image.pixels, quality, progressive);
}

// Each ink is the complement of its colour and black stays 0: pure red (255, 0, 0) becomes 0, 255,
// 255, 0. Unlike WriteJpeg, indexed images are looked up in their table here.
std::vector<uint8_t> WriteJpegCmyk(const TestImage& image) {
    std::vector<uint8_t> samples;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            RgbQuad colour = ColourAt(image, x, y);
            samples.push_back(uint8_t(255 - colour.red));
            samples.push_back(uint8_t(255 - colour.green));
            samples.push_back(uint8_t(255 - colour.blue));
            samples.push_back(0);
        }
    }
    return CompressJpeg(image.width, image.height, 4, JCS_CMYK, samples, 95, false);
}

std::vector<uint8_t> WriteGif(const TestImage& image, Interlace interlace) {
    // GIF stores palette indexes only, so deeper images are turned down.
    if (image.bitCount != 8)
        return {};
    std::vector<uint8_t> bytes;
    int error = 0;
    // The callback returns the full length because giflib takes a shorter count as a write error.
    GifFileType* gif = EGifOpen(
        &bytes,
        [](GifFileType* file, const GifByteType* data, int length) {
            auto* out = static_cast<std::vector<uint8_t>*>(file->UserData);
            out->insert(out->end(), data, data + length);
            return length;
        },
        &error);
    if (!gif)
        return {};
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = GifColorType{image.table[size_t(i)].red, image.table[size_t(i)].green,
                                  image.table[size_t(i)].blue};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    // Must precede the screen descriptor, since the version stamp is written together with it.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map);
    bool interlaced = interlace == Interlace::Yes;
    // The null colour map makes the image use the global one. The interlace flag only marks the
    // file: giflib does not reorder rows, so the loops below have to supply them in the matching
    // order.
    EGifPutImageDesc(gif, 0, 0, image.width, image.height, interlaced, nullptr);
    std::vector<GifPixelType> line(size_t(image.width));
    // giflib wants a writable line and masks the pixels in place, so each row is copied and the
    // image stays untouched.
    auto putRow = [&](int y) {
        std::memcpy(line.data(), image.Row(y), line.size());
        EGifPutLine(gif, line.data(), image.width);
    };
    if (interlaced) {
        // The four GIF passes together visit each row once. With height 10 the order is 0 8, then
        // 4, then 2 6, then 1 3 5 7 9.
        const int start[4] = {0, 4, 2, 1};
        const int step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < image.height; y += step[pass])
                putRow(y);
    } else {
        for (int y = 0; y < image.height; ++y)
            putRow(y);
    }
    // Closing writes the trailer and releases the encoder, so the bytes are complete only after
    // it. The screen descriptor took its own copy of the map, which is why ours is freed
    // separately.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return bytes;
}

namespace {

// A file in memory with a read and write position. libtiff needs one that can seek, because it
// goes back to fill in offsets once it knows them.
struct TiffBuffer {
    std::vector<uint8_t> bytes;
    uint64_t position = 0;
};

// Returns a short count near the end and 0 at or past it: with 10 bytes and position 8, a request
// for 4 yields 2.
tmsize_t TiffRead(thandle_t handle, void* buffer, tmsize_t count) {
    auto* out = static_cast<TiffBuffer*>(handle);
    if (out->position >= out->bytes.size())
        return 0;
    size_t n = std::min<size_t>(size_t(count), out->bytes.size() - size_t(out->position));
    std::memcpy(buffer, out->bytes.data() + out->position, n);
    out->position += n;
    return tmsize_t(n);
}
// Overwrites what lies at the position and grows the buffer only when the write reaches past its
// end, so patching an offset keeps the size. A gap left by an earlier seek is filled with zeros.
tmsize_t TiffWrite(thandle_t handle, void* buffer, tmsize_t count) {
    auto* out = static_cast<TiffBuffer*>(handle);
    size_t end = size_t(out->position) + size_t(count);
    if (out->bytes.size() < end)
        out->bytes.resize(end);
    std::memcpy(out->bytes.data() + out->position, buffer, size_t(count));
    out->position = end;
    return count;
}
// The offset is unsigned, so a backward seek arrives as a wrapped value, and the 64-bit addition
// wraps again to the right position. Seeking past the end is allowed and does not grow the buffer
// by itself.
toff_t TiffSeek(thandle_t handle, toff_t offset, int whence) {
    auto* out = static_cast<TiffBuffer*>(handle);
    uint64_t base = whence == SEEK_CUR ? out->position : whence == SEEK_END ? out->bytes.size() : 0;
    out->position = base + offset;
    return out->position;
}
// Nothing to release, since the buffer belongs to WriteTiff and is still read after the close.
int TiffClose(thandle_t) {
    return 0;
}
toff_t TiffSize(thandle_t handle) {
    return static_cast<TiffBuffer*>(handle)->bytes.size();
}
// Returning 0 says that mapping is not available, so libtiff falls back on the read callback.
int TiffMap(thandle_t, void**, toff_t*) {
    return 0;
}
void TiffUnmap(thandle_t, void*, toff_t) {}

} // namespace

std::vector<uint8_t> WriteTiff(const TestImage& image, TiffCompression compression) {
    TiffBuffer buffer;
    TIFF* tiff = TIFFClientOpen("fixture", "w", &buffer, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize,
                                TiffMap, TiffUnmap);
    if (!tiff)
        return {};
    bool indexed = image.bitCount == 8;
    // The tags describe how the rows are laid out and compressed, so they are all set before the
    // first scanline is written.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(image.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(image.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(indexed ? 1 : 3));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, indexed ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION,
                 compression == TiffCompression::Lzw        ? COMPRESSION_LZW
                 : compression == TiffCompression::PackBits ? COMPRESSION_PACKBITS
                                                            : COMPRESSION_NONE);
    // Strips of four rows, so a height of 10 gives strips of 4, 4 and 2 rows.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(4));
    std::vector<uint16_t> red(256), green(256), blue(256);
    if (indexed) {
        for (int i = 0; i < 256; ++i) {
            // TIFF colour maps hold 16-bit values. Multiplying by 257 repeats the byte in both
            // halves, so 255 becomes 65535 and 128 becomes 0x8080.
            red[size_t(i)] = uint16_t(image.table[size_t(i)].red * 257);
            green[size_t(i)] = uint16_t(image.table[size_t(i)].green * 257);
            blue[size_t(i)] = uint16_t(image.table[size_t(i)].blue * 257);
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    std::vector<uint8_t> line(size_t(image.width) * size_t(indexed ? 1 : 3));
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.Row(y);
        if (indexed) {
            std::memcpy(line.data(), row, line.size());
        } else {
            for (int x = 0; x < image.width; ++x) {
                // TIFF stores red first, so the outer two samples change places.
                line[size_t(3 * x)] = row[3 * x + 2];
                line[size_t(3 * x + 1)] = row[3 * x + 1];
                line[size_t(3 * x + 2)] = row[3 * x];
            }
        }
        TIFFWriteScanline(tiff, line.data(), uint32_t(y), 0);
    }
    // Writes the last strip and the directory through the callbacks, so the buffer is a complete
    // file only from here on.
    TIFFClose(tiff);
    return buffer.bytes;
}

std::vector<uint8_t> WriteTga(const TestImage& image, TgaEncoding encoding, RowOrder order) {
    bool indexed = image.bitCount == 8;
    bool rle = encoding == TgaEncoding::RunLength;
    std::vector<uint8_t> out;
    out.push_back(0);
    out.push_back(indexed ? 1 : 0);
    // Image type 1 is indexed and 2 is true colour, and adding 8 selects the run-length form,
    // giving 9 or 10.
    out.push_back(uint8_t((indexed ? 1 : 2) + (rle ? 8 : 0)));
    PutU16(out, 0);
    PutU16(out, indexed ? 256 : 0);
    out.push_back(indexed ? 24 : 0);
    PutU16(out, 0);
    PutU16(out, 0);
    PutU16(out, uint32_t(image.width));
    PutU16(out, uint32_t(image.height));
    out.push_back(uint8_t(image.bitCount));
    // Bit 0x20 tells a reader that the first stored row is the top one. It has to agree with the
    // row order chosen in the loop below.
    out.push_back(order == RowOrder::TopFirst ? 0x20 : 0x00);
    if (indexed) {
        for (const RgbQuad& entry : image.table) {
            out.push_back(entry.blue);
            out.push_back(entry.green);
            out.push_back(entry.red);
        }
    }
    const size_t bytes = size_t(image.BytesPerPixel());
    for (int stored = 0; stored < image.height; ++stored) {
        // Maps the position in the file to an image row: with height 3 and the bottom row first,
        // stored row 0 is row 2.
        int y = order == RowOrder::TopFirst ? stored : image.height - 1 - stored;
        const uint8_t* row = image.Row(y);
        if (!rle) {
            out.insert(out.end(), row, row + size_t(image.width) * bytes);
            continue;
        }
        // Runs of equal pixels become repeat packets, everything else raw packets; packets stay
        // within a row.
        int x = 0;
        while (x < image.width) {
            int run = 1;
            while (x + run < image.width && run < 128 &&
                   std::memcmp(row + size_t(x) * bytes, row + size_t(x + run) * bytes, bytes) == 0)
                ++run;
            if (run >= 2) {
                // The high bit marks a repeat packet and the low seven bits hold the count less
                // one, so the limit of 128 pixels becomes 0xFF. One pixel follows, whatever the
                // count.
                out.push_back(uint8_t(0x80 | (run - 1)));
                out.insert(out.end(), row + size_t(x) * bytes, row + size_t(x + 1) * bytes);
                x += run;
                continue;
            }
            // Neighbours are compared in pairs, so a raw packet also takes the first pixel of the
            // equal pair that ends it. Pixels 7 8 8 at the end of a row become 01 07 08 and then
            // 00 08, which still decodes to the same row.
            int raw = 1;
            while (x + raw < image.width && raw < 128 &&
                   std::memcmp(row + size_t(x + raw - 1) * bytes, row + size_t(x + raw) * bytes, bytes) != 0)
                ++raw;
            out.push_back(uint8_t(raw - 1));
            out.insert(out.end(), row + size_t(x) * bytes, row + size_t(x + raw) * bytes);
            x += raw;
        }
    }
    return out;
}

namespace {

// A byte with its top two bits set is a count held in the low six bits, hence the limit of 63.
// Seventy bytes of 5 become FF 05 C7 05. A single byte of 0xC0 or above would itself be read as a
// count, so it gets a count of 1: 0xC5 is written as C1 C5.
void PutPcxRun(std::vector<uint8_t>& out, const uint8_t* bytes, size_t count) {
    size_t i = 0;
    while (i < count) {
        size_t run = 1;
        while (i + run < count && run < 63 && bytes[i + run] == bytes[i])
            ++run;
        if (run > 1 || (bytes[i] & 0xC0) == 0xC0)
            out.push_back(uint8_t(0xC0 | run));
        out.push_back(bytes[i]);
        i += run;
    }
}

} // namespace

std::vector<uint8_t> WritePcx(const TestImage& image) {
    bool indexed = image.bitCount == 8;
    int planes = indexed ? 1 : 3;
    // PCX lines have an even length, so width 5 takes 6 bytes per plane and width 4 stays at 4.
    int bytesPerLine = (image.width + 1) & ~1;
    std::vector<uint8_t> out(128, 0);
    out[0] = 0x0A;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    // The header stores the last column and row, not the size: width 300 is written as 299, bytes
    // 2B 01. The first column and row stay 0 from the initial fill.
    out[8] = uint8_t(image.width - 1);
    out[9] = uint8_t((image.width - 1) >> 8);
    out[10] = uint8_t(image.height - 1);
    out[11] = uint8_t((image.height - 1) >> 8);
    out[65] = uint8_t(planes);
    out[66] = uint8_t(bytesPerLine);
    out[67] = uint8_t(bytesPerLine >> 8);
    out[68] = 1;
    std::vector<uint8_t> line(size_t(bytesPerLine) * size_t(planes));
    for (int y = 0; y < image.height; ++y) {
        // Clears the padding byte of odd widths, which the pixel loop does not reach.
        std::fill(line.begin(), line.end(), 0);
        const uint8_t* row = image.Row(y);
        for (int x = 0; x < image.width; ++x) {
            if (indexed) {
                line[size_t(x)] = row[x];
            } else {
                // The three colours lie in separate planes within a line: all reds, then all
                // greens, then all blues.
                line[size_t(x)] = row[3 * x + 2];
                line[size_t(bytesPerLine + x)] = row[3 * x + 1];
                line[size_t(2 * bytesPerLine + x)] = row[3 * x];
            }
        }
        // Packed one whole line at a time, so a run may pass from one plane into the next but not
        // into the next row.
        PutPcxRun(out, line.data(), line.size());
    }
    if (indexed) {
        // The byte 12 announces the palette, which fills the last 768 bytes of the file, so a
        // reader can find it from the end.
        out.push_back(12);
        for (const RgbQuad& entry : image.table) {
            out.push_back(entry.red);
            out.push_back(entry.green);
            out.push_back(entry.blue);
        }
    }
    return out;
}

// Writes 8-bit images only. When packed, blockBytes must be above 0, since it is the loop's step,
// and small enough for a block's packed and unpacked sizes to fit in 16 bits.
std::vector<uint8_t> WritePic(const TestImage& image, bool packed, int blockBytes) {
    if (image.bitCount != 8)
        return {};
    std::vector<uint8_t> out;
    PutU16(out, 0x1234);
    PutU16(out, uint32_t(image.width));
    PutU16(out, uint32_t(image.height));
    PutU16(out, 0);
    PutU16(out, 0);
    out.push_back(0x08);
    out.push_back(0xFF);
    out.push_back('L');
    PutU16(out, 4);
    PutU16(out, 768);
    for (const RgbQuad& entry : image.table) {
        // Palette levels are stored in six bits, so 255 becomes 63 and the two lowest bits are
        // lost.
        out.push_back(uint8_t(entry.red >> 2));
        out.push_back(uint8_t(entry.green >> 2));
        out.push_back(uint8_t(entry.blue >> 2));
    }
    // The rows, bottom row first.
    std::vector<uint8_t> rows;
    for (int y = image.height - 1; y >= 0; --y)
        rows.insert(rows.end(), image.Row(y), image.Row(y) + image.width);
    if (!packed) {
        // A block count of 0 says that the rows follow unpacked.
        PutU16(out, 0);
        out.insert(out.end(), rows.begin(), rows.end());
        return out;
    }
    std::vector<std::vector<uint8_t>> blocks;
    // Blocks are cut by byte count, regardless of rows: 40 bytes with a block size of 16 give 16,
    // 16 and 8. Runs may cross rows but end with their block.
    for (size_t start = 0; start < rows.size(); start += size_t(blockBytes)) {
        size_t end = std::min(rows.size(), start + size_t(blockBytes));
        // The marker is a value the block does not use when there is one.
        bool used[256] = {};
        for (size_t i = start; i < end; ++i)
            used[rows[i]] = true;
        // If the block uses all of 0 to 254, the search stops at 255 even when that value occurs
        // as well. The packing below copes with this by escaping the marker's own value.
        uint8_t marker = 0;
        while (marker < 255 && used[marker])
            ++marker;
        std::vector<uint8_t> data;
        size_t i = start;
        while (i < end) {
            size_t run = 1;
            while (i + run < end && rows[i + run] == rows[i] && run < 65535)
                ++run;
            // A packed run takes at least three bytes, so it pays from four equal bytes on. With
            // marker 0, six 9s become 00 06 09 while three stay as they are. The marker's own
            // value is packed even when single, or it would be read as the start of a run.
            if (run >= 4 || rows[i] == marker) {
                data.push_back(marker);
                if (run < 256) {
                    data.push_back(uint8_t(run));
                } else {
                    // A run is at least 1 long, so a length byte of 0 is free to announce a 16-bit
                    // length: 300 is written as 00 2C 01.
                    data.push_back(0);
                    PutU16(data, uint32_t(run));
                }
                data.push_back(rows[i]);
                i += run;
            } else {
                data.push_back(rows[i]);
                ++i;
            }
        }
        std::vector<uint8_t> block;
        // The packed size includes the block's own five header bytes: two 16-bit sizes and the
        // marker.
        PutU16(block, uint32_t(data.size() + 5));
        PutU16(block, uint32_t(end - start));
        block.push_back(marker);
        block.insert(block.end(), data.begin(), data.end());
        blocks.push_back(std::move(block));
    }
    // The count stands before the blocks, which is why they are collected first.
    PutU16(out, uint32_t(blocks.size()));
    for (const auto& block : blocks)
        out.insert(out.end(), block.begin(), block.end());
    return out;
}

std::vector<uint8_t> WriteBmp(const TestImage& image) {
    bool indexed = image.bitCount == 8;
    // BMP rows are padded to a multiple of four bytes: width 5 at 3 bytes per pixel is 15 bytes,
    // stored as 16.
    uint32_t stride = (uint32_t(image.width) * uint32_t(image.BytesPerPixel()) + 3) & ~3u;
    // The pixels start after the 14-byte file header, the 40-byte info header and, for indexed
    // images, 256 palette entries of 4 bytes.
    uint32_t offset = 14 + 40 + (indexed ? 1024 : 0);
    uint32_t size = offset + stride * uint32_t(image.height);
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutU32(out, size);
    PutU32(out, 0);
    PutU32(out, offset);
    PutU32(out, 40);
    PutU32(out, uint32_t(image.width));
    // A positive height means that the bottom row is stored first, which the row loop below
    // follows.
    PutU32(out, uint32_t(image.height));
    PutU16(out, 1);
    PutU16(out, uint32_t(image.bitCount));
    PutU32(out, 0);
    PutU32(out, stride * uint32_t(image.height));
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, indexed ? 256 : 0);
    PutU32(out, 0);
    if (indexed) {
        for (const RgbQuad& entry : image.table) {
            out.push_back(entry.blue);
            out.push_back(entry.green);
            out.push_back(entry.red);
            out.push_back(0);
        }
    }
    for (int y = image.height - 1; y >= 0; --y) {
        size_t start = out.size();
        out.insert(out.end(), image.Row(y),
                   image.Row(y) + size_t(image.width) * size_t(image.BytesPerPixel()));
        // Extends the row to the full stride with zeros, which keeps the total equal to the size
        // already written in the header.
        out.resize(start + stride, 0);
    }
    return out;
}

} // namespace codec::fixtures
