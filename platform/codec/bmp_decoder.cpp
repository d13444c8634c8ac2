// BMP (device-independent bitmap file) reader of our own: a 14-byte file header ("BM", size,
// offset of the rows), an info header of 12 (core) or 40 and more bytes, the colour table, then
// rows bottom row first (top first for a negative height), each padded to 4 bytes. 1, 4 and 8
// bits (plain, or 8 and 4 bits run-length encoded) become 8-bit frames; 16, 24 and 32 bits
// (with or without bit-field masks) 24-bit BGR.

#include "platform/codec/bytes.h"
#include "platform/codec/formats.h"

#include <algorithm>
#include <bit>

namespace codec {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;

// The fields of both header forms in one shape. Fields a 12-byte header lacks keep their defaults,
// so coloursUsed stays 0 there and the colour table has its full size.
struct BmpHeader {
    uint32_t rowsOffset = 0;
    uint32_t infoSize = 0;
    int width = 0;
    int height = 0;
    bool topFirst = false;
    int bitCount = 0;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    uint32_t masks[3] = {0, 0, 0};

    bool Indexed() const { return bitCount <= 8; }
    // The count is capped by what the depth can index: at 8 bits, 16 colours used give 16 entries,
    // while 0 or 300 give 256. Meaningful only for indexed pictures.
    int TableEntries() const {
        int most = 1 << bitCount;
        return coloursUsed && int64_t(coloursUsed) < most ? int(coloursUsed) : most;
    }
    uint64_t TableOffset() const {
        return kFileHeaderSize + infoSize + (compression == kBiBitfields && infoSize == 40 ? 12 : 0);
    }
};

// The caller must have checked that the file header and all infoSize bytes are present, since the
// loads here test no bounds. A false return means a header form this reader does not take, not one
// that is still incomplete.
bool ParseHeader(std::span<const uint8_t> data, BmpHeader& header) {
    const uint8_t* p = data.data();
    header.rowsOffset = LoadU32LE(p + 10);
    header.infoSize = LoadU32LE(p + 14);
    const uint8_t* info = p + kFileHeaderSize;
    // 64 bits wide so that the most negative 32-bit height, -2147483648, can be negated without
    // overflow; the result, 2147483648, is then refused by the range check below.
    int64_t height = 0;
    if (header.infoSize == 12) {
        header.width = LoadU16LE(info + 4);
        height = LoadU16LE(info + 6);
        header.bitCount = LoadU16LE(info + 10);
    } else if (header.infoSize >= 40 && header.infoSize <= 124) {
        header.width = int32_t(LoadU32LE(info + 4));
        height = int32_t(LoadU32LE(info + 8));
        header.bitCount = LoadU16LE(info + 14);
        header.compression = LoadU32LE(info + 16);
        header.coloursUsed = LoadU32LE(info + 32);
    } else {
        return false;
    }
    header.topFirst = height < 0;
    height = height < 0 ? -height : height;
    if (header.width <= 0 || height <= 0 || height > 0x7FFFFFFF)
        return false;
    header.height = int(height);
    int bits = header.bitCount;
    // Depth and compression are accepted only in these pairings. Later code relies on it:
    // ReadPlain divides by the depth for indexed rows, and ReadRle tells 4 from 8 bits by the
    // compression alone.
    bool plain = header.compression == kBiRgb &&
                 (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool rle = (header.compression == kRle8 && bits == 8) || (header.compression == kRle4 && bits == 4);
    bool fields = header.compression == kBiBitfields && (bits == 16 || bits == 32);
    if (!plain && !rle && !fields)
        return false;
    // Run-length rows run from the bottom; a top-first picture cannot be encoded that way.
    return !(rle && header.topFirst);
}

// Fills the masks in the order red, green, blue. ReadPlain applies them to 16-bit and 32-bit
// pixels only.
bool ReadMasks(std::span<const uint8_t> data, BmpHeader& header) {
    if (header.compression != kBiBitfields) {
        if (header.bitCount == 16) {
            // Without explicit masks a 16-bit pixel holds five bits per channel and leaves the top
            // bit unused.
            header.masks[0] = 0x7C00;
            header.masks[1] = 0x03E0;
            header.masks[2] = 0x001F;
        } else {
            header.masks[0] = 0x00FF0000;
            header.masks[1] = 0x0000FF00;
            header.masks[2] = 0x000000FF;
        }
        return true;
    }
    // The masks follow a 40-byte header, or are its own fields in the larger ones.
    if (!HasBytes(data, kFileHeaderSize + 40, 12))
        return false;
    for (int i = 0; i < 3; ++i)
        header.masks[i] = LoadU32LE(data.data() + kFileHeaderSize + 40 + 4 * i);
    return true;
}

// A channel under a mask, widened to 8 bits.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0)
        return 0;
    // For mask 0x7C00 the shift is 10 and the width 5. A zero mask has to be gone by now, as it
    // would give a shift of 32.
    int shift = std::countr_zero(mask);
    int width = std::popcount(mask >> shift);
    uint32_t value = (pixel & mask) >> shift;
    if (width >= 8)
        return uint8_t(value >> (width - 8));
    // Narrow values are repeated until at least 8 bits are filled, then cut to the top 8, so that
    // full intensity maps to 255 rather than 248. Five-bit 16 (10000) becomes 1000010000, or 528;
    // excess is 2, and 528 >> 2 is 132.
    uint32_t widened = 0;
    for (int filled = 0; filled < 8; filled += width)
        widened = (widened << width) | value;
    int excess = ((8 + width - 1) / width) * width - 8;
    return uint8_t(widened >> excess);
}

// Each attempt parses the headers afresh and keeps its read position in locals, so an attempt
// carries no parsing state over from the one before.
class BmpBackend final : public RestartingBackend {
public:
    explicit BmpBackend(const DecodeOptions& options) : m_maxArea(options.maxArea) {}

private:
    Attempt DecodeFromStart(std::span<const uint8_t> data, DataComplete, int& rowsDone) override {
        // The size of the info header sits in bytes 14 to 17, so 18 bytes must be present before
        // it is read; the second test depends on the first running before it.
        if (data.size() < kFileHeaderSize + 4 ||
            !HasBytes(data, kFileHeaderSize, LoadU32LE(data.data() + 14)))
            return Attempt::Truncated;
        BmpHeader header;
        if (!ParseHeader(data, header) || !ReadMasks(data, header))
            return Attempt::Failed;
        if (!MakeFrame(header.width, header.height, header.Indexed() ? 8 : 24, m_maxArea))
            return Attempt::Failed;
        if (header.Indexed()) {
            // The 12-byte header goes with three-byte table entries, the larger ones with four, of
            // which the last is ignored. A full 8-bit table thus takes 768 or 1024 bytes.
            int entryBytes = header.infoSize == 12 ? 3 : 4;
            uint64_t tableBytes = uint64_t(header.TableEntries()) * uint64_t(entryBytes);
            if (!HasBytes(data, header.TableOffset(), tableBytes))
                return Attempt::Truncated;
            std::span<RgbQuad> table = m_frame.ColourTable();
            const uint8_t* entry = data.data() + header.TableOffset();
            for (int i = 0; i < header.TableEntries(); ++i, entry += entryBytes)
                table[size_t(i)] = RgbQuad{entry[0], entry[1], entry[2], 0};
        }
        if (header.compression == kRle8 || header.compression == kRle4)
            return ReadRle(data, header, rowsDone);
        return ReadPlain(data, header, rowsDone);
    }

    // Each stored row has a fixed place, so it can be checked and read on its own. Rows already
    // written stay in the frame when a later one is missing.
    Attempt ReadPlain(std::span<const uint8_t> data, const BmpHeader& header, int& rowsDone) {
        const uint64_t stride = DibRowBytes(header.bitCount, header.width);
        const int bits = header.bitCount;
        for (int stored = 0; stored < header.height; ++stored) {
            uint64_t offset = uint64_t(header.rowsOffset) + uint64_t(stored) * stride;
            if (!HasBytes(data, offset, stride))
                return Attempt::Truncated;
            const uint8_t* in = data.data() + offset;
            // Stored row 0 is the bottom of the picture unless topFirst is set: at height 10 it
            // goes to frame row 9.
            uint8_t* out = m_frame.Row(header.topFirst ? stored : header.height - 1 - stored);
            for (int x = 0; x < header.width; ++x) {
                if (bits <= 8) {
                    int perByte = 8 / bits;
                    // The leftmost pixel is in the highest bits. At 4 bits, pixel 0 uses shift 4
                    // and pixel 1 shift 0; at 1 bit, pixel 0 uses shift 7.
                    int shift = 8 - bits * (x % perByte + 1);
                    out[x] = uint8_t((in[x / perByte] >> shift) & ((1 << bits) - 1));
                    continue;
                }
                uint8_t* bgr = out + 3 * x;
                if (bits == 24) {
                    bgr[0] = in[3 * x];
                    bgr[1] = in[3 * x + 1];
                    bgr[2] = in[3 * x + 2];
                    continue;
                }
                uint32_t pixel = bits == 16 ? LoadU16LE(in + 2 * x) : LoadU32LE(in + 4 * x);
                // The frame stores blue first while the masks are red first, hence the reversed
                // indices.
                bgr[0] = Channel(pixel, header.masks[2]);
                bgr[1] = Channel(pixel, header.masks[1]);
                bgr[2] = Channel(pixel, header.masks[0]);
            }
            // Raised only once the row is fully written, so a Truncated result never counts a
            // partial row.
            rowsDone = stored + 1;
        }
        return Attempt::Finished;
    }

    // Run-length rows: (count, value) pairs; a count of 0 escapes: 0 end of line, 1 end of
    // picture, 2 a move (right, up), 3 and more that many literal pixels padded to a 16-bit
    // boundary. At 4 bits a value holds two pixels that alternate.
    Attempt ReadRle(std::span<const uint8_t> data, const BmpHeader& header, int& rowsDone) {
        // x and stored form the write position. Only an escape changes the row; a run that passes
        // the right edge does not wrap into the next one.
        const bool four = header.compression == kRle4;
        uint64_t position = header.rowsOffset;
        int x = 0;
        int stored = 0;
        // Pixels outside the picture are dropped rather than treated as an error, yet x still
        // advances. This test is what keeps overlong runs from writing past the row.
        auto put = [&](int value) {
            if (x < header.width && stored < header.height)
                m_frame.Row(header.height - 1 - stored)[x] = uint8_t(value);
            ++x;
        };
        while (stored < header.height) {
            if (!HasBytes(data, position, 2))
                return Attempt::Truncated;
            int count = data[size_t(position)];
            int value = data[size_t(position) + 1];
            position += 2;
            if (count > 0) {
                // At 4 bits the high half comes first: count 5 with value 0x12 writes 1, 2, 1, 2,
                // 1.
                for (int i = 0; i < count; ++i)
                    put(four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
                continue;
            }
            if (value == 0) {
                x = 0;
                rowsDone = ++stored;
            } else if (value == 1) {
                // The picture may end early. Rows not reached count as done and keep what the
                // frame already held.
                rowsDone = header.height;
                return Attempt::Finished;
            } else if (value == 2) {
                if (!HasBytes(data, position, 2))
                    return Attempt::Truncated;
                // x is held at the width, one past the last pixel, so the next put writes nothing
                // until a line end resets it. stored may pass the height, which ends the loop, so
                // rowsDone is clamped separately.
                x = std::min(x + data[size_t(position)], header.width);
                stored += data[size_t(position) + 1];
                rowsDone = std::min(stored, header.height);
                position += 2;
            } else {
                // The escape value counts pixels, not bytes. At 4 bits, 5 pixels take 3 bytes and
                // padding makes that 4; position must skip the padding too, or the next pair would
                // be read out of step.
                uint64_t bytes = four ? (uint64_t(value) + 1) / 2 : uint64_t(value);
                uint64_t padded = (bytes + 1) & ~uint64_t{1};
                if (!HasBytes(data, position, padded))
                    return Attempt::Truncated;
                for (int i = 0; i < value; ++i) {
                    uint8_t byte = data[size_t(position) + size_t(four ? i / 2 : i)];
                    put(four ? ((i & 1) ? byte & 0x0F : byte >> 4) : byte);
                }
                position += padded;
            }
        }
        // Reached when the line ends or moves have used up all rows, so a stream without an
        // end-of-picture escape still finishes.
        return Attempt::Finished;
    }

    int64_t m_maxArea;
};

} // namespace

// Tells data that can never be a BMP from data that is merely short. A lone "B" is a partial match
// and goes on to the length test, where complete settles the answer.
ProbeResult ProbeBmp(std::span<const uint8_t> data, DataComplete complete) {
    static constexpr uint8_t kMagic[2] = {'B', 'M'};
    if (MatchSignature(data, kMagic, 2) == SignatureMatch::No)
        return NotRecognised();
    if (data.size() < kFileHeaderSize + 4)
        return NeedMoreOrNot(complete);
    // The size is judged before waiting for the header's bytes, so an impossible value is refused
    // at once. The accepted sizes must agree with those in ParseHeader.
    uint32_t infoSize = LoadU32LE(data.data() + 14);
    if (infoSize != 12 && (infoSize < 40 || infoSize > 124))
        return NotRecognised();
    // ParseHeader reads without bounds checks and relies on this test.
    if (!HasBytes(data, kFileHeaderSize, infoSize))
        return NeedMoreOrNot(complete);
    BmpHeader header;
    if (!ParseHeader(data, header))
        return NotRecognised();
    // The depth reported is that of the decoded frame, not of the file, and must match what
    // DecodeFromStart passes to MakeFrame: a 4-bit file reports 8, a 32-bit one 24.
    return Recognised(header.width, header.height, header.topFirst, header.Indexed() ? 8 : 24, kFormatBmp);
}

std::unique_ptr<DecoderBackend> MakeBmpBackend(const PictureInfo&, const DecodeOptions& options) {
    return std::make_unique<BmpBackend>(options);
}

} // namespace codec
