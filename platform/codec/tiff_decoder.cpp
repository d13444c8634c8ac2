// TIFF through libtiff, reading from memory. libtiff cannot stop and resume, so each attempt
// opens the data from the first byte (RestartingBackend). One-sample pictures of up to 8 bits
// in strips (palette, grey, bilevel) become 8-bit frames with their table; everything else is
// read through libtiff's RGBA reader (which also handles YCbCr, JPEG-in-TIFF and the
// orientation tag) into 24-bit BGR.

#include "platform/codec/bytes.h"
#include "platform/codec/formats.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace codec {
namespace {

// libtiff's own allocations (strip buffers, tag arrays) are capped, so a small file cannot make it
// ask for gigabytes.
constexpr tmsize_t kMaxLibraryAllocation = tmsize_t{256} << 20;

// The read cursor the libtiff callbacks below share through their handle. It lives on the stack of
// DecodeFromStart and is declared there before the TIFF pointer, so it is still alive when the
// file is closed. `ranOut` is never reset within an attempt.
struct TiffInput {
    std::span<const uint8_t> data;
    uint64_t position = 0;
    // libtiff asked for bytes beyond the data. It repairs a lot silently (a colour map it cannot
    // read becomes a grey ramp), so any such read marks the data as cut short.
    bool ranOut = false;
};

// Gives libtiff what is there and reports the shorter count instead of failing. With 100 bytes of
// data, position 96 and count 8, it sets `ranOut`, copies 4 bytes and returns 4.
tmsize_t ReadTiffBytes(thandle_t handle, void* buffer, tmsize_t count) {
    auto* input = static_cast<TiffInput*>(handle);
    if (count <= 0)
        return 0;
    // SeekTiff may leave the position beyond the end, so that case is tested first; otherwise the
    // subtraction would wrap to a huge number and the shortage would go unnoticed.
    if (input->position >= input->data.size() || uint64_t(count) > input->data.size() - input->position)
        input->ranOut = true;
    if (input->position >= input->data.size())
        return 0;
    uint64_t available = input->data.size() - input->position;
    uint64_t wanted = std::min<uint64_t>(uint64_t(count), available);
    std::memcpy(buffer, input->data.data() + input->position, size_t(wanted));
    input->position += wanted;
    return tmsize_t(wanted);
}

tmsize_t WriteTiffBytes(thandle_t, void*, tmsize_t) {
    return 0;
}

// Any `whence` other than SEEK_CUR and SEEK_END counts from the start. A sum that wraps past 64
// bits returns -1 and leaves the position alone. A target past the end is accepted, and the next
// read from there returns 0 and sets `ranOut`.
toff_t SeekTiff(thandle_t handle, toff_t offset, int whence) {
    auto* input = static_cast<TiffInput*>(handle);
    uint64_t base = whence == SEEK_CUR ? input->position : whence == SEEK_END ? input->data.size() : 0;
    uint64_t target = base + offset;
    if (target < base)
        return toff_t(-1);
    input->position = target;
    return target;
}

int CloseTiff(thandle_t) {
    return 0;
}
toff_t TiffSize(thandle_t handle) {
    return static_cast<TiffInput*>(handle)->data.size();
}
// Returning 0 tells libtiff that no mapping is available. Its accesses then go through
// ReadTiffBytes, which is the only place that notices missing data.
int MapTiff(thandle_t, void**, toff_t*) {
    return 0;
}
void UnmapTiff(thandle_t, void*, toff_t) {}
// A nonzero result tells libtiff the message has been dealt with, so its global handlers do not
// print it.
int QuietTiff(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
struct OptionsFreer {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

// Both ProbeTiff and DecodeFromStart decide with this test, so the depth the probe announces
// agrees with the frame that is made. Change the conditions here rather than in one of the
// callers.
bool IsIndexedTiff(uint16_t samples, uint16_t bits, uint16_t photometric, bool tiled, uint16_t planar) {
    return !tiled && samples == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8) &&
           (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK ||
            photometric == PHOTOMETRIC_PALETTE) &&
           planar == PLANARCONFIG_CONTIG;
}

class TiffBackend final : public RestartingBackend {
public:
    explicit TiffBackend(const DecodeOptions& options) : m_maxArea(options.maxArea) {}

private:
    // Opens the data, reads the tags that choose a path, then hands over to ReadIndexed or
    // ReadRgba. The allocation cap and the quiet handlers go into the options before opening,
    // because libtiff already parses the first directory while it opens.
    Attempt DecodeFromStart(std::span<const uint8_t> data, DataComplete, int& rowsDone) override {
        TiffInput input{data};
        std::unique_ptr<TIFFOpenOptions, OptionsFreer> options(TIFFOpenOptionsAlloc());
        if (!options)
            return Attempt::Failed;
        TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxLibraryAllocation);
        TIFFOpenOptionsSetErrorHandlerExtR(options.get(), QuietTiff, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options.get(), QuietTiff, nullptr);
        std::unique_ptr<TIFF, TiffCloser> tiff(
            TIFFClientOpenExt("picture", "rm", &input, ReadTiffBytes, WriteTiffBytes, SeekTiff, CloseTiff,
                              TiffSize, MapTiff, UnmapTiff, options.get()));
        // A failed open is final only if libtiff had all the bytes it asked for; otherwise more
        // data may still make it succeed.
        if (!tiff)
            return input.ranOut ? Attempt::Truncated : Attempt::Failed;
        uint32_t width = 0;
        uint32_t height = 0;
        // The upper limit keeps the casts to int below from turning a size negative.
        if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
            !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) || width == 0 || height == 0 ||
            width > 0x7FFFFFFF || height > 0x7FFFFFFF)
            return Attempt::Failed;
        uint16_t samples = 1;
        uint16_t bits = 1;
        uint16_t photometric = PHOTOMETRIC_MINISWHITE;
        uint16_t planar = PLANARCONFIG_CONTIG;
        TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PLANARCONFIG, &planar);
        // Without the tag the sample count decides: three or more samples are taken as RGB, fewer
        // as grey with 0 as black.
        if (!TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric))
            photometric = samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
        Attempt attempt = IsIndexedTiff(samples, bits, photometric, TIFFIsTiled(tiff.get()), planar)
                              ? ReadIndexed(tiff.get(), int(width), int(height), bits, photometric, rowsDone)
                              : ReadRgba(tiff.get(), int(width), int(height), rowsDone);
        // Missing bytes outweigh even a Finished result, since libtiff may have filled the gap by
        // itself. `rowsDone` keeps whatever the reader set.
        return input.ranOut ? Attempt::Truncated : attempt;
    }

    // Unpacks each scanline to one table index per byte. `rowsDone` moves only after a complete
    // row, so a failure at row y leaves it at y.
    Attempt ReadIndexed(TIFF* tiff, int width, int height, int bits, uint16_t photometric, int& rowsDone) {
        if (!MakeFrame(width, height, 8, m_maxArea))
            return Attempt::Failed;
        if (!FillTable(tiff, bits, photometric))
            return Attempt::Failed;
        tmsize_t lineSize = TIFFScanlineSize(tiff);
        // The loop below reads this many bytes from each line, so a shorter scanline would send it
        // past the buffer. A width of 10 at 4 bits needs (40 + 7) / 8 = 5 bytes.
        if (lineSize <= 0 || uint64_t(lineSize) < (uint64_t(width) * uint64_t(bits) + 7) / 8)
            return Attempt::Failed;
        std::vector<uint8_t> line;
        try {
            line.resize(size_t(lineSize));
        } catch (const std::bad_alloc&) {
            return Attempt::Failed;
        }
        for (int y = 0; y < height; ++y) {
            // Rows are asked for strictly from the top down, as libtiff needs for compressed
            // strips, where a row can be reached only by decoding those before it.
            if (TIFFReadScanline(tiff, line.data(), uint32_t(y), 0) < 0)
                return Attempt::Failed;
            uint8_t* row = m_frame.Row(y);
            int perByte = 8 / bits;
            int mask = (1 << bits) - 1;
            for (int x = 0; x < width; ++x) {
                int byte = line[size_t(x / perByte)];
                // The leftmost pixel sits in the highest bits. At 2 bits, x = 5 falls in byte 1 as
                // its second pixel, so the shift is 8 - 2 * 2 = 4 and the mask 3 keeps bits 5 and
                // 4. At 8 bits the shift is 0.
                int shift = 8 - bits * (x % perByte + 1);
                row[x] = uint8_t((byte >> shift) & mask);
            }
            rowsDone = y + 1;
        }
        return Attempt::Finished;
    }

    // Needs the frame from MakeFrame, whose table it writes. Only the first 1 << bits entries are
    // set, which is enough because the mask in ReadIndexed keeps every index below that.
    bool FillTable(TIFF* tiff, int bits, uint16_t photometric) {
        std::span<RgbQuad> table = m_frame.ColourTable();
        int levels = 1 << bits;
        if (photometric == PHOTOMETRIC_PALETTE) {
            uint16_t* red = nullptr;
            uint16_t* green = nullptr;
            uint16_t* blue = nullptr;
            // The three arrays belong to libtiff and must not be freed here.
            if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
                return false;
            // The map holds 16-bit values; some writers put 8-bit values there, which shows as no
            // entry above 255.
            bool eightBit = true;
            for (int i = 0; i < levels; ++i)
                eightBit = eightBit && red[i] < 256 && green[i] < 256 && blue[i] < 256;
            // A 16-bit entry keeps its high byte, so 0xFF00 becomes 255, while in an 8-bit map 200
            // stays 200. The choice is made for the whole map, so one entry above 255 makes all of
            // them 16-bit.
            int shift = eightBit ? 0 : 8;
            for (int i = 0; i < levels; ++i)
                table[size_t(i)] = RgbQuad{uint8_t(blue[i] >> shift), uint8_t(green[i] >> shift),
                                           uint8_t(red[i] >> shift), 0};
            return true;
        }
        for (int i = 0; i < levels; ++i) {
            // Spreads the levels evenly over 0 to 255. At 2 bits there are 4 levels, so index 1
            // gives 85, or 170 when 0 means white.
            int grey = i * 255 / (levels - 1);
            if (photometric == PHOTOMETRIC_MINISWHITE)
                grey = 255 - grey;
            table[size_t(i)] = RgbQuad{uint8_t(grey), uint8_t(grey), uint8_t(grey), 0};
        }
        return true;
    }

    // Decodes the whole picture in one call, so `rowsDone` jumps to the full height at the end and
    // a failure reports no rows at all.
    Attempt ReadRgba(TIFF* tiff, int width, int height, int& rowsDone) {
        if (!MakeFrame(width, height, 24, m_maxArea))
            return Attempt::Failed;
        std::vector<uint32_t> raster;
        try {
            raster.resize(size_t(width) * size_t(height));
        } catch (const std::bad_alloc&) {
            m_error = kOutOfMemory;
            return Attempt::Failed;
        }
        // The top-left orientation makes raster row 0 the top row; libtiff's plain RGBA call would
        // put the bottom row first. The final 0 tells libtiff to carry on after a decoding error
        // instead of stopping at it.
        if (!TIFFReadRGBAImageOriented(tiff, uint32_t(width), uint32_t(height), raster.data(),
                                       ORIENTATION_TOPLEFT, 0))
            return Attempt::Failed;
        for (int y = 0; y < height; ++y) {
            const uint32_t* source = raster.data() + size_t(y) * size_t(width);
            uint8_t* row = m_frame.Row(y);
            for (int x = 0; x < width; ++x) {
                // The frame stores blue first, and the raster's alpha is dropped.
                row[3 * x] = uint8_t(TIFFGetB(source[x]));
                row[3 * x + 1] = uint8_t(TIFFGetG(source[x]));
                row[3 * x + 2] = uint8_t(TIFFGetR(source[x]));
            }
        }
        rowsDone = height;
        return Attempt::Finished;
    }

    int64_t m_maxArea;
};

// One IFD entry's first value, of type SHORT (3) or LONG (4), in the file's byte order.
struct TiffEntryReader {
    std::span<const uint8_t> data;
    bool bigEndian;
    // There is no bounds check here or in U32, so the caller must have established that the bytes
    // exist.
    uint16_t U16(uint64_t offset) const {
        return bigEndian ? LoadU16BE(&data[offset]) : LoadU16LE(&data[offset]);
    }
    uint32_t U32(uint64_t offset) const {
        return bigEndian ? LoadU32BE(&data[offset]) : LoadU32LE(&data[offset]);
    }
    // `entry` is the offset of a 12-byte entry: tag at 0, type at 2, count at 4, value at 8. A
    // SHORT fills only the first two value bytes, so in a big-endian file 8 is stored as 00 08 00
    // 00, and reading it as 32 bits would give 524288.
    uint32_t Value(uint64_t entry) const {
        uint16_t type = U16(entry + 2);
        return type == 3 ? U16(entry + 8) : U32(entry + 8);
    }
};

} // namespace

// Reads the header and the first directory directly, without libtiff. Wherever the data ends too
// early it answers through NeedMoreOrNot, which is told whether more can come.
ProbeResult ProbeTiff(std::span<const uint8_t> data, DataComplete complete) {
    static constexpr uint8_t kLittle[4] = {'I', 'I', 42, 0};
    static constexpr uint8_t kBig[4] = {'M', 'M', 0, 42};
    bool little = MatchSignature(data, kLittle, 4) != SignatureMatch::No;
    bool big = MatchSignature(data, kBig, 4) != SignatureMatch::No;
    if (!little && !big)
        return NotRecognised();
    if (data.size() < 8)
        return NeedMoreOrNot(complete);
    TiffEntryReader reader{data, data[0] == 'M'};
    uint64_t directory = reader.U32(4);
    // A directory before offset 8 would overlap the header.
    if (directory < 8)
        return NotRecognised();
    // The first directory may lie anywhere, the end of the file included.
    if (!HasBytes(data, directory, 2))
        return NeedMoreOrNot(complete);
    uint16_t entries = reader.U16(directory);
    // Having the whole entry array present is what lets the loop below read each entry unchecked.
    if (!HasBytes(data, directory + 2, uint64_t(entries) * 12))
        return NeedMoreOrNot(complete);
    // These starting values stand for tags the directory leaves out. A missing photometric tag
    // becomes 0 here but black-is-zero or RGB in DecodeFromStart; IsIndexedTiff gives the same
    // answer either way.
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bits = 1;
    uint32_t samples = 1;
    uint32_t compression = 1;
    uint32_t photometric = 0;
    bool tiled = false;
    uint32_t planar = 1;
    for (uint16_t i = 0; i < entries; ++i) {
        uint64_t entry = directory + 2 + uint64_t(i) * 12;
        uint16_t tag = reader.U16(entry);
        uint32_t count = reader.U32(entry + 4);
        switch (tag) {
        case 256:
            width = reader.Value(entry);
            break;
        case 257:
            height = reader.Value(entry);
            break;
        // Three 16-bit values need 6 bytes, more than the 4-byte value field, which then holds an
        // offset instead. The assumed 8 does no harm for several samples, because IsIndexedTiff
        // refuses those at any depth.
        case 258:
            // With one value per sample the values may lie elsewhere; only the first matters.
            bits = count == 1 ? reader.Value(entry) : 8;
            break;
        case 259:
            compression = reader.Value(entry);
            break;
        case 262:
            photometric = reader.Value(entry);
            break;
        case 277:
            samples = reader.Value(entry);
            break;
        case 284:
            planar = reader.Value(entry);
            break;
        case 322:
            tiled = true;
            break;
        default:
            break;
        }
    }
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return NotRecognised();
    // Clamping comes before narrowing because a plain cast would turn a sample count of 65537 into
    // 1 and make the picture look indexed.
    bool indexed = IsIndexedTiff(uint16_t(std::min<uint32_t>(samples, 0xFFFF)),
                                 uint16_t(std::min<uint32_t>(bits, 0xFFFF)),
                                 uint16_t(std::min<uint32_t>(photometric, 0xFFFF)), tiled,
                                 uint16_t(std::min<uint32_t>(planar, 0xFFFF)));
    FormatCode format = kFormatTiff;
    if (compression == COMPRESSION_LZW)
        format = kFormatTiffLzw;
    else if (compression == COMPRESSION_JPEG || compression == COMPRESSION_OJPEG)
        format = kFormatTiffJpeg;
    // 8 and 24 are the depths ReadIndexed and ReadRgba pass to MakeFrame.
    return Recognised(int(width), int(height), true, indexed ? 8 : 24, format);
}

std::unique_ptr<DecoderBackend> MakeTiffBackend(const PictureInfo&, const DecodeOptions& options) {
    return std::make_unique<TiffBackend>(options);
}

} // namespace codec
