/*
 * Runs small RTF strings through ReadRtf and checks the document that comes back, or the error.
 * The table tests go through Read, which turns either outcome into one string, so accepted and
 * refused inputs are checked by plain string comparison. The later tests call ReadRtf directly to
 * look at what a dump does not show: the size, zero fill and lock count of the text block, who
 * frees which memory block, and how far into a block the reader looks. Those ownership checks
 * compare the global block count before and after each call.
 */
#include "hypertext/rtf/rtf_reader.h"
#include "imaging/kavro_error.h"
#include "platform/base/global_memory.h"
#include "support/bundle/document_dump.h"
#include "support/bundle/document_shape.h"
#include "support/bundle/failing_block_source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace hypertext {
namespace {

using bundle_support::DumpDocument;

// The bytes in a vector of exactly their size, so a read past the end is caught.
std::vector<uint8_t> Bytes(std::string_view rtf) {
    // Each char converts modulo 256, so a raw 85 hex arrives as 0x85 even where char is signed. No
    // terminator is added: the reader has only the vector's size to tell it where to stop.
    return std::vector<uint8_t>(rtf.begin(), rtf.end());
}

// Gives the dump of the document on success and "error" with the number on failure. The input goes
// in without a point size, so expected dumps show the default: 6pt until an fs changes it.
std::string Read(std::string_view rtf) {
    std::vector<uint8_t> bytes = Bytes(rtf);
    base::Result<RtfDocument> read = ReadRtf(bytes);
    // A failed result holds no document, so this has to return before read->document is used
    // below.
    if (!read)
        return "error " + std::to_string(read.Error());
    // An empty string means the shape check found nothing wrong. It has to be EXPECT and not
    // ASSERT, because ASSERT returns without a value and this function returns a string. After a
    // failure here the dump is still compared, so both messages appear.
    EXPECT_EQ(bundle_support::DocumentShapeFault(read->document), "");
    return DumpDocument(read->document);
}

// The dump line for text whose font was never changed. It is a plain pointer, so rows that append
// it need a std::string on one side of the plus; two character pointers cannot be added.
constexpr const char* kHelloFont = "font 0 \"\" 6pt weight 400 quality 2 family 0x00\n";

// One row per reading rule, each compared as a whole dump, so an unexpected extra run, font or
// paragraph record fails the row too. A change to the format of DumpDocument means changing the
// expected text of every row.
TEST(RtfReader, ReadsTheDocumentsOfTheTable) {
    struct Case {
        const char* name;
        // In a row a doubled backslash is one byte of RTF. After bin4 the four data bytes are an
        // opening brace, a backslash, a closing brace and x, and only the next brace ends the
        // group. The row with byte 26 splits its literal after \x1a, because the b that follows is
        // a hex digit and would become part of the escape.
        std::string rtf;
        // Ranges include both ends, and a paragraph end is stored as CR LF. So A, par, par, B is 6
        // characters: A at 0, line ends at 1-2 and 3-4, B at 5. Colours print with red in the
        // lowest byte, so red255 is 0x0000FF. After explicit tab stops the default grid resumes at
        // the first multiple not below the last stop: after 1200 with a width of 720 that is 1440,
        // and after a stop at 720 it is 720 again, which is why that row lists 720 twice.
        std::string expected;
    } cases[] = {
        {"rtf1 and a word: one run, one paragraph", "{\\rtf1 Hello}",
         std::string("text 5 \"Hello\"\nrun 0-4 font 0 colour 0\nparagraph 0-4 tabs 720 1440...\n") +
             kHelloFont},
        {"an empty middle paragraph joins the centred paragraph of the letter after it",
         "{\\rtf1 A\\par\\par\\qc B}",
         std::string("text 6 \"A\\r\\n\\r\\nB\"\nrun 0-5 font 0 colour 0\n"
                     "paragraph 0-2 tabs 720 1440...\nparagraph 3-5 align 1 tabs 720 1440...\n") +
             kHelloFont},
        {"hex 85 is three periods; other hex bytes and a raw 85 stay", "{\\rtf1 a\\'85\\'e9\x85}",
         std::string("text 6 \"a...\\xE9\\x85\"\nrun 0-5 font 0 colour 0\nparagraph 0-5 tabs 720 1440...\n") +
             kHelloFont},
        {"escaped braces are characters, not groups", "{\\rtf1 \\{x\\}}",
         std::string("text 3 \"{x}\"\nrun 0-2 font 0 colour 0\nparagraph 0-2 tabs 720 1440...\n") +
             kHelloFont},
        {"strike0 after strike turns strike-out off", "{\\rtf1 \\strike a\\strike0 b}",
         "text 2 \"ab\"\nrun 0-0 font 0 colour 0\nrun 1-1 font 1 colour 0\nparagraph 0-1 tabs 720 1440...\n"
         "font 0 \"\" 6pt weight 400 quality 2 family 0x00 strike\n"
         "font 1 \"\" 6pt weight 400 quality 2 family 0x00\n"},
        {"a 17th colour is ignored and cf17 is kept for the engine to draw in TextColor",
         "{\\rtf1{\\colortbl;\\red1\\green0\\blue0;\\red2\\blue0;\\red3\\blue0;\\red4\\blue0;\\red5\\blue0;"
         "\\red6\\blue0;\\red7\\blue0;\\red8\\blue0;\\red9\\blue0;\\red10\\blue0;\\red11\\blue0;"
         "\\red12\\blue0;"
         "\\red13\\blue0;\\red14\\blue0;\\red15\\blue0;\\red16\\blue0;\\red17\\blue0;}\\cf17 x}",
         std::string("text 1 \"x\"\nrun 0-0 font 0 colour 17\nparagraph 0-0 tabs 720 1440...\n") +
             kHelloFont +
             "colours 1=0x000001 2=0x000002 3=0x000003 4=0x000004 5=0x000005 6=0x000006 7=0x000007 "
             "8=0x000008 "
             "9=0x000009 10=0x00000A 11=0x00000B 12=0x00000C 13=0x00000D 14=0x00000E 15=0x00000F\n"},
        {"without the automatic entry the first colour is entry 0; blue ends an entry",
         "{\\rtf1{\\colortbl\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\green9;}x}",
         std::string("text 1 \"x\"\nrun 0-0 font 0 colour 0\nparagraph 0-0 tabs 720 1440...\n") + kHelloFont +
             "colours 0=0x0000FF 1=0x00FF00\n"},
        {"a 33rd tx is ignored",
         "{\\rtf1\\tx100\\tx200\\tx300\\tx400\\tx500\\tx600\\tx700\\tx800\\tx900\\tx1000\\tx1100\\tx1200"
         "\\tx1300\\tx1400\\tx1500\\tx1600\\tx1700\\tx1800\\tx1900\\tx2000\\tx2100\\tx2200\\tx2300\\tx2400"
         "\\tx2500\\tx2600\\tx2700\\tx2800\\tx2900\\tx3000\\tx3100\\tx3200\\tx9999 x}",
         std::string("text 1 \"x\"\nrun 0-0 font 0 colour 0\nparagraph 0-0 tabs 100 200...\n") + kHelloFont},
        {"explicit stops continue on the default grid from the first multiple not below the last",
         "{\\rtf1\\tx1000\\tx1200 x}",
         std::string("text 1 \"x\"\nrun 0-0 font 0 colour 0\nparagraph 0-0 tabs 1000 1200 1440 2160...\n") +
             kHelloFont},
        {"star and an unknown keyword at the start of the outer group skip the whole text",
         "{\\*\\unknownword Hello}", "text 0 \"\"\n"},
        {"star before a known keyword does not skip", "{\\rtf1 {\\*\\b x}y}",
         "text 2 \"xy\"\nrun 0-0 font 0 colour 0\nrun 1-1 font 1 colour 0\nparagraph 0-1 tabs 720 1440...\n"
         "font 0 \"\" 6pt weight 700 quality 2 family 0x00\nfont 1 \"\" 6pt weight 400 quality 2 family "
         "0x00\n"},
        {"skipped destinations drop their text and their paragraph ends",
         "{\\rtf1{\\info{\\title T\\par}}{\\header H}A}",
         std::string("text 1 \"A\"\nrun 0-0 font 0 colour 0\nparagraph 0-0 tabs 720 1440...\n") + kHelloFont},
        {"bin 0 and bin -1 have no data", "{\\rtf1 \\bin0 a\\bin-1 b}",
         std::string("text 2 \"ab\"\nrun 0-1 font 0 colour 0\nparagraph 0-1 tabs 720 1440...\n") +
             kHelloFont},
        {"bin data is text, braces and backslashes included", "{\\rtf1 \\bin4 {\\}x}",
         std::string("text 4 \"{\\\\}x\"\nrun 0-3 font 0 colour 0\nparagraph 0-3 tabs 720 1440...\n") +
             kHelloFont},
        {"bin past the end takes the closing brace with it, leaving the group open", "{\\rtf1 \\bin50 ab}",
         "error 1007"},
        {"bin inside a skipped group is skipped as data", "{\\rtf1{\\pict\\bin3 }}}}x}",
         std::string("text 1 \"x\"\nrun 0-0 font 0 colour 0\nparagraph 0-0 tabs 720 1440...\n") + kHelloFont},
        {"plain with a parameter writes its digits, then restores the plain formatting",
         "{\\rtf1 a{\\b b\\plain3 c}}",
         "text 4 \"ab3c\"\nrun 0-0 font 0 colour 0\nrun 1-1 font 1 colour 0\nrun 2-3 font 0 colour 0\n"
         "paragraph 0-3 tabs 720 1440...\n"
         "font 0 \"\" 6pt weight 400 quality 2 family 0x00\nfont 1 \"\" 6pt weight 700 quality 2 family "
         "0x00\n"},
        {"a tab in a list-number group makes the next li the first tab stop",
         "{\\rtf1{\\pntext\\'b7\\tab}\\pard\\fi-360\\li720 Item}",
         std::string("text 6 \"\\xB7\\tItem\"\nrun 0-5 font 0 colour 0\n"
                     "paragraph 0-5 left 720 first -360 tabs 720 720 1440...\n") +
             kHelloFont},
        {"pard inside a list-number group is ignored", "{\\rtf1\\li300{\\pntext\\pard x}}",
         std::string("text 1 \"x\"\nrun 0-0 font 0 colour 0\nparagraph 0-0 left 300 tabs 720 1440...\n") +
             kHelloFont},
        {"font sizes are wide: fs300 is 150 points, fs256 128, fs600 saturates at 255, fs0 the default",
         "{\\rtf1\\fs300 a\\fs256 b\\fs600 c\\fs0 d\\fs1 e}",
         "text 5 \"abcde\"\nrun 0-0 font 0 colour 0\nrun 1-1 font 1 colour 0\nrun 2-2 font 2 colour 0\n"
         "run 3-3 font 3 colour 0\nrun 4-4 font 4 colour 0\nparagraph 0-4 tabs 720 1440...\n"
         "font 0 \"\" 150pt weight 400 quality 2 family 0x00\nfont 1 \"\" 128pt weight 400 quality 2 family "
         "0x00\n"
         "font 2 \"\" 255pt weight 400 quality 2 family 0x00\nfont 3 \"\" 12pt weight 400 quality 2 family "
         "0x00\n"
         "font 4 \"\" 0pt weight 400 quality 2 family 0x00\n"},
        {"font numbers are wide: f300 is not f44",
         "{\\rtf1{\\fonttbl{\\f44\\fswiss Wrong;}{\\f300\\froman\\fprq2 Times New Roman;}}\\f300\\fs24 x}",
         "text 1 \"x\"\nrun 0-0 font 0 colour 0\nparagraph 0-0 tabs 720 1440...\n"
         "font 0 \"Times New Roman\" 12pt weight 400 quality 2 family 0x12\n"},
        {"an unknown font number keeps the font; a face name keeps 31 characters",
         "{\\rtf1{\\fonttbl\\f0 ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789;}\\f7\\fs20\\b\\i\\ul x}",
         "text 1 \"x\"\nrun 0-0 font 0 colour 0\nparagraph 0-0 tabs 720 1440...\n"
         "font 0 \"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234\" 10pt weight 700 quality 2 family 0x00 underline "
         "italic\n"},
        {"u with a parameter sets underline; ulnone is unknown and ignored", "{\\rtf1\\u8364 a\\ulnone b}",
         "text 2 \"ab\"\nrun 0-1 font 0 colour 0\nparagraph 0-1 tabs 720 1440...\n"
         "font 0 \"\" 6pt weight 400 quality 2 family 0x00 underline\n"},
        {"hidden text and colours are run fields, not font keys", "{\\rtf1 a\\v b\\v0\\cf2 c}",
         "text 3 \"abc\"\nrun 0-0 font 0 colour 0\nrun 1-1 font 0 colour 0 hidden\nrun 2-2 font 0 colour 2\n"
         "paragraph 0-2 tabs 720 1440...\n" +
             std::string(kHelloFont)},
        {"tab kinds set the next stop and reset with each paragraph record; stops stay until pard",
         "{\\rtf1\\tqr\\tx1000\\tqc\\tx2000 a\\par b\\par\\pard c}",
         "text 7 \"a\\r\\nb\\r\\nc\"\nrun 0-6 font 0 colour 0\n"
         "paragraph 0-2 tabs 1000 2000 2160 2880... kinds 0x000D\n"
         "paragraph 3-5 tabs 1000 2000 2160 2880...\nparagraph 6-6 tabs 720 1440...\n" +
             std::string(kHelloFont)},
        {"deftab sets the grid; 0 is ignored; the document keeps the width", "{\\rtf1\\deftab360\\deftab0 x}",
         std::string("text 1 \"x\"\nrun 0-0 font 0 colour 0\nparagraph 0-0 tabs 360 720...\n") + kHelloFont},
        {"paragraph distances; line ends within a paragraph; consecutive equal formats merge",
         "{\\rtf1\\li100\\ri200\\sl30\\sa40\\sb50\\qr a\\line b\\par c\\par}",
         std::string(
             "text 9 \"a\\r\\nb\\r\\nc\\r\\n\"\nrun 0-8 font 0 colour 0\n"
             "paragraph 0-8 align 2 left 100 right 200 spacing 30 after 40 before 50 tabs 720 1440...\n") +
             kHelloFont},
        {"CR LF inside a keyword is skipped; CR, LF and byte 26 in text are ignored",
         "{\\rtf1 \\b\r\n\\pa\r\nr a\r\n\x1a"
         "b}",
         "text 4 \"\\r\\nab\"\nrun 0-3 font 0 colour 0\nparagraph 0-3 tabs 720 1440...\n"
         "font 0 \"\" 6pt weight 700 quality 2 family 0x00\n"},
        {"plain restores the formatting captured at the first group after the first text",
         "{\\rtf1\\fs20\\b a{\\i b}\\plain c}",
         "text 3 \"abc\"\nrun 0-0 font 0 colour 0\nrun 1-1 font 1 colour 0\nrun 2-2 font 0 colour 0\n"
         "paragraph 0-2 tabs 720 1440...\n"
         "font 0 \"\" 10pt weight 700 quality 2 family 0x00\nfont 1 \"\" 10pt weight 700 quality 2 family "
         "0x00 "
         "italic\n"},
        {"before the capture plain is the initial formatting with deff's font",
         "{\\rtf1\\deff1{\\fonttbl{\\f0 Zero;}{\\f1 One;}}\\b\\plain x}",
         "text 1 \"x\"\nrun 0-0 font 0 colour 0\nparagraph 0-0 tabs 720 1440...\n"
         "font 0 \"One\" 6pt weight 400 quality 2 family 0x00\n"},
        {"quotes and a parameter in a 19-character limit",
         "{\\rtf1\\li-000000000000000001\\lquote\\rquote\\ldblquote\\rdblquote}",
         "text 4 \"''\\\"\\\"\"\nrun 0-3 font 0 colour 0\nparagraph 0-3 left -1 tabs 720 1440...\n" +
             std::string(kHelloFont)},
        {"a 31-letter keyword is read (and ignored)", "{\\rtf1\\abcdefghijklmnopqrstuvwxyzabcde x}",
         std::string("text 1 \"x\"\nrun 0-0 font 0 colour 0\nparagraph 0-0 tabs 720 1440...\n") + kHelloFont},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // EXPECT lets the remaining rows run after a mismatch, and the trace above names the row
        // that failed.
        EXPECT_EQ(Read(row.rtf), row.expected);
    }
}

// Builds text in which every character has a font size of its own; for 2 it is {\rtf1\fs1 x\fs2
// x}. The first size comes before any text, so the initial size is never used by a character. The
// limit test relies on each size making a new font key, so neighbours such as fs2 and fs3 must not
// share one.
std::string ManyFontKeys(int count) {
    std::string rtf = "{\\rtf1";
    for (int size = 1; size <= count; ++size)
        rtf += "\\fs" + std::to_string(size) + " x";
    return rtf + "}";
}

// Builds a font table whose entries differ only in number, all with the face name F, followed by
// one character of text. Numbers start at 0, so 1025 entries end with f1024.
std::string ManyFontTableEntries(int count) {
    std::string rtf = "{\\rtf1{\\fonttbl";
    for (int number = 0; number < count; ++number)
        rtf += "\\f" + std::to_string(number) + " F;";
    return rtf + "}x}";
}

// Malformed input and exceeded limits both give the same error. Several rows go one step past
// something the table above accepts: a keyword of 32 letters against 31, and a parameter of 20
// characters against 19. The sign and leading zeros count towards that length, so a long parameter
// is refused even when its value is 1.
TEST(RtfReader, RefusesWhatItCannotReadAs1007) {
    struct Case {
        const char* name;
        // A std::string and not a pointer, because the last two rows are built at run time.
        std::string rtf;
    } cases[] = {
        {"first byte not an opening brace", " {\\rtf1 x}"},
        {"empty", ""},
        {"no closing brace", "{\\rtf1 x"},
        {"a group closed that was never opened", "{\\rtf1 x}}"},
        {"an unmatched opening brace at the end", "{{\\rtf1 x}"},
        {"an invalid hex digit", "{\\rtf1 \\'4g}"},
        {"a keyword of 32 letters", "{\\rtf1\\abcdefghijklmnopqrstuvwxyzabcdef x}"},
        {"a parameter of 20 digits", "{\\rtf1\\li00000000000000000001 x}"},
        {"a parameter of a sign and 19 digits", "{\\rtf1\\li-0000000000000000001 x}"},
        {"a 257th font key", ManyFontKeys(257)},
        {"a 1025th font table entry", ManyFontTableEntries(1025)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Compares the number itself, so renumbering the error constant fails here even if all the
        // code still agrees on its name.
        EXPECT_EQ(Read(row.rtf), "error 1007");
    }
    // The largest accepted counts, one below the refused rows, so the two together fix each limit
    // exactly. Only the refusal is ruled out here; the long dump is not compared.
    EXPECT_NE(Read(ManyFontKeys(256)), "error 1007");
    EXPECT_NE(Read(ManyFontTableEntries(1024)), "error 1007");
}

// The block size is a multiple of 2048 and strictly greater than the text, so at least one zero
// byte follows the text. Text of 2047 characters can fit a block of 2048 with one zero, while 2048
// characters need at least 4096.
TEST(RtfReader, KeepsTheTextBlockZeroedPastTheTextInStepsOf2048) {
    for (size_t length : {size_t{0}, size_t{5}, size_t{2047}, size_t{2048}}) {
        SCOPED_TRACE(length);
        // A group without the rtf1 keyword is enough for the reader. Length 0 gives just the two
        // braces, which is a valid empty document, unlike input with no bytes at all.
        std::vector<uint8_t> rtf = Bytes("{" + std::string(length, 'a') + "}");
        base::Result<RtfDocument> read = ReadRtf(rtf);
        // The checks below dereference the result, so a failure has to end the test here.
        ASSERT_TRUE(read.Ok());
        const Document& document = read->document;
        ASSERT_EQ(document.textLength, static_cast<int32_t>(length));
        // The document holds a pointer to the locked text, while the size and lock count are asked
        // for by handle, so the pointer is first turned back into its handle.
        base::HGLOBAL block = base::GlobalHandle(document.text.get());
        size_t size = base::GlobalSize(block);
        EXPECT_EQ(size % 2048, 0u);
        EXPECT_GT(size, length);
        for (size_t index = length; index < size; ++index)
            ASSERT_EQ(document.text.get()[index], 0) << index;
        // Exactly one lock remains, the one that keeps the document's text pointer usable. A
        // second would mean the reader left a lock of its own behind.
        EXPECT_EQ(base::GlobalLockCount(block), 1u);
        EXPECT_EQ(read->defaultTabWidth, 720);
    }
}

// The input block in, one outcome out, and afterwards no block left: neither the input nor any
// that the reader made.
TEST(RtfReader, FreesTheInputAndItsOwnBlocksOnEveryOutcome) {
    // Uses a font table, a colour table, a paragraph end and two weights, so that the reader has
    // something to put in each of the five blocks counted below.
    const std::string good = "{\\rtf1{\\fonttbl\\f0 Arial;}{\\colortbl;\\red1\\blue2;}\\b a\\par\\b0 b}";
    const std::string bad = "{\\rtf1 \\'zz}";
    // Makes a block of exactly the text's size, without a terminator. It is allocated directly and
    // not through a block source, so it is not among the requests counted in the failure loop.
    auto inputBlock = [](const std::string& rtf) {
        base::GlobalBlock block = base::GlobalBlock::Allocate(rtf.size());
        base::GlobalLockGuard lock(block.Get());
        std::memcpy(lock.Bytes(), rtf.data(), rtf.size());
        return block;
    };

    // Other blocks may already exist, so the checks compare against this count and not against
    // zero. It has to be taken before the first input block is made.
    size_t before = base::GlobalBlockCount();
    {
        // The input block is a temporary handed over to the reader. If it survived the call, the
        // count below would be 6 above the start and not 5.
        base::Result<RtfDocument> read = ReadRtf(inputBlock(good), good.size());
        ASSERT_TRUE(read.Ok());
        // Text, runs, paragraphs, fonts and the colour table; no links.
        EXPECT_EQ(base::GlobalBlockCount(), before + 5);
        EXPECT_FALSE(read->document.links);
    }
    // The result went out of scope at the brace above, and its five blocks had to go with it.
    EXPECT_EQ(base::GlobalBlockCount(), before);

    EXPECT_EQ(ReadRtf(inputBlock(bad), bad.size()).Error(), imaging::ErrRtfParse);
    EXPECT_EQ(base::GlobalBlockCount(), before);

    // Each round lets one more request succeed before one fails. With failAt 3 the reader already
    // holds two blocks when the third is refused, and has to give back both of them as well as the
    // input.
    for (size_t failAt = 1; failAt <= 5; ++failAt) {
        SCOPED_TRACE(failAt);
        // A new source each round, so that the requests are counted from the start again.
        bundle_support::FailingBlockSource blocks(failAt);
        EXPECT_EQ(ReadRtf(inputBlock(good), good.size(), kRtfDefaultPointSize, blocks).Error(),
                  imaging::ErrOutOfMemory);
        // The reader must stop at the first refusal: any further request would make this count
        // larger than failAt.
        EXPECT_EQ(blocks.Requests(), failAt);
        EXPECT_EQ(base::GlobalBlockCount(), before);
    }
}

// The block holds six bytes but the length given is 3, which covers just the first group. A reader
// that went by the block's size would go on into the second group.
TEST(RtfReader, ReadsNoMoreOfTheBlockThanTheLengthGiven) {
    std::string rtf = "{a}{b}";
    base::GlobalBlock block = base::GlobalBlock::Allocate(rtf.size());
    {
        // The inner scope ends the lock before the block is handed to the reader.
        base::GlobalLockGuard lock(block.Get());
        std::memcpy(lock.Bytes(), rtf.data(), rtf.size());
    }
    // The move gives the block away, so it must not be used after this line.
    base::Result<RtfDocument> read = ReadRtf(std::move(block), 3);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read->document.textLength, 1);
}

} // namespace
} // namespace hypertext
