// Writes the fuzz targets' seed corpus: for each decoder a folder of small pictures made by the
// fixture writers, and in its malformed/ subfolder a cut-short copy of each and one with a
// flipped byte in its middle. Usage: codec_seed_writer <folder>.

#include "tests/support/codec/picture_writers.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace codec::fixtures;

namespace {

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // Binary mode keeps newline bytes in picture data from being translated on platforms that do
    // so. An existing file of the same name is replaced.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Numbers the files by their place in the list (png_0, png_1 and so on), so inserting a picture
// before others renames the later seeds.
void WriteSeeds(const std::filesystem::path& folder, const std::string& name,
                const std::vector<std::vector<uint8_t>>& files) {
    // Making the deepest folder creates its parents too, and folders that already exist are no
    // error.
    std::filesystem::create_directories(folder / name / "malformed");
    int index = 0;
    for (const std::vector<uint8_t>& bytes : files) {
        std::string stem = name + "_" + std::to_string(index++);
        WriteFile(folder / name / (stem + ".seed"), bytes);
        // Tiny results get no malformed copies. This also covers an empty vector, where the middle
        // byte used below would not exist.
        if (bytes.size() < 4)
            continue;
        // Keeps the first two thirds, rounded down: 100 bytes are cut to 66.
        WriteFile(folder / name / "malformed" / (stem + "_cut.seed"),
                  std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() * 2 / 3)));
        std::vector<uint8_t> flipped = bytes;
        // XOR with a nonzero constant changes the byte whatever it was; in a 100-byte file this is
        // byte 50.
        flipped[flipped.size() / 2] ^= 0x5A;
        WriteFile(folder / name / "malformed" / (stem + "_flipped.seed"), flipped);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: codec_seed_writer <folder>\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    // The odd widths exercise row padding: 13 pixels of three bytes make 39, which BMP pads to 40.
    TestImage colour = Gradient24(13, 9);
    TestImage indexed = Stripes8(11, 7, 6);
    TestImage grey = Grey8(16, 16);
    WriteSeeds(folder, "png", {WritePng(colour), WritePng(indexed), WritePng(colour, Interlace::Yes)});
    WriteSeeds(folder, "jpeg",
               {WriteJpeg(colour, 80), WriteJpeg(grey, 80), WriteJpeg(colour, 80, true),
                WriteJpegCmyk(Gradient24(8, 8))});
    WriteSeeds(folder, "gif", {WriteGif(indexed), WriteGif(indexed, Interlace::Yes)});
    WriteSeeds(folder, "tiff",
               {WriteTiff(colour), WriteTiff(indexed, TiffCompression::Lzw),
                WriteTiff(colour, TiffCompression::PackBits)});
    WriteSeeds(folder, "tga",
               {WriteTga(colour, TgaEncoding::Plain), WriteTga(indexed, TgaEncoding::RunLength),
                WriteTga(colour, TgaEncoding::RunLength, RowOrder::TopFirst)});
    WriteSeeds(folder, "pcx", {WritePcx(colour), WritePcx(indexed)});
    // The 11 by 7 picture has 77 pixel bytes, so a limit of 32 forces several blocks.
    WriteSeeds(folder, "pic", {WritePic(indexed, true, 32), WritePic(indexed, false)});
    WriteSeeds(folder, "bmp", {WriteBmp(colour), WriteBmp(indexed)});
    return 0;
}
