#include "platform/codec/formats.h"

#include "platform/codec/decoder.h"

namespace codec {
namespace {

// Formats with a signature come first; TGA has none and is tried last, on the header's
// plausibility alone.
constexpr ProbeFunction kProbes[] = {ProbePng, ProbeJpeg, ProbeGif, ProbeTiff,
                                     ProbeBmp, ProbePic,  ProbePcx, ProbeTga};

struct FormatBackend {
    FormatCode format;
    BackendFactory factory;
};

constexpr FormatBackend kBackends[] = {
    {kFormatPng, MakePngBackend},
    {kFormatPngInterlaced, MakePngBackend},
    {kFormatJpeg, MakeJpegBackend},
    {kFormatJpegExtended, MakeJpegBackend},
    {kFormatJpegProgressive, MakeJpegBackend},
    {kFormatGif, MakeGifBackend},
    {kFormatGifInterlaced, MakeGifBackend},
    {kFormatGifUndetermined, MakeGifBackend},
    {kFormatTiff, MakeTiffBackend},
    {kFormatTiffLzw, MakeTiffBackend},
    {kFormatTiffJpeg, MakeTiffBackend},
    {kFormatBmp, MakeBmpBackend},
    {kFormatPcx, MakePcxBackend},
    {kFormatPic, MakePicBackend},
    {kFormatPicPlain, MakePicBackend},
    {kFormatTga, MakeTgaBackend},
    {kFormatTgaRle, MakeTgaBackend},
};

} // namespace

BackendFactory BackendFor(FormatCode format) {
    for (const FormatBackend& backend : kBackends) {
        if (backend.format == format)
            return backend.factory;
    }
    return nullptr;
}

ProbeResult Probe(std::span<const uint8_t> data, DataComplete complete) {
    // The first format whose signature matches decides, even while its header is incomplete, so
    // a later, weaker test (TGA's plausibility) never takes a picture that is still arriving.
    for (ProbeFunction probe : kProbes) {
        ProbeResult result = probe(data, complete);
        if (result.status != ProbeStatus::NotRecognised)
            return result;
    }
    return NotRecognised();
}

} // namespace codec
