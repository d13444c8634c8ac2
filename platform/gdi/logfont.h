#pragma once
// LOGFONT: the description a font is created from. A negative height is the em size in pixels,
// a positive one the cell height (ascent plus descent), 0 the default size.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/gdi/gdi_types.h"

namespace gdi {

struct LogFont {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = FW_NORMAL;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = ANSI_CHARSET;
    uint8_t lfOutPrecision = OUT_DEFAULT_PRECIS;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = DEFAULT_QUALITY;
    uint8_t lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    char lfFaceName[kFaceNameSize] = {};

    // Copies at most 31 characters and terminates.
    void SetFaceName(std::string_view name) {
        size_t length = std::min(name.size(), static_cast<size_t>(kFaceNameSize - 1));
        std::memset(lfFaceName, 0, sizeof lfFaceName);
        std::memcpy(lfFaceName, name.data(), length);
    }
    std::string FaceName() const { return std::string(lfFaceName, strnlen(lfFaceName, kFaceNameSize)); }
};

} // namespace gdi
