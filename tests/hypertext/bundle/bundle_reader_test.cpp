/*
 * Exercises the reading half of the bundle format: CheckBundle judges raw bytes and yields a
 * layout, and ReadBundle turns an image block plus that layout into a document. Load joins the two
 * steps, and Dump adds a shape check and flattens the result to text, so most expectations are
 * plain string compares. Input comes from a fixture builder that writes bytes itself, or from its
 * output patched or cut by hand. Damage to the structure must be refused, while bad contents in a
 * sound structure must be repaired. The last test follows global blocks by count, so blocks leaked
 * or freed too early show up as numbers.
 */
#include "hypertext/bundle/bundle_reader.h"
#include "platform/base/global_memory.h"
#include "support/bundle/bundle_bytes.h"
#include "support/bundle/document_dump.h"
#include "support/bundle/document_shape.h"
#include "support/bundle/failing_block_source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace hypertext {
namespace {

using bundle_support::BundleBytes;
using bundle_support::DumpDocument;
using bundle_support::FixtureFont;
using bundle_support::FixtureLink;
using bundle_support::FixtureParagraph;
using bundle_support::FixtureRun;
using bundle_support::PutU32;
namespace field = bundle_support::header_field;

// Copies the bytes into a new global block, the form ReadBundle takes. The guard is declared after
// the block, so it is destroyed first, and the caller receives the block unlocked.
base::GlobalBlock BlockOf(const std::vector<uint8_t>& bytes) {
    base::GlobalBlock block = base::GlobalBlock::Allocate(bytes.size());
    base::GlobalLockGuard lock(block.Get());
    std::memcpy(lock.Bytes(), bytes.data(), bytes.size());
    return block;
}

// Checks the image (of exactly its size) and reads it; the code on failure.
base::Result<LoadedBundle> Load(const std::vector<uint8_t>& bytes, BlockSource& blocks = SystemBlocks()) {
    // The check runs on the vector, before any block exists, so a refused image costs no
    // allocation here. ReadBundle needs the layout this yields, and it must come from the same
    // bytes.
    base::Result<BundleLayout> layout = CheckBundle(bytes);
    if (!layout)
        return base::Failure{layout.Error()};
    // The block is a temporary whose ownership goes to ReadBundle; Load keeps nothing to free.
    return ReadBundle(BlockOf(bytes), *layout, blocks);
}

// A failed load becomes a string such as "error 4009", so a mismatch shows the code in the compare
// itself and the missing document is not touched.
std::string Dump(const std::vector<uint8_t>& bytes) {
    base::Result<LoadedBundle> bundle = Load(bytes);
    if (!bundle)
        return "error " + std::to_string(bundle.Error());
    // Every successful dump also passes the shape check, so each row of the repair table tests it
    // too. The check is non-fatal: the dump is still compared after a fault.
    EXPECT_EQ(bundle_support::DocumentShapeFault(bundle->document), "");
    return DumpDocument(bundle->document);
}

// Positions are zero-based and the last one is included: "Hello\r\n" is 7 characters, 0-6, and
// "world" is 7-11, 12 in all.
TEST(BundleReader, ReadsWhatTheByteWriterWrote) {
    EXPECT_EQ(Dump(bundle_support::TwoParagraphBundle().Build()),
              "text 12 \"Hello\\r\\nworld\"\n"
              "run 0-6 font 0 colour 0\nrun 7-11 font 1 colour 2\n"
              "paragraph 0-6 tabs 720 1440...\nparagraph 7-11 align 1 tabs 720 1440...\n"
              "font 0 \"Arial\" 10pt weight 400 quality 3 family 0x00\n"
              "font 1 \"Times New Roman\" 14pt weight 700 quality 3 family 0x00 italic\n"
              "link 7-11 type 3 user 42\ncolours 2=0x0000FF\n");
}

TEST(BundleReader, RefusesImagesThatAreNoBundle) {
    std::vector<uint8_t> good = bundle_support::TwoParagraphBundle().Build();
    // Works on a fresh copy of the good image, so each case differs from a valid bundle in one
    // field and the refusal can be put down to that field.
    auto patched = [&](size_t offset, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        PutU32(bytes, offset, value);
        return bytes;
    };
    std::vector<uint8_t> badMagic = good;
    badMagic[3] = 'M';
    // The counts are chosen around record sizes. 0x02AAAAAB paragraphs of 96 bytes make
    // 4294967328, which is 32 in 32-bit arithmetic, and 0x10000000 links of 16 bytes make exactly
    // 0. A check that multiplies in 32 bits would let both through. The run count is the space
    // from kFirstRecord divided by 20, plus one, the smallest count that no longer fits there.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"3203 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 3203)},
        {"other letters", badMagic},
        {"one run more than the file holds",
         patched(field::kRunCount, static_cast<uint32_t>((good.size() - field::kFirstRecord) / 20 + 1))},
        {"runs offset past the end", patched(field::kRunsOffset, static_cast<uint32_t>(good.size()))},
        {"paragraphs past the end", patched(field::kParagraphCount, 1000)},
        {"links past the end", patched(field::kLinkCount, 0x10000000)},
        {"fonts past the end", patched(field::kFontCount, 0x7FFFFFFF)},
        {"text one byte longer than the file", patched(field::kTextLength, 13)},
        // 0xFFFFFFF0 + 20 wraps to 4 in 32 bits.
        {"runs offset that wraps", patched(field::kRunsOffset, 0xFFFFFFF0u)},
        {"text offset that wraps", patched(field::kTextOffset, 0xFFFFFFFFu)},
        {"a count whose size wraps", patched(field::kParagraphCount, 0x02AAAAABu)},
        {"a file cut in the text", std::vector<uint8_t>(good.begin(), good.end() - 1)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Only the check is called; a refused image has no layout to hand to ReadBundle.
        EXPECT_EQ(CheckBundle(row.bytes).Error(), kInvalidBundle);
    }
}

TEST(BundleReader, ReadsTheOptionsOnlyWhenTheFileHoldsThem) {
    // The last value is stored as 16 bits and read back signed: 0xFFFE returns as -2 in the
    // expectation below.
    bundle_support::FixtureOptions options{0x112233, 0x445566, 0x778899, 1, 0xFFFE};
    std::vector<uint8_t> full = BundleBytes().Options(options).Build();
    // With no records and no text the file is the 3204-byte header plus 32 bytes of options. The
    // cuts below rely on this size.
    ASSERT_EQ(full.size(), 3236u);

    base::Result<LoadedBundle> withOptions = Load(full);
    ASSERT_TRUE(withOptions.Ok());
    ASSERT_TRUE(withOptions->options.has_value());
    EXPECT_EQ(*withOptions->options, (BundleOptions{0x112233, 0x445566, 0x778899, 1, -2}));
    EXPECT_EQ(withOptions->document.textLength, 0);
    EXPECT_EQ(withOptions->document.runCount, 0);

    // A file of 3204 to 3235 bytes at version 2 holds part of the options or none of them.
    for (size_t size : {size_t{3204}, size_t{3220}, size_t{3235}}) {
        // The sizes are the edges of the partial range: no option bytes at all, 16 of the 32, and
        // one byte short of all. None may give half-filled options.
        SCOPED_TRACE(size);
        std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
        // The section offsets are moved back to 3204, the smallest size tried, so the empty
        // sections start no later than the end of the cut file. The options are then the only
        // thing the cut takes away.
        for (size_t offset : {field::kFontsOffset, field::kTextOffset, field::kRunsOffset,
                              field::kParagraphsOffset, field::kLinksOffset})
            PutU32(cut, offset, 3204);
        base::Result<LoadedBundle> bundle = Load(cut);
        ASSERT_TRUE(bundle.Ok()) << bundle.Error();
        EXPECT_FALSE(bundle->options.has_value());
    }

    // Size alone does not decide: at version 1 the options stay absent although the builder was
    // given them.
    base::Result<LoadedBundle> versionOne = Load(BundleBytes().Options(options).Version(1).Build());
    ASSERT_TRUE(versionOne.Ok());
    EXPECT_FALSE(versionOne->options.has_value());
}

TEST(BundleReader, GivesTheLinkColoursAndMarginsOfTheHeader) {
    // Types 0 and 254 lie far apart, so a wrong entry size or start would misplace the second.
    // Type 1 is never set and must read as zeros, which shows that its neighbour does not spill
    // over.
    base::Result<LoadedBundle> bundle =
        Load(BundleBytes().LinkColours(0, {1, 2, 3}).LinkColours(254, {4, 5, 6}).Margins(12, 34).Build());
    ASSERT_TRUE(bundle.Ok());
    EXPECT_EQ(bundle->linkColors[0], (LinkColors{1, 2, 3}));
    EXPECT_EQ(bundle->linkColors[254], (LinkColors{4, 5, 6}));
    EXPECT_EQ(bundle->linkColors[1], (LinkColors{0, 0, 0}));
    EXPECT_EQ(bundle->margins, (BundleMargins{12, 34}));
}

// Each row passes CheckBundle, since its sections fit the file, but holds ranges or indexes
// ReadBundle cannot use as they are. The result must still cover the whole text without gaps or
// overlaps, and it is compared as a complete dump, so an extra or missing record fails too.
TEST(BundleReader, RepairsContentsInsteadOfIndexingWithThem) {
    // Shared tails of the expected dumps: the plain paragraph over all ten characters, and the
    // fixture font with its default values.
    const std::string plain = "paragraph 0-9 tabs 720 1440...\n";
    const std::string arial = "font 0 \"Arial\" 12pt weight 400 quality 3 family 0x00\n";
    // An earlier range wins where two overlap. Runs -5..4, 3..6 and 5..99 over ten characters
    // become 0-4, 5-6 and 7-9: the first is cut at 0, the next two start after their predecessor,
    // and the last ends at 9. Paragraphs follow the same rule, so 3..5 after 2..4 shrinks to 5-5
    // and keeps its alignment. Links are never cut: 5..10 is dropped whole because 10 is one past
    // the last character.
    struct Case {
        const char* name;
        BundleBytes bundle;
        std::string expected;
    } cases[] = {
        {"font indexes outside the table use font 0",
         BundleBytes()
             .Text("0123456789")
             .Run({0, 3, -1})
             .Run({4, 7, 1})
             .Run({8, 9, 0})
             .Paragraph({0, 9})
             .Font({"Arial"}),
         "text 10 \"0123456789\"\nrun 0-3 font 0 colour 0\nrun 4-7 font 0 colour 0\nrun 8-9 font 0 colour "
         "0\n" +
             plain + arial},
        {"runs are sorted",
         BundleBytes()
             .Text("0123456789")
             .Run({5, 9, 0, 2})
             .Run({0, 4, 0, 1})
             .Paragraph({0, 9})
             .Font({"Arial"}),
         "text 10 \"0123456789\"\nrun 0-4 font 0 colour 1\nrun 5-9 font 0 colour 2\n" + plain + arial},
        {"runs are cut to the text and overlaps are cut",
         BundleBytes()
             .Text("0123456789")
             .Run({-5, 4, 0, 1})
             .Run({3, 6, 0, 2})
             .Run({5, 99, 0, 3})
             .Paragraph({0, 9})
             .Font({"Arial"}),
         "text 10 \"0123456789\"\nrun 0-4 font 0 colour 1\nrun 5-6 font 0 colour 2\nrun 7-9 font 0 colour "
         "3\n" +
             plain + arial},
        {"a run inside the one before it is dropped",
         BundleBytes()
             .Text("0123456789")
             .Run({0, 9, 0, 1})
             .Run({2, 3, 0, 2})
             .Paragraph({0, 9})
             .Font({"Arial"}),
         "text 10 \"0123456789\"\nrun 0-9 font 0 colour 1\n" + plain + arial},
        {"gaps take font 0 and the next run's colour and hidden flag; the end takes colour 0",
         BundleBytes()
             .Text("0123456789")
             .Run({2, 3, 1, 4})
             .Run({6, 7, 1, 5, 1})
             .Paragraph({0, 9})
             .Font({"Arial"})
             .Font({"Arial", 20}),
         "text 10 \"0123456789\"\nrun 0-1 font 0 colour 4\nrun 2-3 font 1 colour 4\n"
         "run 4-5 font 0 colour 5 hidden\nrun 6-7 font 1 colour 5 hidden\nrun 8-9 font 0 colour 0\n" +
             plain + arial + "font 1 \"Arial\" 20pt weight 400 quality 3 family 0x00\n"},
        {"no runs at all: one run of font 0 over the text",
         BundleBytes().Text("0123456789").Paragraph({0, 9}).Font({"Arial"}),
         "text 10 \"0123456789\"\nrun 0-9 font 0 colour 0\n" + plain + arial},
        {"paragraphs are sorted, cut and their gaps get plain paragraphs",
         BundleBytes()
             .Text("0123456789")
             .Run({0, 9, 0})
             .Paragraph({6, 20, 2, 100})
             .Paragraph({2, 4, 1, 0, -50, 30, 360, 0x0D})
             .Paragraph({3, 5, 1})
             .Font({"Arial"}),
         "text 10 \"0123456789\"\nrun 0-9 font 0 colour 0\nparagraph 0-1 tabs 720 1440...\n"
         "paragraph 2-4 align 1 first -50 after 30 tabs 360 720... kinds 0x000D\n"
         "paragraph 5-5 align 1 tabs 720 1440...\nparagraph 6-9 align 2 left 100 tabs 720 1440...\n" +
             arial},
        {"links of a type above 255 or not within the text are dropped",
         BundleBytes()
             .Text("0123456789")
             .Run({0, 9, 0})
             .Paragraph({0, 9})
             .Font({"Arial"})
             .Link({0, 9, 255, 1})
             .Link({0, 9, 256, 2})
             .Link({-1, 3, 1, 3})
             .Link({5, 10, 1, 4})
             .Link({6, 5, 1, 5})
             .Link({9, 9, 0, 6})
             .Link({2, 3, 0xFFFF, 7}),
         "text 10 \"0123456789\"\nrun 0-9 font 0 colour 0\n" + plain + arial +
             "link 0-9 type 255 user 1\nlink 9-9 type 0 user 6\n"},
        {"a face without NUL keeps 31 bytes",
         BundleBytes().Text("0123456789").Run({0, 9, 0}).Paragraph({0, 9}).Font({std::string(32, 'F')}),
         "text 10 \"0123456789\"\nrun 0-9 font 0 colour 0\n" + plain + "font 0 \"" + std::string(31, 'F') +
             "\" 12pt weight 400 quality 3 family 0x00\n"},
        {"an empty text keeps no runs or paragraphs",
         BundleBytes().Run({0, 3, 0}).Paragraph({0, 3}).Font({"Arial"}).Link({0, 0, 1, 1}),
         "text 0 \"\"\n" + arial},
    };
    for (Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Dump(row.bundle.Build()), row.expected);
    }
}

TEST(BundleReader, EndsTheTextWithASpareNul) {
    base::Result<LoadedBundle> bundle = Load(BundleBytes().Text("abc").Build());
    ASSERT_TRUE(bundle.Ok());
    const Document& document = bundle->document;
    ASSERT_EQ(document.textLength, 3);
    // Three characters take a block of exactly 4 bytes. The extra one is not counted in
    // textLength.
    EXPECT_EQ(base::GlobalSize(base::GlobalHandle(document.text.get())), 4u);
    EXPECT_EQ(document.text.get()[3], 0);
}

// The image block goes where the outcome says: freed on success and on 4008, left whole with the
// caller on 4009. No block of the reader's own outlives the outcome either.
TEST(BundleReader, FreesTheImageOnSuccessAndOutOfMemoryAndLeavesItOnRefusal) {
    std::vector<uint8_t> bytes = bundle_support::TwoParagraphBundle().Build();
    // Taken before any image is made; later counts are compared with it, so blocks held elsewhere
    // do not matter.
    size_t before = base::GlobalBlockCount();
    {
        base::Result<LoadedBundle> bundle = Load(bytes);
        ASSERT_TRUE(bundle.Ok());
        // Runs, paragraphs, links, fonts, text and colour table; the image is gone.
        EXPECT_EQ(base::GlobalBlockCount(), before + 6);
    }
    // Leaving the scope destroys the loaded bundle, which must free all six of its blocks.
    EXPECT_EQ(base::GlobalBlockCount(), before);

    // One round for each block a loaded bundle keeps. Failing request 4, for example, means three
    // blocks already made must be given back along with the image.
    for (size_t failAt = 1; failAt <= 6; ++failAt) {
        SCOPED_TRACE(failAt);
        bundle_support::FailingBlockSource blocks(failAt);
        EXPECT_EQ(Load(bytes, blocks).Error(), kBundleOutOfMemory);
        // The reader must stop at the first refused request; a higher number would mean it went on
        // allocating after the failure.
        EXPECT_EQ(blocks.Requests(), failAt);
        EXPECT_EQ(base::GlobalBlockCount(), before);
    }

    std::vector<uint8_t> refused = bytes;
    PutU32(refused, field::kRunCount, 1000);
    // Made directly instead of through Load, which checks before it allocates, so that there is a
    // block whose fate can be observed.
    base::GlobalBlock image = BlockOf(refused);
    {
        // The guard ends with this scope, so the lock count of 0 expected below shows that the
        // check left no lock of its own.
        base::GlobalLockGuard lock(image.Get());
        EXPECT_EQ(CheckBundle(std::span<const uint8_t>(lock.Bytes(), lock.Size())).Error(), kInvalidBundle);
    }
    EXPECT_EQ(base::GlobalBlockCount(), before + 1);
    EXPECT_EQ(base::GlobalLockCount(image.Get()), 0u);
    // Locks again to compare the contents, and so must come after the lock count is read.
    base::GlobalLockGuard lock(image.Get());
    EXPECT_EQ(std::vector<uint8_t>(lock.Bytes(), lock.Bytes() + lock.Size()), refused);
}

} // namespace
} // namespace hypertext
