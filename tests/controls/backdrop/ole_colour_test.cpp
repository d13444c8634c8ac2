// OLE colours: one translation for every control. The backdrop's BackColor and a child's colour
// properties give the engines the same COLORREF, and a palette index names its palette entry.

#include "control_fixture.h"
#include "controls/drawing/ole_colour.h"
#include "controls/image_control/image_control.h"
#include "imaging/conversion/dib_access.h"
#include "platform/gdi/colours.h"

#include <gtest/gtest.h>

namespace backdrop_test {
namespace {

struct ColourRow {
    const char* name;
    uint32_t ole;
    base::ColorRef expected;
};

std::vector<ColourRow> ColourRows() {
    return {
        {"COLORREF", 0x00123456, 0x00123456},
        {"system colour 15", 0x8000000F, gdi::GetSysColor(base::COLOR_BTNFACE)},
        {"palette index", 0x01000005, gdi::PaletteIndex(5)},
        {"palette-relative", 0x02102030, gdi::PaletteRgb(0x30, 0x20, 0x10)},
        {"system index past the table", 0x80000110, 0x00000110},
        {"unknown form", 0x04ABCDEF, 0x00ABCDEF},
    };
}

TEST(TranslateOleColour, EveryForm) {
    for (const ColourRow& row : ColourRows()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(controls::TranslateOleColour(row.ole), row.expected);
    }
}

TEST_F(ControlTest, BackdropAndChildTranslateColoursAlike) {
    com::ComPtr<controls::KavroImage> image = com::MakeObject<controls::KavroImage>();
    auto added = host->Add("Image", static_cast<controls::IKavroTalk*>(image.Get()), com::Rect{4, 4, 20, 20});
    ASSERT_TRUE(added);
    com::ComPtr<com::IDispatch> imageDispatch = (*added)->Dispatch();
    for (const ColourRow& row : ColourRows()) {
        SCOPED_TRACE(row.name);
        com::Variant value = com::Variant::FromI4(static_cast<int32_t>(row.ole));
        ASSERT_EQ(Put("BackColor", value), base::S_OK);
        ASSERT_TRUE(com::PutProperty(*imageDispatch, controls::kImageTransparentColor, value));
        EXPECT_EQ(control->Engine().BackColor(), row.expected);
        EXPECT_EQ(image->ImageFaceEngine().Surfaces().Entry(1)->keyColor, row.expected);
        // The property keeps the OLE colour as given.
        EXPECT_EQ(static_cast<uint32_t>(Get("BackColor").AsI4()), row.ole);
    }
    ASSERT_TRUE(host->Remove("Image"));
}

TEST_F(EngineTest, APaletteIndexBackColourFillsWithThatEntry) {
    base::ScopedDisplay palette{base::DisplayDescription::PaletteDisplay()};
    ASSERT_EQ(engine->CreateComposite(64, 48).Error(), 0);
    const imaging::RgbQuad* table = imaging::DibColorTable(engine->Surfaces().Entry(0)->header);
    // An entry whose colour is far from the palette-index value read as an RGB (5, 0, 0).
    int32_t entry = 200;
    engine->SetBackColor(controls::TranslateOleColour(0x01000000u | static_cast<uint32_t>(entry)));
    RecomposeAll();
    const imaging::Surface* composite = engine->Surfaces().Entry(0);
    EXPECT_EQ(*imaging::DibRow(composite->header, composite->bits, 10), entry);
    EXPECT_EQ(Composite(10, 10), base::Rgb(table[entry].rgbRed, table[entry].rgbGreen, table[entry].rgbBlue));
}

} // namespace
} // namespace backdrop_test
