// ResizeSurface: resampling of the current entry. Every path builds the new image completely
// before anything of the old one is released, so a failure leaves the entry as it was.

#include "imaging/blits/surface_ops.h"
#include "imaging/conversion/dib_access.h"
#include "imaging/frames/global_ptr.h"
#include "imaging/kavro_error.h"
#include "imaging/surfaces/section_header.h"
#include "platform/codec/smooth_resize.h"
#include "platform/gdi/gdi.h"

#include <cstring>

namespace imaging {
namespace {

// A section header block shaped like the image but of the given size; at 8 bits with the image's
// colour table.
base::Result<GlobalPtr<PackedDib>> SizedSectionHeader(const PackedDib* image, int32_t width, int32_t height) {
    // The model is a copy, so the entry's own header stays as it is. Compression and masks come
    // from the image, which keeps the layout of 16-bit pixels.
    BitmapInfoHeader model = image->bmiHeader;
    model.biWidth = width;
    model.biHeight = height;
    base::Result<GlobalPtr<PackedDib>> header =
        NewSectionHeader(model, DibDepth(image), image->bmiHeader.biCompression, MasksOf(image));
    // The 8-bit pixels are indices and mean nothing without their table. Testing header first
    // keeps a failed allocation from being written through.
    if (header && DibDepth(image) == 8)
        std::memcpy(DibColorTable(header->get()), DibColorTable(image), kColorTableSize);
    return header;
}

// A section and its header block, released together unless handed on.
struct BuiltSection {
    GlobalPtr<PackedDib> header;
    NewSection section;
    BuiltSection() = default;
    BuiltSection(const BuiltSection&) = delete;
    BuiltSection& operator=(const BuiltSection&) = delete;
    // The body runs before the members are destroyed, so the section goes first and its header
    // block after it. A null dc marks a section that was not made or was handed on, and then
    // nothing is deleted.
    ~BuiltSection() {
        if (section.dc)
            DeleteSection(section);
    }
};

// Fills built step by step, so after a failure the caller's BuiltSection still releases what was
// stored before it. Both causes are reported as out of memory.
base::Result<void> BuildSection(const PackedDib* image, int32_t width, int32_t height, BuiltSection& built) {
    base::Result<GlobalPtr<PackedDib>> header = SizedSectionHeader(image, width, height);
    if (!header)
        return base::Failure{ErrOutOfMemory};
    built.header = std::move(header).Value();
    base::Result<NewSection> section = CreateSection(built.header.get());
    if (!section)
        return base::Failure{ErrOutOfMemory};
    built.section = section.Value();
    // The context draws on the bitmap only once it is selected. The displaced bitmap is kept
    // because GDI needs it put back before the section's own bitmap can be deleted.
    built.section.oldBitmap = gdi::SelectObject(built.section.dc, built.section.bitmap);
    return {};
}

void StretchBetween(gdi::HDC destination, int32_t width, int32_t height, gdi::HDC source, int32_t sourceWidth,
                    int32_t sourceHeight, gdi::HPALETTE palette) {
    // Both contexts get the same palette, so colours are matched alike on both sides.
    if (palette) {
        gdi::SelectPalette(source, palette, true);
        gdi::SelectPalette(destination, palette, true);
    }
    // COLORONCOLOR drops or repeats whole pixels and blends none, so no colours arise that the
    // source did not have.
    gdi::SetStretchBltMode(destination, gdi::COLORONCOLOR);
    gdi::StretchBlt(destination, 0, 0, width, height, source, 0, 0, sourceWidth, sourceHeight, gdi::SRCCOPY);
}

base::Result<void> ResizeSection(SurfaceSet& set, Surface& entry, int32_t width, int32_t height) {
    PackedDib* image = entry.header;
    BuiltSection built;
    if (base::Result<void> made = BuildSection(image, width, height, built); !made)
        return made;
    // ResizeSmooth goes straight from the entry's bits to the new section's memory. Other depths
    // and modes go through GDI, between the two contexts.
    if (DibDepth(image) == 24 && set.stretchMode == kStretchAntiAlias) {
        base::Result<void> resized = codec::ResizeSmooth(
            ViewOf(image, entry.bits), MutableViewOf(built.header.get(), built.section.bits));
        if (!resized)
            return base::Failure{ErrOutOfMemory};
    } else {
        StretchBetween(built.section.dc, width, height, entry.dc, DibWidth(image), DibHeight(image),
                       entry.palette);
    }
    // No step after this one can fail. image still points at the old header, so it is not used
    // past this call.
    set.DropEntryImage(entry);
    entry.dc = built.section.dc;
    entry.bitmap = built.section.bitmap;
    entry.oldBitmap = built.section.oldBitmap;
    entry.bits = built.section.bits;
    entry.header = built.header.release();
    entry.ownership = kOwnedSection;
    // The entry now holds the context and bitmap. Emptying the section keeps the destructor of
    // built from deleting them.
    built.section = NewSection{};
    return {};
}

base::Result<void> ResizeFrame(SurfaceSet& set, Surface& entry, int32_t width, int32_t height) {
    PackedDib* image = entry.header;
    int depth = DibDepth(image);
    base::Result<GlobalPtr<PackedDib>> made =
        NewFrameLike(image, width, height, depth, image->bmiHeader.biCompression, MasksOf(image));
    if (!made)
        return base::Failure{ErrOutOfMemory};
    GlobalPtr<PackedDib> frame = std::move(made).Value();
    if (depth == 24 && set.stretchMode == kStretchAntiAlias) {
        base::Result<void> resized =
            codec::ResizeSmooth(ViewOf(image, entry.bits), MutableViewOf(frame.get(), DibBits(frame.get())));
        if (!resized)
            return base::Failure{ErrOutOfMemory};
    } else {
        // Through two sections at the frame's own depth: one holding the frame, one of the new
        // size that it is stretched into.
        BuiltSection original;
        // Both sections are released at the end of this block, on failure too; only frame outlives
        // it.
        BuiltSection stretched;
        if (!BuildSection(image, DibWidth(image), DibHeight(image), original) ||
            !BuildSection(image, width, height, stretched))
            return base::Failure{ErrOutOfMemory};
        // Copied row by row through DibRow because the section's biHeight is positive while the
        // frame may be stored in the other row order. Equal width and depth make the rows equally
        // long.
        for (int32_t y = 0; y < DibHeight(image); ++y)
            std::memcpy(DibRow(original.header.get(), original.section.bits, y), DibRow(image, entry.bits, y),
                        static_cast<size_t>(DibRowStride(image)));
        StretchBetween(stretched.section.dc, width, height, original.section.dc, DibWidth(image),
                       DibHeight(image), entry.palette);
        // The stretched section has the frame's width and depth, so all rows go over in one copy.
        // The product is taken in 64 bits, since stride times height can exceed 32.
        std::memcpy(DibBits(frame.get()), stretched.section.bits,
                    static_cast<size_t>(DibRowStride(frame.get()) * static_cast<uint64_t>(height)));
    }
    // The entry takes the frame only here, after the steps that can fail.
    set.ReplaceEntryFrame(entry, std::move(frame));
    return {};
}

} // namespace

base::Result<void> ResizeSurface(SurfaceSet& set, int32_t width, int32_t height) {
    Surface* entry = set.Current();
    if (!HasImage(entry) || width <= 0 || height <= 0)
        return {};
    // Tested before the depth, so an image of an unsupported depth still succeeds when its size
    // need not change.
    if (DibWidth(entry->header) == width && DibHeight(entry->header) == height)
        return {};
    int depth = DibDepth(entry->header);
    if (depth != 8 && depth != 16 && depth != 24)
        return base::Failure{ErrUnsupportedColorDepth};
    // An entry with a context gets a section again, one without gets a frame.
    return entry->dc ? ResizeSection(set, *entry, width, height) : ResizeFrame(set, *entry, width, height);
}

} // namespace imaging
