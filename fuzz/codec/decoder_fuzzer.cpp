// libFuzzer target of one picture decoder, chosen at build time by CODEC_FUZZ_FORMAT (a format
// code). Each input is probed, then decoded by that format's decoder twice: pushed whole, and
// pushed in two pieces with the data marked complete only at the end. Both must end in Finished
// or Failed, and a finished frame must be exactly the size its header says.

#include "platform/codec/decoder.h"

#include <cstdint>
#include <cstdlib>
#include <span>

#ifndef CODEC_FUZZ_FORMAT
#error "CODEC_FUZZ_FORMAT names the format code of the decoder under test"
#endif

namespace {

constexpr codec::FormatCode kFormat = codec::FormatCode::From(CODEC_FUZZ_FORMAT);

void Check(bool condition) {
    if (!condition)
        std::abort();
}

void DecodeInPieces(std::span<const uint8_t> data, size_t split) {
    codec::PictureInfo info;
    info.format = kFormat;
    codec::DecodeOptions options;
    // Small pictures only, so the fuzzer spends its time in the parsers, not in allocating.
    options.maxArea = int64_t{1} << 20;
    auto decoder = codec::Decoder::Create(info, options);
    Check(decoder.Ok());
    codec::DecodeStatus status = (*decoder)->Push(data.first(split), codec::DataComplete::No);
    if (status != codec::DecodeStatus::Failed && status != codec::DecodeStatus::Finished)
        status = (*decoder)->Push(data.subspan(split), codec::DataComplete::Yes);
    Check(status == codec::DecodeStatus::Finished || status == codec::DecodeStatus::Failed);
    if (status == codec::DecodeStatus::Finished) {
        codec::Frame frame = (*decoder)->TakeFrame();
        Check(frame.Bytes().size() ==
              codec::Frame::PackedSize(frame.Width(), frame.Height(), frame.BitCount()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::span<const uint8_t> data(bytes, size);
    codec::ProbeResult probe = codec::Probe(data, codec::DataComplete::Yes);
    Check(probe.status != codec::ProbeStatus::NeedMoreData);
    (void)codec::Probe(data, codec::DataComplete::No);
    DecodeInPieces(data, size);
    if (size > 1)
        DecodeInPieces(data, size_t(bytes[0]) * size / 256);
    return 0;
}
