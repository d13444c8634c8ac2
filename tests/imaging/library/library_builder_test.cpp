// The library builder: manifests and the writer's refusals. Its output is read back by the reader.

#include "imaging/kavro_error.h"
#include "library_fixture.h"
#include "tools/library/library_manifest.h"

#include <fstream>

namespace imaging {
namespace {

using namespace library_test;

// Keeps the input files of one test together and removes them at the end. The process id separates
// test programs running at once, and the counter separates folders within one.
class ScratchFolder {
public:
    ScratchFolder() {
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("library_builder_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() {
        // The error_code overload reports a failed removal without throwing, and an exception must
        // not leave a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string Write(const std::string& name, std::string_view content) const {
        // Binary mode and an explicit length keep the content exact: the palette bytes include
        // zeros, and line ends must not be translated.
        std::ofstream file(m_path / name, std::ios::binary);
        file.write(content.data(), static_cast<std::streamsize>(content.size()));
        return (m_path / name).string();
    }
    std::string Path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

TEST(LibraryBuilder, BuildsALibraryFromAManifest) {
    ScratchFolder folder;
    const std::string text(3000, 'x');
    folder.Write("text.bun", text);
    const std::vector<uint8_t> palette = PaletteBytes();
    folder.Write("pal.bin", std::string(palette.begin(), palette.end()));
    folder.Write("raw.bin", "raw");
    std::string manifestPath = folder.Write("manifest.txt", "# two groups in seven slots\n"
                                                            "slots 7\n"
                                                            "group MCOM\n"
                                                            "object TEXT MM1 text.bun   # compressed\n"
                                                            "object PAL1 PAL pal.bin\n"
                                                            "\n"
                                                            "group LCOM\n"
                                                            "object RAW TXT raw.bin\n");
    // The manifest names its files without a folder, and they are found beside it although only
    // the manifest's own path is passed in.
    tools::Manifest manifest = tools::ReadManifestFile(manifestPath);
    ASSERT_TRUE(manifest.Ok()) << manifest.error;
    tools::WrittenLibrary written = tools::BuildLibrary(manifest.groups, manifest.options);
    ASSERT_TRUE(written.Ok()) << written.error;
    EXPECT_EQ(written.slotCount, 7);

    ObjectLibrary library;
    ASSERT_TRUE(OpenBytes(library, written.bytes).Ok());
    // Reading takes three steps in order: SetGroup chooses the group, GetObject looks a name up in
    // it and leaves the object pending, and TakePendingObject takes it out.
    ASSERT_TRUE(library.SetGroup("MCOM", Preload::No).Ok());
    ASSERT_TRUE(library.GetObject("TEXT").Ok());
    // Name tags have four characters, so a three-letter type reads back with a space at the end.
    EXPECT_EQ(UnpackNameTag(library.ObjectType()), "MM1 ");
    EXPECT_EQ(BlockText(library.TakePendingObject().block.Get()), text);
    ASSERT_TRUE(library.GetObject("PAL1").Ok());
    // An object of type PAL arrives as a palette, where the others here arrive as a memory block.
    EXPECT_TRUE(library.TakePendingObject().palette);
    ASSERT_TRUE(library.SetGroup("LCOM", Preload::No).Ok());
    ASSERT_TRUE(library.GetObject("RAW").Ok());
    EXPECT_EQ(BlockText(library.TakePendingObject().block.Get()), "raw");
}

TEST(LibraryBuilder, RejectsBadManifestsWithTheLine) {
    ScratchFolder folder;
    folder.Write("raw.bin", "raw");
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    } cases[] = {
        {"unknown statement", "group A\nthing B\n", "line 2: unknown statement 'thing'"},
        {"object before any group", "object A RAW raw.bin\n", "line 1: an object comes after its group"},
        {"missing file", "group A\nobject B RAW nothing.bin\n", "line 2: cannot read"},
        {"object without a file", "group A\nobject B RAW\n", "line 2: 'object <name> <type> <file>'"},
        {"slot count 0", "slots 0\n", "line 1: the slot count must be 1 to 65535"},
        {"slots after a group", "group A\nslots 3\n", "line 2: 'slots <count>' comes once"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        tools::Manifest manifest = tools::ReadManifest(row.text, folder.Path());
        // rfind with position 0 succeeds only if the message begins with the expected text, so
        // whatever follows it may vary.
        EXPECT_EQ(manifest.error.rfind(row.error, 0), 0u) << manifest.error;
        // In several cases a group was read before the bad line, yet none is handed back: a failed
        // read gives no partial result.
        EXPECT_TRUE(manifest.groups.empty());
    }
}

TEST(LibraryBuilder, RefusesNamesThatPackAlike) {
    // "ABCDE" and "ABCDF" both pack to "ABCD".
    EXPECT_FALSE(tools::BuildLibrary({{"ABCDE", {}}, {"ABCDF", {}}}).Ok());
    // Tags are filled up with spaces, so "ONE" and "ONE " become the same tag. Upper and lower
    // case stay apart, as the next line shows.
    EXPECT_FALSE(tools::BuildLibrary({{"GRP", {Raw("ONE", "1"), Raw("ONE ", "2")}}}).Ok());
    EXPECT_TRUE(tools::BuildLibrary({{"GRP", {Raw("ONE", "1"), Raw("one", "2")}}}).Ok());
}

TEST(LibraryBuilder, ChosenSlotCountGivesEveryGroupASlot) {
    std::vector<tools::LibraryGroupSource> groups;
    for (int index = 0; index < 60; ++index)
        groups.push_back({"G" + std::to_string(index), {Raw("OBJ", std::to_string(index))}});
    // No options are given, so the writer picks the slot count; 60 groups need at least 60 slots.
    tools::WrittenLibrary written = tools::BuildLibrary(groups);
    ASSERT_TRUE(written.Ok()) << written.error;
    EXPECT_GE(written.slotCount, 60);
    ObjectLibrary library;
    ASSERT_TRUE(OpenBytes(library, written.bytes).Ok());
    EXPECT_EQ(library.GroupTags().size(), 60u);
    for (int index = 0; index < 60; ++index) {
        ASSERT_TRUE(library.SetGroup("G" + std::to_string(index), Preload::No).Ok());
        ASSERT_TRUE(library.GetObject("OBJ").Ok());
        // The content is the group's own number, so a lookup that lands in the wrong group shows
        // here.
        EXPECT_EQ(BlockText(library.TakePendingObject().block.Get()), std::to_string(index));
    }
}

} // namespace
} // namespace imaging
