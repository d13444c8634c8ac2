/*
 * Holds the graphics library's error texts in a constant table and finds one by its code.
 * ReportError asks the catalog for a text and falls back to a generic one when the lookup comes
 * back empty.
 */
#include "controls/error_reporting/error_catalog.h"

#include "imaging/kavro_error.h"

namespace controls {
namespace {

using namespace imaging;

// The texts are views of string literals, so they stay valid for the whole run and need no
// allocation.
constexpr ErrorString kKavroErrorStrings[] = {
    {ErrOutOfMemory, "Kavro OCX Error.\nOut of memory."},
    {ErrFileNotFound, "Kavro OCX Error.\nFile not found."},
    {ErrInvalidDib, "Kavro OCX Error.\nInvalid DIB."},
    {ErrUndefinedGroup, "Kavro OCX Error.\nUndefined group."},
    {ErrUndefinedObject, "Kavro OCX Error.\nUndefined object."},
    {ErrIndexOutOfRange, "Kavro OCX Error.\nIndex out of range."},
    {ErrUnsupportedColorDepth, "Kavro OCX Error.\nUnsupported color depth."},
    {ErrRtfParse, "Kavro OCX Error.\nRTF parse error."},
    {ErrNoObjectLibrary, "Kavro OCX Error.\nNo object library."},
    {ErrReadingFile, "Kavro OCX Error.\nError reading file."},
    {ErrCommunicating, "Kavro OCX Error.\nError communicating with control."},
    {ErrInvalidBundle, "Kavro OCX Error.\nInvalid bundle file."},
    {ErrInvalidFrame, "Kavro OCX Error.\nInvalid frame number."},
    {ErrAsyncLoad, "Kavro OCX Error.\nAsynchronous load error."},
    {ErrInvalidUserId, "Kavro OCX Error.\nInvalid UserID."},
    {ErrInvalidLinkType, "Kavro OCX Error.\nInvalid LinkType."},
    {ErrFindNextWithoutFirst, "Kavro OCX Error.\nFindNext link without FindFirst."},
    {ErrBadParameter, "Kavro OCX Error.\nBad method parameter."},
};

constexpr ErrorCatalog kKavroErrorCatalog{kKavroErrorStrings, "Kavro200.hlp"};

} // namespace

// A linear scan, so the rows may stand in any order; if a code appeared twice, the first row would
// win.
std::optional<std::string_view> ErrorCatalog::Text(int code) const {
    for (const ErrorString& entry : strings) {
        if (entry.code == code)
            return entry.text;
    }
    return std::nullopt;
}

// The catalog has static storage, so an ErrorReporter can keep a bare pointer to it.
const ErrorCatalog& KavroErrorCatalog() {
    return kKavroErrorCatalog;
}

} // namespace controls
