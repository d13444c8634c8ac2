// TGA (Truevision) reader of our own: colour-mapped and grey pictures of 8 bits become 8-bit
// frames, true-colour ones of 15, 16, 24 or 32 bits 24-bit BGR; plain or run-length packets;
// rows bottom first or top first, pixels left to right or right to left, as the descriptor says.
// The format has no signature, so the probe tests that every header field is one TGA allows.

#include "platform/codec/bytes.h"
#include "platform/codec/formats.h"

namespace codec {
namespace {

constexpr size_t kHeaderSize = 18;

// ParseHeader fills this by position, so the order of the fields must match its initialiser list.
struct TgaHeader {
    uint8_t idLength;
    uint8_t mapType;
    uint8_t imageType;
    uint16_t mapFirst;
    uint16_t mapLength;
    uint8_t mapEntryBits;
    int width;
    int height;
    uint8_t depth;
    uint8_t descriptor;

    bool Mapped() const { return imageType == 1 || imageType == 9; }
    bool Grey() const { return imageType == 3 || imageType == 11; }
    // Enough as a test because ParseHeader lets through no types but 1, 2, 3, 9, 10 and 11.
    bool Rle() const { return imageType >= 9; }
    bool TopFirst() const { return (descriptor & 0x20) != 0; }
    bool RightToLeft() const { return (descriptor & 0x10) != 0; }
    int BytesPerPixel() const { return (depth + 7) / 8; }
    // Counts a map even if the picture does not use it, because its bytes still lie before the
    // pixels: 256 entries of 24 bits take 768.
    uint64_t MapBytes() const { return mapType ? uint64_t(mapLength) * uint64_t((mapEntryBits + 7) / 8) : 0; }
};

// Needs at least kHeaderSize bytes, which both callers check first. The header is filled in before
// the tests, so its values count only when the answer is true.
bool ParseHeader(std::span<const uint8_t> data, TgaHeader& header) {
    const uint8_t* p = data.data();
    header = TgaHeader{
        p[0],  p[1], p[2], LoadU16LE(p + 3), LoadU16LE(p + 5), p[7], LoadU16LE(p + 12), LoadU16LE(p + 14),
        p[16], p[17]};
    bool typeKnown = header.imageType == 1 || header.imageType == 2 || header.imageType == 3 ||
                     header.imageType == 9 || header.imageType == 10 || header.imageType == 11;
    if (!typeKnown || header.mapType > 1 || header.width == 0 || header.height == 0 ||
        (header.descriptor & 0xC0) != 0)
        return false;
    bool mapEntryKnown = header.mapEntryBits == 15 || header.mapEntryBits == 16 ||
                         header.mapEntryBits == 24 || header.mapEntryBits == 32;
    if (header.mapType == 1 && (!mapEntryKnown || header.mapLength == 0))
        return false;
    if (header.Mapped())
        return header.mapType == 1 && header.depth == 8;
    if (header.Grey())
        return header.depth == 8;
    return header.depth == 15 || header.depth == 16 || header.depth == 24 || header.depth == 32;
}

// One stored pixel as blue, green, red.
void ToBgr(const uint8_t* pixel, int bytes, uint8_t* out) {
    // Depths 15 and 16 both land here, and the top bit is ignored. Repeating the top bits makes
    // the range complete: 31 becomes 255 and 16 becomes 132.
    if (bytes == 2) {
        uint16_t value = LoadU16LE(pixel);
        auto widen = [](int five) { return uint8_t((five << 3) | (five >> 2)); };
        out[0] = widen(value & 31);
        out[1] = widen((value >> 5) & 31);
        out[2] = widen((value >> 10) & 31);
        return;
    }
    out[0] = pixel[0];
    out[1] = pixel[1];
    out[2] = pixel[2];
}

// Keeps no reading position between attempts: each one parses the header, the map and the pixels
// again from the first byte.
class TgaBackend final : public RestartingBackend {
public:
    explicit TgaBackend(const DecodeOptions& options) : m_maxArea(options.maxArea) {}

private:
    Attempt DecodeFromStart(std::span<const uint8_t> data, DataComplete, int& rowsDone) override {
        if (data.size() < kHeaderSize)
            return Attempt::Truncated;
        TgaHeader header;
        if (!ParseHeader(data, header))
            return Attempt::Failed;
        bool indexed = header.Mapped() || header.Grey();
        // Comes before the map is read, since ReadMap and the grey ramp write into the frame's own
        // table.
        if (!MakeFrame(header.width, header.height, indexed ? 8 : 24, m_maxArea))
            return Attempt::Failed;
        uint64_t position = kHeaderSize + uint64_t(header.idLength);
        // The subspan below does no range check of its own, so the map must be known to be there.
        if (!HasBytes(data, position, header.MapBytes()))
            return Attempt::Truncated;
        // A true-colour picture may carry a map too; it is not read, just stepped over when
        // position moves on.
        if (header.Mapped())
            ReadMap(data.subspan(size_t(position), size_t(header.MapBytes())), header);
        if (header.Grey()) {
            std::span<RgbQuad> table = m_frame.ColourTable();
            for (int i = 0; i < kColourTableEntries; ++i)
                table[size_t(i)] = RgbQuad{uint8_t(i), uint8_t(i), uint8_t(i), 0};
        }
        position += header.MapBytes();
        return ReadPixels(data, position, header, rowsDone);
    }

    void ReadMap(std::span<const uint8_t> map, const TgaHeader& header) {
        std::span<RgbQuad> table = m_frame.ColourTable();
        int entryBytes = (header.mapEntryBits + 7) / 8;
        for (int i = 0; i < header.mapLength; ++i) {
            // The map may fill part of the table: a first index of 16 and a length of 16 set
            // entries 16 to 31. Entries beyond the table's end are dropped.
            int index = header.mapFirst + i;
            if (index >= kColourTableEntries)
                break;
            uint8_t bgr[3];
            ToBgr(map.data() + size_t(i) * size_t(entryBytes), entryBytes, bgr);
            table[size_t(index)] = RgbQuad{bgr[0], bgr[1], bgr[2], 0};
        }
    }

    Attempt ReadPixels(std::span<const uint8_t> data, uint64_t position, const TgaHeader& header,
                       int& rowsDone) {
        const int bytes = header.BytesPerPixel();
        const int outBytes = m_frame.BitCount() / 8;
        const int width = header.width;
        // Worked out in 64 bits, as two sides of up to 65535 can give more pixels than an int
        // holds.
        const uint64_t total = uint64_t(width) * uint64_t(header.height);
        uint64_t pixel = 0;
        // Pixels of a run-length packet still to write, and whether they repeat one value.
        int packetLeft = 0;
        bool repeat = false;
        const uint8_t* value = nullptr;
        while (pixel < total) {
            if (header.Rle() && packetLeft == 0) {
                if (!HasBytes(data, position, 1))
                    return Attempt::Truncated;
                uint8_t packet = data[size_t(position++)];
                // The low seven bits hold the count less one and the top bit marks a run: 0x83 is
                // one stored value for 4 pixels, 0x03 is 4 stored pixels.
                packetLeft = (packet & 0x7F) + 1;
                repeat = (packet & 0x80) != 0;
                // Forces the read below for the new packet; otherwise a run would go on repeating
                // the previous packet's pixel.
                value = nullptr;
            }
            if (!repeat || !value) {
                if (!HasBytes(data, position, uint64_t(bytes)))
                    return Attempt::Truncated;
                value = data.data() + position;
                position += uint64_t(bytes);
            }
            // Position comes from the running pixel count, so a packet may cross the end of a row.
            // With a width of 100 and a height of 10, pixel 250 is stored row 2, column 50; bottom
            // first that is row 7, and right to left column 49.
            int storedRow = int(pixel / uint64_t(width));
            int x = int(pixel % uint64_t(width));
            int y = header.TopFirst() ? storedRow : header.height - 1 - storedRow;
            if (header.RightToLeft())
                x = width - 1 - x;
            uint8_t* out = m_frame.Row(y) + size_t(x) * size_t(outBytes);
            if (outBytes == 1)
                out[0] = value[0];
            else
                ToBgr(value, bytes, out);
            ++pixel;
            if (header.Rle())
                --packetLeft;
            // Counts whole rows in stored order, so for a bottom-first picture the finished rows
            // are the last ones of the frame.
            if (pixel % uint64_t(width) == 0)
                rowsDone = storedRow + 1;
        }
        return Attempt::Finished;
    }

    int64_t m_maxArea;
};

} // namespace

ProbeResult ProbeTga(std::span<const uint8_t> data, DataComplete complete) {
    if (data.size() < kHeaderSize)
        return NeedMoreOrNot(complete);
    TgaHeader header;
    if (!ParseHeader(data, header))
        return NotRecognised();
    // The same choice as in DecodeFromStart, so the bit count reported here is that of the frame
    // made later.
    bool indexed = header.Mapped() || header.Grey();
    return Recognised(header.width, header.height, header.TopFirst(), indexed ? 8 : 24,
                      header.Rle() ? kFormatTgaRle : kFormatTga);
}

std::unique_ptr<DecoderBackend> MakeTgaBackend(const PictureInfo&, const DecodeOptions& options) {
    return std::make_unique<TgaBackend>(options);
}

} // namespace codec
