// The builder's sources read and drawn: picture recipes (their errors, the codes that choose a
// picture or a button look, the pixels drawn), stitch charts, palettes, link lists and media
// recipes.

#include "tools/disc/media/media_recipe.h"
#include "tools/disc/pictures/picture_drawing.h"
#include "tools/disc/recipes/palette_source.h"
#include "tools/disc/recipes/picture_recipe.h"
#include "tools/disc/recipes/recipe_words.h"
#include "tools/disc/recipes/stitch_chart.h"
#include "tools/disc/texts/link_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using disc::ButtonLook;

// Resources of a test: palettes and charts given as text.
class TextResources : public disc::DrawingResources {
public:
    // Keyed by the path the recipe writes. The lookups use at, which throws for an unknown path,
    // so a test adds its text before it draws.
    std::map<std::string, std::string> palettes;
    std::map<std::string, std::string> charts;

    base::Result<disc::ColourTable> Palette(const std::string& path, std::string& diagnostic) override {
        return disc::ParsePalette(palettes.at(path), diagnostic);
    }
    // The interface hands out a pointer, so the parsed chart must outlive this call; m_kept owns
    // it for as long as the resources live.
    base::Result<const disc::StitchChart*> Chart(const std::string& path, std::string& diagnostic) override {
        base::Result<disc::StitchChart> chart = disc::ParseStitchChart(charts.at(path), diagnostic);
        if (!chart)
            return base::Failure{chart.Error()};
        // Each chart has its own allocation, so pointers given out earlier stay valid when the
        // vector grows.
        m_kept.push_back(std::make_unique<disc::StitchChart>(std::move(*chart)));
        return m_kept.back().get();
    }

private:
    std::vector<std::unique_ptr<disc::StitchChart>> m_kept;
};

// The colour of pixel x, y (from the top) of a packed DIB, as red, green, blue.
gdi::ColorRef PixelAt(const std::vector<uint8_t>& dib, int x, int y) {
    // Reads the fields at their offsets in the 40-byte bitmap header: width at 4, height at 8,
    // bits per pixel at 14. Only 8 and 24 bits are handled here, with a positive height.
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bits = 0;
    std::memcpy(&width, dib.data() + 4, 4);
    std::memcpy(&height, dib.data() + 8, 4);
    std::memcpy(&bits, dib.data() + 14, 2);
    // Rows are padded to a multiple of four bytes. A row of 8 pixels at 24 bits is 24 bytes and
    // needs no padding; 5 pixels would be 15 bytes, padded to 16.
    const size_t stride = (static_cast<size_t>(width) * bits / 8 + 3) & ~size_t{3};
    // An 8-bit picture has 256 colour entries of four bytes, 1024 in all, between the header and
    // the rows.
    const size_t rows = bits == 8 ? 40 + 1024 : 40;
    // Rows are stored from the bottom up, so the top row is the last. In a picture of 6 rows of 24
    // bytes, y = 0 starts at 40 + 24 * 5 = 160.
    const uint8_t* pixel =
        dib.data() + rows + stride * static_cast<size_t>(height - 1 - y) + static_cast<size_t>(x) * bits / 8;
    if (bits == 24)
        return base::Rgb(pixel[2], pixel[1], pixel[0]);
    // An 8-bit pixel is an index into the colour table, whose entries are also stored blue first.
    const uint8_t* entry = dib.data() + 40 + 4 * size_t{pixel[0]};
    return base::Rgb(entry[2], entry[1], entry[0]);
}

// Runs the builder's own path: parse the recipe file, choose the entry by its code, draw it. A
// step that fails is recorded as a test failure and gives an empty vector, and the steps after it
// are skipped because they need its result.
std::vector<uint8_t> Draw(const std::string& recipe, const std::string& code, TextResources& resources) {
    std::string why;
    base::Result<disc::RecipeFile> file = disc::ParseRecipeFile(recipe, why);
    EXPECT_TRUE(file.Ok()) << why;
    if (!file)
        return {};
    std::optional<disc::RecipeChoice> choice = disc::FindRecipe(*file, code);
    EXPECT_TRUE(choice.has_value()) << code;
    if (!choice)
        return {};
    base::Result<std::vector<uint8_t>> bytes = disc::DrawRecipe(*choice, resources, why);
    EXPECT_TRUE(bytes.Ok()) << why;
    return bytes ? *bytes : std::vector<uint8_t>();
}

TEST(PictureRecipe, RefusesBadRecipesWithTheirLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* diagnostic;
    };
    const Case cases[] = {
        {"unknown command", "picture A 4x4\n  splash #000000\nend\n",
         "line 2: unknown drawing command 'splash'"},
        {"bad colour", "picture A 4x4\n  fill #12345\nend\n",
         "line 2: fill: colour: '#12345' is not a colour"},
        {"missing end", "picture A 4x4\n  fill key\n", "line 1: picture A has no 'end'"},
        {"second entry of one name", "picture QU 4x4\nend\nbutton QU 4x4 label \"x\"\n",
         "line 3: a second entry named QU"},
        {"size without height", "picture A 4\nend\n",
         "line 1: picture A: size: '4' is not a size (WIDTHxHEIGHT)"},
        {"8 bits without palette", "picture A 4x4 8\nend\n", "line 1: picture A: missing palette"},
        {"button without label or icon", "button QU 20x20 face #000000\n",
         "line 1: button: a button needs a label"},
        {"four-letter button code", "button QUIT 20x20 label \"Quit\"\n",
         "line 1: button: a button's code has two"},
        {"text without quotes", "picture A 4x4\n  text 0 0 4 4 hello\nend\n",
         "line 2: text: text is written in double"},
        {"polygon of two points", "picture A 4x4\n  polygon key 0 0 3 3\nend\n",
         "line 2: polygon: a polygon needs"},
        {"unclosed quote", "button QU 20x20 label \"Quit\n", "line 1: a quoted text is not closed"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::string diagnostic;
        EXPECT_FALSE(disc::ParseRecipeFile(row.text, diagnostic).Ok());
        // The diagnostic has to begin with the expected text, and may go on after it, so the table
        // can leave out the end of long messages.
        EXPECT_EQ(diagnostic.rfind(row.diagnostic, 0), 0u) << diagnostic;
    }
}

// Object codes here have four letters, and the length of a button's code decides its suffixes. QU
// has two letters and takes UP, OV and DO; GRL has three and takes U, O and D. QUIN would also fit
// the button QU, but a picture has exactly that name and wins.
TEST(PictureRecipe, CodesChooseAPictureOrAButtonLookBySuffix) {
    std::string why;
    base::Result<disc::RecipeFile> file = disc::ParseRecipeFile(
        "picture QUIN 4x4\nend\nbutton QU 20x20 label \"Quit\"\nbutton GRL 20x20 icon left\n", why);
    ASSERT_TRUE(file.Ok()) << why;
    struct Case {
        const char* code;
        bool button;
        ButtonLook look;
    };
    // A picture of the exact name comes before a button look.
    const Case found[] = {{"QUUP", true, ButtonLook::Up},   {"QUOV", true, ButtonLook::Over},
                          {"QUDO", true, ButtonLook::Down}, {"QUIN", false, ButtonLook::Up},
                          {"GRLU", true, ButtonLook::Up},   {"GRLO", true, ButtonLook::Over},
                          {"GRLD", true, ButtonLook::Down}};
    for (const Case& row : found) {
        SCOPED_TRACE(row.code);
        std::optional<disc::RecipeChoice> choice = disc::FindRecipe(*file, row.code);
        ASSERT_TRUE(choice.has_value());
        // A choice without a button is a picture.
        EXPECT_EQ(choice->button != nullptr, row.button);
        // The look means nothing for a picture, so the Up in QUIN's row only fills the field.
        if (row.button) {
            EXPECT_EQ(choice->look, row.look);
        }
    }
    // Near misses: a button's code with no suffix, a suffix of the wrong length for its button
    // (QUU, GRLUP, GRLIN), an unknown suffix, and a picture's name with a letter too many.
    for (const char* code : {"QU", "QUU", "GRLUP", "GRLIN", "QUXX", "QUINX"})
        EXPECT_FALSE(disc::FindRecipe(*file, code).has_value()) << code;
}

TEST(PictureDrawing, DrawsCommandsAtTheirPixelsInRowOrder) {
    TextResources resources;
    // Positions are x, y, width, height from the top left corner. The commands are drawn in order,
    // so the rectangle and the frame cover the fill.
    const std::vector<uint8_t> dib = Draw("picture A 8x6\n"
                                          "  fill #102030\n"
                                          "  rect 2 1 3 2 key\n"
                                          "  frame 0 4 8 2 1 #FFFFFF\n"
                                          "end\n",
                                          "A", resources);
    // The 40-byte header and 6 rows of 8 * 3 = 24 bytes, 184 bytes in all.
    ASSERT_EQ(dib.size(), 40u + 24 * 6);
    EXPECT_EQ(PixelAt(dib, 0, 0), base::Rgb(0x10, 0x20, 0x30));
    // The rectangle at 2,1 of size 3x2 covers x 2 to 4 and y 1 to 2. This is its first pixel and
    // 4,2 its last; 5,2 is already outside, which catches a size taken as an end position.
    EXPECT_EQ(PixelAt(dib, 2, 1), disc::kButtonKey);
    EXPECT_EQ(PixelAt(dib, 4, 2), disc::kButtonKey);
    EXPECT_EQ(PixelAt(dib, 5, 2), base::Rgb(0x10, 0x20, 0x30));
    EXPECT_EQ(PixelAt(dib, 1, 3), base::Rgb(0x10, 0x20, 0x30));
    // The frame fills rows 4 and 5, the last two. Being one pixel thick and two high, it has no
    // inside, so its lower left and upper right corners are both white.
    EXPECT_EQ(PixelAt(dib, 0, 5), base::Rgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(PixelAt(dib, 7, 4), base::Rgb(0xFF, 0xFF, 0xFF));
}

TEST(PictureDrawing, EightBitPicturesCarryTheirPaletteAndItsExactColours) {
    TextResources resources;
    // The ramp runs over entries 20, 21 and 22 from black to white, which puts a middle grey in
    // entry 21.
    resources.palettes["warm.pal"] = "colour 0 #000000\ncolour 7 key\nramp 20 22 #000000 #FFFFFF\n";
    const std::vector<uint8_t> dib =
        Draw("picture A 4x2 8 warm.pal\n  fill key\n  rect 0 1 2 1 #7F7F7F\nend\n", "A", resources);
    // Header, 256 colour entries, and two rows of four one-byte pixels: 1072 bytes.
    ASSERT_EQ(dib.size(), 40u + 1024 + 4 * 2);
    EXPECT_EQ(PixelAt(dib, 3, 0), disc::kButtonKey);
    // The second stored row is the top one, so this is pixel 3,0, the last byte of the picture.
    // Checking the index and not only the colour shows that the key was mapped to the entry that
    // sets it.
    EXPECT_EQ(dib[40 + 1024 + 4 * 1 + 3], 7) << "the key's own entry";
    // The ramp's middle entry is the nearest colour to grey 0x7F.
    EXPECT_EQ(PixelAt(dib, 0, 1), base::Rgb(0x7F, 0x7F, 0x7F));
}

TEST(PictureDrawing, ButtonLooksStandOnTheKeyAndDifferFromEachOther) {
    TextResources resources;
    // The two-letter code LE and its four suffixes give four pictures from one recipe.
    const std::string recipe = "button LE 60x30 label \"Go\" face #7A3E2A\n";
    std::map<std::string, gdi::ColorRef> faces;
    for (const char* code : {"LEUP", "LEOV", "LEDO", "LEIN"}) {
        SCOPED_TRACE(code);
        const std::vector<uint8_t> dib = Draw(recipe, code, resources);
        ASSERT_FALSE(dib.empty());
        // The corner pixels hold the transparent key, so the background shows around the button;
        // the corner opposite is checked next.
        EXPECT_EQ(PixelAt(dib, 0, 0), disc::kButtonKey) << "corners are transparent";
        EXPECT_EQ(PixelAt(dib, 59, 29), disc::kButtonKey);
        // A point near the left edge at half height, taken as a sample of the face and at the same
        // place in each look.
        faces[code] = PixelAt(dib, 8, 15);
    }
    // Only the Up look has to show the recipe's colour exactly. The other three must differ from
    // it, but no value is fixed for them.
    EXPECT_EQ(faces["LEUP"], base::Rgb(0x7A, 0x3E, 0x2A));
    EXPECT_NE(faces["LEOV"], faces["LEUP"]);
    EXPECT_NE(faces["LEDO"], faces["LEUP"]);
    EXPECT_NE(faces["LEIN"], faces["LEUP"]);
}

TEST(PictureDrawing, ChartsDrawOneCellAStitch) {
    TextResources resources;
    resources.charts["dot.chart"] = "colour r #B22234\nrow r.\nrow .r\n";
    // Each letter becomes a block of 4x4 pixels, so the 2x2 chart fills the 8x8 picture. The r in
    // the second row covers x and y from 4 to 7, and a dot leaves the white fill as it is.
    const std::vector<uint8_t> dib =
        Draw("picture A 8x8\n  fill #FFFFFF\n  chart dot.chart 0 0 4 block\nend\n", "A", resources);
    EXPECT_EQ(PixelAt(dib, 1, 1), base::Rgb(0xB2, 0x22, 0x34));
    EXPECT_EQ(PixelAt(dib, 5, 1), base::Rgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(PixelAt(dib, 6, 6), base::Rgb(0xB2, 0x22, 0x34));

    std::string why;
    // A letter must be given a colour before a row uses it; the diagnostic names the letter and
    // the line of the row.
    EXPECT_FALSE(disc::ParseStitchChart("colour r #B22234\nrow rx\n", why).Ok());
    EXPECT_EQ(why, "line 2: the letter 'x' has no colour");
}

TEST(PaletteSource, BuildsOnTheStockPaletteAndHoldsWhatItSets) {
    std::string why;
    base::Result<disc::ColourTable> stock = disc::StockColourTable(why);
    ASSERT_TRUE(stock.Ok()) << why;
    // Starts from the stock colours and then changes one entry. Entries 0 and 255, which the text
    // does not set, must come through unchanged.
    base::Result<disc::ColourTable> palette = disc::ParsePalette("base stock\ncolour 12 key\n", why);
    ASSERT_TRUE(palette.Ok()) << why;
    EXPECT_EQ((*palette)[0], (*stock)[0]);
    EXPECT_EQ((*palette)[255], (*stock)[255]);
    EXPECT_TRUE(disc::HoldsColour(*palette, disc::kButtonKey));
    // The contrast that gives the line above its meaning: the key is in the new palette only
    // because entry 12 was set to it.
    EXPECT_FALSE(disc::HoldsColour(*stock, disc::kButtonKey)) << "the stock palette has no entry for the key";
    // The base would overwrite colours set before it, so it is accepted only ahead of them.
    EXPECT_FALSE(disc::ParsePalette("colour 1 #000000\nbase stock\n", why).Ok());
    EXPECT_EQ(why, "line 2: 'base stock' comes before every colour");
}

TEST(LinkList, ReadsEachLinkAndRefusesBadLines) {
    std::string why;
    // The line starting with # is a comment and gives no link. The text is read as UTF-8, where
    // the accented letter takes two bytes, C3 A9, and is kept as the single byte E9. 254 is still
    // accepted as a link type, and the user number may be negative.
    base::Result<std::vector<disc::LinkSpec>> links = disc::ParseLinkList(
        "# the index's references\nlink \"(12-3)\" 1 100\nlink \"caf\xc3\xa9\" 254 -7\n", why);
    ASSERT_TRUE(links.Ok()) << why;
    ASSERT_EQ(links->size(), 2u);
    EXPECT_EQ((*links)[0].text, "(12-3)");
    EXPECT_EQ((*links)[0].linkType, 1);
    EXPECT_EQ((*links)[0].userId, 100);
    EXPECT_EQ((*links)[1].text, "caf\xe9") << "Windows-1252, as the document's text";
    EXPECT_EQ((*links)[1].userId, -7);
    // Link types 0 and 255 lie just outside the accepted range, which ends at 254. The other lines
    // have unquoted text, an empty text, an unknown first word and a missing number.
    for (const char* bad : {"link \"x\" 0 1\n", "link \"x\" 255 1\n", "link x 1 1\n", "link \"\" 1 1\n",
                            "ref \"x\" 1 1\n", "link \"x\" 1\n"})
        EXPECT_FALSE(disc::ParseLinkList(bad, why).Ok()) << bad;
}

TEST(MediaRecipe, ScenesFollowEachOtherAndNotesMakeMusic) {
    std::string why;
    // The second scene starts at 8, exactly where the first ends, as scenes must.
    base::Result<disc::MediaRecipe> video =
        disc::ParseMediaRecipe("video A.OGV 320x240 15\nscene 0 8 #000000 440 \"Lesson 2\" \"Step 1\"\nscene "
                               "8 12.5 #FFFFFF 0 \"Step 2\"\n",
                               why);
    ASSERT_TRUE(video.Ok()) << why;
    EXPECT_EQ(video->kind, disc::MediaKind::Video);
    // The end of the last scene, not the sum of what the lines name.
    EXPECT_DOUBLE_EQ(video->Duration(), 12.5);
    ASSERT_EQ(video->scenes.size(), 2u);
    // One scene may carry several captions; the first has two and the second has one.
    EXPECT_EQ(video->scenes[0].captions.size(), 2u);

    // The melody starts at 1 s with half a second for each place: A4 at 1.0, a rest at 1.5, A5 at
    // 2.0, ending at 2.5. The dash takes up its time but makes no note, so two notes are left. A5
    // is an octave above A4, which doubles 440 to 880 hertz.
    base::Result<disc::MediaRecipe> music =
        disc::ParseMediaRecipe("music M.WAV 22050\nmelody 1 0.5 A4 - A5\n", why);
    ASSERT_TRUE(music.Ok()) << why;
    ASSERT_EQ(music->notes.size(), 2u);
    EXPECT_DOUBLE_EQ(music->notes[0].hertz, 440.0);
    EXPECT_DOUBLE_EQ(music->notes[1].start, 2.0);
    EXPECT_DOUBLE_EQ(music->notes[1].hertz, 880.0);
    EXPECT_DOUBLE_EQ(music->Duration(), 2.5);

    struct Case {
        const char* name;
        const char* text;
    };
    // Each text breaks one rule. The gap is the second between a scene that ends at 1 and the next
    // that starts at 2. File names must be plain, so neither a step up nor a subfolder is
    // accepted, for video or music. A recipe with a header alone is refused as well.
    const Case refused[] = {
        {"a gap between scenes",
         "video A.OGV 32x24 5\nscene 0 1 #000000 0 \"a\"\nscene 2 3 #000000 0 \"b\"\n"},
        {"a scene without caption", "video A.OGV 32x24 5\nscene 0 1 #000000 0\n"},
        {"a path for a name", "video ../A.OGV 32x24 5\nscene 0 1 #000000 0 \"a\"\n"},
        {"a name with a slash", "music sub/M.WAV 22050\nmelody 0 1 A4\n"},
        {"an unknown note", "music M.WAV 22050\nmelody 0 1 H4\n"},
        {"a scene in music", "music M.WAV 22050\nscene 0 1 #000000 0 \"a\"\n"},
        {"nothing to play", "video A.OGV 32x24 5\n"},
    };
    for (const Case& row : refused) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(disc::ParseMediaRecipe(row.text, why).Ok());
    }
}

} // namespace
