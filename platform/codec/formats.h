#pragma once
// The formats we read: for each, a probe of its first bytes and the factory of its decoder
// backend. Probe() tries them in the order of formats.cpp; BackendFor() picks by format code.

#include "platform/codec/decoder_backend.h"
#include "platform/codec/picture_info.h"

#include <cstdint>
#include <span>

namespace codec {

using ProbeFunction = ProbeResult (*)(std::span<const uint8_t>, DataComplete);

ProbeResult ProbePng(std::span<const uint8_t> data, DataComplete complete);
ProbeResult ProbeJpeg(std::span<const uint8_t> data, DataComplete complete);
ProbeResult ProbeGif(std::span<const uint8_t> data, DataComplete complete);
ProbeResult ProbeTiff(std::span<const uint8_t> data, DataComplete complete);
ProbeResult ProbeBmp(std::span<const uint8_t> data, DataComplete complete);
ProbeResult ProbePcx(std::span<const uint8_t> data, DataComplete complete);
ProbeResult ProbePic(std::span<const uint8_t> data, DataComplete complete);
ProbeResult ProbeTga(std::span<const uint8_t> data, DataComplete complete);

std::unique_ptr<DecoderBackend> MakePngBackend(const PictureInfo& info, const DecodeOptions& options);
std::unique_ptr<DecoderBackend> MakeJpegBackend(const PictureInfo& info, const DecodeOptions& options);
std::unique_ptr<DecoderBackend> MakeGifBackend(const PictureInfo& info, const DecodeOptions& options);
std::unique_ptr<DecoderBackend> MakeTiffBackend(const PictureInfo& info, const DecodeOptions& options);
std::unique_ptr<DecoderBackend> MakeBmpBackend(const PictureInfo& info, const DecodeOptions& options);
std::unique_ptr<DecoderBackend> MakePcxBackend(const PictureInfo& info, const DecodeOptions& options);
std::unique_ptr<DecoderBackend> MakePicBackend(const PictureInfo& info, const DecodeOptions& options);
std::unique_ptr<DecoderBackend> MakeTgaBackend(const PictureInfo& info, const DecodeOptions& options);

// The backend factory for a format code; null for a code no decoder takes.
BackendFactory BackendFor(FormatCode format);

// Probe helpers shared by the readers.
inline ProbeResult NotRecognised() {
    return {};
}
inline ProbeResult NeedMoreOrNot(DataComplete complete) {
    ProbeResult result;
    result.status = complete == DataComplete::Yes ? ProbeStatus::NotRecognised : ProbeStatus::NeedMoreData;
    return result;
}
inline ProbeResult Recognised(int width, int height, bool topFirst, int bitCount, FormatCode format) {
    ProbeResult result;
    result.status = ProbeStatus::Recognised;
    result.info = PictureInfo{width, height, topFirst, bitCount, format};
    return result;
}

} // namespace codec
