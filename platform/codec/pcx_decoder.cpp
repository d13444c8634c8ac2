// PCX reader of our own: run-length encoded scan lines, each line holding its colour planes one
// after the other. 8 bits in one plane (with the 256-colour table at the end of the file), 1, 2
// or 4 bits in one plane and 1 bit in 2 to 4 planes (with the 16-colour table of the header)
// become 8-bit frames; 8 bits in 3 or 4 planes 24-bit BGR (a fourth plane is dropped).

#include "platform/codec/bytes.h"
#include "platform/codec/formats.h"

#include <vector>

namespace codec {
namespace {

constexpr size_t kHeaderSize = 128;
// The 256-colour table: a 12 byte, then 256 red, green, blue triples, at the very end.
constexpr size_t kVgaTableSize = 769;

struct PcxHeader {
    int version;
    int bitsPerPixel;
    int width;
    int height;
    int planes;
    int bytesPerLine;

    bool Deep() const { return bitsPerPixel == 8 && planes >= 3; }
    bool HasVgaTable() const { return bitsPerPixel == 8 && planes == 1; }
};

bool ParseHeader(std::span<const uint8_t> data, PcxHeader& header) {
    const uint8_t* p = data.data();
    if (p[0] != 0x0A || p[2] != 1)
        return false;
    int version = p[1];
    if (version != 0 && version != 2 && version != 3 && version != 4 && version != 5)
        return false;
    int xMin = LoadU16LE(p + 4);
    int yMin = LoadU16LE(p + 6);
    int xMax = LoadU16LE(p + 8);
    int yMax = LoadU16LE(p + 10);
    header = PcxHeader{version, p[3], xMax - xMin + 1, yMax - yMin + 1, p[65], LoadU16LE(p + 66)};
    if (header.width <= 0 || header.height <= 0)
        return false;
    bool known =
        (header.bitsPerPixel == 8 && (header.planes == 1 || header.planes == 3 || header.planes == 4)) ||
        ((header.bitsPerPixel == 1 || header.bitsPerPixel == 2 || header.bitsPerPixel == 4) &&
         header.planes == 1) ||
        (header.bitsPerPixel == 1 && header.planes >= 2 && header.planes <= 4);
    if (!known)
        return false;
    return uint64_t(header.bytesPerLine) * 8 >= uint64_t(header.width) * uint64_t(header.bitsPerPixel);
}

class PcxBackend final : public RestartingBackend {
public:
    explicit PcxBackend(const DecodeOptions& options) : m_maxArea(options.maxArea) {}

private:
    Attempt DecodeFromStart(std::span<const uint8_t> data, DataComplete complete, int& rowsDone) override {
        if (data.size() < kHeaderSize)
            return Attempt::Truncated;
        PcxHeader header;
        if (!ParseHeader(data, header))
            return Attempt::Failed;
        if (!MakeFrame(header.width, header.height, header.Deep() ? 24 : 8, m_maxArea))
            return Attempt::Failed;
        if (!header.Deep())
            FillHeaderTable(data, header);

        size_t lineBytes = size_t(header.bytesPerLine) * size_t(header.planes);
        std::vector<uint8_t> line(lineBytes);
        uint64_t position = kHeaderSize;
        // A run may go on into the next line; what is left of it is carried over.
        int runLeft = 0;
        uint8_t runValue = 0;
        for (int y = 0; y < header.height; ++y) {
            for (size_t i = 0; i < lineBytes; ++i) {
                if (runLeft == 0) {
                    if (!HasBytes(data, position, 1))
                        return Attempt::Truncated;
                    uint8_t byte = data[size_t(position++)];
                    if ((byte & 0xC0) == 0xC0) {
                        if (!HasBytes(data, position, 1))
                            return Attempt::Truncated;
                        runLeft = byte & 0x3F;
                        runValue = data[size_t(position++)];
                    } else {
                        runLeft = 1;
                        runValue = byte;
                    }
                    if (runLeft == 0) {
                        --i;
                        continue;
                    }
                }
                line[i] = runValue;
                --runLeft;
            }
            StoreLine(line, header, y);
            rowsDone = y + 1;
        }
        if (header.HasVgaTable()) {
            // The table follows the pixels at the end of the file: take it only from the whole file.
            if (complete == DataComplete::No)
                return Attempt::Truncated;
            if (!FillVgaTable(data, position, header.version))
                return Attempt::Failed;
        }
        return Attempt::Finished;
    }

    void FillHeaderTable(std::span<const uint8_t> data, const PcxHeader& header) {
        std::span<RgbQuad> table = m_frame.ColourTable();
        if (header.bitsPerPixel == 1 && header.planes == 1) {
            table[0] = RgbQuad{0, 0, 0, 0};
            table[1] = RgbQuad{255, 255, 255, 0};
            return;
        }
        for (int i = 0; i < 16; ++i) {
            const uint8_t* rgb = data.data() + 16 + 3 * i;
            table[size_t(i)] = RgbQuad{rgb[2], rgb[1], rgb[0], 0};
        }
    }

    // False when a version 5 file, which always carries the table, has lost it.
    bool FillVgaTable(std::span<const uint8_t> data, uint64_t pixelsEnd, int version) {
        std::span<RgbQuad> table = m_frame.ColourTable();
        if (data.size() >= kVgaTableSize && data.size() - kVgaTableSize >= pixelsEnd &&
            data[data.size() - kVgaTableSize] == 12) {
            const uint8_t* rgb = data.data() + data.size() - kVgaTableSize + 1;
            for (int i = 0; i < kColourTableEntries; ++i)
                table[size_t(i)] = RgbQuad{rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i], 0};
            return true;
        }
        if (version == 5)
            return false;
        // Older writers had no table: the picture is taken as grey.
        for (int i = 0; i < kColourTableEntries; ++i)
            table[size_t(i)] = RgbQuad{uint8_t(i), uint8_t(i), uint8_t(i), 0};
        return true;
    }

    void StoreLine(const std::vector<uint8_t>& line, const PcxHeader& header, int y) {
        uint8_t* row = m_frame.Row(y);
        const size_t plane = size_t(header.bytesPerLine);
        if (header.Deep()) {
            for (int x = 0; x < header.width; ++x) {
                row[3 * x + 2] = line[size_t(x)];
                row[3 * x + 1] = line[plane + size_t(x)];
                row[3 * x] = line[2 * plane + size_t(x)];
            }
            return;
        }
        const int bits = header.bitsPerPixel;
        for (int x = 0; x < header.width; ++x) {
            int value = 0;
            if (header.planes == 1) {
                int perByte = 8 / bits;
                int shift = 8 - bits * (x % perByte + 1);
                value = (line[size_t(x / perByte)] >> shift) & ((1 << bits) - 1);
            } else {
                for (int p = 0; p < header.planes; ++p)
                    value |= ((line[size_t(p) * plane + size_t(x / 8)] >> (7 - x % 8)) & 1) << p;
            }
            row[x] = uint8_t(value);
        }
    }

    int64_t m_maxArea;
};

} // namespace

ProbeResult ProbePcx(std::span<const uint8_t> data, DataComplete complete) {
    if (data.empty() || data[0] != 0x0A)
        return NotRecognised();
    if (data.size() < kHeaderSize)
        return NeedMoreOrNot(complete);
    PcxHeader header;
    if (!ParseHeader(data, header))
        return NotRecognised();
    return Recognised(header.width, header.height, true, header.Deep() ? 24 : 8, kFormatPcx);
}

std::unique_ptr<DecoderBackend> MakePcxBackend(const PictureInfo&, const DecodeOptions& options) {
    return std::make_unique<PcxBackend>(options);
}

} // namespace codec
