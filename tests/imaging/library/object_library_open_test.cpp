// Opening library files: the header and directory checks, the open/close state, and what an
// open keeps of the group that was selected before.

#include "imaging/kavro_error.h"
#include "library_fixture.h"

namespace imaging {
namespace {

using namespace library_test;

// The tests open built images from memory or through a scratch file, then look at the open state,
// the group and object lists and the current group. They keep two failures apart: a path that
// cannot be opened leaves the old library in use, while bytes that open but fail the header or
// directory checks close it. Both groups of this image hold an object ONE with different text, so
// fetching it also proves which group was selected.
std::vector<uint8_t> TwoGroupLibrary() {
    return BuildBytes({
        {"GRPA", {Raw("ONE", "first"), Raw("TWO", "second")}},
        {"GRPB", {Raw("ONE", "other first")}},
    });
}

TEST(ObjectLibraryOpen, OpensAWrittenFileAndListsItsGroupsInSlotOrder) {
    std::vector<uint8_t> bytes = TwoGroupLibrary();
    ScratchFile file(bytes);
    ObjectLibrary library;
    ASSERT_TRUE(library.OpenLibrary(file.Path()).Ok());
    EXPECT_TRUE(library.IsOpen());
    // The writer chooses the slot count, so the expected order is worked out from the header of
    // this very image.
    uint16_t slots = ReadLittleU16(bytes.data() + kLibraryHeaderSlotCountOffset);
    std::vector<NameTag> expected{PackNameTag("GRPA"), PackNameTag("GRPB")};
    // A group sits in the slot given by its tag modulo the slot count, so listing by slot means
    // ordering by remainder, not by name.
    std::sort(expected.begin(), expected.end(), [&](NameTag a, NameTag b) { return a % slots < b % slots; });
    EXPECT_EQ(library.GroupTags(), expected);
    ASSERT_TRUE(library.SetGroup("GRPB", Preload::No).Ok());
    ASSERT_TRUE(library.GetObject("ONE").Ok());
    EXPECT_EQ(BlockText(library.TakePendingObject().block.Get()), "other first");
}

TEST(ObjectLibraryOpen, FindsTheFileWhateverTheCaseOfItsName) {
    ScratchFile file(TwoGroupLibrary());
    std::filesystem::path path(file.Path());
    // Only the file name changes case; the directories above it keep their spelling.
    std::string upper = path.filename().string();
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char above 127 may be.
    for (char& character : upper)
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    ObjectLibrary library;
    EXPECT_TRUE(library.OpenLibrary((path.parent_path() / upper).string()).Ok());
}

TEST(ObjectLibraryOpen, FileThatCannotBeOpenedKeepsTheOpenLibrary) {
    ScratchFile file(TwoGroupLibrary());
    ObjectLibrary library;
    ASSERT_TRUE(library.OpenLibrary(file.Path()).Ok());
    ASSERT_TRUE(library.SetGroup("GRPA", Preload::No).Ok());
    EXPECT_EQ(library.OpenLibrary(file.Path() + ".missing").Error(), ErrFileNotFound);
    // A directory exists but is no file to read, and it gives the same error as a path that is not
    // there.
    EXPECT_EQ(library.OpenLibrary(std::filesystem::temp_directory_path().string()).Error(), ErrFileNotFound);
    EXPECT_TRUE(library.IsOpen());
    // The selected group and its object list still work, so the failed open changed nothing the
    // reader uses.
    EXPECT_TRUE(library.GetObject("TWO").Ok());
}

TEST(ObjectLibraryOpen, EmptyPathAndCloseInAnyCaseOnlyClose) {
    // The word "close" is taken as a command in any case, not as a file name, and like the empty
    // path it reports success.
    for (const char* path : {"", "close", "CLOSE", "Close"}) {
        SCOPED_TRACE(path);
        ObjectLibrary library;
        ASSERT_TRUE(OpenBytes(library, TwoGroupLibrary()).Ok());
        EXPECT_TRUE(library.OpenLibrary(path).Ok());
        EXPECT_FALSE(library.IsOpen());
    }
}

TEST(ObjectLibraryOpen, BadHeaderOrDirectoryIsNoObjectLibraryAndClosesTheOldOne) {
    const std::vector<uint8_t> good = TwoGroupLibrary();
    const size_t directory = DirectoryOffset(good);
    const uint32_t directorySize = U32At(good, kLibraryHeaderDirectorySizeOffset);
    const uint16_t slots = ReadLittleU16(good.data() + kLibraryHeaderSlotCountOffset);
    // A slot holds the file offset of its group's record. GRPA's slot lies its remainder times the
    // slot size beyond the header.
    const size_t slotOfA = kLibraryHeaderSize + (PackNameTag("GRPA") % slots) * kSlotSize;
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"version 1", [](auto& b) { PatchU16(b, kLibraryHeaderVersionOffset, 1); }},
        {"version 3", [](auto& b) { PatchU16(b, kLibraryHeaderVersionOffset, 3); }},
        {"shorter than the header", [](auto& b) { b.resize(20); }},
        {"slot count 0",
         [](auto& b) {
             // Count and byte size are both zeroed so that they still agree at four bytes a slot;
             // only the count of 0 itself can be refused.
             PatchU16(b, kLibraryHeaderSlotCountOffset, 0);
             PatchU16(b, kLibraryHeaderSlotBytesOffset, 0);
         }},
        {"slot table size not four bytes a slot",
         [&](auto& b) { PatchU16(b, kLibraryHeaderSlotBytesOffset, static_cast<uint16_t>(slots * 4 - 4)); }},
        {"slot table past the end of the file",
         [](auto& b) { PatchU32(b, kLibraryHeaderSlotTableOffset, static_cast<uint32_t>(b.size() - 2)); }},
        {"directory past the end of the file",
         [&](auto& b) { PatchU32(b, kLibraryHeaderDirectorySizeOffset, static_cast<uint32_t>(b.size())); }},
        {"directory offset near 4 GB",
         [](auto& b) { PatchU32(b, kLibraryHeaderDirectoryOffset, 0xFFFFFFF0u); }},
        {"slot before the directory", [&](auto& b) { PatchU32(b, slotOfA, 4); }},
        {"slot past the directory",
         [&](auto& b) { PatchU32(b, slotOfA, static_cast<uint32_t>(directory + directorySize)); }},
        {"slot leaving no room for the record header",
         [&](auto& b) { PatchU32(b, slotOfA, static_cast<uint32_t>(directory + directorySize - 4)); }},
        {"group count past the directory", [&](auto& b) { PatchU16(b, directory + 4, 500); }},
        {"file cut inside the directory", [&](auto& b) { b.resize(directory + 10); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> bad = good;
        row.spoil(bad);
        ObjectLibrary library;
        // A good library is opened first, as otherwise a closed reader afterwards would not show
        // that the bad image closed it.
        ASSERT_TRUE(OpenBytes(library, good).Ok());
        EXPECT_EQ(OpenBytes(library, bad).Error(), ErrNoObjectLibrary);
        EXPECT_FALSE(library.IsOpen());
        // The error names the library rather than the group, which confirms that nothing of the
        // old one can still be fetched.
        EXPECT_EQ(library.GetObject("ONE").Error(), ErrNoObjectLibrary);
    }
}

TEST(ObjectLibraryOpen, OpeningKeepsTheCurrentGroupAndItsObjectList) {
    ObjectLibrary library;
    // Selecting a group with no library open succeeds and selects nothing.
    ASSERT_TRUE(library.SetGroup("GRPA", Preload::No).Ok());
    EXPECT_TRUE(library.ObjectTags().empty());
    ASSERT_TRUE(OpenBytes(library, TwoGroupLibrary()).Ok());
    // Opening alone reads no object list; the group must be selected again once a library is
    // there.
    EXPECT_TRUE(library.ObjectTags().empty());
    ASSERT_TRUE(library.SetGroup("GRPA", Preload::No).Ok());
    EXPECT_EQ(library.ObjectTags().size(), 2u);

    // A new library leaves the list until the group is selected again; closing leaves both lists.
    ASSERT_TRUE(OpenBytes(library, BuildBytes({{"GRPA", {Raw("ONE", "x")}}})).Ok());
    // The new GRPA has one object, so a count of 2 can only be the list from the first library.
    EXPECT_EQ(library.ObjectTags().size(), 2u);
    library.CloseLibrary();
    EXPECT_EQ(library.ObjectTags().size(), 2u);
    // The group list, in contrast, was replaced by the second open, and the close then kept it.
    EXPECT_EQ(library.GroupTags().size(), 1u);
    EXPECT_EQ(library.CurrentGroup(), PackNameTag("GRPA"));
}

TEST(ObjectLibraryOpen, EmptyLibraryHasNoGroups) {
    ObjectLibrary library;
    // A slot count of 0 is refused, so this image opens only because it has at least one slot,
    // with no group in it.
    ASSERT_TRUE(OpenBytes(library, BuildBytes({})).Ok());
    EXPECT_TRUE(library.GroupTags().empty());
    EXPECT_EQ(library.SetGroup("GRPA", Preload::Yes).Error(), ErrUndefinedGroup);
}

} // namespace
} // namespace imaging
