/*
 * Ties the text control's error codes to their messages and help file in one constant catalog,
 * which error reporting gets by reference.
 */
#include "hypertext/control/kavro_text_errors.h"

namespace hypertext {
namespace {

// Codes are matched by value, so order is free. 4000 and 30001 share one text, and only the code
// tells them apart. A new code needs a row here or it reads "Unknown Error".
constexpr controls::ErrorString kKavroTextErrorStrings[] = {
    {kErrInvalidIndex, "Invalid Current Index"},
    {kErrNoLinks, "No links"},
    {kErrNextLinkWithoutFirst, "GetNextLink with GetFirstLink"},
    {kErrNoMoreLinks, "No more links"},
    {kErrRtfParse, "RTF parse error"},
    {kErrInvalidLinkType, "Invalid LinkType"},
    {kErrInvalidInteractiveMode, "Invalid InteractiveMode"},
    {kErrTextNotFormatted, "Text not formatted"},
    {kErrOutOfMemory, "Out of memory"},
    {kErrInvalidBundle, "Invalid bundle file"},
    {kErrFileNotLoaded, "File could not be loaded"},
    {kErrInvalidArrayIndex, "Invalid array index"},
    {kErrInvalidRtfHandle, "Invalid RTF Handle"},
    {kErrInvalidHandle, "Invalid Handle"},
    {kErrInvalidBackStyle, "Invalid BackStyle"},
    {kErrInvalidFontScale, "Invalid FontScale"},
    {kErrInvalidCurrentIndex, "Invalid Current Index"},
};

constexpr controls::ErrorCatalog kKavroTextErrorCatalog{kKavroTextErrorStrings, kKavroTextHelpFile};

} // namespace

const controls::ErrorCatalog& KavroTextErrorCatalog() {
    return kKavroTextErrorCatalog;
}

} // namespace hypertext
