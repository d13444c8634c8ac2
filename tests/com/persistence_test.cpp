/*
 * Checks how values are saved and read back, from raw bytes up to text. Memory and file streams
 * carry variants, each a two-byte type followed by its payload, and the property bag writes named
 * values as one line of text each. Objects go through both forms: a blob saves itself as a length
 * and its bytes, which the bag shows in hexadecimal. Reads and writes share the stream's one
 * position, so a test must seek back before it reads what it wrote. Malformed input has to end in
 * a specific error code.
 */
#include "platform/com/persistent_blob.h"
#include "platform/com/property_bag.h"
#include "platform/com/stream.h"
#include "platform/com/variant_stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace com {
namespace {

// Gives the whole content from offset 0 wherever the position stands. In the first test the
// position is at the end, yet all eight bytes come back.
std::vector<uint8_t> BytesOf(IStream& stream) {
    return StreamBytes(stream).Value();
}

TEST(ComStreamTest, MemoryStreamReadsWritesSeeksAndStats) {
    auto stream = CreateMemoryStream();
    // Little-endian, so the bytes land as 1, 2, 3, 4.
    ASSERT_TRUE(WriteU32(*stream, 0x04030201));
    uint64_t position = 0;
    // Seeking past the end is allowed and does not grow the stream by itself. The write at 6 does,
    // and it leaves bytes 4 and 5 as zeros.
    ASSERT_EQ(stream->Seek(6, SeekOrigin::Begin, &position), base::S_OK);
    ASSERT_TRUE(WriteU16(*stream, 0xBBAA)); // the gap fills with zeros
    EXPECT_EQ(BytesOf(*stream), (std::vector<uint8_t>{1, 2, 3, 4, 0, 0, 0xAA, 0xBB}));
    StreamStat stat;
    ASSERT_EQ(stream->Stat(&stat), base::S_OK);
    EXPECT_EQ(stat.size, 8u);
    // Three back from the end of eight bytes is position 5, leaving 0x00, 0xAA and 0xBB to read.
    // That is why 0xAA turns up at index 1 of the buffer.
    ASSERT_EQ(stream->Seek(-3, SeekOrigin::End, &position), base::S_OK);
    EXPECT_EQ(position, 5u);
    uint8_t buffer[8] = {};
    uint32_t read = 0;
    EXPECT_EQ(stream->Read(buffer, 8, &read), base::S_FALSE); // the end came first
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(buffer[1], 0xAA);
    // Nine back from a size of 8 would be position -1.
    EXPECT_EQ(stream->Seek(-9, SeekOrigin::End, nullptr), base::STG_E_INVALIDFUNCTION);
    // INT64_MIN has no positive counterpart, so code that negates the offset to compare it would
    // overflow. The seek has to be refused like any other that ends before the start.
    EXPECT_EQ(stream->Seek(INT64_MIN, SeekOrigin::Current, nullptr), base::STG_E_INVALIDFUNCTION);
    ASSERT_EQ(stream->SetSize(2), base::S_OK);
    EXPECT_EQ(BytesOf(*stream).size(), 2u);
}

TEST(ComStreamTest, FileStreamRoundTripsAndReportsAMissingFile) {
    // The process id in the name keeps test runs going on at the same time off each other's file.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("com_stream_" + std::to_string(::getpid()) + ".bin");
    {
        // The stream lives in this inner block so that it is released before the file is opened
        // again for reading.
        auto stream = OpenFileStream(path, FileMode::Create);
        ASSERT_TRUE(stream);
        ASSERT_TRUE(WriteVariant(**stream, Variant::FromString("file")));
        StreamStat stat;
        ASSERT_EQ((*stream)->Stat(&stat), base::S_OK);
        // Two bytes of type, four of length and the four characters of "file".
        EXPECT_EQ(stat.size, 2u + 4u + 4u);
        EXPECT_EQ(stat.name, path.string());
    }
    auto reopened = OpenFileStream(path, FileMode::Read);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(ReadVariant(**reopened).Value(), Variant::FromString("file"));
    // The one variant has been consumed, so the next read meets the end of the file.
    EXPECT_EQ(ReadU16(**reopened).Error(), base::STG_E_READFAULT);
    // The reader still holds the file open here. POSIX lets the name go at once, so the open below
    // finds no file.
    std::filesystem::remove(path);
    EXPECT_EQ(OpenFileStream(path, FileMode::Read).Error(), base::STG_E_FILENOTFOUND);
}

// Saved data depends on this layout, so it is compared byte by byte and not just read back: a
// change made to both writer and reader would survive a round trip.
TEST(ComVariantStreamTest, LayoutIsByteExact) {
    auto stream = CreateMemoryStream();
    ASSERT_TRUE(WriteVariant(*stream, Variant::FromI2(-2)));
    ASSERT_TRUE(WriteVariant(*stream, Variant::FromBool(true)));
    ASSERT_TRUE(WriteVariant(*stream, Variant::FromI4(0x8000000F)));
    ASSERT_TRUE(WriteVariant(*stream, Variant::FromString("Hi")));
    ASSERT_TRUE(WriteVariant(*stream, Variant::Null()));
    ASSERT_TRUE(WriteVariant(*stream, Variant::FromR8(1.0)));
    // Numbers are little-endian: -2 is 0xFFFE and becomes FE FF. A string has a four-byte length
    // and no terminator, and Null is its type alone.
    const std::vector<uint8_t> expected = {
        0x02, 0x00, 0xFE, 0xFF,                                   // I2 -2
        0x0B, 0x00, 0xFF, 0xFF,                                   // Bool true
        0x03, 0x00, 0x0F, 0x00, 0x00, 0x80,                       // I4 0x8000000F
        0x08, 0x00, 0x02, 0x00, 0x00, 0x00, 'H', 'i',             // String "Hi"
        0x01, 0x00,                                               // Null
        0x05, 0x00, 0,    0,    0,    0,    0,   0,   0xF0, 0x3F, // R8 1.0
    };
    EXPECT_EQ(BytesOf(*stream), expected);
    ASSERT_EQ(stream->Seek(0, SeekOrigin::Begin, nullptr), base::S_OK);
    EXPECT_EQ(ReadVariant(*stream).Value(), Variant::FromI2(-2));
    // True comes back as the raw -1 that was stored as FF FF, not as 1.
    EXPECT_EQ(ReadVariant(*stream).Value().AsBoolValue(), -1);
    EXPECT_EQ(ReadVariant(*stream).Value(), Variant::FromI4(static_cast<int32_t>(0x8000000F)));
    EXPECT_EQ(ReadVariant(*stream).Value(), Variant::FromString("Hi"));
    EXPECT_TRUE(ReadVariant(*stream).Value().IsNull());
    EXPECT_EQ(ReadVariant(*stream).Value(), Variant::FromR8(1.0));
}

TEST(ComVariantStreamTest, UntrustedInputFailsCleanly) {
    // Each row breaks off or goes wrong at a different point: before the type, in the type, in a
    // number, in a string's length, and at an object's class. The string claims 0x7FFFFFFF bytes
    // and has one, so the length must not be believed.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        base::Code error;
    } cases[] = {
        {"empty", {}, base::STG_E_READFAULT},
        {"unknown type", {0x63, 0x00}, base::DISP_E_BADVARTYPE},
        {"truncated I4", {0x03, 0x00, 0x01}, base::STG_E_READFAULT},
        {"string longer than the stream", {0x08, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}, base::STG_E_READFAULT},
        {"object of an unknown class",
         {0x09, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0, 0, 0, 0},
         base::REGDB_E_CLASSNOTREG},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto stream = CreateMemoryStream(row.bytes);
        EXPECT_EQ(ReadVariant(*stream).Error(), row.error);
    }
}

TEST(ComPropertyBagTest, ValuesAndNestedObjectsRoundTripThroughText) {
    auto bag = MakeObject<MemoryPropertyBag>();
    ASSERT_EQ(bag->Write("Caption", Variant::FromString("Say \"hi\"\n")), base::S_OK);
    ASSERT_EQ(bag->Write("Enabled", Variant::FromBoolValue(1)), base::S_OK);
    ASSERT_EQ(bag->Write("ZLevel", Variant::FromI2(-3)), base::S_OK);
    ASSERT_EQ(bag->Write("BackColor", Variant::FromI4(static_cast<int32_t>(0x8000000F))), base::S_OK);
    ASSERT_EQ(bag->Write("Scale", Variant::FromR8(0.1)), base::S_OK);
    ASSERT_EQ(bag->Write("Ratio", Variant::FromR4(1.25f)), base::S_OK);
    // The blob's saved form is a length of 3 and then its bytes, which gives 03000000 and 0102FF
    // in the text below.
    ASSERT_EQ(bag->Write("Colors", Variant::FromObject(ComPtr<IUnknown>(CreatePersistentBlob({1, 2, 0xFF})))),
              base::S_OK);
    ASSERT_EQ(bag->Write("zlevel", Variant::FromI2(7)), base::S_OK); // same name, any case: replaced
    // A name with a space in it is refused, and the text below shows that nothing was stored for
    // it.
    EXPECT_EQ(bag->Write("bad name", Variant::FromI2(1)), base::E_INVALIDARG);

    std::string text = bag->ToText();
    // Lines follow the order of the first writes. ZLevel keeps its first spelling and its place
    // although "zlevel" replaced the value. Scale is printed with 17 significant digits, enough to
    // restore the same double, and 0x8000000F appears as the signed -2147483633.
    EXPECT_EQ(text, "Caption = String \"Say \\\"hi\\\"\\n\"\n"
                    "Enabled = Bool 1\n"
                    "ZLevel = I2 7\n"
                    "BackColor = I4 -2147483633\n"
                    "Scale = R8 0.10000000000000001\n"
                    "Ratio = R4 1.25\n"
                    "Colors = Object {F6F07540-42EC-11CE-8135-00AA004BB851} 030000000102FF\n");

    // Comment and blank lines are skipped and not kept, so the parsed bag prints the original text
    // again.
    auto parsed = MemoryPropertyBag::FromText("# design-time values\n\n" + text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)->ToText(), text);
    // An empty variant asks for no particular type and receives the value as stored, a string
    // here. A variant that already has a type asks for a conversion to it.
    Variant caption;
    ASSERT_EQ((*parsed)->Read("CAPTION", &caption, nullptr), base::S_OK);
    EXPECT_EQ(caption.AsString(), "Say \"hi\"\n");
    Variant level = Variant::FromI4(0); // asks for I4: converted
    ASSERT_EQ((*parsed)->Read("ZLevel", &level, nullptr), base::S_OK);
    EXPECT_EQ(level, Variant::FromI4(7));
    Variant colors;
    ASSERT_EQ((*parsed)->Read("Colors", &colors, nullptr), base::S_OK);
    auto blob = QueryAs<IPersistentBlob>(colors.AsObject());
    ASSERT_TRUE(blob);
    EXPECT_EQ(blob->Bytes(), (std::vector<uint8_t>{1, 2, 0xFF}));
    Variant missing;
    EXPECT_EQ((*parsed)->Read("Nope", &missing, nullptr), base::E_INVALIDARG);
    // Asking for I2 forces a conversion, and this caption is no number.
    Variant wrong = Variant::FromI2(0);
    EXPECT_EQ((*parsed)->Read("Caption", &wrong, nullptr), base::DISP_E_TYPEMISMATCH);

    // Integers are decimal (a leading zero is not octal) or 0x hexadecimal.
    auto numbers = MemoryPropertyBag::FromText("Decimal = I4 010\nHex = I4 0x10\nNegative = I2 -0x10\n");
    ASSERT_TRUE(numbers);
    Variant decimal, hex, negative;
    ASSERT_EQ((*numbers)->Read("Decimal", &decimal, nullptr), base::S_OK);
    EXPECT_EQ(decimal, Variant::FromI4(10));
    ASSERT_EQ((*numbers)->Read("Hex", &hex, nullptr), base::S_OK);
    EXPECT_EQ(hex, Variant::FromI4(16));
    ASSERT_EQ((*numbers)->Read("Negative", &negative, nullptr), base::S_OK);
    EXPECT_EQ(negative, Variant::FromI2(-16));
}

TEST(ComPropertyBagTest, MalformedTextNamesTheLine) {
    const char* bad[] = {
        "Name I4 5",                                              // no '='
        "Name = I4",                                              // no value
        "Name = I2 40000",                                        // out of range
        "Name = String \"open",                                   // unterminated
        "Name = String \"a\\q\"",                                 // unknown escape
        "Name = Object {bad} 00",                                 // not a GUID
        "Name = Object {F6F07540-42EC-11CE-8135-00AA004BB851} 0", // odd hex
        "Name = Wide 1",                                          // unknown type
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        size_t errorLine = 0;
        // A valid line comes first, so the reported number must be 2. This shows that lines count
        // from 1 and that the bad line is named, not the first.
        auto parsed = MemoryPropertyBag::FromText(std::string("Good = I2 1\n") + line + "\n",
                                                  CreateBuiltInObject, &errorLine);
        EXPECT_EQ(parsed.Error(), base::E_INVALIDARG);
        EXPECT_EQ(errorLine, 2u);
    }
}

TEST(ComPersistentBlobTest, RefusesALengthBeyondItsStream) {
    auto blob = CreatePersistentBlob();
    auto persist = QueryAs<IPersistStreamInit>(blob.Get());
    ASSERT_TRUE(persist);
    // The length bytes read 0x0C00, or 3072, but three bytes follow.
    auto stream = CreateMemoryStream({0x00, 0x0C, 0x00, 0x00, 1, 2, 3});
    EXPECT_EQ(persist->Load(stream.Get()), base::STG_E_READFAULT);
    auto good = CreateMemoryStream({0x02, 0x00, 0x00, 0x00, 7, 8});
    // The same blob loads properly after the failed attempt, so a failure does not spoil it for
    // further use.
    EXPECT_EQ(persist->Load(good.Get()), base::S_OK);
    EXPECT_EQ(blob->Bytes(), (std::vector<uint8_t>{7, 8}));
    uint64_t size = 0;
    EXPECT_EQ(persist->GetSizeMax(&size), base::S_OK);
    // Four bytes of length plus the two bytes held.
    EXPECT_EQ(size, 6u);
}

} // namespace
} // namespace com
