// GIF through giflib. giflib reads through a callback and cannot stop and resume, so each
// attempt decodes from the first byte (RestartingBackend) and keeps the rows it got. The first
// image of the file is placed on the logical screen, filled with the background colour, as an
// 8-bit frame with the image's (or the global) colour table.

#include "platform/codec/bytes.h"
#include "platform/codec/formats.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace codec {
namespace {

struct GifInput {
    std::span<const uint8_t> data;
    size_t position = 0;
    bool ranOut = false;
};

int ReadGifBytes(GifFileType* gif, GifByteType* buffer, int count) {
    auto* input = static_cast<GifInput*>(gif->UserData);
    size_t available = input->data.size() - input->position;
    size_t wanted = count > 0 ? size_t(count) : 0;
    if (wanted > available) {
        input->ranOut = true;
        wanted = available;
    }
    if (wanted)
        std::memcpy(buffer, input->data.data() + input->position, wanted);
    input->position += wanted;
    return int(wanted);
}

// The four interlace passes: first row and row step.
constexpr int kPassStart[4] = {0, 4, 2, 1};
constexpr int kPassStep[4] = {8, 8, 4, 2};

class GifBackend final : public RestartingBackend {
public:
    explicit GifBackend(const DecodeOptions& options) : m_maxArea(options.maxArea) {}

private:
    struct GifCloser {
        void operator()(GifFileType* gif) const {
            int error = 0;
            DGifCloseFile(gif, &error);
        }
    };

    Attempt DecodeFromStart(std::span<const uint8_t> data, DataComplete, int& rowsDone) override {
        GifInput input{data};
        int error = 0;
        std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, ReadGifBytes, &error));
        if (!gif)
            return input.ranOut ? Attempt::Truncated : Attempt::Failed;
        Attempt attempt = ReadFirstImage(*gif, rowsDone);
        if (attempt == Attempt::Failed && input.ranOut)
            return Attempt::Truncated;
        return attempt;
    }

    Attempt ReadFirstImage(GifFileType& gif, int& rowsDone) {
        if (gif.SWidth <= 0 || gif.SHeight <= 0 || !MakeFrame(gif.SWidth, gif.SHeight, 8, m_maxArea))
            return Attempt::Failed;
        while (true) {
            GifRecordType record = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(&gif, &record) == GIF_ERROR)
                return Attempt::Failed;
            if (record == TERMINATE_RECORD_TYPE)
                return Attempt::Failed;
            if (record == EXTENSION_RECORD_TYPE) {
                int code = 0;
                GifByteType* extension = nullptr;
                if (DGifGetExtension(&gif, &code, &extension) == GIF_ERROR)
                    return Attempt::Failed;
                while (extension) {
                    if (DGifGetExtensionNext(&gif, &extension) == GIF_ERROR)
                        return Attempt::Failed;
                }
                continue;
            }
            if (record != IMAGE_DESC_RECORD_TYPE)
                return Attempt::Failed;
            if (DGifGetImageDesc(&gif) == GIF_ERROR)
                return Attempt::Failed;
            return ReadImage(gif, rowsDone);
        }
    }

    Attempt ReadImage(GifFileType& gif, int& rowsDone) {
        const GifImageDesc& image = gif.Image;
        if (image.Width <= 0 || image.Height <= 0 || image.Left < 0 || image.Top < 0)
            return Attempt::Failed;
        const ColorMapObject* map = image.ColorMap ? image.ColorMap : gif.SColorMap;
        std::span<RgbQuad> table = m_frame.ColourTable();
        std::fill(table.begin(), table.end(), RgbQuad{});
        if (map && map->Colors) {
            for (int i = 0; i < map->ColorCount && i < kColourTableEntries; ++i)
                table[size_t(i)] = RgbQuad{map->Colors[i].Blue, map->Colors[i].Green, map->Colors[i].Red, 0};
        }
        uint8_t background = uint8_t(gif.SBackGroundColor);
        for (int y = 0; y < m_frame.Height(); ++y)
            std::memset(m_frame.Row(y), background, size_t(m_frame.Width()));

        std::vector<GifPixelType> line(size_t(image.Width));
        int visibleWidth = std::min(image.Width, m_frame.Width() - std::min(image.Left, m_frame.Width()));
        auto readLine = [&](int y) {
            if (DGifGetLine(&gif, line.data(), image.Width) == GIF_ERROR)
                return false;
            int screenY = image.Top + y;
            if (screenY < m_frame.Height() && visibleWidth > 0)
                std::memcpy(m_frame.Row(screenY) + image.Left, line.data(), size_t(visibleWidth));
            ++rowsDone;
            return true;
        };
        if (image.Interlace) {
            for (int pass = 0; pass < 4; ++pass) {
                for (int y = kPassStart[pass]; y < image.Height; y += kPassStep[pass]) {
                    if (!readLine(y))
                        return Attempt::Failed;
                }
            }
        } else {
            for (int y = 0; y < image.Height; ++y) {
                if (!readLine(y))
                    return Attempt::Failed;
            }
        }
        return Attempt::Finished;
    }

    int64_t m_maxArea;
};

} // namespace

ProbeResult ProbeGif(std::span<const uint8_t> data, DataComplete complete) {
    static constexpr uint8_t kGif87[6] = {'G', 'I', 'F', '8', '7', 'a'};
    static constexpr uint8_t kGif89[6] = {'G', 'I', 'F', '8', '9', 'a'};
    if (MatchSignature(data, kGif87, 6) == SignatureMatch::No &&
        MatchSignature(data, kGif89, 6) == SignatureMatch::No)
        return NotRecognised();
    if (data.size() < 13)
        return NeedMoreOrNot(complete);
    int width = LoadU16LE(data.data() + 6);
    int height = LoadU16LE(data.data() + 8);
    uint8_t flags = data[10];
    if (width == 0 || height == 0)
        return NotRecognised();
    // Walk the blocks up to the first image descriptor to learn whether it is interlaced; when the
    // data ends first, the picture is still a GIF, its interlacing undetermined.
    uint64_t position = 13;
    if (flags & 0x80)
        position += 3u * (2u << (flags & 7));
    while (HasBytes(data, position, 1)) {
        uint8_t introducer = data[size_t(position)];
        if (introducer == 0x2C) {
            if (!HasBytes(data, position, 10))
                break;
            bool interlaced = (data[size_t(position) + 9] & 0x40) != 0;
            return Recognised(width, height, true, 8, interlaced ? kFormatGifInterlaced : kFormatGif);
        }
        if (introducer != 0x21)
            return NotRecognised();
        position += 2;
        while (HasBytes(data, position, 1) && data[size_t(position)] != 0)
            position += 1 + uint64_t(data[size_t(position)]);
        position += 1;
    }
    return Recognised(width, height, true, 8, kFormatGifUndetermined);
}

std::unique_ptr<DecoderBackend> MakeGifBackend(const PictureInfo&, const DecodeOptions& options) {
    return std::make_unique<GifBackend>(options);
}

} // namespace codec
