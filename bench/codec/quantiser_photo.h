#pragma once
// The 640 x 480 photograph both quantisers work on, as a JPEG file (each side decodes it with
// libjpeg, so both quantise the same pixels), and the two quantisations themselves: ours (the
// optimised palette of 236 colours and Floyd-Steinberg reduction to it) and libjpeg's two-pass
// quantiser with Floyd-Steinberg dithering to 236 colours.

#include "platform/codec/frame.h"

#include <cstdint>
#include <vector>

namespace codec_bench {

constexpr int kPhotoWidth = 640;
constexpr int kPhotoHeight = 480;
constexpr int kQuantisedColours = 236;

const std::vector<uint8_t>& QuantiserPhotoJpeg();

// One quantisation: the decoded pixels it started from and what it made of them, both top row
// first, red, green, blue.
struct Quantised {
    std::vector<uint8_t> decoded;
    std::vector<uint8_t> reduced;
};

// Each decodes the photograph and quantises it, and fills quantised when given one. False when a
// step failed. reduced (made on first use) and indexes hold the output; a caller that repeats the
// work keeps them, as a program decoding picture after picture would.
bool OurQuantisation(codec::Frame& reduced, Quantised* quantised = nullptr);
bool LibjpegQuantisation(std::vector<uint8_t>& indexes, Quantised* quantised = nullptr);

// Peak signal-to-noise ratio of reduced against decoded, in dB (higher is closer).
double Psnr(const Quantised& quantised);

} // namespace codec_bench
