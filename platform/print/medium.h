#pragma once
// Medium: the sheet a printer prints on and the part of it the printer can reach, in the device
// pixels of the printer (600 per inch). A printer context's pixel (0, 0) is the top-left of the
// printable area, which lies printableLeft, printableTop pixels into the sheet.

#include <cstdint>

#include "platform/gdi/device.h"

namespace print {

constexpr int32_t kPrinterDotsPerInch = 600;

struct Medium {
    int32_t sheetWidth = 0;
    int32_t sheetHeight = 0;
    int32_t printableLeft = 0;
    int32_t printableTop = 0;
    int32_t printableWidth = 0;
    int32_t printableHeight = 0;
    friend bool operator==(const Medium&, const Medium&) = default;
};

// Margins and sizes as print servers give them: hundredths of a millimetre.
struct MediumInHundredthsOfMm {
    int32_t width = 0;
    int32_t length = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Rounded to whole printer pixels. A size that is no sheet is taken as A4, and margins that
// leave no printable area are dropped, so a printer always has somewhere to draw.
Medium MediumFromHundredthsOfMm(const MediumInHundredthsOfMm& size);

// A4 without margins: the sheet of a PDF file, and of a printer that does not say.
Medium A4Medium();

// The device capabilities of a printer context on this medium.
gdi::DeviceCaps PrinterCaps(const Medium& medium);

} // namespace print
