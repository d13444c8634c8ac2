/*
 * Tests the writing half of the bundle format, from a description of a document to bytes in a sink
 * and on to a file on disk. EngineDocument supplies the input, and the output is held against an
 * independent fixture writer, hand-written bytes, or what the reader makes of it. WriteBundle
 * sends its output through a sink as a series of writes and then one commit, so the two test sinks
 * can fail at a chosen write and show whether the commit still happened. The file tests use a
 * folder of their own to prove that a failure leaves the old file untouched and no stray files
 * behind.
 */
#include "hypertext/bundle/bundle_file.h"
#include "hypertext/bundle/bundle_reader.h"
#include "hypertext/bundle/bundle_writer.h"
#include "support/bundle/bundle_bytes.h"
#include "support/bundle/document_dump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace hypertext {
namespace {

using bundle_support::BundleBytes;

// Keeps what is written; a chosen write fails.
class MemorySink final : public BundleSink {
public:
    // Writes are numbered from 1, so the default 0 matches none and nothing fails.
    explicit MemorySink(size_t failingWrite = 0) : m_failingWrite(failingWrite) {}
    base::Result<void> Write(std::span<const uint8_t> bytes) override {
        // The count goes up before the compare, so the failing write is counted too, but its bytes
        // are not kept.
        if (++m_writes == m_failingWrite)
            return base::Failure{kBundleWriteFault};
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return {};
    }
    base::Result<void> Commit() override {
        committed = true;
        return {};
    }
    // Counts attempts, failed ones included, which lets a test claim that nothing was even tried.
    size_t Writes() const { return m_writes; }

    std::vector<uint8_t> bytes_;
    bool committed = false;

private:
    size_t m_failingWrite;
    size_t m_writes = 0;
};

// Passes the writes on to another sink until a chosen one, which fails instead.
class FailingAfter final : public BundleSink {
public:
    // Holds the inner sink by reference, so that sink must outlive this one.
    FailingAfter(BundleSink& inner, size_t failingWrite) : m_inner(inner), m_failingWrite(failingWrite) {}
    base::Result<void> Write(std::span<const uint8_t> bytes) override {
        if (++m_writes == m_failingWrite)
            return base::Failure{kBundleWriteFault};
        return m_inner.Write(bytes);
    }
    // Passed on even after a failed write: a writer that committed regardless would really replace
    // the target file, and the test would see it.
    base::Result<void> Commit() override { return m_inner.Commit(); }

private:
    BundleSink& m_inner;
    size_t m_failingWrite;
    size_t m_writes = 0;
};

// Both ends are inclusive. Members not set here stay zero through the value initialisation.
TextRun MakeRun(int32_t first, int32_t last, int32_t font, uint32_t colour) {
    TextRun run{};
    run.firstCharacter = first;
    run.lastCharacter = last;
    run.fontIndex = font;
    run.colorIndex = colour;
    return run;
}

// Tab stops are multiples of 720 (720, 1440, 2160 and so on), the spacing the dumps show for a
// plain paragraph.
ParagraphFormat MakeParagraph(int32_t first, int32_t last, uint16_t alignment) {
    ParagraphFormat paragraph{};
    paragraph.firstCharacter = first;
    paragraph.lastCharacter = last;
    paragraph.alignment = alignment;
    for (int stop = 0; stop < kTabStopCount; ++stop)
        paragraph.tabStops[stop] = static_cast<int16_t>(720 * (stop + 1));
    return paragraph;
}

// The zeroed record and the copy limit of one less than the array keep the face name terminated,
// even when it is too long.
FontRecord MakeFont(const char* face, uint8_t points, uint16_t weight, uint8_t italic) {
    FontRecord font{};
    std::strncpy(font.faceName, face, sizeof font.faceName - 1);
    font.pointSize = points;
    font.weight = weight;
    font.italic = italic;
    // Differs on purpose from the 3 that saved fonts must carry, so a table that merely copied the
    // value would be noticed.
    font.quality = 2;
    return font;
}

// A document as the engine would describe it, with a highlight mark among its links.
struct EngineDocument {
    std::string text = "Hello\r\nworld";
    std::vector<TextRun> runs{MakeRun(0, 6, 0, 0), MakeRun(7, 11, 1, 2)};
    std::vector<ParagraphFormat> paragraphs{MakeParagraph(0, 6, 0), MakeParagraph(7, 11, 1)};
    // Fields run first, last, user, type, whereas the fixture links put the type before the user
    // value. The mark is the first entry, 0-4 with user -1; it must be missing from every file,
    // while the type 254 link must stay.
    std::vector<LinkRecord> links{{0, 4, -1, 0}, {7, 11, 42, 3}, {8, 9, 7, 254}};
    // Goes through BuildFontTable because the description expects a table ready to be saved.
    std::vector<FontRecord> fonts = BuildFontTable(
        std::vector<FontRecord>{MakeFont("Arial", 10, 400, 0), MakeFont("Times New Roman", 14, 700, 1)});
    ColorTable colorTable{0, 0, 0x0000FF};
    BundleLinkColors linkColors = [] {
        BundleLinkColors colors;
        colors[3] = LinkColors{0x010203, 0x040506, 0x070809};
        return colors;
    }();
    BundleMargins margins{24, 48};
    BundleOptions options{0x112233, 0x445566, 0x778899, 1, 3};

    // The text is handed over as a view of the string, so the document must outlive the
    // description and must not be changed while it is in use.
    BundleDescription Describe() const {
        BundleDescription bundle;
        bundle.text = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        bundle.runs = runs;
        bundle.paragraphs = paragraphs;
        bundle.links = links;
        bundle.fonts = fonts;
        bundle.colorTable = colorTable;
        bundle.linkColors = linkColors;
        bundle.margins = margins;
        bundle.options = options;
        return bundle;
    }
};

// The same file, byte by byte, from the fixture writer.
std::vector<uint8_t> ExpectedBytes() {
    return bundle_support::TwoParagraphBundle()
        .Link({8, 9, 254, 7})
        .LinkColours(3, {0x010203, 0x040506, 0x070809})
        .Margins(24, 48)
        .Options({0x112233, 0x445566, 0x778899, 1, 3})
        .Build();
}

TEST(BundleWriter, WritesTheFileTheFixtureWriterDescribes) {
    EngineDocument document;
    BundleDescription bundle = document.Describe();
    // The fixture writer leaves the colours of the other link types 0.
    for (size_t type = 0; type < bundle.linkColors.size(); ++type) {
        // Only type 3 was given colours in both descriptions of the file. The change touches the
        // description, not the document.
        if (type != 3)
            bundle.linkColors[type] = LinkColors{0, 0, 0};
    }
    MemorySink sink;
    ASSERT_TRUE(WriteBundle(bundle, sink).Ok());
    // Equal bytes are not enough: without the commit a file sink would not put them in place.
    EXPECT_TRUE(sink.committed);
    EXPECT_EQ(sink.bytes_, ExpectedBytes());
}

TEST(BundleWriter, WritesTheWorkedExampleOfItsReadme) {
    EngineDocument example;
    example.text = "Hi";
    example.runs = {MakeRun(0, 1, 0, 1)};
    example.paragraphs = {MakeParagraph(0, 1, 1)};
    example.links = {{0, 1, 42, 3}};
    example.fonts = BuildFontTable(std::vector<FontRecord>{MakeFont("Arial", 12, 700, 0)});
    example.colorTable = ColorTable{0, 0x0000FF};
    example.linkColors.fill(LinkColors{0, 0, 0});
    example.margins = BundleMargins{24, 24};
    example.options = BundleOptions{0x000000, 0xFFFFFF, 0xC0C0C0, 1, 2};
    MemorySink sink;
    ASSERT_TRUE(WriteBundle(example.Describe(), sink).Ok());
    const std::vector<uint8_t>& file = sink.bytes_;
    // Header 3204, options 32, one run 20, one paragraph 96, one link 16, one font 40 and text 2
    // add up to 3410. The offsets used below are the running sums: 3236, 3256, 3352, 3368 and
    // 3408.
    ASSERT_EQ(file.size(), 3410u);
    // Numbers are little-endian. After four letters come the file size 0x0D52 = 3410, the header
    // size 0x0C84 = 3204 and version 2, then pairs of offset and count. The fonts, for instance,
    // are at 0x0D28 = 3368, count 1. The pair with count 0 still has an offset, the same 3408 as
    // the text.
    std::vector<uint8_t> start{0x54, 0x58, 0x42, 0x4E, 0x52, 0x0D, 0x00, 0x00, 0x84, 0x0C, 0x02, 0x00,
                               0x28, 0x0D, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x50, 0x0D, 0x00, 0x00,
                               0x02, 0x00, 0x00, 0x00, 0xA4, 0x0C, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                               0xB8, 0x0C, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x50, 0x0D, 0x00, 0x00,
                               0x00, 0x00, 0x00, 0x00, 0x18, 0x0D, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 60), start);
    // Both margins of 24 (0x18) take 16 bits each; colour 1, 0x0000FF, is the FF at 3144.
    std::vector<uint8_t> margins{0x18, 0x00, 0x18, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 3132, file.begin() + 3148), margins);
    // Three colours of 32 bits, then the values 1 and 2 in 16 bits each. The other half of the 32
    // option bytes is not compared here.
    std::vector<uint8_t> options{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0xC0, 0xC0, 0xC0, 0, 1, 0, 2, 0};
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 3204, file.begin() + 3220), options);
    // In the file the colour index 1 comes third, ahead of the font index.
    std::vector<uint8_t> run{0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 3236, file.begin() + 3256), run);
    EXPECT_EQ(file[3256 + 24], 1); // centred
    // The first tab stop, low byte first: 0x02D0 is 720.
    EXPECT_EQ(file[3256 + 30], 0xD0);
    EXPECT_EQ(file[3256 + 31], 0x02);
    // Here the type, 3, comes before the range 0-1, and the user value 0x2A = 42 is last.
    std::vector<uint8_t> link{0, 0, 3, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x2A, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 3352, file.begin() + 3368), link);
    // The face name fills the first 32 bytes of the record at 3368, so the weight starts at 3400:
    // 0x02BC is 700. Quality 3 and 12 points follow, and the text begins right after the record.
    std::vector<uint8_t> fontTail{0xBC, 0x02, 0, 0, 3, 0x0C, 0, 0, 'H', 'i'};
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 3400, file.end()), fontTail);
    EXPECT_EQ(std::string(file.begin() + 3368, file.begin() + 3373), "Arial");
}

TEST(BundleWriter, RoundTripsTheDocumentWithoutItsMarks) {
    EngineDocument document;
    MemorySink sink;
    ASSERT_TRUE(WriteBundle(document.Describe(), sink).Ok());
    base::Result<BundleLayout> layout = CheckBundle(sink.bytes_);
    ASSERT_TRUE(layout.Ok());
    base::GlobalBlock image = base::GlobalBlock::Allocate(sink.bytes_.size());
    {
        // The lock has to be gone before the block is moved into the reader, hence the scope.
        base::GlobalLockGuard lock(image.Get());
        std::memcpy(lock.Bytes(), sink.bytes_.data(), sink.bytes_.size());
    }
    base::Result<LoadedBundle> read = ReadBundle(std::move(image), *layout);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(bundle_support::DumpDocument(read->document),
              "text 12 \"Hello\\r\\nworld\"\nrun 0-6 font 0 colour 0\nrun 7-11 font 1 colour 2\n"
              "paragraph 0-6 tabs 720 1440...\nparagraph 7-11 align 1 tabs 720 1440...\n"
              "font 0 \"Arial\" 10pt weight 400 quality 3 family 0x00\n"
              "font 1 \"Times New Roman\" 14pt weight 700 quality 3 family 0x00 italic\n"
              "link 7-11 type 3 user 42\nlink 8-9 type 254 user 7\ncolours 2=0x0000FF\n");
    // Compares the colours of all types, including those the document left at their defaults.
    EXPECT_EQ(read->linkColors, document.Describe().linkColors);
    EXPECT_EQ(read->margins, (BundleMargins{24, 48}));
    ASSERT_TRUE(read->options.has_value());
    EXPECT_EQ(*read->options, (BundleOptions{0x112233, 0x445566, 0x778899, 1, 3}));
}

TEST(BundleWriter, SavesEachFontAtItsOwnSizeWithQualityThree) {
    FontRecord longFace = MakeFont("", 12, 400, 0);
    // Fills the whole array and leaves no terminator. The saved copy must be cut to 31 characters
    // and a NUL, or the string built from it below would read past the array.
    std::memset(longFace.faceName, 'F', sizeof longFace.faceName);
    std::vector<FontRecord> saved =
        BuildFontTable(std::vector<FontRecord>{MakeFont("Arial", 12, 700, 1), longFace});
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_STREQ(saved[0].faceName, "Arial");
    EXPECT_EQ(saved[0].pointSize, 12);
    EXPECT_EQ(saved[0].weight, 700);
    EXPECT_EQ(saved[0].italic, 1);
    EXPECT_EQ(saved[0].quality, 3);
    EXPECT_EQ(std::string(saved[1].faceName), std::string(31, 'F'));
    EXPECT_TRUE(BuildFontTable({}).empty());
}

TEST(BundleWriter, WritesNothingWithoutText) {
    EngineDocument document;
    // Only the text is removed; runs, paragraphs and fonts remain, so its absence alone must stop
    // the writer before the first write.
    document.text.clear();
    MemorySink sink;
    EXPECT_EQ(WriteBundle(document.Describe(), sink).Error(), kBundleNotWritten);
    EXPECT_EQ(sink.Writes(), 0u);
    EXPECT_FALSE(sink.committed);
}

TEST(BundleWriter, PassesAFailedWriteOnAndNeverCommits) {
    EngineDocument document;
    // A clean run finds out how many writes this document takes, so the loop covers each of them
    // even if the writer divides its output differently.
    MemorySink counting;
    ASSERT_TRUE(WriteBundle(document.Describe(), counting).Ok());
    for (size_t failing = 1; failing <= counting.Writes(); ++failing) {
        SCOPED_TRACE(failing);
        MemorySink sink(failing);
        // The sink's own code must come through unchanged, not be turned into kBundleNotWritten.
        EXPECT_EQ(WriteBundle(document.Describe(), sink).Error(), kBundleWriteFault);
        EXPECT_FALSE(sink.committed);
    }
}

class BundleFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run at the same time out of each other's
        // folder.
        m_folder = std::filesystem::temp_directory_path() /
                   ("bundle_file_test_" + std::to_string(getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown; its leftovers would spoil the file counts.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string PathOf(const char* name) const { return (m_folder / name).string(); }
    // A file that cannot be opened reads as empty, so a compare with expected contents fails
    // rather than crashes.
    std::vector<uint8_t> Contents(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Put(const std::string& path, const std::string& contents) const {
        // The stream is a temporary, closed at the end of the statement, so the contents are
        // written out before the test goes on.
        std::ofstream(path, std::ios::binary) << contents;
    }
    // Counts the entries directly in the folder, subfolders included, to reveal temporary files
    // left behind.
    size_t FileCount() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(m_folder),
                                                 std::filesystem::directory_iterator()));
    }

    std::filesystem::path m_folder;
};

TEST_F(BundleFile, ReplacesTheOldFileAndKeepsItsPermissions) {
    std::string path = PathOf("TEXT.BND");
    Put(path, "old contents");
    // A replacement made as a new file would get default permissions, so the old mode has to be
    // carried over on purpose.
    chmod(path.c_str(), 0640);
    EngineDocument document;
    ASSERT_TRUE(WriteBundleFile(document.Describe(), path).Ok());
    MemorySink expected;
    ASSERT_TRUE(WriteBundle(document.Describe(), expected).Ok());
    EXPECT_EQ(Contents(path), expected.bytes_);
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The mask removes the file type bits that st_mode also holds.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(BundleFile, AWriteFailingMidwayLeavesTheOldFileWhole) {
    std::string path = PathOf("TEXT.BND");
    Put(path, "old contents");
    EngineDocument document;
    // The document must take at least seven writes. In a round beyond the last write nothing would
    // fail, and the old file would be replaced.
    for (size_t failing = 1; failing <= 7; ++failing) {
        SCOPED_TRACE(failing);
        {
            // Lives in an inner scope so that the uncommitted sink is destroyed before the folder
            // is examined; by then its temporary file must be gone.
            base::Result<std::unique_ptr<BundleFileSink>> file = BundleFileSink::Create(path);
            ASSERT_TRUE(file.Ok());
            FailingAfter sink(**file, failing);
            EXPECT_EQ(WriteBundle(document.Describe(), sink).Error(), kBundleWriteFault);
        }
        EXPECT_EQ(Contents(path),
                  std::vector<uint8_t>({'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't', 's'}));
        EXPECT_EQ(FileCount(), 1u);
    }
}

TEST_F(BundleFile, AnswersMinusOneWhenTheFileCannotBeMade) {
    EngineDocument document;
    EXPECT_EQ(WriteBundleFile(document.Describe(), PathOf("NO/SUCH/FOLDER.BND")).Error(), kBundleNotWritten);
    // A folder already has the target's name, so the new file cannot take its place.
    std::filesystem::create_directory(PathOf("A FOLDER"));
    EXPECT_EQ(WriteBundleFile(document.Describe(), PathOf("A FOLDER")).Error(), kBundleNotWritten);
    document.text.clear();
    EXPECT_EQ(WriteBundleFile(document.Describe(), PathOf("EMPTY.BND")).Error(), kBundleNotWritten);
    // The one entry is the folder made above: none of the three failures may leave a file, not
    // even an empty one.
    EXPECT_EQ(FileCount(), 1u);
}

} // namespace
} // namespace hypertext
