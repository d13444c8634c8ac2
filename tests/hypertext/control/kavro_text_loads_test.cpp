// Loads through the text control on a fake backdrop: a missing file, a corrupt RTF file, a frame
// number past the table, an empty text file, a file's picture into a frame, and a downloaded
// bundle that is no bundle, which the control frees.

#include "hypertext/control/kavro_text_errors.h"
#include "support/codec/picture_writers.h"
#include "support/net/fake_url_fetcher.h"
#include "text_fixture.h"

#include <filesystem>
#include <fstream>

namespace text_test {
namespace {

// Every test gets a folder named after the process and the test itself, and a control that is
// already in place on a backdrop, so a test body can start with its load.
class LoadTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("kavrotext_loads_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        MakeBackdrop();
        AddText();
    }
    // The control goes first and its files after it, so the folder is not removed under a control
    // that is still alive.
    void TearDown() override {
        TextTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of
    // its statement, so the file is complete when the path is returned. An empty vector makes an
    // empty file.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    // A load that runs to its end adds two of these, one when it starts and one when the state
    // returns to 2.
    int ReadyStateChanges() const {
        std::vector<std::string> events = Events();
        return static_cast<int>(std::count(events.begin(), events.end(), "ReadyStateChange"));
    }
    std::filesystem::path folder;
};

TEST_F(LoadTest, AMissingOrCorruptFileRaisesItsErrorAndStillEndsTheLoad) {
    EXPECT_TRUE(base::Failed(Put(kTextRTFFile, com::Variant::FromString((folder / "none.rtf").string()))));
    EXPECT_EQ(Get(kTextReadyState).AsI4(), 2);
    // Begin and end have to stay a pair even when the load fails; whoever counts them would
    // otherwise wait for an end that never comes.
    EXPECT_EQ(Count(controls::TalkLoadBegin), 1);
    EXPECT_EQ(Count(controls::TalkLoadEnd), 1);
    EXPECT_EQ(ReadyStateChanges(), 2);

    // The header is in order but neither of the two groups is closed, so the file can be read and
    // it is the parser that fails.
    std::string corrupt = Write("corrupt.rtf", {'{', '\\', 'r', 't', 'f', '1', '{'});
    EXPECT_EQ(Put(kTextRTFFile, com::Variant::FromString(corrupt)), base::InterfaceError(kErrRtfParse));
    EXPECT_EQ(Count(controls::TalkLoadEnd), 2);
    EXPECT_EQ(Get(kTextReadyState).AsI4(), 2);
    // An empty name asks for no load and is answered with S_FALSE.
    EXPECT_EQ(Put(kTextRTFFile, com::Variant::FromString("")), base::S_FALSE);
}

TEST_F(LoadTest, FrameLoadsCheckTheFrameNumber) {
    // Two slots have the numbers 0 and 1, so the 2 below is the first number past the table and 1
    // is the last that works.
    ASSERT_EQ(Put(kTextMaxFrames, com::Variant::FromI2(2)), base::S_OK);
    std::string picture = Write("frame.png", codec::fixtures::WritePng(codec::fixtures::Gradient24(6, 4)));
    EXPECT_EQ(Call(kTextLoadFrameFile, {com::Variant::FromI2(2), com::Variant::FromString(picture)}),
              base::InterfaceError(kErrInvalidIndex));
    ASSERT_EQ(Call(kTextLoadFrameFile, {com::Variant::FromI2(1), com::Variant::FromString(picture)}),
              base::S_OK);
    EXPECT_TRUE(text->Engine().Surfaces().HasFrameImage(1));
    const container::RecordedEvent* loaded = LastEvent("FrameLoaded");
    ASSERT_NE(loaded, nullptr);
    // The first argument of the event is the number of the frame that was loaded.
    EXPECT_EQ(loaded->arguments[0].AsI2(), 1);
    ASSERT_EQ(Put(kTextBackdropFile, com::Variant::FromString(picture)), base::S_OK);
    EXPECT_NE(LastEvent("BackdropLoaded"), nullptr);
}

TEST_F(LoadTest, AnEmptyTextFileIsAnEmptyDocument) {
    LoadText("old text");
    std::string empty = Write("empty.txt", {});
    host->Recorder().Clear();
    // An empty file replaces the old document, whereas an empty string put into Text would leave
    // it in place.
    ASSERT_EQ(Put(kTextTextFile, com::Variant::FromString(empty)), base::S_OK);
    EXPECT_EQ(Get(kTextNumChars).AsI4(), 0);
    EXPECT_EQ(Get(kTextNumLines).AsI4(), 0);
    // The recorder was cleared after "old text", so this Formatted belongs to the empty file. An
    // empty document is announced like any other.
    const container::RecordedEvent* formatted = LastEvent("Formatted");
    ASSERT_NE(formatted, nullptr);
    EXPECT_EQ(formatted->arguments[0].AsI4(), 0);
    EXPECT_EQ(Get(kTextCurrentLine).AsI4(), -1);
}

TEST_F(LoadTest, ADownloadedBundleThatIsNoBundleIsFreed) {
    // The fetcher is declared before the scope that installs it, so the scope ends first and never
    // refers to a fetcher that is gone.
    net::FakeUrlFetcher fetcher;
    net::ScopedUrlFetcher scoped{fetcher};
    fetcher.Serve("http://texts.test/bad.bnd", net::FakeResponse::Body(std::string(4000, 'x'), 1000));
    // Counted before the load, so a block that the download leaves behind shows up as one too many
    // at the end.
    size_t blocks = base::GlobalBlockCount();
    // The put returns before the data is there, with state 1 while the load is under way. A bad
    // bundle can therefore not be reported through this result.
    ASSERT_EQ(Put(kTextBundleFile, com::Variant::FromString("http://texts.test/bad.bnd")), base::S_OK);
    EXPECT_EQ(Get(kTextReadyState).AsI4(), 1);
    fetcher.DeliverAll();
    EXPECT_EQ(Get(kTextReadyState).AsI4(), 2);
    // No caller holds the handle of a downloaded block, so the control has to free it even when
    // the bundle is refused. With LoadBundleHandle a refused block stays with the caller.
    EXPECT_EQ(base::GlobalBlockCount(), blocks);
    EXPECT_EQ(Count(controls::TalkLoadEnd), 1);
}

} // namespace
} // namespace text_test
