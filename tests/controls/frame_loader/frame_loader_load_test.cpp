// The frame loader's loads of files and URLs: the rule that tells them apart, local files read
// whole, downloads fed in chunks (a scripted fetcher, and the real one over file:// URLs), the
// notices to the owner with their running totals, undecoded palette files, abort, and the one
// last notice after which the loader is gone.

#include "controls/frame_loader/frame_loader.h"
#include "controls/frame_loader/load_path.h"
#include "platform/base/global_memory.h"
#include "platform/base/path_resolver.h"
#include "platform/codec/decoder.h"
#include "platform/codec/dib_layout.h"
#include "platform/com/module.h"
#include "platform/user/message_loop.h"
#include "tests/controls/frame_loader/notice_recorder.h"
#include "tests/controls/frame_loader/scripted_fetcher.h"
#include "tests/support/codec/picture_writers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace controls {
namespace {

using codec::fixtures::Gradient24;
using codec::fixtures::Stripes8;
using loader_test::NoticeRecorder;
using loader_test::RecordedNotice;
using loader_test::ScriptedFetcher;

namespace fs = std::filesystem;

// A folder of its own under the temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        // The process id separates test programs running at the same time, and the counter
        // separates folders within one program.
        static int counter = 0;
        m_path = fs::temp_directory_path() /
                 ("frame_loader_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        fs::create_directories(m_path);
    }
    ~TempFolder() {
        // The overload with an error code does not throw on a file system error. An exception
        // leaving a destructor would end the program.
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        fs::path file = m_path / name;
        // Binary mode keeps the bytes as given. The stream is closed when the function returns, so
        // the caller can open the file at once.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// Decodes the complete file in one call, which gives the bytes a chunked or loaded picture is
// compared with. A failure is recorded and yields an empty vector.
std::vector<uint8_t> DecodedReference(const std::vector<uint8_t>& file,
                                      const codec::DecodeOptions& options = {}) {
    base::Result<codec::Frame> frame = codec::DecodePicture(file, options);
    EXPECT_TRUE(frame.Ok());
    if (!frame)
        return {};
    return std::vector<uint8_t>(frame->Bytes().begin(), frame->Bytes().end());
}

std::vector<uint8_t> PaletteFileBytes() {
    // "RIFF", size, "PAL ", "data", size, then a LOGPALETTE of 256 entries: 1048 bytes.
    std::vector<uint8_t> bytes(1048, 0);
    // Sizes are little-endian. The RIFF size is 0x0410 = 1040, the file less its first 8 bytes;
    // the data size is 0x0404 = 1028, a 4-byte palette header and 256 entries of 4 bytes. With the
    // 20 bytes in front that makes 1048.
    std::memcpy(bytes.data(), "RIFF", 4);
    bytes[4] = 0x10, bytes[5] = 0x04;
    std::memcpy(bytes.data() + 8, "PAL data", 8);
    bytes[16] = 0x04, bytes[17] = 0x04;
    bytes[20] = 0x00, bytes[21] = 0x03, bytes[22] = 0x00, bytes[23] = 0x01;
    // The pattern makes neighbouring bytes differ, so a lost, doubled or shifted chunk shows up in
    // the comparison: index 36 gives 252 and index 37 gives 259, stored as 3.
    for (size_t index = 24; index < bytes.size(); ++index)
        bytes[index] = static_cast<uint8_t>(index * 7);
    return bytes;
}

// What a test keeps of a load it started. The loader pointer does not own: after the last notice
// it dangles, and for a local file that has already happened when StartLoad returns. The start
// begins as a failure, so an early return is not taken for a running load.
struct Started {
    base::Result<LoadStart> start = base::Failure{base::E_FAIL};
    uint32_t loadId = 0;
    FrameLoader* loader = nullptr;
};

Started StartLoad(NoticeRecorder* owner, const std::string& path, Decoding decoding, int32_t frame = 2,
                  LoadKind kind = LoadKind::Frame, codec::Thumbnail thumbnail = codec::Thumbnail::None) {
    Started started;
    base::Result<std::unique_ptr<FrameLoader>> made = FrameLoader::InitFrameLoader(owner, frame, kind);
    EXPECT_TRUE(made.Ok());
    if (!made)
        return started;
    // Pointer and id are taken before the move, since LoadFrameSource owns the loader from then on
    // and may destroy it before returning. The thumbnail must also be set first, while the loader
    // is still at hand.
    started.loader = made->get();
    started.loadId = started.loader->LoadId();
    started.loader->SetLoaderThumbnail(thumbnail);
    started.start = FrameLoader::LoadFrameSource(std::move(*made), path, decoding);
    return started;
}

// Checks what every load's notices must show: running totals, done and failures only in the last,
// the loader's id and slot, and the owner released at the end.
void ExpectWellFormedNotices(NoticeRecorder& owner, const Started& started, int32_t frame) {
    // Leaves this helper when there are no notices, since back() below needs one. The calling test
    // goes on, with the failure recorded.
    ASSERT_FALSE(owner.notices.empty());
    uint32_t total = 0;
    for (size_t index = 0; index < owner.notices.size(); ++index) {
        const RecordedNotice& notice = owner.notices[index];
        SCOPED_TRACE("notice " + std::to_string(index));
        const bool last = index + 1 == owner.notices.size();
        EXPECT_EQ(notice.loadId, started.loadId);
        EXPECT_EQ(notice.frameIndex, frame);
        if (!last) {
            EXPECT_EQ(notice.done, 0u);
            EXPECT_EQ(notice.result, base::S_OK);
            EXPECT_FALSE(notice.hadData);
            EXPECT_EQ(notice.total, total + notice.chunk) << "running total";
        }
        // For the last notice the total must merely not go back. It may report an end without new
        // bytes, as after an abort.
        EXPECT_GE(notice.total, total);
        total = notice.total;
    }
    const RecordedNotice& last = owner.notices.back();
    // A load can end in two ways: done is 1, even when the decoding failed, or done is 0 with a
    // failed result, as for an aborted or broken transfer. Testing done alone would miss the
    // second.
    EXPECT_TRUE(last.done == 1 || base::Failed(last.result)) << "the last notice ends the load";
    EXPECT_EQ(owner.References(), 1u) << "the loader released its owner";
}

TEST(FrameLoaderPath, TheRuleTellsFilesFromUrls) {
    // The rows sit on both sides of the rule. Names of up to five characters are files even with a
    // slash, as in ab/c; longer ones count as files here when they have a backslash or start with
    // a slash. A scheme outweighs a backslash, and a drive letter with forward slashes is a URL.
    const struct {
        const char* path;
        LoadSource source;
    } cases[] = {
        {"C:\\PICS\\A.BMP", LoadSource::LocalFile},
        {"a.bmp", LoadSource::LocalFile},
        {"", LoadSource::LocalFile},
        {"ab/c", LoadSource::LocalFile},
        {"photo.gif", LoadSource::Url},
        {"pics/a.bmp", LoadSource::Url},
        {"C:/PICS/A.BMP", LoadSource::Url},
        {"/srv/pics/photo.gif", LoadSource::LocalFile},
        {"file:///srv/pics/a.gif", LoadSource::Url},
        {"http://example.test/a.gif", LoadSource::Url},
        {"https://example.test/a\\b.gif", LoadSource::Url},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(ClassifyLoadPath(row.path), row.source);
    }
    // 260 characters with a backslash are a file; 261 are a URL.
    std::string longest = "C:\\" + std::string(257, 'A');
    // The prefix has 3 characters and the run of A has 257, which makes 260; one more tips the
    // answer although the backslash is still there.
    EXPECT_EQ(ClassifyLoadPath(longest), LoadSource::LocalFile);
    EXPECT_EQ(ClassifyLoadPath(longest + "A"), LoadSource::Url);
    // Lengths count code-page characters: five accented letters are five characters, not ten bytes.
    EXPECT_EQ(ClassifyLoadPath("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"), LoadSource::LocalFile);
    // The accented letter and the euro sign survive the code page. The last character has no place
    // in it, and its three bytes come back as a single question mark.
    EXPECT_EQ(AnsiRoundTrip("caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD"), "caf\xC3\xA9 \xE2\x82\xAC ?");
}

TEST(FrameLoaderLocal, AFileIsReadWholeDecodedAndReportedOnceThenTheLoaderIsGone) {
    TempFolder folder;
    std::vector<uint8_t> gif = codec::fixtures::WriteGif(Stripes8(13, 9, 20));
    folder.Write("picture.gif", gif);
    // Makes Q: stand for the folder while this object lives. The file was written in lower case,
    // so the upper-case path is found only if the lookup ignores case.
    base::ScopedDriveMountPoint drive('Q', folder.Path().string());
    // A Windows-style path, upper case, resolved to the file's own name.
    for (const char* path : {"Q:\\PICTURE.GIF", "q:\\picture.gif"}) {
        SCOPED_TRACE(path);
        com::ComPtr<NoticeRecorder> owner = NoticeRecorder::Create();
        // A success code other than S_OK, so the check below can tell the owner's own answer from
        // a default.
        owner->answer = base::Hr(0x00000007);
        // Taken after the owner exists and compared as a difference, so blocks held elsewhere in
        // the process do not matter.
        size_t blocks = base::GlobalBlockCount();
        Started started = StartLoad(owner.Get(), path, Decoding::Progressive, 4);
        ASSERT_TRUE(started.start.Ok()) << std::hex << started.start.Error();
        EXPECT_TRUE(started.start->ended);
        EXPECT_EQ(started.start->answer, owner->answer) << "the owner's answer comes back";
        // A local file is one chunk: a single notice carries the whole size as both chunk and
        // total, and it is also the last one.
        ASSERT_EQ(owner->notices.size(), 1u);
        const RecordedNotice& notice = owner->notices[0];
        EXPECT_EQ(notice.total, gif.size());
        EXPECT_EQ(notice.chunk, gif.size());
        EXPECT_EQ(notice.done, 1u);
        EXPECT_EQ(notice.result, base::S_OK);
        EXPECT_EQ(notice.kind, LoadKind::Frame);
        ExpectWellFormedNotices(*owner, started, 4);
        EXPECT_EQ(owner->LastBlockBytes(), DecodedReference(gif));
        EXPECT_EQ(base::GlobalLockCount(owner->blocks.back().Get()), 0u) << "handed over unlocked";
        // The recorder keeps the blocks it was given, so they have to go before the count can
        // return to its starting value.
        owner->blocks.clear();
        EXPECT_EQ(base::GlobalBlockCount(), blocks) << "nothing else is left allocated";
    }
}

TEST(FrameLoaderLocal, FailuresToReadSendNoNoticeAndFailedDecodingsEndWithADoneNotice) {
    TempFolder folder;
    std::vector<uint8_t> png = codec::fixtures::WritePng(Gradient24(20, 20));
    // The first half of the file still has a valid PNG signature and header, so the failure comes
    // from the missing data and not from an unknown format.
    std::string cut =
        folder.Write("cut.png", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2));
    std::string text = folder.Write("text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
    std::string cmyk = folder.Write("cmyk.jpg", codec::fixtures::WriteJpegCmyk(Gradient24(8, 8)));
    std::string empty = folder.Write("empty.gif", {});
    // A sparse file larger than a load can hold: refused by its size, never read.
    std::string huge = folder.Write("huge.gif", codec::fixtures::WriteGif(Stripes8(4, 4, 2)));
    // 3 << 29 is 1,610,612,736 bytes. Growing the file keeps its valid GIF start, so a refusal
    // must come from the size and not from the contents.
    fs::resize_file(huge, (uintmax_t{3} << 29));
    // The notice column splits the failures in two. Where the file cannot be read, the start
    // itself returns the error and the owner hears nothing; where the bytes were read but not
    // decoded, the start succeeds and the error travels in the one notice.
    const struct {
        const char* name;
        std::string path;
        base::HRESULT expected;
        bool notice;
    } cases[] = {
        {"missing file", (folder.Path() / "absent.gif").string(), kLoadFileNotFound, false},
        {"a folder", folder.Path().string(), kLoadFileNotFound, false},
        {"missing drive", "Y:\\NOWHERE\\A.GIF", kLoadFileNotFound, false},
        {"larger than a load holds", huge, kLoadOutOfMemory, false},
        {"not a picture", text, kLoadInvalidPicture, true},
        {"cut short", cut, kLoadInvalidPicture, true},
        {"empty file", empty, kLoadInvalidPicture, true},
        {"CMYK JPEG", cmyk, kLoadUnsupportedDepth, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        com::ComPtr<NoticeRecorder> owner = NoticeRecorder::Create();
        size_t blocks = base::GlobalBlockCount();
        Started started = StartLoad(owner.Get(), row.path, Decoding::Progressive);
        if (!row.notice) {
            EXPECT_EQ(started.start.Error(), row.expected);
            EXPECT_TRUE(owner->notices.empty());
        } else {
            ASSERT_TRUE(started.start.Ok());
            EXPECT_TRUE(started.start->ended);
            ASSERT_EQ(owner->notices.size(), 1u);
            EXPECT_EQ(owner->notices[0].result, row.expected);
            EXPECT_EQ(owner->notices[0].done, 1u) << "a failed decoding still ends its load";
            EXPECT_FALSE(owner->notices[0].hadData);
            // The recorder answers S_OK even to a failure, and that answer is what the caller
            // gets. The decoding error is seen in the notice alone.
            EXPECT_EQ(started.start->answer, base::S_OK) << "the owner's answer";
        }
        // Holds for both kinds of failure: the loader has let go of its owner and left no block
        // behind.
        EXPECT_EQ(owner->References(), 1u);
        EXPECT_EQ(base::GlobalBlockCount(), blocks);
    }
}

TEST(FrameLoaderLocal, APaletteFileIsDeliveredUndecodedAndOwnerlessLoadsFreeTheirData) {
    TempFolder folder;
    std::vector<uint8_t> palette = PaletteFileBytes();
    std::string path = folder.Write("stock.pal", palette);
    com::ComPtr<NoticeRecorder> owner = NoticeRecorder::Create();
    // The same bytes are no picture, so the load succeeds because decoding is switched off; the
    // last case of this test loads them with decoding on and fails.
    Started started = StartLoad(owner.Get(), path, Decoding::Undecoded, 0, LoadKind::Palette);
    ASSERT_TRUE(started.start.Ok());
    ASSERT_EQ(owner->notices.size(), 1u);
    EXPECT_EQ(owner->notices[0].done, 1u);
    EXPECT_EQ(owner->notices[0].result, base::S_OK);
    EXPECT_EQ(owner->notices[0].kind, LoadKind::Palette);
    EXPECT_EQ(owner->LastBlockBytes(), palette);

    // Without an owner nobody takes the bytes or the picture: the loader frees them.
    std::vector<uint8_t> gif = codec::fixtures::WriteGif(Stripes8(5, 5, 3));
    std::string gifPath = folder.Write("a.gif", gif);
    size_t blocks = base::GlobalBlockCount();
    // Covers both kinds of data that would otherwise be handed over: the raw bytes of the file and
    // the decoded picture.
    for (Decoding decoding : {Decoding::Undecoded, Decoding::Progressive}) {
        Started ownerless = StartLoad(nullptr, gifPath, decoding);
        ASSERT_TRUE(ownerless.start.Ok());
        EXPECT_TRUE(ownerless.start->ended);
        EXPECT_EQ(ownerless.start->answer, base::S_OK);
        EXPECT_EQ(base::GlobalBlockCount(), blocks);
    }
    // With an owner the answer would be the owner's. Without one the decoding error takes its
    // place, so the caller still learns of it although the start counts as successful.
    Started broken = StartLoad(nullptr, path, Decoding::Progressive);
    ASSERT_TRUE(broken.start.Ok());
    EXPECT_EQ(broken.start->answer, kLoadInvalidPicture) << "without owner the answer is the result";
}

TEST(FrameLoaderLocal, PictureSizesFromHeadersAreBoundedBeforeAnythingIsAllocated) {
    // A BMP whose header claims 2^30 by 2^30 pixels at 8 bits, with only a few bytes of rows.
    std::vector<uint8_t> bmp = codec::fixtures::WriteBmp(Stripes8(4, 4, 3));
    // Width and height lie at offsets 18 and 22 of a BMP file, behind the 14-byte file header and
    // the 4-byte size field. Writing both needs 22 + 4 = 26 bytes.
    ASSERT_GE(bmp.size(), 26u);
    const int32_t huge = int32_t{1} << 30;
    std::memcpy(bmp.data() + 18, &huge, 4);
    std::memcpy(bmp.data() + 22, &huge, 4);
    size_t blocks = base::GlobalBlockCount();
    // 2^30 rows of 2^30 bytes are 2^60 bytes, which no 32-bit size can hold; a product cut to 32
    // bits would come out as 0.
    EXPECT_EQ(DecodePictureBlob(bmp).Error(), kLoadInvalidPicture);
    // One row of 2,147,483,647 bytes still fits a signed 32-bit number, but rounding it up to a
    // multiple of 4 gives 2,147,483,648, which does not. This reaches the row rounding where the
    // case above reaches the product.
    const int32_t wide = 0x7FFFFFFF;
    std::memcpy(bmp.data() + 18, &wide, 4);
    const int32_t one = 1;
    std::memcpy(bmp.data() + 22, &one, 4);
    EXPECT_EQ(DecodePictureBlob(bmp).Error(), kLoadInvalidPicture);
    EXPECT_EQ(base::GlobalBlockCount(), blocks);
}

class FrameLoaderDownload : public ::testing::Test {
protected:
    // Declared before the scope object that refers to it, so it is constructed first and destroyed
    // last. Loads in these tests then run against the script and not the network.
    ScriptedFetcher fetcher;
    net::ScopedUrlFetcher scoped{fetcher};
};

TEST_F(FrameLoaderDownload, ChunksOfAnySizeGiveRunningTotalsAndTheSamePicture) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } pictures[] = {
        {"GIF", codec::fixtures::WriteGif(Stripes8(40, 30, 50))},
        {"PNG", codec::fixtures::WritePng(Gradient24(24, 18))},
        {"JPEG", codec::fixtures::WriteJpeg(Gradient24(32, 16))},
        {"TGA", codec::fixtures::WriteTga(Gradient24(9, 7), codec::fixtures::TgaEncoding::RunLength)},
        {"PCX", codec::fixtures::WritePcx(Stripes8(10, 6, 9))},
        {"TIFF", codec::fixtures::WriteTiff(Gradient24(10, 6), codec::fixtures::TiffCompression::Lzw)},
        {"PIC", codec::fixtures::WritePic(Stripes8(11, 7, 8), true)},
        {"BMP", codec::fixtures::WriteBmp(Stripes8(6, 5, 7))},
    };
    for (const auto& picture : pictures) {
        // Single bytes split the file at each possible place, and 7 and 41 put the breaks at odd
        // offsets inside headers and rows. The result must be the same picture each time.
        for (size_t chunkSize : {size_t{1}, size_t{7}, size_t{41}, size_t{0}}) {
            SCOPED_TRACE(std::string(picture.name) + " in chunks of " + std::to_string(chunkSize));
            const std::string url = "http://pictures.test/" + std::string(picture.name);
            fetcher.Serve(url, loader_test::Chunked(picture.bytes, chunkSize));
            com::ComPtr<NoticeRecorder> owner = NoticeRecorder::Create();
            size_t blocks = base::GlobalBlockCount();
            Started started = StartLoad(owner.Get(), url, Decoding::Progressive, 1);
            ASSERT_TRUE(started.start.Ok());
            EXPECT_FALSE(started.start->ended);
            // The owner must not be called before StartLoad has returned, because until then the
            // test has neither the loader nor its id to match a notice with.
            EXPECT_TRUE(owner->notices.empty()) << "no notice from inside the start";
            EXPECT_TRUE(started.loader->Downloading());
            fetcher.Finish();
            ASSERT_EQ(owner->blocks.size(), 1u);
            ExpectWellFormedNotices(*owner, started, 1);
            const RecordedNotice& last = owner->notices.back();
            EXPECT_EQ(last.done, 1u);
            EXPECT_EQ(last.result, base::S_OK);
            EXPECT_TRUE(last.hadData);
            // May be less than the file: a decoder can have its whole picture before the trailing
            // bytes arrive, and the load ends there.
            EXPECT_LE(last.total, picture.bytes.size());
            // Every chunk that arrived before the picture was complete has its notice.
            EXPECT_GE(owner->notices.size(), chunkSize == 0 ? 1u : last.total / chunkSize);
            EXPECT_EQ(owner->LastBlockBytes(), DecodedReference(picture.bytes));
            EXPECT_EQ(fetcher.OpenCount(), 0u);
            // The recorder still holds the picture, which would count as one block too many.
            owner->blocks.clear();
            EXPECT_EQ(base::GlobalBlockCount(), blocks);
        }
    }
}

TEST_F(FrameLoaderDownload, TheRowsDecodedSoFarAreThereWhileALargePictureArrives) {
    std::vector<uint8_t> png = codec::fixtures::WritePng(Gradient24(64, 64));
    fetcher.Serve("http://pictures.test/big.png", loader_test::Chunked(png, 256));
    com::ComPtr<NoticeRecorder> owner = NoticeRecorder::Create();
    FrameLoader* loader = nullptr;
    int partialNotices = 0;
    // The handler is installed before the load starts but needs the loader, which is known only
    // afterwards. It therefore captures the variable by reference and checks it for null.
    owner->onNotice = [&](LoadNotice& notice) {
        if (!notice.done && loader && loader->PartialPicture()) {
            ++partialNotices;
            EXPECT_EQ(loader->PartialPicture()->Width(), 64);
        }
    };
    Started started = StartLoad(owner.Get(), "http://pictures.test/big.png", Decoding::Progressive);
    loader = started.loader;
    fetcher.Finish();
    // The load ended inside Finish and took the loader with it, so the pointer is cleared before
    // anything can use it.
    loader = nullptr;
    // At least one notice must have found rows to show. The exact number depends on how the
    // compressed data falls into chunks of 256 bytes.
    EXPECT_GT(partialNotices, 0);
    ASSERT_FALSE(owner->notices.empty());
    EXPECT_EQ(owner->notices.back().done, 1u);
}

TEST_F(FrameLoaderDownload, AThumbnailAsksForAReducedJpeg) {
    std::vector<uint8_t> jpeg = codec::fixtures::WriteJpeg(Gradient24(64, 32));
    fetcher.Serve("http://pictures.test/a.jpg", loader_test::Chunked(jpeg, 100));
    com::ComPtr<NoticeRecorder> owner = NoticeRecorder::Create();
    Started started = StartLoad(owner.Get(), "http://pictures.test/a.jpg", Decoding::Progressive, 0,
                                LoadKind::Frame, codec::Thumbnail::Sixteenth);
    ASSERT_TRUE(started.start.Ok());
    fetcher.Finish();
    std::vector<uint8_t> dib = owner->LastBlockBytes();
    ASSERT_GE(dib.size(), sizeof(codec::BitmapInfoHeader));
    codec::BitmapInfoHeader header;
    std::memcpy(&header, dib.data(), sizeof(header));
    // Sixteenth refers to the area: each side is divided by 4, so 64 by 32 becomes 16 by 8, or 128
    // of 2048 pixels.
    EXPECT_EQ(header.biWidth, 16);
    EXPECT_EQ(header.biHeight, 8);
}

TEST_F(FrameLoaderDownload, APaletteFileArrivesUndecodedInTheLastNotice) {
    std::vector<uint8_t> palette = PaletteFileBytes();
    fetcher.Serve("http://pictures.test/stock.pal", loader_test::Chunked(palette, 100));
    com::ComPtr<NoticeRecorder> owner = NoticeRecorder::Create();
    Started started =
        StartLoad(owner.Get(), "http://pictures.test/stock.pal", Decoding::Undecoded, 0, LoadKind::Palette);
    ASSERT_TRUE(started.start.Ok());
    fetcher.Finish();
    ExpectWellFormedNotices(*owner, started, 0);
    // 1048 bytes in chunks of 100 are ten full chunks and one of 48. Undecoded bytes do not show
    // where the file ends, so the end comes as a notice of its own.
    EXPECT_EQ(owner->notices.size(), 11u + 1u) << "eleven chunks, then the end";
    EXPECT_EQ(owner->notices.back().done, 1u);
    EXPECT_EQ(owner->notices.back().result, base::S_OK);
    EXPECT_EQ(owner->notices.back().total, palette.size());
    EXPECT_EQ(owner->LastBlockBytes(), palette) << "exactly the bytes, in a block of their size";
}

TEST_F(FrameLoaderDownload, AbortDeliversOneFailureNoticeAndEndsTheLoad) {
    std::vector<uint8_t> gif = codec::fixtures::WriteGif(Stripes8(40, 30, 50));
    fetcher.Serve("http://pictures.test/a.gif", loader_test::Chunked(gif, 64));
    com::ComPtr<NoticeRecorder> owner = NoticeRecorder::Create();
    size_t blocks = base::GlobalBlockCount();
    Started started = StartLoad(owner.Get(), "http://pictures.test/a.gif", Decoding::Progressive);
    ASSERT_TRUE(started.start.Ok());
    for (int step = 0; step < 5; ++step) // start, then two chunks
        ASSERT_TRUE(fetcher.Step());
    // Two notices have gone out by now, and neither may be the last, as the abort needs a loader
    // that still exists.
    ASSERT_EQ(owner->notices.size(), 2u);
    EXPECT_EQ(started.loader->AbortLoad(), base::S_OK);
    ASSERT_EQ(owner->notices.size(), 3u);
    const RecordedNotice& last = owner->notices.back();
    EXPECT_EQ(last.done, 0u);
    EXPECT_EQ(last.result, kLoadAsyncFailed);
    // The failure notice repeats the bytes received so far, two chunks of 64, instead of starting
    // again from 0.
    EXPECT_EQ(last.total, 128u);
    EXPECT_FALSE(last.hadData);
    ExpectWellFormedNotices(*owner, started, 2);
    // Lets the script run on after the abort, so a chunk still in the queue would show as a fourth
    // notice.
    fetcher.Finish();
    EXPECT_EQ(owner->notices.size(), 3u) << "nothing follows the abort";
    EXPECT_EQ(base::GlobalBlockCount(), blocks);
}

TEST_F(FrameLoaderDownload, ARunningDownloadKeepsTheServerModuleLoaded) {
    static const com::LibraryInfo kLibrary{};
    com::Module module(kLibrary, {});
    fetcher.Serve("http://pictures.test/a.gif",
                  loader_test::Chunked(codec::fixtures::WriteGif(Stripes8(8, 8, 4)), 20));
    com::ComPtr<NoticeRecorder> owner = NoticeRecorder::Create();
    // Does the steps of StartLoad by hand, because the module has to be set on the loader between
    // its creation and the move.
    base::Result<std::unique_ptr<FrameLoader>> made =
        FrameLoader::InitFrameLoader(owner.Get(), 0, LoadKind::Frame);
    ASSERT_TRUE(made.Ok());
    (*made)->KeepModuleWhileDownloading(&module);
    ASSERT_TRUE(
        FrameLoader::LoadFrameSource(std::move(*made), "http://pictures.test/a.gif", Decoding::Progressive)
            .Ok());
    EXPECT_EQ(module.LockCount(), 1);
    // S_FALSE tells COM to keep the library in memory. Unloading it now would take away the code
    // that the pending callbacks run.
    EXPECT_EQ(module.CanUnloadNow(), base::S_FALSE);
    fetcher.Finish();
    ASSERT_FALSE(owner->notices.empty());
    EXPECT_EQ(owner->notices.back().done, 1u);
    EXPECT_EQ(module.LockCount(), 0);
}

TEST_F(FrameLoaderDownload, AnAbortFromInsideANoticeEndsTheLoadOnce) {
    std::vector<uint8_t> gif = codec::fixtures::WriteGif(Stripes8(40, 30, 50));
    fetcher.Serve("http://pictures.test/a.gif", loader_test::Chunked(gif, 64));
    com::ComPtr<NoticeRecorder> owner = NoticeRecorder::Create();
    FrameLoader* loader = nullptr;
    std::vector<base::HRESULT> aborts;
    // Runs nested. The second notice reaches 128 bytes and aborts; the abort sends the last notice
    // before it returns, and that inner call aborts again. The inner result is stored first, which
    // gives the order S_FALSE, S_OK.
    owner->onNotice = [&](LoadNotice& notice) {
        // The control forgets the loader in the last notice, as the contract asks.
        if (notice.done || base::Failed(notice.result)) {
            if (loader)
                aborts.push_back(loader->AbortLoad()); // still valid here: the loader goes after the call
            loader = nullptr;
        } else if (notice.total >= 128 && loader) {
            aborts.push_back(loader->AbortLoad());
        }
    };
    Started started = StartLoad(owner.Get(), "http://pictures.test/a.gif", Decoding::Progressive);
    loader = started.loader;
    fetcher.Finish();
    // The notices are those at 64 and 128 bytes and the failure. A second failure notice would
    // mean that the nested abort had ended the load again.
    ASSERT_EQ(owner->notices.size(), 3u);
    EXPECT_EQ(owner->notices.back().result, kLoadAsyncFailed);
    EXPECT_EQ(aborts, (std::vector<base::HRESULT>{base::S_FALSE, base::S_OK}))
        << "the nested abort finds the load ended; the outer one answers its success";
    EXPECT_EQ(owner->References(), 1u);
}

TEST_F(FrameLoaderDownload, FailedAndUnfinishedDownloadsEndWithTheirCodes) {
    std::vector<uint8_t> png = codec::fixtures::WritePng(Gradient24(20, 20));
    // The closing IEND chunk of a PNG takes 12 bytes, so dropping 30 also cuts into the chunk
    // before it and leaves the picture data incomplete.
    loader_test::Script truncated =
        loader_test::Chunked(std::vector<uint8_t>(png.begin(), png.end() - 30), 50);
    loader_test::Script notPicture = loader_test::Chunked(std::vector<uint8_t>(300, 'x'), 50);
    loader_test::Script broken = loader_test::Chunked(png, 50);
    // Two chunks arrive and then the transfer fails, so three notices are expected: two for the
    // chunks and one for the failure.
    broken.chunks.resize(2);
    broken.result = net::INET_E_CONNECTION_TIMEOUT;
    broken.errorText = "timed out";
    // Served without chunks, unlike missing.png, which is not served at all. The first is a
    // finished download with no picture in it, the second a failed one, and their codes and done
    // values differ.
    loader_test::Script empty;
    fetcher.Serve("http://pictures.test/truncated.png", truncated);
    fetcher.Serve("http://pictures.test/text.png", notPicture);
    fetcher.Serve("http://pictures.test/broken.png", broken);
    fetcher.Serve("http://pictures.test/empty.png", empty);
    const struct {
        const char* url;
        base::HRESULT result;
        uint32_t done;
        std::string errorText;
        size_t notices;
    } cases[] = {
        // The data ended before the picture: done, with the code of a picture we cannot show.
        {"http://pictures.test/truncated.png", kLoadInvalidPicture, 1, "", truncated.chunks.size() + 1},
        // Bytes that are no picture end the load at the first chunk.
        {"http://pictures.test/text.png", kLoadInvalidPicture, 1, "", 1},
        {"http://pictures.test/broken.png", kLoadAsyncFailed, 0, "timed out", 3},
        {"http://pictures.test/missing.png", kLoadAsyncFailed, 0, "not found", 1},
        {"http://pictures.test/empty.png", kLoadInvalidPicture, 1, "", 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.url);
        com::ComPtr<NoticeRecorder> owner = NoticeRecorder::Create();
        size_t blocks = base::GlobalBlockCount();
        Started started = StartLoad(owner.Get(), row.url, Decoding::Progressive);
        ASSERT_TRUE(started.start.Ok());
        fetcher.Finish();
        ASSERT_EQ(owner->notices.size(), row.notices);
        // The default frame of StartLoad is 2. The helper accepts both endings, so the exact
        // result and done value are compared below.
        ExpectWellFormedNotices(*owner, started, 2);
        EXPECT_EQ(owner->notices.back().result, row.result);
        EXPECT_EQ(owner->notices.back().done, row.done);
        EXPECT_EQ(owner->notices.back().errorText, row.errorText);
        EXPECT_FALSE(owner->notices.back().hadData);
        EXPECT_EQ(fetcher.OpenCount(), 0u);
        EXPECT_EQ(base::GlobalBlockCount(), blocks);
    }
}

TEST_F(FrameLoaderDownload, ADownloadThatCannotStartFailsWithoutANotice) {
    // The path rule sends these four to the fetcher as URLs, though none has an http address. A
    // name without a scheme is not tried as a local file after the refusal.
    for (const char* url : {"photo.gif", "pics/a.gif", "ftp://pictures.test/a.gif", "C:/PICS/A.GIF"}) {
        SCOPED_TRACE(url);
        com::ComPtr<NoticeRecorder> owner = NoticeRecorder::Create();
        Started started = StartLoad(owner.Get(), url, Decoding::Progressive);
        // The error comes back from the start itself. A caller must check it, since no notice will
        // follow to report the end.
        EXPECT_EQ(started.start.Error(), kLoadAsyncFailed);
        EXPECT_TRUE(owner->notices.empty());
        EXPECT_EQ(owner->References(), 1u);
    }
    // The fetcher belongs to the fixture and not to the loop, so its list has gathered the URLs of
    // the four passes.
    EXPECT_EQ(fetcher.BoundUrls().size(), 4u) << "each was given to the fetcher, which refused it";
    EXPECT_EQ(fetcher.OpenCount(), 0u);
}

TEST_F(FrameLoaderDownload, OverlappingLoadsKeepTheirOwnNotices) {
    std::vector<uint8_t> first = codec::fixtures::WriteGif(Stripes8(12, 12, 5));
    std::vector<uint8_t> second = codec::fixtures::WritePng(Gradient24(10, 10));
    fetcher.Serve("http://pictures.test/1.gif", loader_test::Chunked(first, 30));
    fetcher.Serve("http://pictures.test/2.png", loader_test::Chunked(second, 30));
    com::ComPtr<NoticeRecorder> owner = NoticeRecorder::Create();
    Started one = StartLoad(owner.Get(), "http://pictures.test/1.gif", Decoding::Progressive, 0);
    Started two = StartLoad(owner.Get(), "http://pictures.test/2.png", Decoding::Progressive, 0);
    // Both loads share the owner and slot 0, so the id is the one thing that tells their notices
    // apart.
    EXPECT_NE(one.loadId, two.loadId);
    // Abort the first after its first chunk, while the second waits, then let everything run.
    for (int step = 0; step < 3; ++step)
        ASSERT_TRUE(fetcher.Step());
    EXPECT_EQ(one.loader->AbortLoad(), base::S_OK);
    fetcher.Finish();
    // Adding the bool counts the ending notices per load. Exactly one each shows that aborting the
    // first neither ended the second nor ended the first twice.
    int lastOfOne = 0;
    int lastOfTwo = 0;
    for (const RecordedNotice& notice : owner->notices) {
        const bool last = notice.done == 1 || base::Failed(notice.result);
        if (notice.loadId == one.loadId)
            lastOfOne += last;
        else if (notice.loadId == two.loadId)
            lastOfTwo += last;
        else
            ADD_FAILURE() << "a notice of no load";
    }
    EXPECT_EQ(lastOfOne, 1);
    EXPECT_EQ(lastOfTwo, 1);
    // The first load ended at its abort, before Finish ran the rest of the second, so the final
    // notice belongs to the second.
    EXPECT_EQ(owner->notices.back().loadId, two.loadId);
    EXPECT_EQ(owner->notices.back().result, base::S_OK);
    EXPECT_EQ(owner->References(), 1u);
}

// The real fetcher over file:// URLs, its callbacks coming from the message loop.
bool PumpUntil(const std::function<bool()>& done) {
    // Gives up after ten seconds, so a load that does not end fails its test and does not hang the
    // run. Messages must be dispatched meanwhile, or the callbacks waited for would not run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        user::DispatchPendingMessages();
        // Looked at before the deadline, so a load that ended in the last dispatch still counts as
        // finished.
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        user::WaitMessage(50);
    }
    return true;
}

TEST(FrameLoaderFileUrl, TheRealFetcherDeliversPicturesAndPaletteFiles) {
    TempFolder folder;
    std::vector<uint8_t> gif = codec::fixtures::WriteGif(Stripes8(30, 20, 40));
    std::vector<uint8_t> palette = PaletteFileBytes();
    std::string gifPath = folder.Write("picture.gif", gif);
    std::string palettePath = folder.Write("stock.pal", palette);
    const struct {
        const char* name;
        std::string url;
        Decoding decoding;
        std::vector<uint8_t> expected;
        base::HRESULT result;
    } cases[] = {
        {"picture", "file://" + gifPath, Decoding::Progressive, DecodedReference(gif), base::S_OK},
        {"palette", "file://" + palettePath, Decoding::Undecoded, palette, base::S_OK},
        {"missing",
         "file://" + (folder.Path() / "absent.gif").string(),
         Decoding::Progressive,
         {},
         kLoadAsyncFailed},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        com::ComPtr<NoticeRecorder> owner = NoticeRecorder::Create();
        Started started = StartLoad(owner.Get(), row.url, Decoding(row.decoding));
        ASSERT_TRUE(started.start.Ok()) << std::hex << started.start.Error();
        // The file is local, but a URL goes through the fetcher, so the load is still running when
        // the start returns.
        EXPECT_FALSE(started.start->ended);
        // The test's own pointer is the last reference once the loader is gone; started.loader
        // must not be used after this.
        ASSERT_TRUE(PumpUntil([&] { return owner->References() == 1; })) << "the load never ended";
        ExpectWellFormedNotices(*owner, started, 2);
        EXPECT_EQ(owner->notices.back().result, row.result);
        EXPECT_EQ(owner->LastBlockBytes(), row.expected);
    }
}

TEST(FrameLoaderFileUrl, AnAbortOfARealDownloadEndsItAtOnce) {
    TempFolder folder;
    std::string path = folder.Write("big.png", codec::fixtures::WritePng(Gradient24(200, 200)));
    com::ComPtr<NoticeRecorder> owner = NoticeRecorder::Create();
    Started started = StartLoad(owner.Get(), "file://" + path, Decoding::Progressive);
    ASSERT_TRUE(started.start.Ok());
    // No message has been dispatched since the start, so no chunk has been reported and the
    // failure notice is the first and last one.
    EXPECT_EQ(started.loader->AbortLoad(), base::S_OK);
    ASSERT_EQ(owner->notices.size(), 1u);
    EXPECT_EQ(owner->notices[0].result, kLoadAsyncFailed);
    EXPECT_EQ(owner->notices[0].done, 0u);
    EXPECT_EQ(owner->References(), 1u);
    // The transfer thread's late bytes are dropped.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    // Dispatches for 100 milliseconds to give late callbacks a chance to run. Without this loop
    // they would stay queued, and the final count would prove nothing.
    while (std::chrono::steady_clock::now() < until) {
        user::DispatchPendingMessages();
        user::WaitMessage(20);
    }
    EXPECT_EQ(owner->notices.size(), 1u);
}

} // namespace
} // namespace controls
