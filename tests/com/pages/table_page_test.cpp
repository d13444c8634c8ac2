// The page machinery on the sample control: a page from a page table fills each kind of field, counts
// injected changes, writes in the table's order, refuses what does not fit, and opens help at the
// focused item's topic.
#include "platform/com/control/table_page.h"

#include "platform/user/controls/message_box.h"
#include "tests/com/control/sample_control.h"
#include "tests/com/pages/page_fixture.h"

namespace com {
namespace {

using ::testing::ElementsAre;
using testing::kDispIdAutoSize;
using testing::kDispIdLevel;
using testing::kDispIdStep;
using testing::SampleControl;

// Dialog ids for both tables below. Level has the same id in each, so the tests can type into it
// whichever page is open.
enum SampleItem : int {
    kEnabledItem = 301,
    kAutoSizeItem = 302,
    kLevelItem = 303,
    kStepOne = 304,
    kStepTwo = 305,
    kCaptionItem = 306,
    kStepList = 307,
};

// The page table names its texts by id: 1 to 3 are the page's title, help file and description,
// and 10 to 12 are the list entries for Step. An unknown id gives an empty text.
std::string_view SampleStrings(int id) {
    switch (id) {
    case 1:
        return "Sample";
    case 2:
        return "sample.hlp";
    case 3:
        return "Sample Properties";
    case 10:
        return "zero";
    case 11:
        return "one";
    case 12:
        return "two";
    default:
        return {};
    }
}

// The number after each dispid is the item's help topic, with 0 for none. The radio pair writes 1
// or 2, and because each button is checked on its own value, a Step of 3 checks neither.
constexpr PageItem kSampleItems[] = {
    CheckItem(kEnabledItem, "Enabled", kDispIdEnabled, 7, PageCell(0, 0)),
    CheckItem(kAutoSizeItem, "AutoSize", kDispIdAutoSize, 0, PageCell(0, 1)),
    NumberItem(kLevelItem, "Level", kDispIdLevel, 9, PageCell(1, 0)),
    RadioPairItem(kStepOne, "One", kStepTwo, "Two", kDispIdStep, 11, 1, 2, PageCell(1, 1),
                  RadioFill::EachOnItsValue),
    TextItem(kCaptionItem, kDispIdCaption, 0, PageCell(2, 0, 3)),
};
// Deliberately different from the order of the items: Caption is the last field but the first
// written. A page that simply walked its items would fail the order checks.
constexpr DispId kSampleOrder[] = {kDispIdCaption, kDispIdStep, kDispIdLevel, kDispIdAutoSize,
                                   kDispIdEnabled};
constexpr PageTable kSampleTable{
    .dispatchIid = testing::ISampleControl::kIid,
    .titleId = 1,
    .helpFileId = 2,
    .docStringId = 3,
    .strings = &SampleStrings,
    .items = kSampleItems,
    .applyOrder = kSampleOrder,
    .checks = {},
};

// A list for Step (its positions write 0, 1, 2) and a check of Level before anything is written.
constexpr int kStepEntries[] = {10, 11, 12};
// The entries are string ids and the value is the position: string 11, "one", stands at position 1
// and so writes Step 1.
constexpr PageItem kCheckedItems[] = {
    NumberItem(kLevelItem, "Level", kDispIdLevel, 9, PageCell(1, 0)),
    ListItem(kStepList, "Step", kDispIdStep, 0, kStepEntries, PageCell(1, 1, 2)),
};
constexpr DispId kCheckedOrder[] = {kDispIdLevel, kDispIdStep};
// Gives the item, its lowest and highest allowed value, and the text and title of the message
// shown when the field is outside them.
constexpr ApplyCheck kLevelCheck[] = {
    {kLevelItem, 0, 10, "The Level must be between 0 and 10", "Sample Error"}};
constexpr PageTable kCheckedTable{
    .dispatchIid = testing::ISampleControl::kIid,
    .titleId = 1,
    .strings = &SampleStrings,
    .items = kCheckedItems,
    .applyOrder = kCheckedOrder,
    .checks = kLevelCheck,
};

// The path handed to the page at creation is the one F1 opens. The name in the table,
// "sample.hlp", is just what GetPageInfo reports.
constexpr const char* kHelpPath = "/disc/Sample.hlp";

// The pages work on the recorder, which logs puts on their way to the control. Set and Get go to
// the control directly, so preparing and checking values leaves no trace in the log.
class TablePageTest : public pagetest::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        sample = SampleControl::Create();
        ASSERT_TRUE(host->Add("sample", sample->Unknown(), Rect{300, 300, 340, 340}));
        host->SetUserMode(false); // pages are a design-time tool
        control = ComPtr<IDispatch>(static_cast<testing::ISampleControl*>(sample.Get()));
        // The second argument is the interface the recorder answers to. It must match the table's
        // dispatchIid, or the page finds nothing to read or write.
        recorder = MakeObject<pagetest::RecordingDispatch>(control, testing::ISampleControl::kIid);
    }
    // The base teardown runs first, so the recorder and the control are still held by the fixture
    // while it works.
    void TearDown() override {
        PageTest::TearDown();
        recorder = nullptr;
        control = nullptr;
        sample = nullptr;
    }
    // Keeps the page in the fixture as well, so that a test can call it after Open. A test that
    // makes several pages closes each one before making the next.
    ComPtr<IPropertyPage2> MakePage(const PageTable& table) {
        page = MakeObject<TablePage>(nullptr, table, kHelpPath);
        return page;
    }
    void Set(DispId dispid, Variant value) { ASSERT_TRUE(PutProperty(*control, dispid, value)); }
    Variant Get(DispId dispid) { return GetProperty(*control, dispid).Value(); }

    ComPtr<SampleControl> sample;
    ComPtr<IDispatch> control;
    ComPtr<pagetest::RecordingDispatch> recorder;
    ComPtr<TablePage> page;
    pagetest::HelpRecorder help;
};

TEST_F(TablePageTest, DescribesItselfFromTheLibrarysStrings) {
    PageInfo info;
    ASSERT_EQ(MakePage(kSampleTable)->GetPageInfo(&info), base::S_OK);
    EXPECT_EQ(info.title, "Sample");
    EXPECT_EQ(info.docString, "Sample Properties");
    EXPECT_EQ(info.helpFile, "sample.hlp");
    // The page size is defined in dialog units, 271 by 129, and reported in pixels. As the
    // rectangle starts at 0,0, its mapped right and bottom are the width and height.
    user::RECT size{0, 0, 271, 129};
    user::MapDialogRect(&size);
    EXPECT_EQ(info.size.cx, size.right);
    EXPECT_EQ(info.size.cy, size.bottom);
}

TEST_F(TablePageTest, FillsEveryKindOfFieldAndStartsClean) {
    Set(kDispIdEnabled, Variant::FromBool(true));
    Set(kDispIdLevel, Variant::FromI2(7));
    Set(kDispIdStep, Variant::FromI2(2));
    Set(kDispIdCaption, Variant::FromString("First line\r\nSecond line"));
    user::HWND dialog = Open(*MakePage(kSampleTable), recorder->Unknown());
    EXPECT_TRUE(Checked(dialog, kEnabledItem));
    EXPECT_FALSE(Checked(dialog, kAutoSizeItem));
    EXPECT_EQ(user::GetDlgItemText(dialog, kLevelItem), "7");
    EXPECT_FALSE(Checked(dialog, kStepOne));
    EXPECT_TRUE(Checked(dialog, kStepTwo));
    EXPECT_EQ(user::GetDlgItemText(dialog, kCaptionItem), "First line\r\nSecond line");
    // The line break inside the property must reach the field as a real one, giving two lines.
    EXPECT_EQ(user::SendDlgItemMessage(dialog, kCaptionItem, user::EM_GETLINECOUNT, 0, 0), 2);
    // Filling the fields changes them from code, and that must not count as an edit. Otherwise a
    // page would be dirty as soon as it opened.
    EXPECT_EQ(page->IsPageDirty(), base::S_FALSE);
    EXPECT_TRUE(recorder->puts.empty());
}

TEST_F(TablePageTest, InjectedChangesMakeItDirtyAndApplyWritesEveryFieldInTheTablesOrder) {
    user::HWND dialog = Open(*MakePage(kSampleTable), recorder->Unknown());
    // Drops whatever the site was told while the page opened, so the status checked below comes
    // from the click.
    site->statuses.clear();
    Click(dialog, kAutoSizeItem);
    EXPECT_EQ(page->IsPageDirty(), base::S_OK);
    ASSERT_FALSE(site->statuses.empty());
    EXPECT_TRUE(site->statuses.back() & kPageStatusDirty);
    Type(dialog, kLevelItem, "4");
    Click(dialog, kStepTwo);
    // The text is a list of keys parted by spaces. "Enter" is the key itself, and letters are
    // struck without Shift, so the caption becomes "hi", a line break, then "there".
    Type(dialog, kCaptionItem, "H i Enter t h e r e");

    ASSERT_EQ(page->Apply(), base::S_OK);
    // Enabled was not touched and is written all the same: one change makes Apply write the whole
    // page.
    EXPECT_THAT(recorder->PutOrder(),
                ElementsAre(kDispIdCaption, kDispIdStep, kDispIdLevel, kDispIdAutoSize, kDispIdEnabled));
    EXPECT_EQ(Get(kDispIdCaption).AsString(), "hi\r\nthere");
    EXPECT_EQ(Get(kDispIdStep).AsI2(), 2);
    EXPECT_EQ(Get(kDispIdLevel).AsI2(), 4);
    EXPECT_TRUE(Get(kDispIdAutoSize).AsBool());
    // A check box writes 1 or 0 as the raw boolean.
    EXPECT_EQ(recorder->LastPut(kDispIdAutoSize), Variant::FromBoolValue(1));
    // The value is 1 here, not the -1 that Variant::FromBool(true) carries.
    EXPECT_EQ(recorder->LastPut(kDispIdEnabled), Variant::FromBoolValue(1));
    EXPECT_EQ(page->IsPageDirty(), base::S_FALSE);
    // The control heard of each put that notifies.
    EXPECT_THAT(host->Recorder().NoticeIds("sample", container::NoticeKind::Changed),
                ElementsAre(kDispIdCaption, kDispIdStep, kDispIdLevel, kDispIdAutoSize, kDispIdEnabled));
}

// The refused numbers are chosen for what narrowing would do to them: 40000 would turn into
// -25536, and 65536 into 0, which Level accepts. Text that is no number at all is not refused but
// written as 0.
TEST_F(TablePageTest, ANumberThatDoesNotFitItsPropertyIsRefusedAndNeverWrapped) {
    struct Case {
        const char* name;
        const char* typed;
        bool refused;
        int16_t level; // after Apply
    };
    const Case cases[] = {
        {"just past 16 bits", "4 0 0 0 0", true, 3},
        {"65536", "6 5 5 3 6", true, 3},
        {"past 32 bits", "9 9 9 9 9 9 9 9 9 9 9", true, 3},
        {"no number reads 0", "a b c", false, 0},
        {"a number that fits", "9", false, 9},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Starting from 3 separates the outcomes: a refusal leaves 3, while a wrapped 65536 or
        // unreadable text would leave 0.
        Set(kDispIdLevel, Variant::FromI2(3));
        // The recorder serves all rows, so the puts of the row before have to go.
        recorder->puts.clear();
        user::HWND dialog = Open(*MakePage(kSampleTable), recorder->Unknown());
        // Typing replaces the field's text: "9" over the 3 gives 9, not 39.
        Type(dialog, kLevelItem, row.typed);
        if (row.refused) {
            auto [text, title] = ApplyThroughBox(base::S_FALSE);
            EXPECT_EQ(title, "Sample");
            EXPECT_NE(text.find("Level: The value does not fit this property."), std::string::npos) << text;
            // The page stays dirty so the value can be mended; the other fields were written.
            EXPECT_EQ(page->IsPageDirty(), base::S_OK);
            // Level appears among the puts, so the refusal came from the put itself, and Apply
            // went on to AutoSize and Enabled after it.
            EXPECT_THAT(recorder->PutOrder(), ElementsAre(kDispIdCaption, kDispIdStep, kDispIdLevel,
                                                          kDispIdAutoSize, kDispIdEnabled));
        } else {
            EXPECT_EQ(page->Apply(), base::S_OK);
        }
        EXPECT_EQ(Get(kDispIdLevel).AsI2(), row.level);
        ClosePage();
    }
}

TEST_F(TablePageTest, ARadioPairWithNeitherButtonCheckedLeavesItsPropertyAlone) {
    // Neither button stands for 3, so the pair opens blank. Writing 1 or 2 from a blank pair would
    // destroy a value the page cannot show.
    Set(kDispIdStep, Variant::FromI2(3));
    user::HWND dialog = Open(*MakePage(kSampleTable), recorder->Unknown());
    EXPECT_FALSE(Checked(dialog, kStepOne));
    EXPECT_FALSE(Checked(dialog, kStepTwo));
    Click(dialog, kAutoSizeItem);
    ASSERT_EQ(page->Apply(), base::S_OK);
    // Step is left out while the fields around it keep their order.
    EXPECT_THAT(recorder->PutOrder(),
                ElementsAre(kDispIdCaption, kDispIdLevel, kDispIdAutoSize, kDispIdEnabled));
    EXPECT_EQ(Get(kDispIdStep).AsI2(), 3);
    // Picking a button writes it.
    Click(dialog, kStepOne);
    ASSERT_EQ(page->Apply(), base::S_OK);
    EXPECT_EQ(Get(kDispIdStep).AsI2(), 1);
}

TEST_F(TablePageTest, TheCheckBeforeApplyRefusesWithItsMessageAndWritesNothing) {
    // 65546 cut to 16 bits is 10, which is inside the allowed range. The check must therefore look
    // at the whole number typed.
    for (const char* typed : {"1 5 0", "6 5 5 4 6"}) {
        SCOPED_TRACE(typed);
        recorder->puts.clear();
        user::HWND dialog = Open(*MakePage(kCheckedTable), recorder->Unknown());
        Type(dialog, kLevelItem, typed);
        auto [text, title] = ApplyThroughBox(base::S_FALSE);
        EXPECT_EQ(text, "The Level must be between 0 and 10");
        EXPECT_EQ(title, "Sample Error");
        // The range check runs ahead of all writes, so Step is not written either. A refusal by a
        // put, in contrast, leaves the other fields written.
        EXPECT_TRUE(recorder->puts.empty());
        EXPECT_EQ(page->IsPageDirty(), base::S_OK);
        ClosePage();
    }
}

TEST_F(TablePageTest, AListShowsByPositionAndAPutTheControlRefusesIsToldWithItsOwnText) {
    Set(kDispIdStep, Variant::FromI2(2));
    user::HWND dialog = Open(*MakePage(kCheckedTable), recorder->Unknown());
    EXPECT_EQ(user::SendDlgItemMessage(dialog, kStepList, user::CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(Selection(dialog, kStepList), 2);
    EXPECT_EQ(user::GetComboBoxText(user::GetDlgItem(dialog, kStepList), 1), "one");
    // Position 0 writes Step 0, which the sample refuses in every mode.
    user::SetFocus(user::GetDlgItem(dialog, kStepList));
    // Home selects the first entry. As it is a real key stroke, it counts as the user's change and
    // makes the page dirty.
    Stroke(user::VK_HOME);
    EXPECT_EQ(page->IsPageDirty(), base::S_OK);
    auto [text, title] = ApplyThroughBox(base::S_FALSE);
    // The message joins the item's label with the error text the control gave for the put.
    EXPECT_NE(text.find("Step: Invalid property value"), std::string::npos) << text;
    EXPECT_EQ(Get(kDispIdStep).AsI2(), 2);
}

TEST_F(TablePageTest, AValueWithoutAnEntrySelectsNothingAndIsLeftAlone) {
    Set(kDispIdStep, Variant::FromI2(5));
    user::HWND dialog = Open(*MakePage(kCheckedTable), recorder->Unknown());
    // The list has positions 0 to 2, so 5 selects nothing, and a list without a selection is
    // skipped when the page writes.
    EXPECT_EQ(Selection(dialog, kStepList), -1);
    Type(dialog, kLevelItem, "1");
    ASSERT_EQ(page->Apply(), base::S_OK);
    EXPECT_THAT(recorder->PutOrder(), ElementsAre(kDispIdLevel));
    EXPECT_EQ(Get(kDispIdStep).AsI2(), 5);
}

TEST_F(TablePageTest, AnObjectWithoutTheInterfaceLeavesThePageEmptyAndApplyWritesNothing) {
    // Wraps the same working control but answers to an empty interface id, so the one thing
    // missing is the interface the table asks for.
    auto plain = MakeObject<pagetest::RecordingDispatch>(control, Iid{});
    user::HWND dialog = Open(*MakePage(kSampleTable), plain->Unknown());
    EXPECT_EQ(user::GetDlgItemText(dialog, kLevelItem), "");
    // The sample's Enabled starts out true, so an unchecked box shows that nothing was read.
    EXPECT_FALSE(Checked(dialog, kEnabledItem));
    Click(dialog, kAutoSizeItem);
    EXPECT_EQ(page->IsPageDirty(), base::S_OK);
    // With no object to write to, Apply still succeeds and clears the dirty state.
    EXPECT_EQ(page->Apply(), base::S_OK);
    EXPECT_TRUE(plain->puts.empty());
    EXPECT_EQ(page->IsPageDirty(), base::S_FALSE);
}

TEST_F(TablePageTest, F1OpensTheHelpFileAtTheFocusedItemsTopic) {
    user::HWND dialog = Open(*MakePage(kSampleTable), recorder->Unknown());
    user::SetFocus(user::GetDlgItem(dialog, kLevelItem));
    Stroke(user::VK_F1);
    user::SetFocus(user::GetDlgItem(dialog, kAutoSizeItem)); // no topic of its own
    // An item without a topic still opens the help file, with context 0.
    Stroke(user::VK_F1);
    user::SetFocus(user::GetDlgItem(dialog, kStepTwo)); // a pair shares its topic
    // Calls the page directly, since the return value is of interest here: S_OK means that the
    // page took the message, S_FALSE that the caller should go on with it.
    user::MSG f1 = Message(user::GetFocus(), user::WM_KEYDOWN, user::VK_F1);
    EXPECT_EQ(page->TranslateAccelerator(f1), base::S_OK);
    EXPECT_THAT(help.calls, ElementsAre(pagetest::HelpCall{kHelpPath, user::HELP_CONTEXT, 9},
                                        pagetest::HelpCall{kHelpPath, user::HELP_CONTEXT, 0},
                                        pagetest::HelpCall{kHelpPath, user::HELP_CONTEXT, 11}));
    // Keys of the page go to its dialog handling; other messages and other windows' are not its.
    user::MSG tab = Message(user::GetFocus(), user::WM_KEYDOWN, user::VK_TAB);
    EXPECT_EQ(page->TranslateAccelerator(tab), base::S_OK);
    user::MSG timer = Message(user::GetFocus(), user::WM_TIMER, 0);
    EXPECT_EQ(page->TranslateAccelerator(timer), base::S_FALSE);
    // The same F1 key, but aimed at the host's window, which is not part of the page.
    user::MSG elsewhere = Message(host->Window(), user::WM_KEYDOWN, user::VK_F1);
    EXPECT_EQ(page->TranslateAccelerator(elsewhere), base::S_FALSE);
}

TEST_F(TablePageTest, EditPropertyFocusesThatPropertysField) {
    Set(kDispIdStep, Variant::FromI2(2));
    user::HWND dialog = Open(*MakePage(kSampleTable), recorder->Unknown());
    EXPECT_EQ(page->EditProperty(kDispIdLevel), base::S_OK);
    EXPECT_EQ(user::GetFocus(), user::GetDlgItem(dialog, kLevelItem));
    EXPECT_EQ(page->EditProperty(kDispIdStep), base::S_OK);
    EXPECT_EQ(user::GetFocus(), user::GetDlgItem(dialog, kStepTwo)); // the checked button
    // No item in the table has this dispid, so there is no field to focus.
    EXPECT_EQ(page->EditProperty(4242), base::E_INVALIDARG);
}

} // namespace
} // namespace com
