// Picture objects of a library file arriving as frames: the reader with the frame loader as its
// picture decoder.

#include "controls/frame_loader/library_pictures.h"
#include "imaging/kavro_error.h"
#include "imaging/library/object_library.h"
#include "platform/codec/decoder.h"
#include "tests/imaging/library/library_fixture.h"
#include "tests/support/codec/picture_writers.h"

#include <gtest/gtest.h>

namespace controls {
namespace {

using namespace library_test;
using codec::fixtures::Gradient24;
using codec::fixtures::Stripes8;

// One object to be filed in the library. The type is only the label it is stored under and need
// not agree with the format of the bytes.
struct PictureObject {
    const char* name;
    const char* type;
    std::vector<uint8_t> bytes;
};

std::vector<PictureObject> PictureObjects() {
    using namespace codec::fixtures;
    return {
        {"TGA", "TGA", WriteTga(Gradient24(13, 9), TgaEncoding::Plain)},
        {"PIC", "PIC", WritePic(Stripes8(11, 7, 8), false)},
        {"GIF", "GIF", WriteGif(Stripes8(11, 7, 30))},
        {"TIF", "TIF", WriteTiff(Stripes8(10, 6, 40), TiffCompression::PackBits)},
        {"PNG", "PNG", WritePng(Gradient24(9, 4))},
        {"JPG", "JPG", WriteJpeg(Gradient24(16, 8))},
        {"PCX", "PCX", WritePcx(Stripes8(5, 3, 12))},
        // The loader knows a picture by its bytes, not by the type it is filed under.
        {"MISF", "GIF", WritePng(Stripes8(4, 4, 3))},
    };
}

// Builds a library in memory with the single group PICS, opens it with the frame loader as decoder
// and selects that group. Failures are recorded with EXPECT, so a library is returned even then
// and the caller's first fetch fails too.
imaging::ObjectLibrary OpenPictures(const std::vector<PictureObject>& objects, imaging::Preload preload) {
    std::vector<tools::LibraryObjectSource> sources;
    for (const PictureObject& object : objects)
        sources.push_back(tools::LibraryObjectSource{object.name, object.type, object.bytes});
    imaging::ObjectLibrary library(LibraryPictureDecoder());
    EXPECT_TRUE(OpenBytes(library, BuildBytes({{"PICS", sources}})).Ok());
    EXPECT_TRUE(library.SetGroup("PICS", preload).Ok());
    return library;
}

TEST(LibraryPictures, PictureObjectsArriveAsFramesFromTheFileAndFromPreload) {
    std::vector<PictureObject> objects = PictureObjects();
    // Both ways of reading must give the same frames, so each gets a newly opened library and
    // nothing fetched in one round can serve the other.
    for (imaging::Preload preload : {imaging::Preload::No, imaging::Preload::Yes}) {
        imaging::ObjectLibrary library = OpenPictures(objects, preload);
        for (const PictureObject& object : objects) {
            SCOPED_TRACE(object.name);
            ASSERT_TRUE(library.GetObject(object.name).Ok());
            // GetObject leaves its result pending in the library, and this call hands the block
            // over to the local object, which owns it for the rest of the round.
            imaging::LibraryObject frame = library.TakePendingObject();
            ASSERT_TRUE(frame.block);
            EXPECT_EQ(base::GlobalLockCount(frame.block.Get()), 0u) << "handed over unlocked";
            // The size is that of the decoded frame, not of the stored picture, and it can still
            // be asked for after the object has been taken.
            EXPECT_EQ(library.ObjectSize(), static_cast<int32_t>(base::GlobalSize(frame.block.Get())));
            // The type stays the one it was filed under, padded with a space to four characters.
            // MISF holds a PNG and still reports "GIF ".
            EXPECT_EQ(imaging::UnpackNameTag(library.ObjectType()), std::string(object.type) + " ");
            base::Result<codec::Frame> reference = codec::DecodePicture(object.bytes);
            ASSERT_TRUE(reference.Ok());
            // Locks the block for the copy, so it has to come after the check that the block
            // arrived unlocked.
            std::vector<uint8_t> dib = BlockBytes(frame.block.Get());
            EXPECT_TRUE(
                std::equal(dib.begin(), dib.end(), reference->Bytes().begin(), reference->Bytes().end()));
        }
    }
}

TEST(LibraryPictures, APictureTheLoaderCannotDecodeGivesItsCode) {
    std::vector<uint8_t> cmyk = codec::fixtures::WriteJpegCmyk(Gradient24(8, 8));
    imaging::ObjectLibrary library =
        OpenPictures({{"GOOD", "PNG", codec::fixtures::WritePng(Gradient24(3, 3))},
                      {"TEXT", "PNG", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}},
                      {"CMYK", "JPG", cmyk}},
                     imaging::Preload::No);
    ASSERT_TRUE(library.GetObject("GOOD").Ok());
    // The 3 by 3 picture has rows of 9 bytes padded to 12, so its frame takes 40 + 3 * 12 = 76
    // bytes.
    int32_t goodSize = library.ObjectSize();
    // Taken after the good fetch, whose block stays pending and belongs in the count. Only the two
    // failing fetches lie between this and the comparison.
    size_t blocks = base::GlobalBlockCount();
    // Bytes of no known format and a picture of unsupported depth must stay apart as two library
    // error codes, not merge into one general failure.
    EXPECT_EQ(library.GetObject("TEXT").Error(), imaging::ErrInvalidDib);
    EXPECT_EQ(library.GetObject("CMYK").Error(), imaging::ErrUnsupportedColorDepth);
    EXPECT_EQ(base::GlobalBlockCount(), blocks);
    // The last good fetch stays pending, with its size and type.
    EXPECT_EQ(library.ObjectSize(), goodSize);
    // The good object was never taken, so neither failed fetch may have dropped it.
    EXPECT_TRUE(library.HasPendingObject());
}

} // namespace
} // namespace controls
