// The surface set: table size rules, selection, the release rule (who frees what and who gets
// cleared), attaching frames and views, key colours, and sections made from frames on every
// display depth.

#include "imaging/kavro_error.h"
#include "imaging/surfaces/image_fixture.h"
#include "imaging/surfaces/surface_set.h"
#include "platform/base/global_memory.h"
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

using testing::Layout;
using testing::MakeImage;

// A refused InitSurfaceSet leaves the set with no entries, even if it held 963 before.
// SetSurfaceCount differs: its refusal keeps the table.
TEST(SurfaceSetTable, CountsUpTo963AreKeptAndOthersRefused) {
    SurfaceSet set;
    EXPECT_EQ(set.InitSurfaceSet(963).Error(), kNoError);
    EXPECT_EQ(set.Count(), 963);
    EXPECT_EQ(set.InitSurfaceSet(964).Error(), ErrBadParameter);
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(set.InitSurfaceSet(-1).Error(), ErrBadParameter);
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(set.InitSurfaceSet(3).Error(), kNoError);
    // Entry 2 is the last of three, so this shows that the defaults reach the end of a new table.
    const Surface* entry = set.Entry(2);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->rasterOp, gdi::SRCCOPY);
    EXPECT_EQ(entry->style, kStyleOpaque);
    EXPECT_EQ(set.stretchMode, kStretchAntiAlias);
    EXPECT_TRUE(set.freeFrames);
    EXPECT_EQ(set.dither, 1);
    EXPECT_EQ(set.wipeSpeed, 0);
}

// With four entries the valid indexes are 0 to 3, so 4 is the first one refused. A set without a
// table accepts any selection without an error, and its current entry stays null, so success from
// SelectSurface doesn't prove that there is an entry to use.
TEST(SurfaceSetTable, SelectOutsideTheTableKeepsTheCurrentEntry) {
    SurfaceSet set;
    ASSERT_EQ(set.InitSurfaceSet(4).Error(), kNoError);
    ASSERT_EQ(set.SelectSurface(2).Error(), kNoError);
    EXPECT_EQ(set.SelectSurface(4).Error(), ErrIndexOutOfRange);
    EXPECT_EQ(set.SelectSurface(-1).Error(), ErrIndexOutOfRange);
    EXPECT_EQ(set.CurrentIndex(), 2);
    SurfaceSet empty;
    EXPECT_EQ(empty.SelectSurface(5).Error(), kNoError);
    EXPECT_EQ(empty.Current(), nullptr);
}

// Four frames add four blocks. Cutting the count to 2 must free the frames of entries 2 and 3 and
// leave blocksBefore + 2. The loop ends with entry 3 selected, which no longer exists after the
// cut, so the selection has to move.
TEST(SurfaceSetTable, ShrinkingFreesTheEntriesCutOffAndSelectsEntryZero) {
    size_t blocksBefore = base::GlobalBlockCount();
    SurfaceSet set;
    ASSERT_EQ(set.InitSurfaceSet(4).Error(), kNoError);
    for (int index = 0; index < 4; ++index) {
        ASSERT_EQ(set.SelectSurface(index).Error(), kNoError);
        ASSERT_EQ(set.AttachFrameDib(MakeImage(2, 2, 24), gdi::HPALETTE()).Error(), kNoError);
        // Gives each entry a different origin, so that entry 1 can be recognised after the table
        // has changed size.
        set.SetSurfaceOrigin(index, index);
    }
    EXPECT_EQ(set.SetSurfaceCount(2).Error(), kNoError);
    EXPECT_EQ(set.Count(), 2);
    EXPECT_EQ(set.CurrentIndex(), 0);
    EXPECT_EQ(base::GlobalBlockCount(), blocksBefore + 2);
    EXPECT_EQ(set.Entry(1)->originX, 1);
    EXPECT_NE(set.Entry(1)->header, nullptr);
    // Growing must give the added entries the same defaults as a fresh table, including those at
    // indexes that were used before the cut.
    ASSERT_EQ(set.SetSurfaceCount(5).Error(), kNoError);
    EXPECT_EQ(set.Entry(4)->rasterOp, gdi::SRCCOPY);
    EXPECT_EQ(set.Entry(4)->style, kStyleOpaque);
    set.ReleaseSurfaceSet();
    EXPECT_EQ(base::GlobalBlockCount(), blocksBefore);
}

TEST(SurfaceSetTable, ARefusedCountKeepsTheTable) {
    SurfaceSet set;
    ASSERT_EQ(set.InitSurfaceSet(3).Error(), kNoError);
    ASSERT_EQ(set.SelectSurface(1).Error(), kNoError);
    ASSERT_EQ(set.AttachFrameDib(MakeImage(2, 2, 24), gdi::HPALETTE()).Error(), kNoError);
    // Comparing the pointer, not just testing for null, shows that the refused call neither
    // replaced nor detached the frame.
    PackedDib* kept = set.Entry(1)->header;
    for (int32_t count : {-1, 964, 100000}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(set.SetSurfaceCount(count).Error(), ErrBadParameter);
        EXPECT_EQ(set.Count(), 3);
        EXPECT_EQ(set.CurrentIndex(), 1);
        EXPECT_EQ(set.Entry(1)->header, kept);
    }
}

// Entry 0 owns a frame, entry 1 borrows it.
struct OwnerAndBorrower {
    SurfaceSet set;
    PackedDib* frame = nullptr;
    // Leaves entry 1, the borrower, selected; tests that free the owner must select entry 0 first.
    // The checks are EXPECT because gtest's ASSERT macros return from the function and can't be
    // used in a constructor.
    OwnerAndBorrower() {
        EXPECT_EQ(set.InitSurfaceSet(2).Error(), kNoError);
        // The raw pointer is kept for later comparisons. Ownership passes to the set on the next
        // line, so the fixture must not free it.
        frame = MakeImage(2, 2, 8).release();
        EXPECT_EQ(set.AttachFrameDib(GlobalPtr<PackedDib>(frame), gdi::HPALETTE()).Error(), kNoError);
        EXPECT_EQ(set.SelectSurface(1).Error(), kNoError);
        EXPECT_EQ(set.AttachFrameDib(BorrowedFrame{frame}, gdi::HPALETTE()).Error(), kNoError);
    }
};

// One frame is shared by two entries, so freeing it must drop exactly one block and also empty the
// other entry. Otherwise entry 1 would keep header and bits pointers into freed memory.
TEST(SurfaceSetRelease, FreeingTheOwnerClearsTheBorrower) {
    OwnerAndBorrower fixture;
    size_t blocks = base::GlobalBlockCount();
    ASSERT_EQ(fixture.set.SelectSurface(0).Error(), kNoError);
    fixture.set.FreeSurface();
    EXPECT_EQ(base::GlobalBlockCount(), blocks - 1);
    EXPECT_EQ(fixture.set.Entry(1)->header, nullptr);
    EXPECT_EQ(fixture.set.Entry(1)->bits, nullptr);
    // Style, key, origin, transition and ownership stay with the emptied entry.
    EXPECT_EQ(fixture.set.Entry(0)->ownership, kOwnedFrame);
}

TEST(SurfaceSetRelease, FreeingABorrowerLeavesTheOwnerItsPicture) {
    OwnerAndBorrower fixture;
    size_t blocks = base::GlobalBlockCount();
    // Acts on entry 1, which the fixture left selected.
    fixture.set.FreeSurface();
    EXPECT_EQ(base::GlobalBlockCount(), blocks);
    EXPECT_EQ(fixture.set.Entry(1)->header, nullptr);
    EXPECT_EQ(fixture.set.Entry(0)->header, fixture.frame);
    // The bits pointer is checked as well as the header, since an entry holds both and clearing
    // either would lose the picture.
    EXPECT_EQ(fixture.set.Entry(0)->bits, DibBits(fixture.frame));
}

TEST(SurfaceSetRelease, FramesKeptWhileFreeFramesIsOffAreNeitherFreedNorStripped) {
    SurfaceSet set;
    ASSERT_EQ(set.InitSurfaceSet(2).Error(), kNoError);
    // Must be off before the attaches and stay off until the set is gone: three pointers claim the
    // same frame here, and the local one, declared after the set, frees it before the set is
    // destroyed.
    set.freeFrames = false;
    GlobalPtr<PackedDib> frame = MakeImage(2, 2, 24);
    // Both entries own the frame in name only: with freeFrames off the set never frees it, and
    // the test keeps it.
    ASSERT_EQ(set.AttachFrameDib(GlobalPtr<PackedDib>(frame.get()), gdi::HPALETTE()).Error(), kNoError);
    ASSERT_EQ(set.SelectSurface(1).Error(), kNoError);
    ASSERT_EQ(set.AttachFrameDib(GlobalPtr<PackedDib>(frame.get()), gdi::HPALETTE()).Error(), kNoError);
    size_t blocks = base::GlobalBlockCount();
    set.FreeSurface();
    EXPECT_EQ(base::GlobalBlockCount(), blocks);
    // With the flag on, freeing an owner also clears other entries that show its frame. Here the
    // frame lives on, so entry 0 has to keep it.
    EXPECT_EQ(set.Entry(0)->header, frame.get());
}

// Each refused call leaves out one argument and passes the other two, so each requirement is
// tested on its own. A refusal must also leave the entry empty, with no partly attached view.
TEST(SurfaceSetAttach, ViewsNeedAContextHeaderAndBits) {
    SurfaceSet set;
    ASSERT_EQ(set.InitSurfaceSet(1).Error(), kNoError);
    GlobalPtr<PackedDib> frame = MakeImage(2, 2, 24);
    gdi::HDC dc = gdi::CreateCompatibleDC(gdi::HDC());
    EXPECT_EQ(set.AttachSurface(gdi::HDC(), frame.get(), DibBits(frame.get()), gdi::HPALETTE()).Error(),
              ErrBadParameter);
    EXPECT_EQ(set.AttachSurface(dc, nullptr, DibBits(frame.get()), gdi::HPALETTE()).Error(), ErrBadParameter);
    EXPECT_EQ(set.AttachSurface(dc, frame.get(), nullptr, gdi::HPALETTE()).Error(), ErrBadParameter);
    EXPECT_EQ(set.Current()->header, nullptr);
    EXPECT_EQ(set.AttachSurface(dc, frame.get(), DibBits(frame.get()), gdi::HPALETTE()).Error(), kNoError);
    EXPECT_EQ(set.Current()->ownership, kBorrowed);
    set.ReleaseSurfaceSet();
    // The view was borrowed: the context is still alive.
    EXPECT_TRUE(gdi::DeleteDC(dc));
}

TEST(SurfaceSetAttach, FrameAndPalette) {
    SurfaceSet set;
    ASSERT_EQ(set.InitSurfaceSet(1).Error(), kNoError);
    EXPECT_EQ(set.AttachFrameDib(GlobalPtr<PackedDib>(nullptr), gdi::HPALETTE()).Error(), ErrBadParameter);
    // Released from its owner so that the test can still read the colour table once the set owns
    // the frame. The pointer is dead after FreeSurface below.
    PackedDib* frame = MakeImage(3, 2, 8).release();
    gdi::LogPalette logical;
    // Red rises and blue falls with the index, so a table copied with the two swapped would not
    // match.
    for (int index = 0; index < 256; ++index)
        logical.palPalEntry.push_back({static_cast<uint8_t>(index), 7, static_cast<uint8_t>(255 - index), 0});
    gdi::HPALETTE palette = gdi::CreatePalette(logical);
    ASSERT_EQ(set.AttachFrameDib(GlobalPtr<PackedDib>(frame), palette).Error(), kNoError);
    EXPECT_EQ(set.Current()->palette, palette);
    // Attaching copies the palette into the frame's colour table. Entry 200 has red 200, green 7
    // and blue 255 - 200 = 55, and RgbQuad lists blue first.
    EXPECT_EQ(DibColorTable(frame)[200], (RgbQuad{55, 7, 200, 0}));
    int32_t width = 0, height = 0;
    EXPECT_TRUE(set.GetSurfaceSize(&width, &height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    set.FreeSurface();
    // The owned palette went with the frame.
    EXPECT_EQ(gdi::GetObjectType(palette), 0u);
    // On an empty entry the call fails and also zeroes the outputs, so the earlier width of 3
    // doesn't survive.
    EXPECT_FALSE(set.GetSurfaceSize(&width, &height));
    EXPECT_EQ(width, 0);
    Surface copy;
    set.GetSurfaceEntry(&copy);
    EXPECT_EQ(copy.header, nullptr);
}

// The key is stored as a colour and also in the form the image's pixels use, which depends on the
// attached frame. The first case sets the key before attaching and the others after, and both
// orders must give the right derived value.
TEST(SurfaceSetKey, KeyColourIsDerivedForTheImageFormat) {
    SurfaceSet set;
    ASSERT_EQ(set.InitSurfaceSet(3).Error(), kNoError);
    set.SetSurfaceKeyColor(base::Rgb(255, 0, 255));
    ASSERT_EQ(set.AttachFrameDib(MakeImage(1, 1, 16, Layout::Bits565), gdi::HPALETTE()).Error(), kNoError);
    // Full red and blue are 31 in five bits: 31 << 11 is 0xF800, and adding 0x1F gives 0xF81F.
    EXPECT_EQ(set.Current()->keyPixel16, 0xF81Fu);
    ASSERT_EQ(set.SelectSurface(1).Error(), kNoError);
    ASSERT_EQ(set.AttachFrameDib(MakeImage(1, 1, 16), gdi::HPALETTE()).Error(), kNoError);
    set.SetSurfaceKeyColor(base::Rgb(255, 0, 255));
    // Without the 5-6-5 masks red sits one bit lower: 31 << 10 is 0x7C00, and with blue 0x7C1F.
    EXPECT_EQ(set.Current()->keyPixel16, 0x7C1Fu);
    ASSERT_EQ(set.SelectSurface(2).Error(), kNoError);
    PackedDib* indexed = MakeImage(1, 1, 8).release();
    // The other table entries are black, so 77 is the nearest match to magenta though not equal to
    // it. The key colour itself must stay as requested and not turn into the table's colour.
    testing::SetEntry(indexed, 77, 250, 5, 250);
    ASSERT_EQ(set.AttachFrameDib(GlobalPtr<PackedDib>(indexed), gdi::HPALETTE()).Error(), kNoError);
    set.SetSurfaceKeyColor(base::Rgb(255, 0, 255));
    EXPECT_EQ(set.Current()->keyIndex, 77);
    EXPECT_EQ(set.Current()->keyColor, base::Rgb(255, 0, 255));
}

TEST(DisplayFormat, FollowsTheDisplayDescription) {
    struct Row {
        const char* name;
        base::DisplayDescription display;
        int16_t depth;
        uint32_t compression, red, green, blue;
    };
    // Compression 3 means that the header carries masks. A 16-bit DIB without them is 5-5-5 by
    // definition, so only the 5-6-5 row needs it. The palette display has no masks at all.
    const Row rows[] = {
        {"8", base::DisplayDescription::PaletteDisplay(), 8, 0, 0, 0, 0},
        {"555", base::DisplayDescription::HighColourDisplay(false), 16, 0, 0x7C00, 0x03E0, 0x001F},
        {"565", base::DisplayDescription::HighColourDisplay(true), 16, 3, 0xF800, 0x07E0, 0x001F},
        {"24", testing::TrueColourDisplay(24), 24, 0, 0xFF0000, 0xFF00, 0xFF},
        {"32", testing::TrueColourDisplay(32), 32, 0, 0xFF0000, 0xFF00, 0xFF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Has to be in place before the probe, which reads the current display.
        base::ScopedDisplay display(row.display);
        DisplayFormat format = ProbeDisplayFormat();
        EXPECT_EQ(format.depth, row.depth);
        EXPECT_EQ(format.compression, row.compression);
        EXPECT_EQ(format.redMask, row.red);
        EXPECT_EQ(format.greenMask, row.green);
        EXPECT_EQ(format.blueMask, row.blue);
    }
}

TEST(CreateSurfaceFromDib, SectionsTakeTheDisplaysDepthAndLayout) {
    struct Expect {
        int depth;
        uint32_t compression;
    };
    // In the order of EveryDisplay, and matched to it by index, so the two lists must change
    // together. The last row is not a slip: a 32-bit display gets 24-bit sections.
    const Expect expected[] = {{8, 0}, {16, 0}, {16, 3}, {24, 0}, {24, 0}};
    std::vector<testing::NamedDisplay> displays = testing::EveryDisplay();
    for (size_t d = 0; d < displays.size(); ++d) {
        for (Layout frameLayout : {Layout::Rgb, Layout::Bits565}) {
            for (int frameDepth : {8, 16, 24}) {
                // The mask layout matters just for 16-bit frames, so each display is tested with
                // four kinds of frame.
                if (frameDepth != 16 && frameLayout != Layout::Rgb)
                    continue;
                SCOPED_TRACE(displays[d].name + " frame " + std::to_string(frameDepth) +
                             (frameLayout == Layout::Bits565 ? " 565" : ""));
                base::ScopedDisplay display(displays[d].display);
                // The inner scope destroys the set and the frame before the count is compared
                // again, so this covers the section's release as well as its creation.
                size_t blocks = base::GlobalBlockCount();
                {
                    SurfaceSet set;
                    ASSERT_EQ(set.InitSurfaceSet(1).Error(), kNoError);
                    GlobalPtr<PackedDib> frame = MakeImage(5, 3, frameDepth, frameLayout);
                    ASSERT_EQ(set.CreateSurfaceFromDib(frame.get(), DibBits(frame.get()), nullptr).Error(),
                              kNoError);
                    const Surface* entry = set.Current();
                    ASSERT_NE(entry->header, nullptr);
                    EXPECT_TRUE(entry->dc);
                    EXPECT_TRUE(entry->bitmap);
                    EXPECT_EQ(entry->ownership, kOwnedSection);
                    EXPECT_EQ(entry->header->bmiHeader.biBitCount, expected[d].depth);
                    EXPECT_EQ(entry->header->bmiHeader.biCompression, expected[d].compression);
                    // Rows are padded to four bytes: five pixels take 8, 12 or 16 bytes at 8, 16
                    // or 24 bits, so three rows take 24, 36 or 48.
                    EXPECT_EQ(entry->header->bmiHeader.biSizeImage, DibStride(5, expected[d].depth) * 3);
                    if (expected[d].compression == 3) {
                        EXPECT_EQ(MasksOf(entry->header), kMasks565);
                    }
                    // The section owns a palette just when its pixels are indexes.
                    EXPECT_EQ(static_cast<bool>(entry->palette), expected[d].depth == 8);
                }
                EXPECT_EQ(base::GlobalBlockCount(), blocks);
            }
        }
    }
}

TEST(CreateSurfaceFromDib, ConvertsTheFrameIntoTheSection) {
    base::ScopedDisplay display(base::DisplayDescription::HighColourDisplay(true));
    SurfaceSet set;
    ASSERT_EQ(set.InitSurfaceSet(1).Error(), kNoError);
    GlobalPtr<PackedDib> frame = MakeImage(2, 2, 24);
    // A single coloured pixel off the diagonal also shows whether rows or columns were flipped
    // during conversion.
    testing::PutPixel(frame.get(), 1, 0, 0xFF8040);
    ASSERT_EQ(set.CreateSurfaceFromDib(frame.get(), DibBits(frame.get()), nullptr).Error(), kNoError);
    const Surface* entry = set.Current();
    // Low bits are dropped, not rounded: red 31, green 32 and blue 8 give 0xF800 + 0x400 + 8 =
    // 0xFC08.
    EXPECT_EQ(testing::GetPixel(entry->header, entry->bits, 1, 0),
              (0xFFu >> 3 << 11) | (0x80u >> 2 << 5) | (0x40u >> 3));
    // Null bits are accepted. The temporary frame lives until the end of this statement, so it
    // outlasts the call.
    EXPECT_EQ(set.CreateSurfaceFromDib(MakeImage(2, 2, 24).get(), nullptr, nullptr).Error(), kNoError);
}

TEST(CreateSurfaceFromDib, RefusesFramesBelowEightBits) {
    SurfaceSet set;
    ASSERT_EQ(set.InitSurfaceSet(1).Error(), kNoError);
    GlobalPtr<PackedDib> frame = MakeImage(2, 2, 8);
    // The depth is changed in the header after an 8-bit frame was made, so the refusal comes from
    // CreateSurfaceFromDib and not from making the frame.
    frame->bmiHeader.biBitCount = 4;
    EXPECT_EQ(set.CreateSurfaceFromDib(frame.get(), DibBits(frame.get()), nullptr).Error(),
              ErrUnsupportedColorDepth);
    // No frame at all is not an error, unlike a frame of a depth that can't be used.
    EXPECT_EQ(set.CreateSurfaceFromDib(nullptr, nullptr, nullptr).Error(), kNoError);
}

TEST(CreateSurfaceFromDib, EightBitSectionsTakeTheGivenTableOrTheOptimisedOne) {
    base::ScopedDisplay display(base::DisplayDescription::PaletteDisplay());
    SurfaceSet set;
    ASSERT_EQ(set.InitSurfaceSet(1).Error(), kNoError);
    // The picture has two colours, the left half 0x123456 and the right half 0xABCDEF, so an
    // optimised table has room to hold both exactly.
    GlobalPtr<PackedDib> deep = MakeImage(4, 4, 24);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            testing::PutPixel(deep.get(), x, y, x < 2 ? 0x123456 : 0xABCDEF);
    ASSERT_EQ(set.CreateSurfaceFromDib(deep.get(), DibBits(deep.get()), nullptr).Error(), kNoError);
    const Surface* entry = set.Current();
    const RgbQuad* table = DibColorTable(entry->header);
    // The display's static colours sit at both ends, the picture's two colours among 10-245.
    base::PaletteEntry first = base::CurrentDisplay()->systemPalette[0];
    base::PaletteEntry last = base::CurrentDisplay()->systemPalette[255];
    EXPECT_EQ(table[0], (RgbQuad{first.blue, first.green, first.red, 0}));
    EXPECT_EQ(table[255], (RgbQuad{last.blue, last.green, last.red, 0}));
    // Where the optimiser places a colour is not fixed, so the test looks up the index each pixel
    // holds and checks the colour found there.
    uint32_t left = testing::GetPixel(entry->header, entry->bits, 0, 0);
    uint32_t right = testing::GetPixel(entry->header, entry->bits, 3, 3);
    EXPECT_EQ(table[left], (RgbQuad{0x56, 0x34, 0x12, 0}));
    EXPECT_EQ(table[right], (RgbQuad{0xEF, 0xCD, 0xAB, 0}));

    RgbQuad given[256] = {};
    // Index 9 lies below the picture's range of 10-245, so this also shows that a given table is
    // used as it is, without the static colours written over it.
    given[9] = RgbQuad{1, 2, 3, 0};
    ASSERT_EQ(set.CreateSurfaceFromDib(deep.get(), nullptr, given).Error(), kNoError);
    // Read again through Current, because the second call replaces the section that the earlier
    // table pointer belonged to.
    EXPECT_EQ(DibColorTable(set.Current()->header)[9], given[9]);
}

} // namespace
} // namespace imaging
