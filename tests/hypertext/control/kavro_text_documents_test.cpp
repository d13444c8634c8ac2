// Documents on the text control: LoadBundleHandle's sizes and who frees the block, the RTF and
// RichText errors, plain text with the control's font, the steps after every load, bundle options
// applied only when UseBundleOptions is on, reading text back, and saving.

#include "hypertext/control/kavro_text_errors.h"
#include "hypertext/rtf/rtf_reader.h"
#include "support/bundle/bundle_bytes.h"
#include "text_fixture.h"

#include <filesystem>
#include <fstream>

namespace text_test {
namespace {

// Turns one of the control's kErr numbers into the HRESULT that a call returns, so an expectation
// can name the constant instead of a raw result.
constexpr base::HRESULT Code(int32_t code) {
    return base::InterfaceError(static_cast<uint32_t>(code));
}

// Builds a valid bundle with known options. Only the background colour varies, so a test can pick
// one that cannot be mistaken for the control's default. The 0x0000FF and 0x00FF00 given here are
// read back as TextColor and ShadowColor in the UseBundleOptions test.
std::vector<uint8_t> Bundle(uint32_t backColor = 0xFFFFFF) {
    bundle_support::BundleBytes bundle = bundle_support::TwoParagraphBundle();
    bundle.Options(bundle_support::FixtureOptions{0x0000FF, backColor, 0x00FF00, 1, 3});
    return bundle.Build();
}

// The handle travels as a plain I4, so neither the variant nor this helper owns the block. The
// result alone does not tell who has to free it: a test has to ask BlockLives.
base::HRESULT LoadBundle(TextTest& test, base::HGLOBAL block, int32_t length) {
    return test.Call(kTextLoadBundleHandle,
                     {com::Variant::FromI4(static_cast<int32_t>(block)), com::Variant::FromI4(length)});
}

// The order of the calls matters. One good block is offered with wrong arguments first and loaded
// last, so every refusal before that has to leave it alive and unchanged.
TEST_F(TextTest, LoadBundleHandleChecksTheLengthAndFreesTheBlockUnlessItIsNoBundle) {
    AddText();
    std::vector<uint8_t> bytes = Bundle();
    int32_t length = static_cast<int32_t>(bytes.size());

    base::HGLOBAL block = BlockOf(bytes);
    // A length of 0 and a handle of 0 count as nothing to load: the answer is S_FALSE, not an
    // error, and the block is not touched.
    EXPECT_EQ(LoadBundle(*this, block, 0), base::S_FALSE);
    EXPECT_EQ(LoadBundle(*this, 0, length), base::S_FALSE);
    // One byte more than the block holds is enough for a refusal, so the length given is checked
    // against the real size of the block.
    EXPECT_EQ(LoadBundle(*this, block, length + 1), Code(kErrInvalidHandle));
    EXPECT_TRUE(BlockLives(block)) << "a block that is too small stays with the caller";
    EXPECT_TRUE(Events().empty());

    std::vector<uint8_t> broken = bytes;
    // Only the first byte is spoiled. The length still fits, so the refusal has to come from the
    // content and not from the size check above.
    broken[0] = 'X';
    base::HGLOBAL refused = BlockOf(broken);
    EXPECT_EQ(LoadBundle(*this, refused, length), Code(kErrInvalidBundle));
    EXPECT_TRUE(BlockLives(refused)) << "an invalid bundle stays with the caller";
    // The control did not take this block, so the test still owns it and frees it.
    base::GlobalFree(refused);

    // Success hands the block to the control, which frees it during the call. The handle must not
    // be loaded or freed again after this line.
    EXPECT_EQ(LoadBundle(*this, block, length), base::S_OK);
    EXPECT_FALSE(BlockLives(block));
    // The list holds one Formatted, from the good load, so the broken bundle raised no event
    // either.
    EXPECT_EQ(Events(), std::vector<std::string>{"Formatted"});
    EXPECT_EQ(Get(kTextNumChars).AsI4(), 12);
    EXPECT_EQ(Get(kTextCurrentLine).AsI4(), 0);
    EXPECT_EQ(Get(kTextTopLine).AsI4(), 0);
}

// The same bytes are loaded twice, first with the switch off and then with it on, so a difference
// between the two halves can come from the switch alone.
TEST_F(TextTest, BundleOptionsAndTheStoredColoursChangeOnlyWithUseBundleOptions) {
    AddText();
    ASSERT_EQ(Put(kTextBackColor, com::Variant::FromI4(static_cast<int32_t>(0x8000000F))), base::S_OK);
    ASSERT_EQ(Put(kTextUseBundleOptions, com::Variant::FromBool(false)), base::S_OK);
    std::vector<uint8_t> bytes = Bundle(0x112233);
    // BlockOf is called anew for each load because a successful load frees the block it was given.
    ASSERT_EQ(LoadBundle(*this, BlockOf(bytes), static_cast<int32_t>(bytes.size())), base::S_OK);
    // A system colour stays a system colour, and the engine keeps what it had.
    EXPECT_EQ(Get(kTextBackColor).AsI4(), static_cast<int32_t>(0x8000000F));
    EXPECT_EQ(Get(kTextShadowText).AsBoolValue(), 0);
    EXPECT_NE(text->Engine().BackColor(), 0x112233u);

    ASSERT_EQ(Put(kTextUseBundleOptions, com::Variant::FromBool(true)), base::S_OK);
    ASSERT_EQ(LoadBundle(*this, BlockOf(bytes), static_cast<int32_t>(bytes.size())), base::S_OK);
    // With the switch on, the bundle's colour reaches the engine and also replaces the system
    // colour held in the property, so the two agree from here on.
    EXPECT_EQ(text->Engine().BackColor(), 0x112233u);
    EXPECT_EQ(Get(kTextBackColor).AsI4(), 0x112233);
    EXPECT_EQ(Get(kTextTextColor).AsI4(), 0x0000FF);
    EXPECT_EQ(Get(kTextShadowColor).AsI4(), 0x00FF00);
    // ShadowText reads back as -1 when it is on, the COM form of true, so the raw value is
    // compared.
    EXPECT_EQ(Get(kTextShadowText).AsBoolValue(), -1);
    // ShadowDepth is not taken from a bundle.
    EXPECT_EQ(Get(kTextShadowDepth).AsI2(), 1);
}

// RTF comes in by two ways, a memory block and the RichText property. Both have to report a parse
// failure with the same code.
TEST_F(TextTest, RtfErrorsAreRaisedAsTheControlsCodes) {
    AddText();
    std::string bad = "not rtf at all";
    std::vector<uint8_t> bytes(bad.begin(), bad.end());
    // The test never frees this block. Unlike a refused bundle, an RTF block belongs to the
    // control even when parsing fails, and freeing it here as well would free it twice.
    base::HGLOBAL block = BlockOf(bytes);
    EXPECT_EQ(Call(kTextLoadRTFHandle, {com::Variant::FromI4(static_cast<int32_t>(block)),
                                        com::Variant::FromI4(static_cast<int32_t>(bytes.size()))}),
              Code(kErrRtfParse));
    EXPECT_FALSE(BlockLives(block)) << "the control frees an RTF block";
    // Three characters of a header cut short give S_FALSE, while a longer text without a header
    // gives the parse error. Neither raises an event.
    EXPECT_EQ(Put(kTextRichText, com::Variant::FromString("{\\r")), base::S_FALSE);
    EXPECT_EQ(Put(kTextRichText, com::Variant::FromString("plainly not rtf")), Code(kErrRtfParse));
    EXPECT_TRUE(Events().empty());

    ASSERT_EQ(Put(kTextRichText, com::Variant::FromString("{\\rtf1 Hello}")), base::S_OK);
    EXPECT_EQ(Events(), std::vector<std::string>{"Formatted"});
    // Without a font table the document takes the control's font.
    ASSERT_EQ(text->Engine().Content().FontRecords().size(), 1u);
    EXPECT_STREQ(text->Engine().Content().FontRecords()[0].faceName, gdi_support::kFakeMetricsFace);
}

TEST_F(TextTest, PlainTextIsOneRunInTheControlsFontAndAnEmptyStringKeepsTheDocument) {
    AddText();
    LoadText("abc");
    EXPECT_EQ(Get(kTextNumLines).AsI4(), 1);
    const DocumentContent& content = text->Engine().Content();
    // Plain text carries no formatting of its own, so one run covers it, and its single look comes
    // from the control's font: the face and the 12 points checked below.
    EXPECT_EQ(content.Runs().size(), 1u);
    EXPECT_STREQ(content.FontRecords()[0].faceName, gdi_support::kFakeMetricsFace);
    EXPECT_EQ(content.FontRecords()[0].pointSize, 12);
    // Assigning an empty string is answered with S_FALSE and changes nothing. A document is
    // emptied with the Clear method instead, as the next test does.
    EXPECT_EQ(Put(kTextText, com::Variant::FromString("")), base::S_FALSE);
    EXPECT_EQ(Get(kTextText).AsString(), "abc");
    EXPECT_EQ(Get(kTextNumChars).AsI4(), 3);
}

TEST_F(TextTest, GetTextAndReformatCheckTheirArguments) {
    AddText();
    // Before a first document GetText and Reformat fail, but the Text property does not: it reads
    // as an empty string.
    EXPECT_EQ(Call(kTextGetText, {com::Variant::FromI4(0), com::Variant::FromI4(0)}),
              Code(kErrTextNotFormatted));
    EXPECT_EQ(Call(kTextReformat), Code(kErrTextNotFormatted));
    EXPECT_EQ(Get(kTextText).AsString(), "");
    LoadText("needle and thread");
    // Start and end are both inclusive character indexes, so 0 to 5 is six characters, "needle".
    struct Case {
        int32_t start, end;
        base::HRESULT result;
        std::string text;
    };
    // "needle and thread" has 17 characters, so the last valid index is 16: the row 11 to 16 gives
    // "thread", and an end of 17 is refused, not cut to fit. An end below the start is refused
    // too, even by one.
    const Case cases[] = {{0, 5, base::S_OK, "needle"},
                          {-1, 5, Code(kErrInvalidIndex), ""},
                          {5, 4, Code(kErrInvalidIndex), ""},
                          {0, 17, Code(kErrInvalidIndex), ""},
                          {11, 16, base::S_OK, "thread"}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.start);
        EXPECT_EQ(Call(kTextGetText, {com::Variant::FromI4(row.start), com::Variant::FromI4(row.end)}),
                  row.result);
        // The text is compared only after success. The empty strings in the refused rows are
        // fillers and are not expectations.
        if (row.result == base::S_OK) {
            EXPECT_EQ(lastResult.AsString(), row.text);
        }
    }
    // Loading the text has already recorded events. They are dropped here so that the Formatted
    // checked below can only come from Reformat.
    host->Recorder().Clear();
    ASSERT_EQ(Call(kTextReformat), base::S_OK);
    EXPECT_EQ(Events(), std::vector<std::string>{"Formatted"});
    ASSERT_EQ(Call(kTextClear), base::S_OK);
    // An emptied control has no line, so its current line is -1 and not 0.
    EXPECT_EQ(Get(kTextCurrentLine).AsI4(), -1);
    EXPECT_EQ(Get(kTextNumChars).AsI4(), 0);
}

TEST_F(TextTest, ARefusedFrameIsFreedAndReportedAsNoPicture) {
    AddText();
    // MaxFrames is 0 by default, so the table has no slot to load into and the call fails on the
    // index, whatever the block holds.
    base::HGLOBAL noSlots = BlockOf(std::vector<uint8_t>(64, 0));
    EXPECT_EQ(Call(kTextLoadFrameHandle, {com::Variant::FromI4(static_cast<int32_t>(noSlots))}),
              Code(kErrInvalidIndex));
    EXPECT_FALSE(BlockLives(noSlots));
    // With one slot the index is in order, so the same call now gets as far as the picture and
    // fails on its bytes.
    ASSERT_EQ(Put(kTextMaxFrames, com::Variant::FromI2(1)), base::S_OK);
    base::HGLOBAL garbage = BlockOf(std::vector<uint8_t>(64, 0x5A));
    EXPECT_EQ(Call(kTextLoadFrameHandle, {com::Variant::FromI4(static_cast<int32_t>(garbage))}),
              base::InterfaceError(1002));
    // A frame block is used up by the call on both error paths, so the caller must not free it
    // after a failure.
    EXPECT_FALSE(BlockLives(garbage));
    EXPECT_EQ(LastEvent("FrameLoaded"), nullptr);
}

// Gives the save test a folder of its own. The process id in the name keeps test processes that
// run at the same time out of each other's files.
class SaveTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        folder = std::filesystem::temp_directory_path() / ("kavrotext_save_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        TextTest::TearDown();
    }
    std::filesystem::path folder;
};

TEST_F(SaveTest, SavesWriteTheFilesAndReportWhatFailed) {
    AddText();
    std::string bundlePath = (folder / "saved.bnd").string();
    std::string textPath = (folder / "saved.txt").string();
    // Nothing formatted: nothing written, no error.
    EXPECT_EQ(Call(kTextSaveTextFile, {com::Variant::FromString(textPath)}), base::S_OK);
    EXPECT_FALSE(std::filesystem::exists(textPath));

    LoadText("abc def");
    ASSERT_EQ(Call(kTextSaveTextFile, {com::Variant::FromString(textPath)}), base::S_OK);
    // Opened in binary so that the bytes are compared as they were written, without any
    // translation of line ends.
    std::ifstream written(textPath, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "abc def");
    ASSERT_EQ(Call(kTextSaveBundleFile, {com::Variant::FromString(bundlePath)}), base::S_OK);
    EXPECT_TRUE(std::filesystem::exists(bundlePath));

    // A bundle saved and loaded again gives the same text.
    LoadText("other");
    // "other" has replaced the document by now, so "abc def" can only come out of the saved file.
    ASSERT_EQ(Put(kTextBundleFile, com::Variant::FromString(bundlePath)), base::S_OK);
    EXPECT_EQ(Get(kTextText).AsString(), "abc def");

    // The folder in this path is never created, so the file cannot be opened. Unlike a save
    // without text, this has to be reported as a failure; which code it is stays open.
    std::string missing = (folder / "no such folder" / "x.bnd").string();
    EXPECT_TRUE(base::Failed(Call(kTextSaveBundleFile, {com::Variant::FromString(missing)})));
    EXPECT_TRUE(base::Failed(Call(kTextSaveTextFile, {com::Variant::FromString(missing)})));
}

} // namespace
} // namespace text_test
