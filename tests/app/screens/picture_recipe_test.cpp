// Pictures drawn from recipes: the worked example of the format, the statements' shapes, the
// recipes that are refused (with their line), and the attract window's built-in picture.

#include "app/picture_recipe.h"
#include "app/screens/attract_design_picture.h"
#include "platform/gdi/dib_header.h"

#include <gtest/gtest.h>

#include <cstring>

namespace screenstest {
namespace {

// A private copy of a picture block, header included, so pixels can still be read after the
// block's lock has ended. Pixel() checks no bounds, so x and y must lie inside width and height.
struct Dib {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes;

    // 0x00RRGGBB of the pixel counted from the top-left.
    uint32_t Pixel(int x, int y) const {
        // Rows in a DIB are padded to a multiple of four bytes, so the step between rows comes
        // from DibStride and not from width * 3.
        const int64_t stride = gdi::DibStride(width, 24);
        // The bottom row is stored first, so the row counted from the top is turned round: with
        // height 30, y = 0 reads stored row 29.
        const uint8_t* pixel =
            bytes.data() + sizeof(gdi::BitmapInfoHeader) + (height - 1 - y) * stride + x * 3;
        // A 24-bit pixel is stored as blue, green, red.
        return (uint32_t{pixel[2]} << 16) | (uint32_t{pixel[1]} << 8) | pixel[0];
    }
};

// The checks in here are EXPECT and not ASSERT because gtest's ASSERT macros need a function that
// returns void.
Dib Read(const base::GlobalBlock& block) {
    base::GlobalLockGuard lock(block.Get());
    Dib dib;
    gdi::BitmapInfoHeader header;
    std::memcpy(&header, lock.Bytes(), sizeof header);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_GT(header.biHeight, 0) << "bottom row first";
    dib.width = header.biWidth;
    dib.height = header.biHeight;
    dib.bytes.assign(lock.Bytes(), lock.Bytes() + lock.Size());
    // The block must hold the header and the padded rows and nothing more: a 4 by 2 picture has 12
    // bytes a row, so 24 bytes follow the header.
    EXPECT_EQ(lock.Size(), sizeof header + static_cast<size_t>(gdi::DibStride(dib.width, 24) * dib.height));
    return dib;
}

TEST(PictureRecipe, TheWorkedExampleGivesARedRowOverABlueRow) {
    app::DrawnPicture drawn =
        app::DrawPictureRecipe("picture 4 2\nfill 0 0 4 1 #FF0000\nfill 0 1 4 1 #0000FF\n");
    // Stops here because a refused recipe carries no picture for Read() to lock.
    ASSERT_TRUE(drawn.error.empty()) << drawn.error;
    const Dib dib = Read(drawn.picture);
    EXPECT_EQ(dib.width, 4);
    EXPECT_EQ(dib.height, 2);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(dib.Pixel(x, 0), 0xFF0000u);
        EXPECT_EQ(dib.Pixel(x, 1), 0x0000FFu);
    }
}

TEST(PictureRecipe, EachStatementPaintsWhereItSays) {
    const char* recipe = R"(# comments and blank lines are skipped

picture 40 30
gradient 0 0 40 30 #000000 #FFFFFF
frame 10 10 20 10 2 #00FF00
crosses 0 24 12 6 6 #0000FF
text 20 2 8 "Arial" #FF0000 "a"
)";
    app::DrawnPicture drawn = app::DrawPictureRecipe(recipe);
    ASSERT_TRUE(drawn.error.empty()) << drawn.error;
    const Dib dib = Read(drawn.picture);
    // Column 39 lies to the right of the frame (columns 10 to 29) and the crosses (0 to 11), so it
    // shows the bare gradient.
    EXPECT_EQ(dib.Pixel(39, 0), 0x000000u) << "the gradient's top row";
    EXPECT_EQ(dib.Pixel(39, 29), 0xFFFFFFu) << "its bottom row";
    EXPECT_EQ(dib.Pixel(10, 10), 0x00FF00u);
    // The frame's last pixel: 10 + 20 - 1 = 29 across and 10 + 10 - 1 = 19 down.
    EXPECT_EQ(dib.Pixel(29, 19), 0x00FF00u);
    EXPECT_NE(dib.Pixel(15, 15), 0x00FF00u) << "a frame is hollow";
    // A cross stitch in each 6-pixel cell: its two legs meet in the middle.
    EXPECT_EQ(dib.Pixel(1, 25), 0x0000FFu);
    // The first cell covers columns 0 to 5 and rows 24 to 29; the second begins at column 6, so
    // its stitch starts at column 7.
    EXPECT_EQ(dib.Pixel(3, 27), 0x0000FFu);
    EXPECT_EQ(dib.Pixel(7, 25), 0x0000FFu);
    EXPECT_NE(dib.Pixel(0, 24), 0x0000FFu) << "the cell's edge stays free";
}

TEST(PictureRecipe, ARecipeThatDoesNotFitTheFormatIsRefusedWithItsLine) {
    struct Case {
        const char* name;
        const char* recipe;
        const char* error;
    };
    const Case cases[] = {
        {"empty", "", "line 1: the recipe has no picture statement"},
        {"no size first", "fill 0 0 1 1 #000000\n",
         "line 1: the recipe starts with \"picture <width> <height>\""},
        {"no pixels", "picture 0 10\n", "line 1: a picture is 1 to 2048 pixels on each side"},
        {"too large", "picture 4096 10\n", "line 1: a picture is 1 to 2048 pixels on each side"},
        {"unknown statement", "picture 2 2\n\nspray 0 0 #FF0000\n",
         "line 3: \"spray\" is not a statement with these words"},
        {"a word short", "picture 2 2\nfill 0 0 2 #FF0000\n",
         "line 2: \"fill\" is not a statement with these words"},
        {"not a colour", "picture 2 2\nfill 0 0 2 2 red\n",
         "line 2: \"fill\" is not a statement with these words"},
        {"a huge number", "picture 2 2\nfill 0 0 99999999999 2 #FF0000\n",
         "line 2: \"fill\" is not a statement with these words"},
        {"open quote", "picture 2 2\ntext 1 0 8 \"Arial #000000 x\n",
         "line 2: a quoted word has no closing quote"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        app::DrawnPicture drawn = app::DrawPictureRecipe(row.recipe);
        EXPECT_FALSE(drawn.picture);
        EXPECT_EQ(drawn.error, row.error);
    }
}

TEST(PictureRecipe, TheAttractWindowsPictureIsBuiltIn) {
    app::DrawnPicture drawn = app::DrawPictureRecipe(app::AttractDesignRecipe());
    ASSERT_TRUE(drawn.error.empty()) << drawn.error;
    const Dib dib = Read(drawn.picture);
    EXPECT_EQ(dib.width, 640);
    EXPECT_EQ(dib.height, 480);
    EXPECT_EQ(dib.Pixel(0, 0), 0xF4ECDAu) << "linen at the top";
    EXPECT_EQ(dib.Pixel(9, 9), 0x8E2B3Au) << "a stitch of the border";
    EXPECT_EQ(dib.Pixel(32, 240), 0x6E5040u) << "the frame inside it";
}

} // namespace
} // namespace screenstest
