// Buffered reading gives the file's bytes whatever the buffer and read sizes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/mm/buffered_file.h"

namespace mm {
namespace {

// Checks reading through two routes, the BufferedFile object and the mmio handle calls, against
// one patterned temporary file. SetUp writes the pattern to disk before each test and keeps the
// same bytes in memory, so a test compares what it reads with that copy. Two tests use one open
// file or handle throughout, so their expected positions depend on the reads and seeks before
// them.
class BufferedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        path =
            (std::filesystem::temp_directory_path() / ("mm_buffered_" + std::to_string(getpid()))).string();
        content.resize(20011);
        // The multiplier alone repeats every 256 bytes, so the added block number shifts each
        // block: index 0 gives 0 and index 256 gives 1. Data read from a wrong 256-byte block
        // therefore fails the comparison.
        for (size_t index = 0; index < content.size(); ++index)
            content[index] = static_cast<uint8_t>((index * 31 + index / 256) & 0xFF);
        // The stream is closed by its destructor when SetUp returns, so the bytes are on file
        // before a test opens it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(content.data()),
                  static_cast<std::streamsize>(content.size()));
    }
    void TearDown() override { std::remove(path.c_str()); }

    std::string path;
    std::vector<uint8_t> content;
};

TEST_F(BufferedFileTest, WholeFileInAnyChunkSizeThroughAnyBufferSize) {
    for (size_t bufferSize : {size_t{1}, size_t{7}, size_t{41}, BufferedFile::kDefaultBufferSize}) {
        // The length 20011 leaves 5 over when divided by 7, 3 by 41 and 2011 by 9000, so these
        // sizes also meet a partial piece at the end.
        for (size_t chunk : {size_t{1}, size_t{7}, size_t{41}, size_t{9000}}) {
            SCOPED_TRACE("buffer " + std::to_string(bufferSize) + ", chunk " + std::to_string(chunk));
            auto file = BufferedFile::Open(path, bufferSize);
            ASSERT_TRUE(file.Ok());
            std::vector<uint8_t> read;
            std::vector<uint8_t> piece(chunk);
            // One-byte chunks need 20011 reads and one more that returns 0. The bound ends the
            // loop if that 0 never comes.
            for (int guard = 0; guard < 100000; ++guard) {
                auto got = (*file)->Read(piece.data(), chunk);
                ASSERT_TRUE(got.Ok());
                if (*got == 0)
                    break;
                // Only the bytes reported are appended, since the rest of the piece still holds
                // older data after a short read.
                read.insert(read.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(*got));
            }
            EXPECT_EQ(read, content);
        }
    }
}

TEST_F(BufferedFileTest, SeekFromEachOrigin) {
    auto opened = BufferedFile::Open(path, 64);
    ASSERT_TRUE(opened.Ok());
    BufferedFile& file = **opened;
    uint8_t byte = 0;
    struct Step {
        const char* name;
        int64_t offset;
        SeekOrigin origin;
        int64_t position;
    };
    // The rows must stay in this order, because each check reads one byte and moves the position
    // on. From 6001 that read leaves 6002, and going back 6000 gives 2.
    const Step steps[] = {
        {"begin", 1000, SeekOrigin::Begin, 1000},
        {"current forward", 5000, SeekOrigin::Current, 6001}, // after one byte read at 1000
        {"current back", -6000, SeekOrigin::Current, 2},
        {"end", -1, SeekOrigin::End, static_cast<int64_t>(20011 - 1)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        auto position = file.Seek(step.offset, step.origin);
        ASSERT_TRUE(position.Ok());
        EXPECT_EQ(*position, step.position);
        ASSERT_EQ(*file.Read(&byte, 1), 1u);
        EXPECT_EQ(byte, content[static_cast<size_t>(step.position)]);
    }
    EXPECT_EQ(*file.Read(&byte, 1), 0u); // at the end
    EXPECT_EQ(file.Seek(-1, SeekOrigin::Begin).Error(), MMIOERR_CANNOTSEEK);
    // Seeking beyond the end succeeds and the next read gives 0 bytes, whereas a position before
    // the start is refused.
    ASSERT_TRUE(file.Seek(100000, SeekOrigin::Begin).Ok());
    EXPECT_EQ(*file.Read(&byte, 1), 0u);
}

TEST_F(BufferedFileTest, HandleFormAndItsErrors) {
    int32_t error = -1;
    HMMIO file = mmioOpen(path, MMIO_READ | MMIO_ALLOCBUF, &error);
    ASSERT_NE(file, 0u);
    EXPECT_EQ(error, 0);
    uint8_t bytes[16];
    EXPECT_EQ(mmioSeek(file, 20, SEEK_SET), 20);
    EXPECT_EQ(mmioRead(file, bytes, 16), 16);
    EXPECT_EQ(bytes[0], content[20]);
    // A seek by 0 reports the current position: 20 plus the 16 bytes read.
    EXPECT_EQ(mmioSeek(file, 0, SEEK_CUR), 36);
    EXPECT_EQ(mmioSeek(file, -5, SEEK_END), 20011 - 5);
    EXPECT_EQ(mmioRead(file, bytes, 16), 5);
    EXPECT_EQ(mmioRead(file, bytes, -1), -1);
    EXPECT_EQ(mmioSeek(file, -100000, SEEK_CUR), -1);
    EXPECT_EQ(mmioSeek(file, 0, 7), -1);
    EXPECT_EQ(mmioClose(file, 0), 0u);
    EXPECT_NE(mmioClose(file, 0), 0u);
    EXPECT_EQ(mmioRead(file, bytes, 1), -1);

    struct Refusal {
        const char* name;
        std::string path;
        uint32_t flags;
        int32_t error;
    };
    const Refusal refusals[] = {
        {"missing", path + ".missing", MMIO_READ, MMIOERR_FILENOTFOUND},
        {"missing folder", path + "/inside", MMIO_READ, MMIOERR_PATHNOTFOUND},
        {"folder", std::filesystem::temp_directory_path().string(), MMIO_READ, MMIOERR_CANNOTOPEN},
        {"writing", path, MMIO_WRITE, MMIOERR_ACCESSDENIED},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        EXPECT_EQ(mmioOpen(refusal.path, refusal.flags, &error), 0u);
        EXPECT_EQ(error, refusal.error);
    }
}

} // namespace
} // namespace mm
