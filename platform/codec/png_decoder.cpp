// PNG through libpng's progressive reader: bytes are handed over as they arrive and rows come
// back through callbacks, so the picture fills in while it downloads. Palette and grey pictures
// become 8-bit frames with their table; everything else 24-bit BGR. Alpha is dropped.

#include "platform/codec/bytes.h"
#include "platform/codec/formats.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace codec {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Ancillary chunks are small; a larger one is refused rather than buffered.
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;

// libpng's state lives as long as the object, so a later Decode goes on where the last one stopped
// instead of starting over. Decode feeds the new bytes, and the static callbacks, run from inside
// that call, build the frame and set the flags that Decode then turns into its answer.
class PngBackend final : public DecoderBackend {
public:
    explicit PngBackend(const DecodeOptions& options) : m_maxArea(options.maxArea) {}
    ~PngBackend() override {
        if (m_png)
            png_destroy_read_struct(&m_png, &m_info, nullptr);
    }

    DecodeStatus Decode(std::span<const uint8_t> data, DataComplete complete) override {
        if (!m_png && !Start())
            return Fail(kOutOfMemory);
        m_rowsChanged = false;
        // The span holds the picture from its first byte, so the part already fed is skipped:
        // after 1000 bytes, a span of 1500 hands over 500 from offset 1000.
        if (data.size() > m_fed) {
            if (!Feed(data.data() + m_fed, data.size() - m_fed))
                return Fail(m_error ? m_error : kInvalidPicture);
            m_fed = data.size();
        }
        // Tested before the completeness check, since the last bytes may arrive together with
        // DataComplete::Yes.
        if (m_finished)
            return DecodeStatus::Finished;
        // The end of the picture has not been seen and no bytes will follow, so even a frame with
        // every row filled counts as a failure.
        if (complete == DataComplete::Yes)
            return Fail(kInvalidPicture);
        return m_rowsChanged ? DecodeStatus::RowsReady : DecodeStatus::NeedMoreData;
    }

private:
    bool Start() {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
        if (!m_png)
            return false;
        m_info = png_create_info_struct(m_png);
        if (!m_info)
            return false;
        // Widens libpng's own limits on each side to 31 bits, which still fit an int; the area is
        // bounded by m_maxArea, passed to MakeFrame in OnInfo.
        png_set_user_limits(m_png, 0x7FFFFFFF, 0x7FFFFFFF);
        png_set_chunk_malloc_max(m_png, kMaxChunkBytes);
        png_set_progressive_read_fn(m_png, this, OnInfo, OnRow, OnEnd);
        return true;
    }

    // libpng reports errors by a long jump back here; nothing with a destructor lives between
    // this frame and the library's callbacks.
    bool Feed(const uint8_t* bytes, size_t count) {
        // The jump target is valid only while this call is on the stack, so it is set again for
        // every batch of bytes.
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        png_process_data(m_png, m_info, const_cast<uint8_t*>(bytes), count);
        return true;
    }

    static PngBackend* Self(png_structp png) {
        return static_cast<PngBackend*>(png_get_progressive_ptr(png));
    }

    static void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void OnWarning(png_structp, png_const_charp) {}

    static void OnInfo(png_structp png, png_infop info) {
        PngBackend* self = Self(png);
        png_uint_32 width = 0;
        png_uint_32 height = 0;
        int depth = 0;
        int colourType = 0;
        int interlace = 0;
        png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
        // Grey with alpha has no colour bit either, so it counts as indexed: once alpha is
        // stripped, one byte a pixel is left.
        bool indexed = colourType == PNG_COLOR_TYPE_PALETTE || (colourType & PNG_COLOR_MASK_COLOR) == 0;
        if (depth == 16)
            png_set_strip_16(png);
        // Spreads samples of 1, 2 or 4 bits to a byte each without scaling, so they still serve as
        // table indexes.
        if (depth < 8)
            png_set_packing(png);
        if (colourType & PNG_COLOR_MASK_ALPHA)
            png_set_strip_alpha(png);
        if (!indexed)
            png_set_bgr(png);
        // Makes libpng deliver interlaced passes as full-width rows that OnRow can merge. The
        // transforms have to be set before png_read_update_info, which works out the resulting row
        // size.
        png_set_interlace_handling(png);
        png_read_update_info(png, info);

        int bitCount = indexed ? 8 : 24;
        // OnRow writes straight into the frame, so a transformed row must have exactly the bytes
        // of its pixels there: 100 colour pixels give 300. Either failure leaves through OnError
        // to Feed, and Decode then prefers m_error, if set, to the general code.
        if (png_get_rowbytes(png, info) != size_t(width) * size_t(bitCount / 8) ||
            !self->MakeFrame(int(width), int(height), bitCount, self->m_maxArea))
            png_error(png, "unsupported size");

        if (indexed) {
            std::span<RgbQuad> table = self->m_frame.ColourTable();
            if (colourType == PNG_COLOR_TYPE_PALETTE) {
                png_colorp palette = nullptr;
                int count = 0;
                if (png_get_PLTE(png, info, &palette, &count) & PNG_INFO_PLTE) {
                    for (int i = 0; i < count && i < kColourTableEntries; ++i)
                        table[size_t(i)] = RgbQuad{palette[i].blue, palette[i].green, palette[i].red, 0};
                }
            } else {
                // Grey samples of fewer than 8 bits arrive unscaled, one to a byte.
                int levels = depth >= 8 ? 256 : (1 << depth);
                for (int i = 0; i < levels; ++i) {
                    // Spreads the levels over 0 to 255: 2-bit grey gives 0, 85, 170 and 255, while
                    // 256 levels map to themselves.
                    uint8_t grey = uint8_t(i * 255 / (levels - 1));
                    table[size_t(i)] = RgbQuad{grey, grey, grey, 0};
                }
            }
        }
    }

    static void OnRow(png_structp png, png_bytep row, png_uint_32 rowNumber, int) {
        PngBackend* self = Self(png);
        // libpng passes a null row when an interlace pass leaves that row unchanged.
        if (!row || self->m_frame.Empty() || rowNumber >= png_uint_32(self->m_frame.Height()))
            return;
        // Merges into what earlier passes left in the frame's row, so the frame must keep its
        // contents between calls.
        png_progressive_combine_row(png, self->m_frame.Row(int(rowNumber)), row);
        self->m_rowsChanged = true;
    }

    static void OnEnd(png_structp png, png_infop) { Self(png)->m_finished = true; }

    int64_t m_maxArea;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    size_t m_fed = 0;
    bool m_rowsChanged = false;
    bool m_finished = false;
};

} // namespace

ProbeResult ProbePng(std::span<const uint8_t> data, DataComplete complete) {
    if (MatchSignature(data, kPngSignature, sizeof kPngSignature) == SignatureMatch::No)
        return NotRecognised();
    // Signature, then the IHDR chunk: length 13, "IHDR", width, height, depth, colour type,
    // compression, filter, interlace.
    if (data.size() < 33)
        return NeedMoreOrNot(complete);
    const uint8_t* ihdr = data.data() + 8;
    if (LoadU32BE(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0)
        return NotRecognised();
    uint32_t width = LoadU32BE(ihdr + 8);
    uint32_t height = LoadU32BE(ihdr + 12);
    uint8_t colourType = ihdr[17];
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return NotRecognised();
    // Must agree with OnInfo, or the promised bit count would differ from the frame's: types 0, 3
    // and 4 give 8, types 2 and 6 give 24.
    bool indexed = colourType == 3 || (colourType & 2) == 0;
    return Recognised(int(width), int(height), true, indexed ? 8 : 24,
                      ihdr[20] == 1 ? kFormatPngInterlaced : kFormatPng);
}

std::unique_ptr<DecoderBackend> MakePngBackend(const PictureInfo&, const DecodeOptions& options) {
    return std::make_unique<PngBackend>(options);
}

} // namespace codec
