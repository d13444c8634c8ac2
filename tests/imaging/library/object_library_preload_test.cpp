// Preloading a group: every object read when the group is selected, each preloaded object
// handed out once, and the ownership of preloaded objects across fetches, re-selection and close.

#include "imaging/kavro_error.h"
#include "library_fixture.h"

namespace imaging {
namespace {

using namespace library_test;

// The byte source counts its reads in a log shared with the test, which shows whether a fetch was
// served from memory or from the file. Selecting with preload fills a store of finished objects; a
// fetch moves its object from there to the pending place, or reads the file if the store no longer
// has it, and taking it passes ownership to the caller. Changes in the global block count show who
// still owns what.
struct CountedLibrary {
    std::shared_ptr<ReadLog> log = std::make_shared<ReadLog>();
    ObjectLibrary library{FakePictureDecoder};

    // The source is moved into the reader, so the shared log is the only way left for a test to
    // see its reads.
    explicit CountedLibrary(std::vector<uint8_t> bytes) {
        EXPECT_TRUE(library.OpenLibrary(std::make_unique<CountingSource>(std::move(bytes), log)).Ok());
    }
};

// The first group has one object of each form: raw, compressed, palette and picture. The second
// repeats the name RAW with other content.
std::vector<uint8_t> PreloadLibrary() {
    return BuildBytes({
        {"GRP",
         {Raw("RAW", "raw"),
          Compressed("TEXT", "expanded text"),
          {"PALE", "PAL", PaletteBytes()},
          {"PICT", "PCX", Bytes("pcx")}}},
        {"OTHR", {Raw("RAW", "other")}},
    });
}

TEST(ObjectLibraryPreload, ReadsTheGroupOnceAndServesTheFirstFetchFromMemory) {
    CountedLibrary counted(PreloadLibrary());
    ObjectLibrary& library = counted.library;
    // Opening reads the file too, so the count is taken afterwards and only differences are
    // compared.
    int readsAtOpen = counted.log->reads;
    ASSERT_TRUE(library.SetGroup("GRP", Preload::Yes).Ok());
    EXPECT_EQ(counted.log->reads - readsAtOpen, 4) << "one read per object";
    EXPECT_EQ(library.PreloadedCount(), 4u);

    int readsAfterPreload = counted.log->reads;
    for (const char* name : {"RAW", "TEXT", "PALE", "PICT"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(library.GetObject(name).Ok());
        // Expanding and decoding happened during the preload, and no form of object needs the file
        // again for its first fetch.
        EXPECT_EQ(counted.log->reads, readsAfterPreload);
        EXPECT_FALSE(library.TakePendingObject().Empty());
    }
    EXPECT_EQ(library.PreloadedCount(), 0u);
}

TEST(ObjectLibraryPreload, TwoFetchesOfOnePreloadedObjectGiveIndependentBlocks) {
    CountedLibrary counted(PreloadLibrary());
    ObjectLibrary& library = counted.library;
    ASSERT_TRUE(library.SetGroup("GRP", Preload::Yes).Ok());
    for (const char* name : {"RAW", "TEXT", "PICT"}) {
        SCOPED_TRACE(name);
        int reads = counted.log->reads;
        ASSERT_TRUE(library.GetObject(name).Ok());
        LibraryObject first = library.TakePendingObject();
        EXPECT_EQ(counted.log->reads, reads) << "first from memory";
        ASSERT_TRUE(library.GetObject(name).Ok());
        LibraryObject second = library.TakePendingObject();
        EXPECT_EQ(counted.log->reads, reads + 1) << "second from the file";
        // Both blocks are held at the same time, so different handles mean separate memory and not
        // a freed handle used again.
        EXPECT_NE(first.block.Get(), second.block.Get());
        EXPECT_EQ(BlockBytes(first.block.Get()), BlockBytes(second.block.Get()));
    }
    // A preloaded palette is handed out as made at preload time, then made again from the file.
    ASSERT_TRUE(library.GetObject("PALE").Ok());
    LibraryObject first = library.TakePendingObject();
    ASSERT_TRUE(library.GetObject("PALE").Ok());
    LibraryObject second = library.TakePendingObject();
    // Both palettes must exist before their entries are compared, so this check stops the test
    // otherwise.
    ASSERT_TRUE(first.palette && second.palette);
    EXPECT_NE(first.palette.Get(), second.palette.Get());
    EXPECT_EQ(PaletteEntriesOf(first.palette), PaletteEntriesOf(second.palette));
    EXPECT_EQ(library.ObjectSize(), 0);
}

TEST(ObjectLibraryPreload, SelectingTheCurrentGroupAgainFreesAndRereadsIt) {
    CountedLibrary counted(PreloadLibrary());
    ObjectLibrary& library = counted.library;
    // Taken before the selection, this count serves as the base for all the sums below.
    size_t blocksBefore = base::GlobalBlockCount();
    ASSERT_TRUE(library.SetGroup("GRP", Preload::Yes).Ok());
    ASSERT_TRUE(library.GetObject("RAW").Ok());
    // This block stays with the test to the end, which is why 1 is added to every later count.
    LibraryObject taken = library.TakePendingObject();
    EXPECT_EQ(library.PreloadedCount(), 3u);
    int reads = counted.log->reads;
    ASSERT_TRUE(library.SetGroup("GRP", Preload::Yes).Ok());
    // All four objects are read again, including the three that were still in memory.
    EXPECT_EQ(counted.log->reads - reads, 4);
    EXPECT_EQ(library.PreloadedCount(), 4u);
    // Three stored blocks (the palette holds no block) plus the block taken earlier.
    EXPECT_EQ(base::GlobalBlockCount(), blocksBefore + 3 + 1);
    // Selecting without preload, or a group that is missing, frees the preloaded objects.
    ASSERT_TRUE(library.SetGroup("OTHR", Preload::No).Ok());
    EXPECT_EQ(library.PreloadedCount(), 0u);
    EXPECT_EQ(base::GlobalBlockCount(), blocksBefore + 1);
    ASSERT_TRUE(library.SetGroup("GRP", Preload::Yes).Ok());
    // The preloaded objects are gone even though the selection fails, so a failed SetGroup does
    // not restore the earlier state.
    EXPECT_EQ(library.SetGroup("NONE", Preload::Yes).Error(), ErrUndefinedGroup);
    EXPECT_EQ(library.PreloadedCount(), 0u);
    EXPECT_EQ(base::GlobalBlockCount(), blocksBefore + 1);
    EXPECT_EQ(BlockText(taken.block.Get()), "raw");
}

TEST(ObjectLibraryPreload, CloseFreesOnlyWhatWasNotTaken) {
    CountedLibrary counted(PreloadLibrary());
    ObjectLibrary& library = counted.library;
    size_t blocksBefore = base::GlobalBlockCount();
    ASSERT_TRUE(library.SetGroup("GRP", Preload::Yes).Ok());
    ASSERT_TRUE(library.GetObject("RAW").Ok());
    base::HGLOBAL raw = library.TakePendingObject().block.Release();
    ASSERT_TRUE(library.GetObject("TEXT").Ok());
    base::HGLOBAL text = library.TakePendingObject().block.Release();
    // Fetched and pending, never taken.
    ASSERT_TRUE(library.GetObject("PICT").Ok());
    library.CloseLibrary();
    // Of the three blocks, RAW and TEXT were taken and remain; the pending PICT is freed. The
    // palette that was never fetched does not count, as it has no block.
    EXPECT_EQ(base::GlobalBlockCount(), blocksBefore + 2);
    EXPECT_EQ(BlockText(raw), "raw");
    EXPECT_EQ(BlockText(text), "expanded text");
    // Released handles have no owner left, so the test must free them.
    base::GlobalFree(raw);
    base::GlobalFree(text);
}

TEST(ObjectLibraryPreload, BadObjectIsLeftToTheFileAndTheRestPreload) {
    std::vector<uint8_t> bytes = BuildBytes({{"GRP", {Raw("AAAA", "good"), Raw("BBBB", "bad")}}});
    // The content of BBBB, the second entry, now begins at the very end of the file, where none of
    // its bytes can be read. AAAA is untouched.
    PatchU32(bytes, FirstGroupEntry(bytes, 1) + 8, static_cast<uint32_t>(bytes.size()));
    CountedLibrary counted(bytes);
    ObjectLibrary& library = counted.library;
    ASSERT_TRUE(library.SetGroup("GRP", Preload::Yes).Ok());
    // The selection succeeded with one object stored, so a bad entry is skipped without ending the
    // preload.
    EXPECT_EQ(library.PreloadedCount(), 1u);
    EXPECT_EQ(library.GetObject("BBBB").Error(), ErrInvalidDib);
    ASSERT_TRUE(library.GetObject("AAAA").Ok());
    EXPECT_EQ(BlockText(library.TakePendingObject().block.Get()), "good");
}

TEST(ObjectLibraryPreload, DestroyingTheReaderFreesEverythingItOwns) {
    size_t blocksBefore = base::GlobalBlockCount();
    {
        ObjectLibrary library(FakePictureDecoder);
        ASSERT_TRUE(OpenBytes(library, PreloadLibrary()).Ok());
        ASSERT_TRUE(library.SetGroup("GRP", Preload::Yes).Ok());
        // TEXT is now pending while RAW and PICT are still in the store, so the destructor has
        // blocks to free in both places.
        ASSERT_TRUE(library.GetObject("TEXT").Ok());
    }
    EXPECT_EQ(base::GlobalBlockCount(), blocksBefore);
}

} // namespace
} // namespace imaging
