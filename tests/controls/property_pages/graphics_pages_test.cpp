// The five pages of the graphics controls, each on its own control of the built library: what it
// tells the frame, a change by injected input making it dirty, Apply writing every field in the
// page's order, and F1 on a focused item opening the library's help file at the item's topic.
#include "tests/controls/property_pages/graphics_page_fixture.h"

#include "platform/user/input.h"

namespace graphics_pages_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Both ids are used with every row of kPages without a check, so the dialog of each of the five
// pages needs a control under each number.
constexpr int kAutoSizeItem = 206;
constexpr int kEnabledItem = 242;

struct PageRow {
    const char* control;
    com::Iid iid;
    com::Clsid page;
    const char* docString;
    // Compared element by element with the recorded puts, so a missing, repeated, extra or moved
    // put fails the test.
    std::vector<std::string> applyOrder;
};

const PageRow kPages[] = {
    {"KavroImage",
     com::kIidKavroImage,
     com::kClsidKavroImageProps,
     "KavroImage Properties",
     {"AnimEnabled", "AnimLoop", "AutoSize", "AutoStretch", "Enabled", "Dither", "Updates", "HiLite",
      "ZLevel", "HiLiteWidth", "MaxFrames", "NumHotSpots", "BackStyle", "ClickStyle", "StretchMode",
      "AnimStartFrame", "AnimEndFrame", "AnimRate", "Thumbnail"}},
    {"KavroButton",
     com::kIidKavroButton,
     com::kClsidKavroButtonProps,
     "KavroButton Properties",
     {"AnimEnabled", "AnimLoop",       "AutoSize",     "AutoStretch", "Enabled",   "Dither",
      "Updates",     "LatchButton",    "ShadowText",   "ForceHiLite", "HiLite",    "ZLevel",
      "HiLiteWidth", "MaxFrames",      "UpFrame",      "DownFrame",   "BackStyle", "ClickStyle",
      "StretchMode", "AnimStartFrame", "AnimEndFrame", "AnimRate",    "Caption"}},
    {"KavroLabel",
     com::kIidKavroLabel,
     com::kClsidKavroLabelProps,
     "KavroLabel Properties",
     {"AutoSize", "Enabled", "WordWrap", "HiLite", "ShadowText", "Updates", "BackStyle", "ZLevel",
      "HiLiteWidth", "HAlign", "VAlign", "Caption"}},
    {"KavroScroll",
     com::kIidKavroScroll,
     com::kClsidKavroScrollProps,
     "KavroScroll Help",
     {"AutoSize",        "AutoStretch", "AnimEnabled",     "AnimLoop",   "Dither",         "Updates",
      "Enabled",         "ZLevel",      "MaxFrames",       "ThumbFrame", "AnimStartFrame", "AnimEndFrame",
      "AnimRate",        "MinValue",    "MaxValue",        "LineInc",    "PageInc",        "RulerStyle",
      "RulerClickStyle", "ThumbStyle",  "ThumbClickStyle", "StretchMode"}},
    {"KavroBackdrop",
     com::kIidKavroBackdrop,
     com::kClsidKavroBackdropProps,
     "KavroBackdrop Properties",
     {"AutoSize", "AutoStretch", "Enabled", "Dither", "Updates", "WipeSpeed"}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in PageRow's own
// namespace; without it a failing case would print the row as raw bytes.
void PrintTo(const PageRow& row, std::ostream* out) {
    *out << row.control;
}

class GraphicsPagesTest : public GraphicsPageTest, public ::testing::WithParamInterface<PageRow> {};

TEST_P(GraphicsPagesTest, ChangedByInputItAppliesEveryFieldInThePagesOrder) {
    const PageRow& row = GetParam();
    AddControl(row.control, row.iid);
    // Read before the page opens, so the later checks compare against the control's own starting
    // value instead of a fixed default.
    bool enabled = Get("Enabled").AsBool();
    user::HWND dialog = OpenPage(row.page);
    ASSERT_TRUE(dialog);
    com::PageInfo info;
    ASSERT_EQ(page->GetPageInfo(&info), base::S_OK);
    EXPECT_EQ(info.title, "General");
    EXPECT_EQ(info.helpFile, "kavro200.hlp");
    EXPECT_EQ(info.docString, row.docString);
    EXPECT_EQ(Checked(dialog, kEnabledItem), enabled);
    // Filling the fields from the control while opening must not count as a change by the user.
    EXPECT_EQ(page->IsPageDirty(), base::S_FALSE);

    // One click alters one field, yet Apply below is expected to put the whole list of the row.
    Click(dialog, kEnabledItem);
    EXPECT_EQ(page->IsPageDirty(), base::S_OK);
    // Masked because the status may carry other bits beside the dirty one.
    EXPECT_EQ(site->statuses.back() & com::kPageStatusDirty, com::kPageStatusDirty);
    ASSERT_EQ(page->Apply(), base::S_OK);
    EXPECT_THAT(PutNames(), ElementsAreArray(row.applyOrder));
    EXPECT_EQ(Get("Enabled").AsBool(), !enabled);
    EXPECT_EQ(page->IsPageDirty(), base::S_FALSE);
}

TEST_P(GraphicsPagesTest, F1OpensSnapvaneHlpBesideTheLibraryAtTheFocusedItemsTopic) {
    const PageRow& row = GetParam();
    AddControl(row.control, row.iid);
    user::HWND dialog = OpenPage(row.page);
    ASSERT_TRUE(dialog);
    // Stands before the first F1, so that both help requests land in its list.
    pagetest::HelpRecorder help;
    std::string file = (LibraryFolder() / "Snapvane.hlp").string();
    // The two F1 presses take different routes: this one is an injected keystroke, the second is
    // handed straight to TranslateAccelerator, the way a property frame offers a key to its page.
    user::SetFocus(user::GetDlgItem(dialog, kAutoSizeItem));
    Stroke(user::VK_F1);
    user::SetFocus(user::GetDlgItem(dialog, kEnabledItem));
    // S_OK means that the page used the key; S_FALSE would leave it to the frame.
    EXPECT_EQ(page->TranslateAccelerator(Message(user::GetFocus(), user::WM_KEYDOWN, user::VK_F1)),
              base::S_OK);
    // The order matches the focus order: AutoSize has topic 4, Enabled has topic 0. A topic of 0
    // still opens the help file and is not taken for a missing topic.
    EXPECT_THAT(help.calls, ElementsAre(pagetest::HelpCall{file, user::HELP_CONTEXT, 4},
                                        pagetest::HelpCall{file, user::HELP_CONTEXT, 0}));
}

INSTANTIATE_TEST_SUITE_P(EachPage, GraphicsPagesTest, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageRow>& info) {
                             // GoogleTest wants unique suffixes of letters, digits and
                             // underscores, which the control names are; a second row for the same
                             // control would need another suffix.
                             return std::string(info.param.control);
                         });

} // namespace
} // namespace graphics_pages_test
