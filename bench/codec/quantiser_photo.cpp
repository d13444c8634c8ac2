/*
 * Runs two colour quantisers on one shared JPEG and scores how close each result stays to its
 * source. Each side decodes the picture again on every call, so a timed call covers decoding as
 * well as quantising. Passing no Quantised stops the work as soon as the output exists. Passing
 * one adds the expansion of both pictures to red, green, blue bytes, which Psnr then compares
 * sample by sample. The caller's frame or index vector carries over between calls, so repeated
 * calls can reuse its storage.
 */
#include "bench/codec/quantiser_photo.h"

#include "platform/codec/colour_reduction.h"
#include "platform/codec/decoder.h"
#include "platform/codec/palette_optimiser.h"
#include "tests/support/codec/picture_writers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <jpeglib.h>

namespace codec_bench {

// The JPEG is encoded on the first call and kept for the life of the process. The reference stays
// valid, which matters because libjpeg reads straight from this memory while decoding.
const std::vector<uint8_t>& QuantiserPhotoJpeg() {
    static const std::vector<uint8_t> bytes =
        codec::fixtures::WriteJpeg(codec::fixtures::PhotoLike(kPhotoWidth, kPhotoHeight, 9), 90);
    return bytes;
}

bool OurQuantisation(codec::Frame& reduced, Quantised* quantised) {
    // A frame that already has the right size and depth is reused, so only the first of a series
    // of calls pays for creating it.
    if (reduced.Width() != kPhotoWidth || reduced.Height() != kPhotoHeight || reduced.BitCount() != 8) {
        base::Result<codec::Frame> made = codec::Frame::Create(kPhotoWidth, kPhotoHeight, 8);
        if (!made.Ok())
            return false;
        reduced = std::move(*made);
    }
    base::Result<codec::Frame> photo = codec::DecodePicture(QuantiserPhotoJpeg());
    if (!photo.Ok())
        return false;
    base::Result<std::vector<codec::RgbQuad>> palette =
        codec::OptimisedPalette(photo->View(), kQuantisedColours);
    if (!palette.Ok())
        return false;
    // The palette goes after the ten reserved entries, as the imaging engine places it.
    codec::ColourTable table{};
    // With all 236 colours present they fill entries 10 to 245. Indexes in the reduced frame count
    // from the start of the table, so palette colour 0 appears as index 10.
    std::copy(palette->begin(), palette->end(), table.begin() + 10);
    if (!codec::ReduceToTable(photo->View(), table, reduced.MutableView(), codec::Dither::Yes).Ok())
        return false;
    if (!quantised)
        return true;
    quantised->decoded.clear();
    quantised->reduced.clear();
    codec::ImageView from = photo->View();
    codec::ImageView to = reduced.View();
    for (int y = 0; y < kPhotoHeight; ++y) {
        for (int x = 0; x < kPhotoWidth; ++x) {
            // The decoded frame holds three bytes a pixel, blue first, so the channels are swapped
            // here to match the red, green, blue order of Quantised.
            const uint8_t* bgr = from.Row(y) + 3 * x;
            quantised->decoded.insert(quantised->decoded.end(), {bgr[2], bgr[1], bgr[0]});
            const codec::RgbQuad& entry = table[to.Row(y)[x]];
            quantised->reduced.insert(quantised->reduced.end(), {entry.red, entry.green, entry.blue});
        }
    }
    return true;
}

namespace {

// Decodes the photograph with libjpeg, plainly or through its two-pass quantiser, into rows of
// samples (three a pixel, or one index a pixel) and, quantised, the colour map.
bool LibjpegDecode(bool quantise, std::vector<uint8_t>& samples, std::vector<uint8_t>* colourMap) {
    jpeg_decompress_struct decompress{};
    jpeg_error_mgr errors{};
    decompress.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decompress);
    jpeg_mem_src(&decompress, QuantiserPhotoJpeg().data(), QuantiserPhotoJpeg().size());
    jpeg_read_header(&decompress, TRUE);
    // These settings must come after jpeg_read_header, which resets them to defaults, and before
    // jpeg_start_decompress, which acts on them.
    if (quantise) {
        decompress.quantize_colors = TRUE;
        decompress.desired_number_of_colors = kQuantisedColours;
        decompress.two_pass_quantize = TRUE;
        decompress.dither_mode = JDITHER_FS;
    }
    jpeg_start_decompress(&decompress);
    // With quantising on, output_components is 1, so a row is 640 bytes; without it, a row of this
    // colour picture is 1920 bytes.
    const size_t rowSamples = size_t(decompress.output_width) * size_t(decompress.output_components);
    samples.resize(rowSamples * decompress.output_height);
    while (decompress.output_scanline < decompress.output_height) {
        JSAMPROW row = samples.data() + size_t(decompress.output_scanline) * rowSamples;
        jpeg_read_scanlines(&decompress, &row, 1);
    }
    // The map belongs to the decompressor and is stored as one array per channel. It is copied out
    // interleaved before the decompressor is finished and destroyed.
    if (colourMap) {
        colourMap->clear();
        for (int i = 0; quantise && i < decompress.actual_number_of_colors; ++i)
            for (int c = 0; c < 3; ++c)
                colourMap->push_back(decompress.colormap[c][i]);
    }
    const bool whole = decompress.output_width == kPhotoWidth && decompress.output_height == kPhotoHeight;
    jpeg_finish_decompress(&decompress);
    jpeg_destroy_decompress(&decompress);
    return whole;
}

} // namespace

bool LibjpegQuantisation(std::vector<uint8_t>& indexes, Quantised* quantised) {
    std::vector<uint8_t> colourMap;
    if (!LibjpegDecode(true, indexes, quantised ? &colourMap : nullptr))
        return false;
    if (!quantised)
        return true;
    // A second, unquantised decode supplies the reference pixels, since the first pass yields only
    // indexes.
    if (!LibjpegDecode(false, quantised->decoded, nullptr))
        return false;
    quantised->reduced.clear();
    for (uint8_t index : indexes) {
        // Checks the last of the three bytes about to be read. With 236 colours the map has 708
        // bytes: index 235 ends at byte 707 and passes, index 236 would need byte 710 and fails.
        if (size_t(index) * 3 + 2 >= colourMap.size())
            return false;
        quantised->reduced.insert(quantised->reduced.end(), colourMap.begin() + index * 3,
                                  colourMap.begin() + index * 3 + 3);
    }
    return true;
}

// Averages the squared difference over all samples of all channels. If every sample is off by 5,
// the mean square is 25 and the result is 10 * log10(65025 / 25), about 34.15 dB. Identical
// pictures give infinity; empty or unequally sized ones give 0.
double Psnr(const Quantised& quantised) {
    if (quantised.decoded.empty() || quantised.decoded.size() != quantised.reduced.size())
        return 0;
    double squares = 0;
    for (size_t i = 0; i < quantised.decoded.size(); ++i) {
        double difference = double(quantised.decoded[i]) - double(quantised.reduced[i]);
        squares += difference * difference;
    }
    double meanSquare = squares / double(quantised.decoded.size());
    return meanSquare == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / meanSquare);
}

} // namespace codec_bench
