/*
 * Checks how ReportError turns a result code into an HRESULT and leaves the matching text, source
 * and help context in the thread's error information. That slot is shared by the tests, so a case
 * reads it back with TakeInfo after the call under test and before the next one. The cases cover
 * the full graphics catalog, codes without a text, results that must pass through, a second
 * catalog, the length limit and the two ways of naming the source.
 */
#include "controls/error_reporting/report_error.h"

#include "imaging/kavro_error.h"
#include "platform/base/error_info.h"

#include <gtest/gtest.h>

#include <string>

using namespace controls;
using base::HRESULT;

namespace {

constexpr const char* kSource = "KavroImage.KavroImage.1";

// The error information ReportError left, taken so the next case starts clean.
base::ErrorInfo TakeInfo() {
    // Missing information is recorded as a failure, and an empty ErrorInfo is returned so the
    // caller's comparisons still run instead of reading an empty optional.
    std::optional<base::ErrorInfo> info = base::TakeThreadErrorInfo();
    EXPECT_TRUE(info.has_value());
    return info.value_or(base::ErrorInfo{});
}

} // namespace

TEST(ReportError, EveryCodeItsHresultAndText) {
    struct Row {
        int code;
        uint32_t hresult;
        const char* text;
    };
    // The low 16 bits of the HRESULT are the code itself: 0x3E8 is 1000 for the first row and
    // 0x3F9 is 1017 for the last.
    const Row rows[] = {
        {imaging::ErrOutOfMemory, 0x800403E8, "Kavro OCX Error.\nOut of memory."},
        {imaging::ErrFileNotFound, 0x800403E9, "Kavro OCX Error.\nFile not found."},
        {imaging::ErrInvalidDib, 0x800403EA, "Kavro OCX Error.\nInvalid DIB."},
        {imaging::ErrUndefinedGroup, 0x800403EB, "Kavro OCX Error.\nUndefined group."},
        {imaging::ErrUndefinedObject, 0x800403EC, "Kavro OCX Error.\nUndefined object."},
        {imaging::ErrIndexOutOfRange, 0x800403ED, "Kavro OCX Error.\nIndex out of range."},
        {imaging::ErrUnsupportedColorDepth, 0x800403EE, "Kavro OCX Error.\nUnsupported color depth."},
        {imaging::ErrRtfParse, 0x800403EF, "Kavro OCX Error.\nRTF parse error."},
        {imaging::ErrNoObjectLibrary, 0x800403F0, "Kavro OCX Error.\nNo object library."},
        {imaging::ErrReadingFile, 0x800403F1, "Kavro OCX Error.\nError reading file."},
        {imaging::ErrCommunicating, 0x800403F2, "Kavro OCX Error.\nError communicating with control."},
        {imaging::ErrInvalidBundle, 0x800403F3, "Kavro OCX Error.\nInvalid bundle file."},
        {imaging::ErrInvalidFrame, 0x800403F4, "Kavro OCX Error.\nInvalid frame number."},
        {imaging::ErrAsyncLoad, 0x800403F5, "Kavro OCX Error.\nAsynchronous load error."},
        {imaging::ErrInvalidUserId, 0x800403F6, "Kavro OCX Error.\nInvalid UserID."},
        {imaging::ErrInvalidLinkType, 0x800403F7, "Kavro OCX Error.\nInvalid LinkType."},
        {imaging::ErrFindNextWithoutFirst, 0x800403F8, "Kavro OCX Error.\nFindNext link without FindFirst."},
        {imaging::ErrBadParameter, 0x800403F9, "Kavro OCX Error.\nBad method parameter."},
    };
    // The codes run from 1000 to 1017 without a gap, which makes 18; a row lost in an edit stops
    // the test here.
    ASSERT_EQ(std::size(rows), 18u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(row.code, static_cast<int>(row.hresult - 0x80040000u));
        // The bare code and its HRESULT form report alike.
        for (HRESULT given : {static_cast<HRESULT>(row.code), base::Hr(row.hresult)}) {
            // Both forms leave equal information, so without clearing, the second pass could
            // succeed on what the first one left.
            base::ClearThreadErrorInfo();
            EXPECT_EQ(ReportError(KavroErrorCatalog(), kSource, given), base::Hr(row.hresult));
            base::ErrorInfo info = TakeInfo();
            EXPECT_EQ(info.description, row.text);
            EXPECT_EQ(info.source, kSource);
            EXPECT_EQ(info.helpFile, "Kavro200.hlp");
            EXPECT_EQ(info.helpContext, static_cast<uint32_t>(row.code));
            EXPECT_TRUE(info.interfaceId.IsNull());
        }
    }
}

TEST(ReportError, CodesWithoutATextAreUnknownErrors) {
    // 1018 is the first code past the catalog. CONNECT_E_NOCONNECTION is 0x80040200, code 512: in
    // HRESULT form a code below 1000 is still reported, while the bare number 999 passes through
    // in the next test.
    for (HRESULT given : {HRESULT{1018}, HRESULT{4000}, base::Hr(0x80040FFF), base::CONNECT_E_NOCONNECTION}) {
        SCOPED_TRACE(given);
        HRESULT result = ReportError(KavroErrorCatalog(), kSource, given);
        // Keeps the low word, so the bare 1018 and an HRESULT are handled alike: 1018 gives
        // 0x800403FA, and 0x80040FFF gives itself.
        uint32_t code = static_cast<uint32_t>(given) & 0xFFFF;
        EXPECT_EQ(result, base::Hr(0x80040000u + code));
        base::ErrorInfo info = TakeInfo();
        EXPECT_EQ(info.description, "Unknown Error");
        EXPECT_EQ(info.helpContext, code);
    }
}

TEST(ReportError, ForeignResultsPassThroughUntouched) {
    // The near misses matter here: 999 is just below the first code, 0x10000 does not fit 16 bits,
    // 0x000403E8 carries code 1000 without the failure bit, and 0x800703E8 carries it under the
    // Win32 facility.
    const HRESULT passThrough[] = {base::S_OK,
                                   base::S_FALSE,
                                   999,
                                   0x10000,
                                   0x000403E8,
                                   base::E_FAIL,
                                   base::E_OUTOFMEMORY,
                                   base::DISP_E_EXCEPTION,
                                   base::Hr(0x800703E8)};
    for (HRESULT given : passThrough) {
        SCOPED_TRACE(given);
        base::ErrorInfo earlier;
        earlier.description = "left by the loader";
        base::SetThreadErrorInfo(earlier);
        EXPECT_EQ(ReportError(KavroErrorCatalog(), kSource, given), given);
        // Whatever error information was there stays.
        EXPECT_EQ(TakeInfo().description, "left by the loader");
    }
}

TEST(ReportError, AnotherLibrarysCatalogAndHelpFile) {
    const ErrorString strings[] = {{4000, "Text error zero."}, {4009, "Text error nine."}};
    const ErrorCatalog catalog{strings, "KavroText.hlp"};
    // 4009 is 0xFA9, so the rule that forms the HRESULT does not depend on the catalog.
    EXPECT_EQ(ReportError(catalog, "KavroText.KavroText.1", 4009), base::Hr(0x80040FA9));
    base::ErrorInfo info = TakeInfo();
    EXPECT_EQ(info.description, "Text error nine.");
    EXPECT_EQ(info.helpFile, "KavroText.hlp");
    EXPECT_EQ(info.helpContext, 4009u);
    EXPECT_EQ(info.source, "KavroText.KavroText.1");
    // The graphics codes are not in this catalog.
    EXPECT_EQ(ReportError(catalog, "KavroText.KavroText.1", 1000), base::Hr(0x800403E8));
    EXPECT_EQ(TakeInfo().description, "Unknown Error");
}

TEST(ReportError, LongTextsAreCutAtTheLoadersLimit) {
    // The two-byte character fills bytes 1022 and 1023. A cut after 1023 bytes would leave its
    // first half alone, so 1022 bytes are expected.
    std::string longText(1500, 'x');
    longText[1022] = '\xC3'; // a two-byte character across the limit is dropped whole
    longText[1023] = '\xA9';
    const ErrorString strings[] = {{1234, longText}};
    const ErrorCatalog catalog{strings, "Kavro200.hlp"};
    (void)ReportError(catalog, kSource, 1234);
    EXPECT_EQ(TakeInfo().description, std::string(1022, 'x'));
    // A text of exactly 1022 bytes must come through whole. The view points into longText, which
    // has to outlive the catalog.
    const ErrorString exact[] = {{1234, std::string_view(longText).substr(0, 1022)}};
    (void)ReportError(ErrorCatalog{exact, ""}, kSource, 1234);
    EXPECT_EQ(TakeInfo().description.size(), 1022u);
}

TEST(ReportError, SourceFromTheClassIdentifier) {
    base::Guid classId = *base::Guid::Parse("{01234567-89AB-CDEF-0123-456789ABCDEF}");
    int lookups = 0;
    // Counts its calls, because the class is to be looked up only when there is an error to
    // report.
    ProgIdLookup lookup = [&](const base::Guid& asked) {
        ++lookups;
        EXPECT_EQ(asked, classId);
        return std::string("KavroBackdrop.KavroBackdrop.1");
    };
    EXPECT_EQ(ReportError(KavroErrorCatalog(), classId, lookup, 1005), base::Hr(0x800403ED));
    EXPECT_EQ(TakeInfo().source, "KavroBackdrop.KavroBackdrop.1");
    // Nothing to report, nothing looked up.
    EXPECT_EQ(ReportError(KavroErrorCatalog(), classId, lookup, base::S_FALSE), base::S_FALSE);
    EXPECT_EQ(lookups, 1);
}

TEST(ReportError, ReporterCarriesItsSource) {
    ErrorReporter reporter(KavroErrorCatalog(), "KavroLib.KavroLib.1");
    // 0x3F5 is 1013. The compiler may evaluate the two calls in either order; both leave the same
    // information, so the checks below hold either way.
    EXPECT_EQ(reporter.Report(base::Hr(0x800403F5)), reporter.Report(1013));
    base::ErrorInfo info = TakeInfo();
    EXPECT_EQ(info.source, "KavroLib.KavroLib.1");
    EXPECT_EQ(info.description, "Kavro OCX Error.\nAsynchronous load error.");
}
