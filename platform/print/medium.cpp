/*
 * Turns a sheet size and margins in hundredths of a millimetre into whole printer pixels and
 * reports them as device capabilities. Sheet and margins are rounded one by one and the printable
 * extent is subtracted from them afterwards, so margins and printable area add up to the sheet
 * exactly. PrinterCaps then copies the finished Medium without checking it again.
 */
#include "platform/print/medium.h"

#include <cmath>

namespace print {
namespace {

int32_t PixelsOf(int32_t hundredthsOfMm) {
    // 2540 hundredths of a millimetre to the inch.
    return static_cast<int32_t>(
        std::lround(static_cast<double>(hundredthsOfMm) * kPrinterDotsPerInch / 2540.0));
}

constexpr MediumInHundredthsOfMm kA4{21000, 29700, 0, 0, 0, 0};

} // namespace

Medium MediumFromHundredthsOfMm(const MediumInHundredthsOfMm& given) {
    // A size that is no sheet at all (or one beyond ten metres) is taken as A4.
    bool sheet = given.width > 0 && given.length > 0 && given.width <= 1000000 && given.length <= 1000000;
    // The replacement brings its own zero margins, so margins given with an unusable size go too.
    const MediumInHundredthsOfMm& size = sheet ? given : kA4;
    Medium medium;
    medium.sheetWidth = PixelsOf(size.width);
    medium.sheetHeight = PixelsOf(size.length);
    int32_t left = PixelsOf(size.left);
    int32_t top = PixelsOf(size.top);
    int32_t right = PixelsOf(size.right);
    int32_t bottom = PixelsOf(size.bottom);
    // Tested in pixels, after rounding: on a sheet 4961 wide, margins of 2480 and 2481 leave
    // nothing, so all four are dropped, even when only one axis is at fault.
    if (left < 0 || top < 0 || right < 0 || bottom < 0 || left + right >= medium.sheetWidth ||
        top + bottom >= medium.sheetHeight)
        left = top = right = bottom = 0;
    medium.printableLeft = left;
    medium.printableTop = top;
    medium.printableWidth = medium.sheetWidth - left - right;
    medium.printableHeight = medium.sheetHeight - top - bottom;
    return medium;
}

Medium A4Medium() {
    return MediumFromHundredthsOfMm(kA4);
}

gdi::DeviceCaps PrinterCaps(const Medium& medium) {
    gdi::DeviceCaps caps;
    caps.technology = gdi::DT_RASPRINTER;
    caps.bitsPerPixel = 24;
    caps.paletteDevice = false;
    caps.dpiX = kPrinterDotsPerInch;
    caps.dpiY = kPrinterDotsPerInch;
    caps.width = medium.printableWidth;
    caps.height = medium.printableHeight;
    caps.physicalWidth = medium.sheetWidth;
    caps.physicalHeight = medium.sheetHeight;
    caps.physicalOffsetX = medium.printableLeft;
    caps.physicalOffsetY = medium.printableTop;
    return caps;
}

} // namespace print
