#pragma once
// Writers of picture files, for tests and fuzz seeds. PNG, JPEG, GIF and TIFF are written with
// their own libraries; TGA, PCX, PIC and BMP by small writers of our own. Each returns the
// whole file, or an empty vector when the image does not fit the format's choice made here.

#include "tests/support/codec/test_image.h"

#include <cstdint>
#include <vector>

namespace codec::fixtures {

enum class Interlace { No, Yes };

// 8-bit images become palette PNGs, 24-bit ones RGB PNGs.
std::vector<uint8_t> WritePng(const TestImage& image, Interlace interlace = Interlace::No);
// 24-bit images as YCbCr JPEGs, 8-bit grey images (Grey8) as one-component JPEGs.
std::vector<uint8_t> WriteJpeg(const TestImage& image, int quality = 95, bool progressive = false);
// A CMYK JPEG of the image (C = 255 - red, M = 255 - green, Y = 255 - blue, K = 0).
std::vector<uint8_t> WriteJpegCmyk(const TestImage& image);
// 8-bit images only.
std::vector<uint8_t> WriteGif(const TestImage& image, Interlace interlace = Interlace::No);

enum class TiffCompression { None, Lzw, PackBits };
// 8-bit images become palette TIFFs, 24-bit ones RGB TIFFs.
std::vector<uint8_t> WriteTiff(const TestImage& image, TiffCompression compression = TiffCompression::None);

enum class TgaEncoding { Plain, RunLength };
enum class RowOrder { BottomFirst, TopFirst };
// 8-bit images colour-mapped (24-bit map entries), 24-bit ones true colour.
std::vector<uint8_t> WriteTga(const TestImage& image, TgaEncoding encoding,
                              RowOrder order = RowOrder::BottomFirst);
// 8-bit images with the 256-colour table at the end, 24-bit ones in three planes.
std::vector<uint8_t> WritePcx(const TestImage& image);
// 8-bit images only, VGA palette of 6-bit levels (the table's colours must be multiples of
// 255 / 63 to come back exactly; Stripes8 and Grey8 tables are not, so their top bits are what
// round-trips). packed: run-length blocks of at most blockBytes unpacked bytes each.
std::vector<uint8_t> WritePic(const TestImage& image, bool packed, int blockBytes = 4096);
// 8-bit with a 256-entry table or 24-bit, bottom row first.
std::vector<uint8_t> WriteBmp(const TestImage& image);

} // namespace codec::fixtures
