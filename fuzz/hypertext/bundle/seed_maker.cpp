// Writes the seeds of the bundle reader fuzz target from the fixture byte writer: whole bundles,
// and in malformed/ the broken ones of the reader's tests (cut short, bad magic, counts and offsets
// past the end or wrapping in 32 bits) and ones that need repair.

#include "support/bundle/bundle_bytes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace bundle_support;

namespace {

// Creates missing parent folders first, so neither the seed folder nor malformed/ has to exist.
// The temporary stream closes at the end of the statement.
void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Takes the bytes by value, so each patched seed starts from an unchanged bundle and carries one
// altered field.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t offset, uint32_t value) {
    PutU32(bytes, offset, value);
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 1;
    }
    std::filesystem::path folder = argv[1];
    // Kept in a variable because the cut and patched seeds below are all made from it.
    std::vector<uint8_t> two = TwoParagraphBundle().Options({0, 0xFFFFFF, 0xC0C0C0, 1, 2}).Build();
    Write(folder / "two_paragraphs.bnd", two);
    Write(folder / "minimal.bnd", BundleBytes().Build());
    Write(folder / "version_1.bnd",
          BundleBytes().Text("v1").Run({0, 1, 0}).Font({"Arial"}).Version(1).Build());
    // The text is only ten bytes long, while the records carry values such as -3, 20 and 99, and
    // the font name has 32 characters. It stays outside malformed/ because it is meant to be
    // repaired, not refused.
    Write(folder / "needs_repair.bnd", BundleBytes()
                                           .Text("0123456789")
                                           .Run({5, 99, 7, 1})
                                           .Run({-3, 2, -1, 2, 1})
                                           .Paragraph({6, 20, 2})
                                           .Paragraph({2, 4, 1})
                                           .Link({0, 9, 256, 1})
                                           .Link({5, 10, 1, 2})
                                           .Link({2, 3, 4, 3})
                                           .Font({std::string(32, 'F')})
                                           .Build());
    // Needs a source of at least 3220 bytes, or the end iterator would lie past the vector.
    std::vector<uint8_t> noOptions(two.begin(), two.begin() + 3220);
    // All five sections are pointed at 3204, which is still inside the shortened file, 16 bytes
    // before its end.
    for (size_t offset : {header_field::kFontsOffset, header_field::kTextOffset, header_field::kRunsOffset,
                          header_field::kParagraphsOffset, header_field::kLinksOffset})
        PutU32(noOptions, offset, 3204);
    // The counts must be cleared together with the offsets; the old ones would describe records
    // that the cut removed.
    for (size_t offset : {header_field::kFontCount, header_field::kTextLength, header_field::kRunCount,
                          header_field::kParagraphCount, header_field::kLinkCount})
        PutU32(noOptions, offset, 0);
    Write(folder / "without_options.bnd", noOptions);

    std::filesystem::path malformed = folder / "malformed";
    // One byte less than the 3204 at which the sections start in the seed above.
    Write(malformed / "3203_bytes.bnd", std::vector<uint8_t>(two.begin(), two.begin() + 3203));
    std::vector<uint8_t> badMagic = two;
    badMagic[0] = 'X';
    Write(malformed / "bad_magic.bnd", badMagic);
    Write(malformed / "runs_past_the_end.bnd", Patched(two, header_field::kRunCount, 1000));
    // The offset is 16 below 2^32, so adding the 20 bytes of a single run gives 4 in 32 bits,
    // which a careless end check would accept.
    Write(malformed / "runs_offset_wraps.bnd", Patched(two, header_field::kRunsOffset, 0xFFFFFFF0u));
    Write(malformed / "text_past_the_end.bnd", Patched(two, header_field::kTextLength, 13));
    // 0x02AAAAAB is 44739243; times 96 bytes per paragraph that is 4294967328, or 2^32 + 32. In 32
    // bits the size shrinks to 32 and seems to fit.
    Write(malformed / "paragraph_size_wraps.bnd", Patched(two, header_field::kParagraphCount, 0x02AAAAABu));
    return 0;
}
