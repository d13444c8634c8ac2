// Pixel operations on surface entries: hit tests, pixel colours, fills, copies between entries
// (with conversion and the ownership rules), drawing entries to a recording context, and the
// four resize paths.

#include "imaging/blits/surface_ops.h"
#include "imaging/kavro_error.h"
#include "imaging/surfaces/image_fixture.h"
#include "platform/base/global_memory.h"
#include "platform/gdi/gdi.h"
#include "support/gdi/recording_device.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

using testing::GetPixel;
using testing::Layout;
using testing::MakeImage;
using testing::PutPixel;

// A set of two entries; entry 0 is current and holds an owned frame.
struct OneFrame {
    SurfaceSet set;
    // Not an owner: the constructor passes this block to the set, so the pointer is good only
    // while entry 0 keeps the same block. A copy that converts entry 0 replaces the block, and the
    // header must then be read from Current().
    PackedDib* frame;
    OneFrame(int32_t width, int32_t height, int depth, Layout layout = Layout::Rgb)
        : frame(MakeImage(width, height, depth, layout).release()) {
        // EXPECT is used because gtest's fatal assertions return from the enclosing function and
        // do not compile in a constructor. A failed setup is reported, but the test body still
        // runs.
        EXPECT_EQ(set.InitSurfaceSet(2).Error(), kNoError);
        EXPECT_EQ(set.AttachFrameDib(GlobalPtr<PackedDib>(frame), gdi::HPALETTE()).Error(), kNoError);
    }
};

// One 4 x 3 image per pixel format, with the key colour in two opposite corners. The same pixel is
// tested first under the default style and then keyed, so the change of result comes from the
// style alone.
TEST(HitTestSurface, RightEdgeBottomUpRowsAndTheKeyAtEachDepth) {
    struct Row {
        const char* name;
        int depth;
        Layout layout;
        // A ColorRef holds red in its low byte, while keyPixel is the value as stored in the
        // image. For red at 24 bits these are 0x0000FF and 0xFF0000.
        base::ColorRef key;
        uint32_t keyPixel;
    };
    // Magenta reads the same with red and blue swapped, so the two red rows are the ones that
    // catch a wrong channel order. In 5-5-5, full red is 31 << 10 = 0x7C00; in 5-6-5, magenta is
    // 31 << 11 | 31 = 0xF81F.
    const Row rows[] = {
        {"8-bit", 8, Layout::Rgb, base::Rgb(255, 0, 255), 0},
        {"5-6-5", 16, Layout::Bits565, base::Rgb(255, 0, 255), 0xF81F},
        {"5-5-5 red", 16, Layout::Rgb, base::Rgb(255, 0, 0), 0x7C00},
        {"24 magenta", 24, Layout::Rgb, base::Rgb(255, 0, 255), 0xFF00FF},
        {"24 red", 24, Layout::Rgb, base::Rgb(255, 0, 0), 0xFF0000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OneFrame fixture(4, 3, row.depth, row.layout);
        uint32_t keyPixel = row.keyPixel;
        // At 8 bits the stored key is an index, so the 0 in the row is replaced here. Entry 66
        // takes magenta after the table is filled, since filling it later would overwrite the
        // entry.
        if (row.depth == 8) {
            testing::FillDistinctTable(fixture.frame);
            testing::SetEntry(fixture.frame, 66, 255, 0, 255);
            keyPixel = 66;
        }
        // Everything opaque but the top-right pixel and the bottom-left one.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                PutPixel(fixture.frame, x, y, row.depth == 8 ? 1 : 0x000101);
        // The corners are chosen for the row order. A lookup that did not turn the bottom-up rows
        // over would read (3, 2) for (3, 0) and find it opaque, and would find the key at (0, 0).
        PutPixel(fixture.frame, 3, 0, keyPixel);
        PutPixel(fixture.frame, 0, 2, keyPixel);
        fixture.set.SetSurfaceKeyColor(row.key);
        EXPECT_EQ(HitTestSurface(fixture.set, 3, 0), 1) << "opaque style";
        fixture.set.SetSurfaceStyle(kStyleKeyed);
        EXPECT_EQ(HitTestSurface(fixture.set, 3, 0), 0);
        EXPECT_EQ(HitTestSurface(fixture.set, 0, 2), 0);
        EXPECT_EQ(HitTestSurface(fixture.set, 2, 0), 1);
        EXPECT_EQ(HitTestSurface(fixture.set, 0, 0), 1);
        // Coordinates equal to the width or height are already outside, as are negative ones.
        // Outside is a plain miss, not an error.
        EXPECT_EQ(HitTestSurface(fixture.set, 4, 0), 0);
        EXPECT_EQ(HitTestSurface(fixture.set, 0, 3), 0);
        EXPECT_EQ(HitTestSurface(fixture.set, -1, 1), 0);
    }
}

TEST(PixelColor, EachDepthAndOutside) {
    OneFrame wide(2, 2, 16, Layout::Bits565);
    PutPixel(wide.frame, 1, 1, 0xFFFF);
    // The channels are shifted up with zeros in their low bits: 31 << 3 = 0xF8 for red and blue,
    // 63 << 2 = 0xFC for green. Full white in the image therefore does not come back as 0xFFFFFF.
    EXPECT_EQ(PixelColor(wide.set, 1, 1).Value(), 0x00F8FCF8u);
    // Unlike the hit test, which answers 0, a colour read outside the image fails, because every
    // colour value could be a real pixel. Here x = 2 equals the width.
    EXPECT_EQ(PixelColor(wide.set, 2, 1).Error(), ErrBadParameter);
    OneFrame narrow(2, 2, 16);
    PutPixel(narrow.frame, 0, 0, 0x7C00 | 0x3E0);
    EXPECT_EQ(PixelColor(narrow.set, 0, 0).Value(), base::Rgb(0xF8, 0xF8, 0));
    OneFrame deep(2, 2, 24);
    PutPixel(deep.frame, 0, 1, 0x123456);
    EXPECT_EQ(PixelColor(deep.set, 0, 1).Value(), base::Rgb(0x12, 0x34, 0x56));
    OneFrame indexed(2, 2, 8);
    testing::SetEntry(indexed.frame, 9, 1, 2, 3);
    PutPixel(indexed.frame, 1, 0, 9);
    EXPECT_EQ(PixelColor(indexed.set, 1, 0).Value(), base::Rgb(1, 2, 3));
    // This set was never initialised, so it has no current image to read; the call reports a bad
    // parameter.
    SurfaceSet empty;
    EXPECT_EQ(PixelColor(empty, 0, 0).Error(), ErrBadParameter);
}

TEST(FillSurfaceRect, ClippedFillsAtEachDepth) {
    for (auto [depth, layout, stored] :
         {std::tuple{8, Layout::Rgb, 5u}, std::tuple{16, Layout::Bits565, 0xF800u},
          std::tuple{24, Layout::Rgb, 0xFF0000u}}) {
        SCOPED_TRACE(depth);
        OneFrame fixture(4, 3, depth, layout);
        if (depth == 8)
            testing::SetEntry(fixture.frame, 5, 255, 0, 0);
        // The rectangle covers columns -1 to 1 and rows 1 to 5. Clipped to 4 x 3 it leaves columns
        // 0 and 1 of rows 1 and 2, which is the condition x < 2 && y >= 1 below.
        ASSERT_EQ(FillSurfaceRect(fixture.set, 0, RectXYWH{-1, 1, 3, 5}, base::Rgb(255, 0, 0)).Error(),
                  kNoError);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(GetPixel(fixture.frame, x, y), x < 2 && y >= 1 ? stored : 0u) << x << "," << y;
        // Index 2 is past the two entries of the set. Index 1 in the next check is a valid entry
        // but holds no image, and both give the same error.
        EXPECT_EQ(FillSurfaceRect(fixture.set, 2, RectXYWH{0, 0, 1, 1}, 0).Error(), ErrBadParameter);
        EXPECT_EQ(FillSurfaceRect(fixture.set, 1, RectXYWH{0, 0, 1, 1}, 0).Error(), ErrBadParameter);
    }
}

TEST(FillSurfaceRect, TwentyFourBitSectionsFillThroughTheirContext) {
    // Declared before the set, so it is destroyed after it: the section is created, drawn to and
    // released under the same display.
    base::ScopedDisplay display(testing::TrueColourDisplay(24));
    SurfaceSet set;
    ASSERT_EQ(set.InitSurfaceSet(1).Error(), kNoError);
    GlobalPtr<PackedDib> frame = MakeImage(4, 4, 24);
    ASSERT_EQ(set.CreateSurfaceFromDib(frame.get(), DibBits(frame.get()), nullptr).Error(), kNoError);
    ASSERT_EQ(FillSurfaceRect(set, 0, RectXYWH{1, 1, 2, 2}, base::Rgb(0x10, 0x20, 0x30)).Error(), kNoError);
    const Surface* entry = set.Current();
    // The section's pixels are read through the entry's own bits pointer. The fill covers columns
    // and rows 1 and 2, so (2, 2) is its last pixel and (3, 3) the first one diagonally past it.
    EXPECT_EQ(GetPixel(entry->header, entry->bits, 2, 2), 0x102030u);
    EXPECT_EQ(GetPixel(entry->header, entry->bits, 3, 3), 0u);
}

// Row 1 of the source is 0x10, magenta, 0x12. With origins (0, 1) and (1, 2), a 3 x 1 copy puts
// those pixels at columns 1, 2 and 3 of row 2 in the target.
TEST(CopySurface, OpaqueAndKeyedFromOriginToOrigin) {
    OneFrame fixture(3, 2, 24);
    for (int x = 0; x < 3; ++x)
        PutPixel(fixture.frame, x, 1, x == 1 ? 0xFF00FF : 0x000010 + x);
    // Attaching, setting the origin, the key and the style act on the current entry, so the target
    // is prepared while entry 1 is selected. Entry 0 must be selected again before the copy, as
    // the current entry is the source.
    ASSERT_EQ(fixture.set.SelectSurface(1).Error(), kNoError);
    ASSERT_EQ(fixture.set.AttachFrameDib(MakeImage(4, 4, 24), gdi::HPALETTE()).Error(), kNoError);
    fixture.set.SetSurfaceOrigin(1, 2);
    PackedDib* target = fixture.set.Current()->header;
    ASSERT_EQ(fixture.set.SelectSurface(0).Error(), kNoError);
    fixture.set.SetSurfaceOrigin(0, 1);
    fixture.set.SetSurfaceKeyColor(base::Rgb(255, 0, 255));
    fixture.set.SetSurfaceStyle(kStyleKeyed);
    for (int x = 0; x < 4; ++x)
        PutPixel(target, x, 2, 0x777777);
    // Style 100: the entry's own, keyed.
    ASSERT_EQ(CopySurface(fixture.set, 1, 3, 1, kStyleOfEntry).Error(), kNoError);
    EXPECT_EQ(GetPixel(target, 1, 2), 0x10u);
    // The keyed copy skips the magenta pixel, so the grey put there beforehand shows through. A
    // target left black could not tell a skipped pixel from one written as 0.
    EXPECT_EQ(GetPixel(target, 2, 2), 0x777777u);
    EXPECT_EQ(GetPixel(target, 3, 2), 0x12u);
    // An explicit style overrides the entry's own: the entry is still keyed, yet its magenta pixel
    // is now copied.
    ASSERT_EQ(CopySurface(fixture.set, 1, 3, 1, kStyleOpaque).Error(), kNoError);
    EXPECT_EQ(GetPixel(target, 2, 2), 0xFF00FFu);
    EXPECT_EQ(CopySurface(fixture.set, 5, 3, 1, kStyleOpaque).Error(), ErrBadParameter);
}

TEST(CopySurface, AnOwnedFrameIsReplacedByItsConversion) {
    OneFrame fixture(2, 1, 16, Layout::Bits565);
    // Conversion has to widen 31 to the full 255 for this pixel to equal the key. Shifting alone
    // would give 0xF800F8, which does not match, and the pixel would be copied.
    PutPixel(fixture.frame, 0, 0, 0xF81F);
    fixture.set.SetSurfaceKeyColor(base::Rgb(255, 0, 255));
    fixture.set.SetSurfaceStyle(kStyleKeyed);
    ASSERT_EQ(fixture.set.SelectSurface(1).Error(), kNoError);
    ASSERT_EQ(fixture.set.AttachFrameDib(MakeImage(2, 1, 24), gdi::HPALETTE()).Error(), kNoError);
    ASSERT_EQ(fixture.set.SelectSurface(0).Error(), kNoError);
    size_t blocks = base::GlobalBlockCount();
    ASSERT_EQ(CopySurface(fixture.set, 1, 2, 1, kStyleOfEntry).Error(), kNoError);
    // The conversion needs a new block, so the count stays level only if the old 5-6-5 block was
    // freed. From here on fixture.frame must not be used.
    EXPECT_EQ(base::GlobalBlockCount(), blocks);
    const Surface* entry = fixture.set.Current();
    EXPECT_EQ(entry->header->bmiHeader.biBitCount, 24);
    EXPECT_EQ(entry->ownership, kOwnedFrame);
    // The converted magenta is still the key: the target's pixel 0 stays as it was.
    EXPECT_EQ(GetPixel(fixture.set.Entry(1)->header, 0, 0), 0u);
}

TEST(CopySurface, ABorrowedSourceIsConvertedThroughATemporary) {
    SurfaceSet set;
    ASSERT_EQ(set.InitSurfaceSet(2).Error(), kNoError);
    GlobalPtr<PackedDib> owners = MakeImage(2, 1, 16);
    PutPixel(owners.get(), 1, 0, 0x7C00);
    // The set gets only a borrowed pointer, and owners goes on holding the block. The copy may
    // therefore neither free the 16-bit frame nor put the 24-bit version in its place.
    ASSERT_EQ(set.AttachFrameDib(BorrowedFrame{owners.get()}, gdi::HPALETTE()).Error(), kNoError);
    ASSERT_EQ(set.SelectSurface(1).Error(), kNoError);
    ASSERT_EQ(set.AttachFrameDib(MakeImage(2, 1, 24), gdi::HPALETTE()).Error(), kNoError);
    ASSERT_EQ(set.SelectSurface(0).Error(), kNoError);
    size_t blocks = base::GlobalBlockCount();
    ASSERT_EQ(CopySurface(set, 1, 2, 1, kStyleOpaque).Error(), kNoError);
    // A level count shows that the temporary was released, and the unchanged header that the entry
    // still points to the caller's frame.
    EXPECT_EQ(base::GlobalBlockCount(), blocks);
    EXPECT_EQ(set.Current()->header, owners.get());
    EXPECT_EQ(GetPixel(set.Entry(1)->header, 1, 0), 0xFF0000u);
}

// Draws through a recording context; the log shows what reached the device.
struct Recording {
    std::shared_ptr<gdi_support::RecordingDevice> device =
        std::make_shared<gdi_support::RecordingDevice>(64, 64);
    // Members are initialised in order of declaration, so device has to stay above dc, which is
    // made from it.
    gdi::HDC dc = gdi_support::CreateRecordingDC(device);
    ~Recording() { gdi::DeleteDC(dc); }
};

TEST(BlitSurface, FramesAndSectionsClippedToTheImage) {
    OneFrame fixture(10, 8, 24);
    fixture.set.SetSurfaceOrigin(6, -2);
    Recording recording;
    BlitSurface(fixture.set, 0, recording.dc, RectXYWH{20, 30, 8, 8});
    // Source columns 6..9 and rows 0..5: the destination moves down by the 2 rows cut.
    ASSERT_EQ(recording.device->Log().size(), 1u);
    // Both rectangles are logged as left, top, right, bottom with the last two exclusive: 24 - 20
    // and 10 - 6 are both 4 columns, 38 - 32 and 6 - 0 are both 6 rows.
    EXPECT_EQ(recording.device->Log()[0], "transfer 20,32,24,38 <- 6,0,10,6 rop CC");
    recording.device->Clear();
    // An origin equal to the width leaves no source columns. The call returns nothing, so the
    // empty log, cleared just before, is the evidence that no transfer was made.
    fixture.set.SetSurfaceOrigin(10, 0);
    BlitSurface(fixture.set, 0, recording.dc, RectXYWH{0, 0, 4, 4});
    EXPECT_TRUE(recording.device->Log().empty());
}

TEST(BlitSurface, EightBitFramesOfEverySizeUseTheIndexHeader) {
    SurfaceSet set;
    ASSERT_EQ(set.InitSurfaceSet(2).Error(), kNoError);
    ASSERT_EQ(set.AttachFrameDib(MakeImage(16, 16, 8), gdi::HPALETTE()).Error(), kNoError);
    ASSERT_EQ(set.SelectSurface(1).Error(), kNoError);
    ASSERT_EQ(set.AttachFrameDib(MakeImage(5, 3, 8), gdi::HPALETTE()).Error(), kNoError);
    Recording recording;
    BlitSurface(set, 0, recording.dc, RectXYWH{0, 0, 16, 16});
    BlitSurface(set, 1, recording.dc, RectXYWH{0, 0, 16, 16});
    ASSERT_EQ(recording.device->Log().size(), 2u);
    EXPECT_EQ(recording.device->Log()[0], "transfer 0,0,16,16 <- 0,0,16,16 rop CC");
    // The 5 x 3 image is asked to cover 16 x 16. The transfer is cut to the image and not
    // stretched.
    EXPECT_EQ(recording.device->Log()[1], "transfer 0,0,5,3 <- 0,0,5,3 rop CC");
    // The set has one index header for its entries, so after the second draw it describes the 5 x
    // 3 image and no longer the 16 x 16 one.
    EXPECT_EQ(set.IndexHeader().bmiHeader.biWidth, 5);
    EXPECT_EQ(set.IndexHeader().bmiHeader.biHeight, 3);
    EXPECT_EQ(set.IndexHeader().PaletteIndexAt(200), 200);
}

struct ResizeCase {
    const char* name;
    // True makes the entry a section with a context of its own, false attaches the image as an
    // owned frame.
    bool section;
    int depth;
    int32_t stretchMode;
};

TEST(ResizeSurface, EveryPathResamplesAndKeepsTheEntrysSettings) {
    const ResizeCase cases[] = {
        {"24-bit section, smooth", true, 24, kStretchAntiAlias},
        {"24-bit section, standard", true, 24, kStretchStandard},
        {"24-bit frame, smooth", false, 24, kStretchAntiAlias},
        {"8-bit frame, standard", false, 8, kStretchAntiAlias},
        {"16-bit 5-6-5 frame on a 24-bit display", false, 16, kStretchAntiAlias},
    };
    base::ScopedDisplay display(testing::TrueColourDisplay(24));
    for (const ResizeCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Counted outside the inner block and compared after it, when the set and the frame are
        // gone, so an old or intermediate image left behind by the resize shows up as a
        // difference.
        size_t blocks = base::GlobalBlockCount();
        {
            SurfaceSet set;
            ASSERT_EQ(set.InitSurfaceSet(1).Error(), kNoError);
            set.stretchMode = row.stretchMode;
            GlobalPtr<PackedDib> frame =
                MakeImage(4, 2, row.depth, row.depth == 16 ? Layout::Bits565 : Layout::Rgb);
            if (row.depth == 8)
                testing::FillDistinctTable(frame.get());
            uint32_t value = row.depth == 8 ? 9 : row.depth == 16 ? 0xF81F : 0x405060;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 4; ++x)
                    PutPixel(frame.get(), x, y, value);
            if (row.section) {
                ASSERT_EQ(set.CreateSurfaceFromDib(frame.get(), DibBits(frame.get()), nullptr).Error(),
                          kNoError);
            } else {
                // The set takes the frame over here, so the local pointer is empty afterwards. In
                // the section branch the frame stays with the test and is freed at the end of the
                // block.
                ASSERT_EQ(set.AttachFrameDib(std::move(frame), gdi::HPALETTE()).Error(), kNoError);
            }
            // Each setting gets a distinctive value before the resize, so that an entry rebuilt
            // from scratch would be noticed by the checks below.
            set.SetSurfaceOrigin(1, 1);
            set.SetSurfaceKeyColor(base::Rgb(1, 2, 3));
            set.SetSurfaceStyle(kStyleKeyed);
            set.SetSurfaceTransition(5);
            int ownership = set.Current()->ownership;
            ASSERT_EQ(ResizeSurface(set, 8, 6).Error(), kNoError);
            const Surface* entry = set.Current();
            int32_t width = 0, height = 0;
            ASSERT_TRUE(set.GetSurfaceSize(&width, &height));
            EXPECT_EQ(width, 8);
            EXPECT_EQ(height, 6);
            EXPECT_EQ(entry->header->bmiHeader.biBitCount, row.depth);
            EXPECT_EQ(static_cast<bool>(entry->dc), row.section);
            EXPECT_EQ(entry->ownership, ownership);
            EXPECT_EQ(entry->originX, 1);
            EXPECT_EQ(entry->style, kStyleKeyed);
            EXPECT_EQ(entry->transition, 5);
            EXPECT_EQ(entry->keyColor, base::Rgb(1, 2, 3));
            // A flat picture stays flat whatever the resampling.
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 8; ++x)
                    ASSERT_EQ(GetPixel(entry->header, entry->bits, x, y), value) << x << "," << y;
            if (row.depth == 16) {
                // Without its masks the header would describe 5-5-5, and the same 0xF81F pixels
                // would mean another colour.
                EXPECT_EQ(MasksOf(entry->header), kMasks565);
            }
            if (row.depth == 8) {
                // RgbQuad lists blue first: entry 9 is red 9, green 246, blue 63. The new image
                // needs the old table, as its pixels are still indexes.
                EXPECT_EQ(DibColorTable(entry->header)[9], (RgbQuad{63, 246, 9, 0}));
            }
            PackedDib* before = entry->header;
            // The entry is already 8 x 6, and a width of 0 asks for no usable image. Both calls
            // succeed without doing anything, as the unchanged header pointer shows.
            EXPECT_EQ(ResizeSurface(set, 8, 6).Error(), kNoError);
            EXPECT_EQ(ResizeSurface(set, 0, 10).Error(), kNoError);
            EXPECT_EQ(set.Current()->header, before);
        }
        EXPECT_EQ(base::GlobalBlockCount(), blocks);
    }
}

TEST(ResizeSurface, AFailureLeavesTheEntryAsItWas) {
    OneFrame fixture(4, 4, 8);
    PackedDib* before = fixture.frame;
    // No frame can be this large: the new image cannot be had.
    EXPECT_EQ(ResizeSurface(fixture.set, 70000, 4).Error(), ErrOutOfMemory);
    EXPECT_EQ(fixture.set.Current()->header, before);
    // Header and bits are checked separately because the entry stores both, and a half-finished
    // resize could have changed just one of them.
    EXPECT_EQ(fixture.set.Current()->bits, DibBits(before));
}

} // namespace
} // namespace imaging
