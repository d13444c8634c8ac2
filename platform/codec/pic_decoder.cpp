// PC Paint / Pictor PIC reader of our own. A 17-byte header (0x1234, width, height, offsets,
// plane info, 0xFF, video mode, palette type and size), the palette bytes, a block count, then
// either plain rows (no blocks) or run-length blocks. Rows are stored bottom row first, packed
// at 1, 2, 4 or 8 bits per pixel in one plane; every picture becomes an 8-bit frame.

#include "platform/codec/bytes.h"
#include "platform/codec/formats.h"

#include <algorithm>
#include <cstring>

namespace codec {
namespace {

constexpr size_t kHeaderSize = 17;
constexpr int kPaletteVga = 4;
constexpr int kPaletteEga = 2;

// The 16 colours of the EGA and VGA text and graphics modes, as red, green, blue.
constexpr uint8_t kSixteenColours[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                            {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                            {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                            {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
// CGA palette 1 with black background: black, cyan, magenta, white.
constexpr uint8_t kCgaColours[4][3] = {{0, 0, 0}, {85, 255, 255}, {255, 85, 255}, {255, 255, 255}};

struct PicHeader {
    int width;
    int height;
    int bitsPerPixel;
    int paletteType;
    int paletteSize;
    uint64_t blockCountOffset;
};

bool ParseHeader(std::span<const uint8_t> data, PicHeader& header) {
    const uint8_t* p = data.data();
    if (LoadU16LE(p) != 0x1234 || p[11] != 0xFF)
        return false;
    int planeInfo = p[10];
    header = PicHeader{LoadU16LE(p + 2),  LoadU16LE(p + 4),  planeInfo & 0x0F,
                       LoadU16LE(p + 13), LoadU16LE(p + 15), kHeaderSize + uint64_t(LoadU16LE(p + 15))};
    bool onePlane = (planeInfo >> 4) == 0;
    int bits = header.bitsPerPixel;
    return header.width > 0 && header.height > 0 && onePlane &&
           (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

// An EGA colour number: bits 0-2 blue, green, red at two thirds, bits 3-5 the same at one third.
RgbQuad EgaColour(uint8_t number) {
    auto level = [&](int high, int low) {
        return uint8_t(((number >> high) & 1) * 170 + ((number >> low) & 1) * 85);
    };
    return RgbQuad{level(0, 3), level(1, 4), level(2, 5), 0};
}

class PicBackend final : public RestartingBackend {
public:
    explicit PicBackend(const DecodeOptions& options) : m_maxArea(options.maxArea) {}

private:
    Attempt DecodeFromStart(std::span<const uint8_t> data, DataComplete, int& rowsDone) override {
        if (data.size() < kHeaderSize)
            return Attempt::Truncated;
        PicHeader header;
        if (!ParseHeader(data, header))
            return Attempt::Failed;
        if (!MakeFrame(header.width, header.height, 8, m_maxArea))
            return Attempt::Failed;
        if (!HasBytes(data, header.blockCountOffset, 2))
            return Attempt::Truncated;
        FillTable(data.subspan(kHeaderSize, size_t(header.paletteSize)), header);
        int blocks = LoadU16LE(data.data() + header.blockCountOffset);
        uint64_t position = header.blockCountOffset + 2;
        m_rowBytes = (uint64_t(header.width) * uint64_t(header.bitsPerPixel) + 7) / 8;
        m_bitsPerPixel = header.bitsPerPixel;
        m_written = 0;
        m_total = m_rowBytes * uint64_t(header.height);
        rowsDone = 0;
        if (blocks == 0) {
            uint64_t available = std::min<uint64_t>(m_total, data.size() - position);
            for (uint64_t i = 0; i < available; ++i)
                Put(data[size_t(position + i)]);
            rowsDone = int(m_written / m_rowBytes);
            return m_written == m_total ? Attempt::Finished : Attempt::Truncated;
        }
        for (int block = 0; block < blocks && m_written < m_total; ++block) {
            BlockResult result = ReadBlock(data, position);
            rowsDone = int(m_written / m_rowBytes);
            if (result == BlockResult::Truncated)
                return Attempt::Truncated;
            if (result == BlockResult::Bad)
                return Attempt::Failed;
        }
        // Every block read and rows still missing: the blocks do not hold the picture.
        return m_written == m_total ? Attempt::Finished : Attempt::Failed;
    }

    enum class BlockResult { Read, Truncated, Bad };

    // One run-length block: size (its 5-byte header included), unpacked size, marker byte, then
    // the packed bytes; the marker starts a run: a count byte (0: a 16-bit count follows) and the
    // value.
    BlockResult ReadBlock(std::span<const uint8_t> data, uint64_t& position) {
        if (!HasBytes(data, position, 5))
            return BlockResult::Truncated;
        uint64_t blockSize = LoadU16LE(data.data() + position);
        uint8_t marker = data[size_t(position) + 4];
        if (blockSize < 5)
            return BlockResult::Bad;
        uint64_t end = position + blockSize;
        uint64_t at = position + 5;
        while (at < end && m_written < m_total) {
            if (!HasBytes(data, at, 1))
                return BlockResult::Truncated;
            uint8_t byte = data[size_t(at++)];
            if (byte != marker) {
                Put(byte);
                continue;
            }
            if (!HasBytes(data, at, 1))
                return BlockResult::Truncated;
            uint64_t count = data[size_t(at++)];
            if (count == 0) {
                if (!HasBytes(data, at, 2))
                    return BlockResult::Truncated;
                count = LoadU16LE(data.data() + at);
                at += 2;
            }
            if (!HasBytes(data, at, 1))
                return BlockResult::Truncated;
            PutRun(data[size_t(at++)], count);
        }
        position = end;
        return BlockResult::Read;
    }

    // Writes count copies of one packed byte, a row segment at a time.
    void PutRun(uint8_t byte, uint64_t count) {
        while (count > 0 && m_written < m_total) {
            uint64_t column = m_written % m_rowBytes;
            uint64_t segment = std::min(count, m_rowBytes - column);
            if (m_bitsPerPixel == 8) {
                int y = m_frame.Height() - 1 - int(m_written / m_rowBytes);
                std::memset(m_frame.Row(y) + column, byte, size_t(segment));
                m_written += segment;
            } else {
                for (uint64_t i = 0; i < segment; ++i)
                    Put(byte);
            }
            count -= segment;
        }
    }

    // Writes one packed byte of the stored rows (bottom row first) into the frame.
    void Put(uint8_t byte) {
        uint64_t storedRow = m_written / m_rowBytes;
        uint64_t column = m_written % m_rowBytes;
        ++m_written;
        int y = m_frame.Height() - 1 - int(storedRow);
        uint8_t* row = m_frame.Row(y);
        int perByte = 8 / m_bitsPerPixel;
        for (int i = 0; i < perByte; ++i) {
            uint64_t x = column * uint64_t(perByte) + uint64_t(i);
            if (x >= uint64_t(m_frame.Width()))
                break;
            int shift = 8 - m_bitsPerPixel * (i + 1);
            row[x] = uint8_t((byte >> shift) & ((1 << m_bitsPerPixel) - 1));
        }
    }

    void FillTable(std::span<const uint8_t> palette, const PicHeader& header) {
        std::span<RgbQuad> table = m_frame.ColourTable();
        int colours = 1 << header.bitsPerPixel;
        if (header.paletteType == kPaletteVga && !palette.empty()) {
            // Red, green, blue triples; the adapter's 6-bit levels unless a value shows 8 bits.
            bool sixBit = std::all_of(palette.begin(), palette.end(), [](uint8_t v) { return v < 64; });
            size_t entries = std::min<size_t>(palette.size() / 3, size_t(kColourTableEntries));
            for (size_t i = 0; i < entries; ++i) {
                auto scale = [&](uint8_t v) { return sixBit ? uint8_t(v * 255 / 63) : v; };
                table[i] =
                    RgbQuad{scale(palette[3 * i + 2]), scale(palette[3 * i + 1]), scale(palette[3 * i]), 0};
            }
            return;
        }
        if (header.paletteType == kPaletteEga && !palette.empty()) {
            for (size_t i = 0; i < palette.size() && i < 16; ++i)
                table[i] = EgaColour(palette[i]);
            return;
        }
        if (colours == 2) {
            table[1] = RgbQuad{255, 255, 255, 0};
        } else if (colours == 4) {
            for (int i = 0; i < 4; ++i)
                table[size_t(i)] = RgbQuad{kCgaColours[i][2], kCgaColours[i][1], kCgaColours[i][0], 0};
        } else if (colours == 16) {
            for (int i = 0; i < 16; ++i)
                table[size_t(i)] =
                    RgbQuad{kSixteenColours[i][2], kSixteenColours[i][1], kSixteenColours[i][0], 0};
        } else {
            for (int i = 0; i < kColourTableEntries; ++i)
                table[size_t(i)] = RgbQuad{uint8_t(i), uint8_t(i), uint8_t(i), 0};
        }
    }

    int64_t m_maxArea;
    uint64_t m_rowBytes = 1;
    int m_bitsPerPixel = 8;
    uint64_t m_written = 0;
    uint64_t m_total = 0;
};

} // namespace

ProbeResult ProbePic(std::span<const uint8_t> data, DataComplete complete) {
    static constexpr uint8_t kMagic[2] = {0x34, 0x12};
    if (MatchSignature(data, kMagic, 2) == SignatureMatch::No)
        return NotRecognised();
    if (data.size() < kHeaderSize)
        return NeedMoreOrNot(complete);
    PicHeader header;
    if (!ParseHeader(data, header))
        return NotRecognised();
    if (!HasBytes(data, header.blockCountOffset, 2))
        return NeedMoreOrNot(complete);
    bool packed = LoadU16LE(data.data() + header.blockCountOffset) != 0;
    return Recognised(header.width, header.height, false, 8, packed ? kFormatPic : kFormatPicPlain);
}

std::unique_ptr<DecoderBackend> MakePicBackend(const PictureInfo&, const DecodeOptions& options) {
    return std::make_unique<PicBackend>(options);
}

} // namespace codec
