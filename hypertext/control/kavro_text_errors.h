#pragma once
// The text control's error codes (KavroTextError) and their texts: the hypertext library's string
// table and its help file, given to the same reporting the graphics controls use. Codes of the
// graphics library's range (1000 out of memory, 1002 invalid DIB, the loader's) are raised in the
// same form; this table holds no text for them, so they read "Unknown Error".

#include "controls/error_reporting/error_catalog.h"

#include <cstdint>

namespace hypertext {

enum KavroTextError : int32_t {
    kErrInvalidIndex = 4000,
    kErrNoLinks = 4001,
    kErrNextLinkWithoutFirst = 4002,
    kErrNoMoreLinks = 4003,
    kErrRtfParse = 4004,
    kErrInvalidLinkType = 4005,
    kErrInvalidInteractiveMode = 4006,
    kErrTextNotFormatted = 4007,
    kErrOutOfMemory = 4008,
    kErrInvalidBundle = 4009,
    kErrFileNotLoaded = 4010,
    kErrInvalidArrayIndex = 4011,
    kErrInvalidRtfHandle = 4012,
    kErrInvalidHandle = 4013,
    kErrInvalidBackStyle = 4014,
    kErrInvalidFontScale = 4015,
    // CurrentIndex's own error, raised as 0x80047531.
    kErrInvalidCurrentIndex = 30001,
};

constexpr std::string_view kKavroTextHelpFile = "KavroText.hlp";

const controls::ErrorCatalog& KavroTextErrorCatalog();

} // namespace hypertext
