// Fetching objects: group and object lookup, the handed-out form of each type, the errors of a
// fetch, and the pending object's one-time hand-over.

#include "imaging/kavro_error.h"
#include "imaging/lzw/lzw_format.h"
#include "library_fixture.h"
#include "platform/base/display.h"

namespace imaging {
namespace {

using namespace library_test;

// The tests build a library image in memory, open it, select a group and fetch objects by name.
// GetObject leaves its result pending inside the reader, TakePendingObject moves it out to the
// caller, and the size and type of that fetch stay readable after the hand-over. Damaged input
// comes from patched or cut images, and leaks show as a change in the global block count. The
// helper below does the setup for sound images; it uses EXPECT because ASSERT cannot be used in a
// function that returns a value.
ObjectLibrary OpenLibraryOf(const std::vector<tools::LibraryGroupSource>& groups, const char* group,
                            tools::LibraryWriteOptions options = {}) {
    ObjectLibrary library(FakePictureDecoder);
    EXPECT_TRUE(OpenBytes(library, BuildBytes(groups, options)).Ok());
    EXPECT_TRUE(library.SetGroup(group, Preload::No).Ok());
    return library;
}

TEST(ObjectLibraryFetch, HandsOutEachTypeInItsForm) {
    // Equal letters compress to far fewer than 5000 bytes, so a stored length cannot pass for the
    // expanded size checked below.
    const std::string text(5000, 'T');
    tools::LibraryObjectSource picture{"PICT", "PNG", Bytes("png bytes")};
    tools::LibraryObjectSource palette{"PALE", "PAL", PaletteBytes()};
    ObjectLibrary library(FakePictureDecoder);
    ASSERT_TRUE(OpenBytes(library, BuildBytes({{"GRP",
                                                {Raw("RAW", "raw bytes", "XYZ"), Compressed("TEXT", text),
                                                 picture, palette}}}))
                    .Ok());
    ASSERT_TRUE(library.SetGroup("GRP", Preload::No).Ok());

    ASSERT_TRUE(library.GetObject("RAW").Ok());
    // A type with no special form keeps its stored bytes and its own tag; three letters come back
    // padded to four with a blank.
    EXPECT_EQ(UnpackNameTag(library.ObjectType()), "XYZ ");
    EXPECT_EQ(library.ObjectSize(), 9);
    LibraryObject raw = library.TakePendingObject();
    EXPECT_EQ(BlockText(raw.block.Get()), "raw bytes");

    // The size of an "MM1 " object is its expanded size, not the size of its stored bytes.
    ASSERT_TRUE(library.GetObject("TEXT").Ok());
    EXPECT_EQ(UnpackNameTag(library.ObjectType()), "MM1 ");
    EXPECT_EQ(library.ObjectSize(), 5000);
    EXPECT_EQ(BlockText(library.TakePendingObject().block.Get()), text);

    ASSERT_TRUE(library.GetObject("PICT").Ok());
    LibraryObject frame = library.TakePendingObject();
    EXPECT_EQ(BlockText(frame.block.Get()), "DIB:png bytes");
    // A picture's size is that of the decoded block, not of the 9 bytes stored in the library. It
    // is read here after the object was taken.
    EXPECT_EQ(library.ObjectSize(), static_cast<int32_t>(base::GlobalSize(frame.block.Get())));

    ASSERT_TRUE(library.GetObject("PALE").Ok());
    // A palette is handed out as a GDI handle with no memory block, so its size is 0 and only the
    // palette member is filled.
    EXPECT_EQ(library.ObjectSize(), 0);
    EXPECT_EQ(UnpackNameTag(library.ObjectType()), "PAL ");
    LibraryObject colours = library.TakePendingObject();
    EXPECT_FALSE(colours.block);
    ASSERT_TRUE(colours.palette);
    EXPECT_EQ(gdi::GetObjectType(colours.palette.Get()), gdi::OBJ_PAL);
    // The fixture's entry i holds i, 255 - i and i / 2, so entry 100 is 100, 155, 50. Its flags
    // stay 0 here, unlike on the palette display of the next test.
    EXPECT_EQ(PaletteEntriesOf(colours.palette)[100], (base::PaletteEntry{100, 155, 50, 0}));
}

TEST(ObjectLibraryFetch, PaletteFollowsTheIdentityRuleOnAPaletteDisplay) {
    // The display must be in place before the fetch, since the colours the palette receives depend
    // on it.
    base::ScopedDisplay display(base::DisplayDescription::PaletteDisplay());
    ObjectLibrary library = OpenLibraryOf({{"GRP", {{"PALE", "PAL", PaletteBytes()}}}}, "GRP");
    ASSERT_TRUE(library.GetObject("PALE").Ok());
    LibraryObject object = library.TakePendingObject();
    ASSERT_TRUE(object.palette);
    PaletteEntries colours = PaletteEntriesOf(object.palette);
    const auto& system = base::CurrentDisplay()->systemPalette;
    // Entries 0 to 9 and 246 to 255 take the system colours. These four indexes are the ends of
    // both ranges, and 10 and 245 below are their nearest neighbours, which keep the stored colour
    // and gain the no-collapse flag.
    for (int index : {0, 9, 246, 255})
        EXPECT_EQ(colours[index],
                  (base::PaletteEntry{system[index].red, system[index].green, system[index].blue, 0}));
    EXPECT_EQ(colours[10], (base::PaletteEntry{10, 245, 5, kPaletteNoCollapse}));
    EXPECT_EQ(colours[245], (base::PaletteEntry{245, 10, 122, kPaletteNoCollapse}));
}

TEST(ObjectLibraryFetch, NamesPackToFourCharactersCaseSensitively) {
    ObjectLibrary library = OpenLibraryOf({{"GRP", {Raw("ABCD", "upper"), Raw("abcd", "lower")}}}, "GRP");
    // The fifth letter is dropped before the search, so this finds "ABCD". "Abcd" further down
    // packs to a tag of its own and matches neither object.
    ASSERT_TRUE(library.GetObject("ABCDE").Ok());
    EXPECT_EQ(BlockText(library.TakePendingObject().block.Get()), "upper");
    ASSERT_TRUE(library.GetObject("abcd").Ok());
    EXPECT_EQ(BlockText(library.TakePendingObject().block.Get()), "lower");
    EXPECT_EQ(library.GetObject("Abcd").Error(), ErrUndefinedObject);
}

TEST(ObjectLibraryFetch, FindsEveryObjectInUnsignedTagOrder) {
    // Names whose tags sort differently as strings and as signed numbers; a search in either of
    // those orders misses some of them.
    std::vector<std::string> names{"A", "AB", "BA", "ZZZZ", "AAA\xC3\xA9",  "\xC3\xA9",
                                   "~", "0",  "Zz", "zZ",   "a\xE2\x82\xAC"};
    // Each object's content repeats its name, so a search that stops at the wrong entry fails on
    // the text even though the fetch succeeds. The tag of "AAA\xC3\xA9" is 0xE9414141, the largest
    // of the list as an unsigned number but negative as a signed one.
    std::vector<tools::LibraryObjectSource> objects;
    for (const std::string& name : names)
        objects.push_back(Raw(name, "content of " + name));
    ObjectLibrary library = OpenLibraryOf({{"GRP", objects}}, "GRP");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(library.GetObject(name).Ok());
        EXPECT_EQ(BlockText(library.TakePendingObject().block.Get()), "content of " + name);
    }
}

TEST(ObjectLibraryFetch, BinarySearchFindsEveryEntryAndNothingElseForEveryCount) {
    // Growing the list one entry at a time covers the empty list, a single entry, and odd and even
    // lengths, where the bounds of a binary search go wrong.
    for (int count = 0; count <= 40; ++count) {
        SCOPED_TRACE(count);
        std::vector<tools::LibraryObjectSource> objects;
        // The numbers run from 10 to at most 88, so a name has three characters and none is cut.
        // Using even numbers only leaves the odd ones free as names that must not be found.
        for (int index = 0; index < count; ++index)
            objects.push_back(Raw("N" + std::to_string(index * 2 + 10), std::to_string(index)));
        ObjectLibrary library = OpenLibraryOf({{"GRP", objects}}, "GRP");
        EXPECT_EQ(library.ObjectTags().size(), static_cast<size_t>(count));
        for (int index = 0; index < count; ++index) {
            ASSERT_TRUE(library.GetObject("N" + std::to_string(index * 2 + 10)).Ok());
            EXPECT_EQ(BlockText(library.TakePendingObject().block.Get()), std::to_string(index));
            // The units digit is the higher byte of the tag, so N20 (0x2030324E) sorts before N12
            // (0x2032314E). An odd name therefore falls between the blocks of names that share a
            // units digit, or after the last of them.
            EXPECT_EQ(library.GetObject("N" + std::to_string(index * 2 + 11)).Error(), ErrUndefinedObject);
        }
        // N0 packs to 0x2020304E, below every stored tag, and N99 to 0x2039394E, above every one,
        // so the search must also end properly when it runs off either end.
        EXPECT_EQ(library.GetObject("N0").Error(), ErrUndefinedObject);
        EXPECT_EQ(library.GetObject("N99").Error(), ErrUndefinedObject);
    }
}

TEST(ObjectLibraryFetch, GroupSharingASlotIsUndefinedUnlessTheSlotHoldsIt) {
    // One slot for two groups: the first written owns it, the second has a record and no slot.
    std::vector<tools::LibraryGroupSource> groups{{"GRPA", {Raw("ONE", "a")}}, {"GRPB", {Raw("ONE", "b")}}};
    ObjectLibrary library(FakePictureDecoder);
    tools::LibraryWriteOptions oneSlot;
    // With one slot every tag has remainder 0, so both groups want the same place.
    oneSlot.slotCount = 1;
    ASSERT_TRUE(OpenBytes(library, BuildBytes(groups, oneSlot)).Ok());
    EXPECT_EQ(library.GroupTags(), std::vector<NameTag>{PackNameTag("GRPA")});
    EXPECT_TRUE(library.SetGroup("GRPA", Preload::No).Ok());
    // The lookup goes to the one slot the tag selects and compares tags there; it does not search
    // on for a group that lost its slot.
    EXPECT_EQ(library.SetGroup("GRPB", Preload::No).Error(), ErrUndefinedGroup);

    // The same with the groups sharing a slot among several: "GRPA" and "GRPE" differ by 4 in
    // their top byte, so they meet in a table of 2 slots (2^24 * 4 is a multiple of 2).
    tools::LibraryWriteOptions twoSlots;
    twoSlots.slotCount = 2;
    // This checks the premise of the case: were the remainders different, both groups would own a
    // slot and the error below would not arise.
    ASSERT_EQ(PackNameTag("GRPA") % 2, PackNameTag("GRPE") % 2);
    ASSERT_TRUE(OpenBytes(library, BuildBytes({{"GRPA", {}}, {"GRPE", {}}}, twoSlots)).Ok());
    EXPECT_EQ(library.SetGroup("GRPE", Preload::No).Error(), ErrUndefinedGroup);
}

TEST(ObjectLibraryFetch, ReportsEveryErrorOfTheReader) {
    ObjectLibrary library(FakePictureDecoder);
    // The open library is checked before the group, so this error comes first while both are
    // lacking.
    EXPECT_EQ(library.GetObject("ONE").Error(), ErrNoObjectLibrary);
    ASSERT_TRUE(OpenBytes(library, BuildBytes({{"GRP", {Raw("ONE", "1")}}, {"EMPT", {}}})).Ok());
    EXPECT_EQ(library.GetObject("ONE").Error(), ErrUndefinedGroup) << "no group selected yet";
    EXPECT_EQ(library.SetGroup("", Preload::No).Error(), ErrUndefinedGroup);
    ASSERT_TRUE(library.SetGroup("GRP", Preload::No).Ok());
    EXPECT_EQ(library.GetObject("TWO").Error(), ErrUndefinedObject);

    // A missing group keeps the previous object list but becomes the current group.
    EXPECT_EQ(library.SetGroup("NONE", Preload::No).Error(), ErrUndefinedGroup);
    EXPECT_EQ(library.ObjectTags(), std::vector<NameTag>{PackNameTag("ONE")});
    // The old list still contains ONE, yet the fetch fails on the group. The group check has to
    // precede the object search, or an object of the earlier group would be returned under the new
    // name.
    EXPECT_EQ(library.GetObject("ONE").Error(), ErrUndefinedGroup);

    // A group with no objects finds nothing.
    ASSERT_TRUE(library.SetGroup("EMPT", Preload::No).Ok());
    EXPECT_TRUE(library.ObjectTags().empty());
    EXPECT_EQ(library.GetObject("ONE").Error(), ErrUndefinedObject);

    // No picture decoder to be had.
    ObjectLibrary withoutDecoder;
    // Opening and selecting succeed without a decoder; the lack of one shows only when a picture
    // is fetched.
    ASSERT_TRUE(OpenBytes(withoutDecoder, BuildBytes({{"GRP", {{"PICT", "GIF", Bytes("gif")}}}})).Ok());
    ASSERT_TRUE(withoutDecoder.SetGroup("GRP", Preload::No).Ok());
    EXPECT_EQ(withoutDecoder.GetObject("PICT").Error(), ErrOutOfMemory);
}

TEST(ObjectLibraryFetch, BadObjectsAreInvalidWithoutLeaking) {
    std::vector<uint8_t> good = BuildBytes({{"GRP", {Raw("ONE", "0123456789")}}});
    // Within an object's directory entry the content offset is at byte 8 and the content size at
    // byte 12; the first two cases patch these fields.
    const size_t entry = FirstGroupEntry(good, 0);
    // Five bytes end inside the size field, which follows the two signature bytes and takes four
    // more.
    std::vector<uint8_t> shortLzw{'C', '1', 5, 0, 0};
    std::vector<uint8_t> badSignature = tools::MakeCompressedObject(Bytes("text"));
    // The rest of this object is sound, so only the signature can be the cause of the error.
    badSignature[1] = '0';
    std::vector<uint8_t> corruptLzw{'C', '1', 8, 0, 0, 0, 0x82, 0x04, 0x00};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        base::Code error;
    } cases[] = {
        {"offset past the end of the file",
         [&] {
             auto b = good;
             // The object has 10 bytes and only 4 are left from this offset, so its content would
             // end 6 bytes past the file.
             PatchU32(b, entry + 8, static_cast<uint32_t>(b.size()) - 4);
             return b;
         }(),
         ErrInvalidDib},
        {"size past the end of the file",
         [&] {
             auto b = good;
             // In 32 bits, offset plus this size wraps round to offset - 16, which lies inside the
             // file; the range check must not be misled by such a sum.
             PatchU32(b, entry + 12, 0xFFFFFFF0u);
             return b;
         }(),
         ErrInvalidDib},
        {"palette of 1020 bytes", BuildBytes({{"GRP", {{"ONE", "PAL", std::vector<uint8_t>(1020, 1)}}}}),
         ErrInvalidDib},
        {"compressed object under six bytes", BuildBytes({{"GRP", {{"ONE", "MM1", shortLzw}}}}),
         ErrInvalidDib},
        {"compressed object not beginning with C1", BuildBytes({{"GRP", {{"ONE", "MM1", badSignature}}}}),
         ErrInvalidDib},
        {"corrupt code stream", BuildBytes({{"GRP", {{"ONE", "MM1", corruptLzw}}}}), ErrInvalidDib},
        {"compressed object declaring 4 GB",
         BuildBytes({{"GRP", {{"ONE", "MM1", {'C', '1', 0xFF, 0xFF, 0xFF, 0xFF}}}}}), ErrOutOfMemory},
        {"picture the decoder cannot decode", BuildBytes({{"GRP", {{"ONE", "TGA", Bytes("BAD picture")}}}}),
         ErrUnsupportedColorDepth},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Both ways of loading must give the same error: with preload the object is first tried
        // while the group is selected, without it only at the fetch.
        for (Preload preload : {Preload::No, Preload::Yes}) {
            // The count is taken before the reader exists and compared after the inner scope has
            // destroyed it, so a block left by a failed decode shows up.
            size_t blocksBefore = base::GlobalBlockCount();
            {
                ObjectLibrary library(FakePictureDecoder);
                ASSERT_TRUE(OpenBytes(library, row.bytes).Ok());
                // A bad object fails neither the open nor the selection, even with preload; its
                // error is reported by the fetch alone.
                ASSERT_TRUE(library.SetGroup("GRP", preload).Ok());
                EXPECT_EQ(library.GetObject("ONE").Error(), row.error);
                // A preloaded object is used once even when it fails; the file gives the same answer.
                EXPECT_EQ(library.GetObject("ONE").Error(), row.error);
                EXPECT_FALSE(library.HasPendingObject());
            }
            EXPECT_EQ(base::GlobalBlockCount(), blocksBefore);
        }
    }
}

// A file that shrank after it was opened: it claims more bytes than it can deliver.
class ShrunkenSource final : public ByteSource {
public:
    ShrunkenSource(std::vector<uint8_t> bytes, uint64_t claimedSize)
        : m_inner(MakeMemorySource(std::move(bytes))), m_claimedSize(claimedSize) {}
    // Range checks see the claimed size and pass, which leaves the read itself as the first place
    // where the loss can be noticed.
    uint64_t Size() const override { return m_claimedSize; }
    bool ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
        // The inner source knows only the bytes that are really there.
        return m_inner->ReadAt(offset, buffer);
    }

private:
    std::unique_ptr<ByteSource> m_inner;
    uint64_t m_claimedSize;
};

TEST(ObjectLibraryFetch, ShortReadsAreBadObjectsOrBadDirectories) {
    std::vector<uint8_t> bytes = BuildBytes({{"GRP", {Raw("ONE", "0123456789")}}});
    size_t fullSize = bytes.size();
    for (Preload preload : {Preload::No, Preload::Yes}) {
        // The last four bytes belong to the object's content, so the directory stays whole and
        // opening and selecting still work.
        std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 4);
        ObjectLibrary library;
        ASSERT_TRUE(library.OpenLibrary(std::make_unique<ShrunkenSource>(cut, fullSize)).Ok());
        ASSERT_TRUE(library.SetGroup("GRP", preload).Ok());
        EXPECT_EQ(library.GetObject("ONE").Error(), ErrInvalidDib);
    }
    // Here the cut falls eight bytes into the directory, which is read while opening, so the open
    // itself fails.
    std::vector<uint8_t> cutInDirectory(bytes.begin(),
                                        bytes.begin() + static_cast<ptrdiff_t>(DirectoryOffset(bytes) + 8));
    ObjectLibrary library;
    EXPECT_EQ(library.OpenLibrary(std::make_unique<ShrunkenSource>(cutInDirectory, fullSize)).Error(),
              ErrNoObjectLibrary);
}

TEST(ObjectLibraryFetch, FailedFetchKeepsTheLastFetchAndItsPendingObject) {
    ObjectLibrary library = OpenLibraryOf({{"GRP", {Compressed("TEXT", "hello")}}}, "GRP");
    ASSERT_TRUE(library.GetObject("TEXT").Ok());
    // The name is looked up before anything of the last fetch is replaced, so size, type and
    // pending block all survive this error.
    EXPECT_EQ(library.GetObject("NONE").Error(), ErrUndefinedObject);
    EXPECT_EQ(library.ObjectSize(), 5);
    EXPECT_EQ(UnpackNameTag(library.ObjectType()), "MM1 ");
    EXPECT_EQ(BlockText(library.TakePendingObject().block.Get()), "hello");
}

TEST(ObjectLibraryFetch, PendingObjectIsHandedOverOnceUnlocked) {
    ObjectLibrary library = OpenLibraryOf({{"GRP", {Raw("ONE", "1")}}}, "GRP");
    EXPECT_FALSE(library.HasPendingObject());
    ASSERT_TRUE(library.GetObject("ONE").Ok());
    // Release gives up automatic ownership, so from here the test must free the block itself, as
    // the last line does.
    base::HGLOBAL handle = library.TakePendingObject().block.Release();
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(base::GlobalLockCount(handle), 0u);
    // Taking empties the pending place; a second take yields an empty object rather than the same
    // handle again.
    EXPECT_TRUE(library.TakePendingObject().Empty());
    library.CloseLibrary();
    // The caller owns the block it took: closing the library left it alone.
    EXPECT_EQ(BlockText(handle), "1");
    EXPECT_EQ(base::GlobalFree(handle), 0u);
}

TEST(ObjectLibraryFetch, UntakenPendingObjectIsFreedByTheNextFetchAndByClose) {
    ObjectLibrary library = OpenLibraryOf({{"GRP", {Raw("ONE", "1"), Compressed("TWO", "22")}}}, "GRP");
    // The group was selected without preload, so the reader holds no object block at this point.
    size_t blocksBefore = base::GlobalBlockCount();
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(library.GetObject(round % 2 ? "ONE" : "TWO").Ok());
        // The rounds alternate between a compressed and a raw object. The count stays at one extra
        // block because each fetch frees the untaken one before it.
        EXPECT_EQ(base::GlobalBlockCount(), blocksBefore + 1);
    }
    library.CloseLibrary();
    EXPECT_EQ(base::GlobalBlockCount(), blocksBefore);
    EXPECT_FALSE(library.HasPendingObject());
    // Unlike a failed fetch, closing also clears the size and type of the last object.
    EXPECT_EQ(library.ObjectSize(), 0);
    EXPECT_EQ(library.ObjectType(), 0u);
}

TEST(ObjectLibraryFetch, AHandedOutPaletteOutlivesTheReader) {
    gdi::HPALETTE handedOut;
    {
        ObjectLibrary library = OpenLibraryOf({{"GRP", {{"PALE", "PAL", PaletteBytes()}}}}, "GRP");
        ASSERT_TRUE(library.GetObject("PALE").Ok());
        handedOut = library.TakePendingObject().palette.Release();
        // This second palette is left pending, so the close has one to delete and must not touch
        // the one already handed out.
        ASSERT_TRUE(library.GetObject("PALE").Ok());
        library.CloseLibrary();
        EXPECT_FALSE(library.GetObject("PALE").Ok());
    }
    EXPECT_EQ(gdi::GetObjectType(handedOut), gdi::OBJ_PAL);
    // The released handle belongs to the test; that deletion succeeds shows the reader had not
    // deleted it.
    EXPECT_TRUE(gdi::DeleteObject(handedOut));
}

} // namespace
} // namespace imaging
