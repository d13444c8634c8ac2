// One table over the text control's plain members: DISPID, default, the form a boolean comes back
// in, the run-mode range error with its error info, and in design mode the value ignored when out
// of range and the change announced with OnChanged.

#include "controls/drawing/shade_colour.h"
#include "hypertext/control/kavro_text_errors.h"
#include "platform/gdi/colours.h"
#include "text_fixture.h"

#include <optional>

namespace text_test {
namespace {

// One row for each member. The tests read the default, put the good value, compare with readBack,
// and go on to the error part only when the row has a bad value.
struct MemberCase {
    const char* name;
    com::DispId dispid;
    com::Variant defaultValue;
    com::Variant good;
    // What the get answers after `good` (the boolean form, where the get says so).
    com::Variant readBack;
    // Left empty where no refusal is tested. The code below counts only together with it.
    std::optional<com::Variant> bad;
    int32_t code = 0;
};

com::Variant I2(int16_t value) {
    return com::Variant::FromI2(value);
}
com::Variant I4(int32_t value) {
    return com::Variant::FromI4(value);
}
// Makes a boolean variant from the exact 16-bit value. FromBool takes just true or false and could
// not tell 1 from -1, and that difference is what several rows are about.
com::Variant Raw(int16_t value) {
    return com::Variant::FromBoolValue(value);
}

// The rows run in order against one control, and the values put stay in force. After the LinkType
// row type 7 is selected, so the later rows for LinkDisplayType and LinkFillColor find and change
// the style of that type. Moving a row can change what it tests.
std::vector<MemberCase> Members() {
    // Booleans come back in three ways. ShadowText and LinkActive turn a 1 into -1, ShrinkFrames
    // turns a -1 into 1, and others such as UseShadowColor give back the 1 they were given. The
    // two background styles accept 1 and 2 and are tried on either side of that, BackStyle with 3
    // and FramesBackStyle with 0.
    return {
        {"BackColor", kTextBackColor, I4(static_cast<int32_t>(0x8000000F)), I4(0x123456), I4(0x123456),
         std::nullopt, 0},
        {"TextColor", kTextTextColor, I4(0), I4(0x0000FF), I4(0x0000FF), std::nullopt, 0},
        {"Enabled", kTextEnabled, Raw(-1), Raw(0), Raw(0), std::nullopt, 0},
        {"TabStop", kTextTabStop, Raw(-1), Raw(0), Raw(0), std::nullopt, 0},
        {"BackStyle", kTextBackStyle, I2(1), I2(2), I2(2), I2(3), kErrInvalidBackStyle},
        {"FramesBackStyle", kTextFramesBackStyle, I2(1), I2(2), I2(2), I2(0), kErrInvalidBackStyle},
        {"TransparentColor", kTextTransparentColor, I4(0xFF00FF), I4(0x00FF00), I4(0x00FF00), std::nullopt,
         0},
        {"ShadowText", kTextShadowText, Raw(0), Raw(1), Raw(-1), std::nullopt, 0},
        {"ShadowColor", kTextShadowColor, I4(0xC0C0C0), I4(0x101010), I4(0x101010), std::nullopt, 0},
        {"ShadowDepth", kTextShadowDepth, I2(1), I2(-2), I2(-2), std::nullopt, 0},
        {"UseShadowColor", kTextUseShadowColor, Raw(0), Raw(1), Raw(1), std::nullopt, 0},
        {"UseAltColorTable", kTextUseAltColorTable, Raw(0), Raw(1), Raw(1), std::nullopt, 0},
        {"Updates", kTextUpdates, Raw(-1), Raw(0), Raw(0), std::nullopt, 0},
        {"ZLevel", kTextZLevel, I4(0), I4(5), I4(5), std::nullopt, 0},
        {"Scrollbar", kTextScrollbar, Raw(0), Raw(1), Raw(1), std::nullopt, 0},
        {"LeftMargin", kTextLeftMargin, I2(360), I2(720), I2(720), std::nullopt, 0},
        {"RightMargin", kTextRightMargin, I2(360), I2(720), I2(720), std::nullopt, 0},
        {"TopMargin", kTextTopMargin, I2(360), I2(0), I2(0), std::nullopt, 0},
        {"BottomMargin", kTextBottomMargin, I2(360), I2(0), I2(0), std::nullopt, 0},
        {"PrintLeftMargin", kTextPrintLeftMargin, I2(1440), I2(720), I2(720), std::nullopt, 0},
        {"PrintRightMargin", kTextPrintRightMargin, I2(1440), I2(720), I2(720), std::nullopt, 0},
        {"PrintTopMargin", kTextPrintTopMargin, I2(1440), I2(720), I2(720), std::nullopt, 0},
        {"PrintBottomMargin", kTextPrintBottomMargin, I2(1440), I2(720), I2(720), std::nullopt, 0},
        {"ImageInset", kTextImageInset, I2(360), I2(0), I2(0), std::nullopt, 0},
        {"LinkBevelWidth", kTextLinkBevelWidth, I2(36), I2(15), I2(15), std::nullopt, 0},
        {"FontScale", kTextFontScale, I2(100), I2(150), I2(150), I2(19), kErrInvalidFontScale},
        {"HonorLeadingSpaces", kTextHonorLeadingSpaces, Raw(0), Raw(1), Raw(1), std::nullopt, 0},
        {"ShowHiddenText", kTextShowHiddenText, Raw(0), Raw(1), Raw(1), std::nullopt, 0},
        {"ShowFrames", kTextShowFrames, Raw(-1), Raw(0), Raw(0), std::nullopt, 0},
        {"ShrinkFrames", kTextShrinkFrames, Raw(1), Raw(-1), Raw(1), std::nullopt, 0},
        {"StretchBackdrop", kTextStretchBackdrop, Raw(0), Raw(1), Raw(1), std::nullopt, 0},
        {"MaxFrames", kTextMaxFrames, I2(0), I2(3), I2(3), I2(-1), kErrInvalidIndex},
        {"TabPosition", kTextTabPosition, I2(720), I2(1000), I2(1000), std::nullopt, 0},
        {"TabsIndex", kTextTabsIndex, I2(0), I2(5), I2(5), I2(32), kErrInvalidArrayIndex},
        {"InteractiveMode", kTextInteractiveMode, I2(0), I2(1), I2(1), I2(3), kErrInvalidInteractiveMode},
        {"WordSearchOnly", kTextWordSearchOnly, Raw(0), Raw(1), Raw(1), std::nullopt, 0},
        {"LinkType", kTextLinkType, I2(0), I2(7), I2(7), std::nullopt, 0},
        {"AutoShadeLinkBevels", kTextAutoShadeLinkBevels, Raw(-1), Raw(0), Raw(0), std::nullopt, 0},
        {"UseBundleOptions", kTextUseBundleOptions, Raw(-1), Raw(0), Raw(0), std::nullopt, 0},
        {"LinkDisplayType", kTextLinkDisplayType, I2(1), I2(2), I2(2), std::nullopt, 0},
        {"LinkActive", kTextLinkActive, Raw(-1), Raw(1), Raw(-1), std::nullopt, 0},
        {"LinkFillColor", kTextLinkFillColor, I4(0x808080), I4(0x202020), I4(0x202020), std::nullopt, 0},
    };
}

// The type has to match too, so an I2 does not pass where an I4 is expected. Booleans are compared
// by raw value because 1 and -1 are both true but are different answers.
bool Same(const com::Variant& got, const com::Variant& expected) {
    if (expected.Type() == com::VariantType::Bool)
        return got.Type() == com::VariantType::Bool && got.AsBoolValue() == expected.AsBoolValue();
    return got.Type() == expected.Type() && got.AsI4() == expected.AsI4();
}

TEST_F(TextTest, EveryPlainMemberKeepsItsDefaultItsValueAndItsRangeInRunMode) {
    AddText();
    // A failed ASSERT ends the whole test and not just its row, so the rows after it are not
    // checked in that run. The trace names the row that was at work.
    for (const MemberCase& row : Members()) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(Same(Get(row.dispid), row.defaultValue)) << Get(row.dispid).AsI4();
        ASSERT_EQ(Put(row.dispid, row.good), base::S_OK);
        EXPECT_TRUE(Same(Get(row.dispid), row.readBack)) << Get(row.dispid).AsI4();
        if (!row.bad)
            continue;
        // Error info belongs to the thread and outlives the call that set it. Clearing it first
        // makes sure that what is taken below comes from this put.
        base::ClearThreadErrorInfo();
        EXPECT_EQ(Put(row.dispid, *row.bad), base::InterfaceError(static_cast<uint32_t>(row.code)));
        std::optional<base::ErrorInfo> info = base::TakeThreadErrorInfo();
        // Stops before the fields are read, since reading an empty optional would be undefined
        // behaviour.
        ASSERT_TRUE(info);
        EXPECT_EQ(info->source, "KavroText.KavroText.1");
        EXPECT_EQ(info->helpFile, "KavroText.hlp");
        // The help context is the bare code, while the result of the put is the same code wrapped
        // by InterfaceError.
        EXPECT_EQ(info->helpContext, static_cast<uint32_t>(row.code));
        // The description has to be the catalogue's own text for the code, so a code without an
        // entry fails here as well.
        EXPECT_EQ(info->description, std::string(KavroTextErrorCatalog().Text(row.code).value()));
        EXPECT_TRUE(Same(Get(row.dispid), row.readBack)) << "an refused put leaves the value";
    }
}

TEST_F(TextTest, InDesignModeOutOfRangeValuesAreIgnoredAndChangesAnnounced) {
    // The mode is switched before the control is added, so it is in design mode from its first
    // moment.
    host->SetUserMode(false);
    AddText();
    for (const MemberCase& row : Members()) {
        SCOPED_TRACE(row.name);
        // Cleared for every row so that the notices compared below come from this one put.
        host->Recorder().Clear();
        ASSERT_EQ(Put(row.dispid, row.good), base::S_OK);
        EXPECT_TRUE(Same(Get(row.dispid), row.readBack));
        // LinkType only selects; every other member changes what is stored.
        if (row.dispid != kTextLinkType) {
            // The whole list is compared, so the put has to announce its own member exactly once
            // and no other member along with it.
            EXPECT_EQ(host->Recorder().NoticeIds("text", container::NoticeKind::Changed),
                      std::vector<com::DispId>{row.dispid});
        }
        if (!row.bad)
            continue;
        // The put that raises an error in run mode succeeds here and drops the value; a caller can
        // notice that only by reading the property again.
        EXPECT_EQ(Put(row.dispid, *row.bad), base::S_OK);
        EXPECT_TRUE(Same(Get(row.dispid), row.readBack));
    }
}

TEST_F(TextTest, GettersOfPositionsAnswerOnlyInRunMode) {
    host->SetUserMode(false);
    AddText();
    for (com::DispId dispid : {kTextNumLines, kTextNumChars, kTextTopLine, kTextBottomLine, kTextTopIndex,
                               kTextCurrentLine, kTextFoundStart, kTextFoundEnd, kTextFoundUserID}) {
        SCOPED_TRACE(dispid);
        // GetProperty is called directly because the test needs the error itself and not a value.
        EXPECT_EQ(com::GetProperty(*dispatch, dispid).Error(), base::E_FAIL);
    }
    // These two do answer in design mode: FoundLinkType gives -1 for nothing found, and ReadyState
    // is already 2.
    EXPECT_EQ(Get(kTextFoundLinkType).AsI2(), -1);
    EXPECT_EQ(Get(kTextReadyState).AsI4(), 2);
}

TEST_F(TextTest, LinkTypeSelectsWhichTypesStylesTheLinkMembersReach) {
    AddText();
    // Types run from 0 to 255. A number past that is answered with S_FALSE, and the selection
    // stays at 0.
    EXPECT_EQ(Put(kTextLinkType, I2(256)), base::S_FALSE);
    EXPECT_EQ(Get(kTextLinkType).AsI2(), 0);
    // From here on the link members read and write the style of type 9.
    ASSERT_EQ(Put(kTextLinkType, I2(9)), base::S_OK);
    // Shading is off for now, so putting the fill does not work out bevel colours from it.
    ASSERT_EQ(Put(kTextAutoShadeLinkBevels, Raw(0)), base::S_OK);
    ASSERT_EQ(Put(kTextLinkFillColor, I4(0x0000FF)), base::S_OK);
    // The table shows 1 and 2 accepted. A 3 is turned down with S_FALSE and not with an error,
    // unlike a wrong BackStyle.
    EXPECT_EQ(Put(kTextLinkDisplayType, I2(3)), base::S_FALSE);
    EXPECT_EQ(text->Engine().Settings().linkStyles[9].fill, 0x0000FFu);
    // Type 0 still has the default fill, so the put reached the selected type and not the whole
    // table.
    EXPECT_EQ(text->Engine().Settings().linkStyles[0].fill, 0x808080u);
    // With AutoShadeLinkBevels the bevels are shades of the fill's colour: a system colour is
    // translated before it is shaded.
    ASSERT_EQ(Put(kTextAutoShadeLinkBevels, Raw(-1)), base::S_OK);
    ASSERT_EQ(Put(kTextLinkFillColor, I4(static_cast<int32_t>(0x8000000F))), base::S_OK);
    // 0x8000000F names system colour 15, which is COLOR_BTNFACE. Both bevels have to come from its
    // real RGB value: the light one shaded by 40, the shadow by -60.
    base::ColorRef face = gdi::GetSysColor(base::COLOR_BTNFACE);
    EXPECT_EQ(Get(kTextLinkLightColor).AsI4(), static_cast<int32_t>(controls::ShadeColor(face, 40)));
    EXPECT_EQ(Get(kTextLinkShadowColor).AsI4(), static_cast<int32_t>(controls::ShadeColor(face, -60)));
}

TEST_F(TextTest, AMaxFramesThatShrinksMovesTheCurrentFrameIntoTheTable) {
    AddText();
    ASSERT_EQ(Put(kTextMaxFrames, I2(5)), base::S_OK);
    // Five frames have the numbers 0 to 4, so 4 is the last one allowed and 5 is refused.
    ASSERT_EQ(Put(kTextCurrentFrame, I2(4)), base::S_OK);
    EXPECT_EQ(Put(kTextCurrentFrame, I2(5)), base::InterfaceError(kErrInvalidIndex));
    // Two slots leave the numbers 0 and 1. The current frame 4 would point past the table, so it
    // moves to the last slot, 1.
    ASSERT_EQ(Put(kTextMaxFrames, I2(2)), base::S_OK);
    EXPECT_EQ(Get(kTextCurrentFrame).AsI2(), 1);
    // The engine and the loader each keep a number of slots. They have to change together, or a
    // frame could be loaded into a slot that the other side does not have.
    EXPECT_EQ(text->Engine().MaxFrames(), 2);
    EXPECT_EQ(text->Loads().FrameSlotCount(), 2);
}

TEST_F(TextTest, AltTextColorIndexesAreCheckedAndInitAltColorTableTakesTheTextColor) {
    AddText();
    // AltTextColor is a property with an index, and Get and Put have no place for one, so the test
    // calls Invoke itself. The table has 16 entries, which makes 16 the first index outside.
    std::vector<com::Variant> outside = {I2(16)};
    com::Variant result;
    EXPECT_EQ(
        dispatch->Invoke(kTextAltTextColor, com::InvokeKind::PropertyGet, outside, &result, nullptr, nullptr),
        base::InterfaceError(kErrInvalidIndex));
    // The index comes first and the new colour last.
    std::vector<com::Variant> put = {I2(15), I4(0x000077)};
    ASSERT_EQ(
        dispatch->Invoke(kTextAltTextColor, com::InvokeKind::PropertyPut, put, nullptr, nullptr, nullptr),
        base::S_OK);
    EXPECT_EQ(text->Engine().Settings().altTextColors[15], 0x000077u);
    ASSERT_EQ(Put(kTextTextColor, I4(0x00AA00)), base::S_OK);
    // The call writes the current text colour into the table, and the 0x000077 put into entry 15
    // by hand is lost.
    ASSERT_EQ(Call(kTextInitAltColorTable), base::S_OK);
    EXPECT_EQ(text->Engine().Settings().altTextColors[15], 0x00AA00u);
}

} // namespace
} // namespace text_test
