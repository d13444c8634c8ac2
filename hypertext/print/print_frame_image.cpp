#include "hypertext/print/print_frame_image.h"

#include "imaging/surfaces/section_header.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"

#include <cstring>

namespace hypertext {
namespace {

// The colour of the pixels the screen leaves out: the entry's key as a pixel of the image's own
// format (the palette index nearest to the key colour at 8 bits, the key in 5 or 6 bits a
// channel at 16), read back as the page reads the section. The section's first pixel holds it
// only until the frame's rows are copied in.
gdi::ColorRef KeyColourOnPaper(const imaging::Surface& entry, imaging::NewSection& section) {
    uint8_t* first = imaging::DibRow(entry.header, section.bits, 0);
    switch (imaging::DibDepth(entry.header)) {
    case 8:
        first[0] = static_cast<uint8_t>(entry.keyIndex);
        break;
    case 16:
        first[0] = static_cast<uint8_t>(entry.keyPixel16);
        first[1] = static_cast<uint8_t>(entry.keyPixel16 >> 8);
        break;
    default:
        return entry.keyColor;
    }
    return gdi::GetPixel(section.dc, 0, 0);
}

} // namespace

void PrintFrameImage(EngineSurfaces& surfaces, int32_t frame, gdi::HDC dc, const RectXYWH& destination,
                     PrinterAccess& printer) {
    const imaging::Surface* entry = surfaces.FrameEntry(frame);
    if (!entry)
        return;
    if (entry->style != imaging::kStyleKeyed) {
        surfaces.StretchFrame(frame, dc, destination);
        return;
    }
    // The keyed stretch reads its pixels from a context, and a frame is kept without one: a
    // section of the frame's format takes a copy of its rows for the call. A frame too large for
    // that is left off the page; the job goes on.
    base::Result<imaging::NewSection> made = imaging::CreateSection(entry->header);
    if (!made)
        return;
    imaging::NewSection section = *made;
    section.oldBitmap = gdi::SelectObject(section.dc, section.bitmap);
    gdi::ColorRef key = KeyColourOnPaper(*entry, section);
    int32_t width = imaging::DibWidth(entry->header);
    int32_t height = imaging::DibHeight(entry->header);
    std::memcpy(section.bits, entry->bits,
                imaging::DibRowStride(entry->header) * static_cast<uint64_t>(height));
    printer.TransparentStretchBlt(dc, destination, section.dc, RectXYWH{0, 0, width, height}, key);
    imaging::DeleteSection(section);
}

} // namespace hypertext
