/*
 * Keeps a table of surfaces, one of them current, and settles for each image whether the set frees
 * it or merely forgets it. Attaching stores handles and an ownership value in the current entry;
 * OwnsImage later weighs that value with freeFrames. Entries can share handles, so releasing an
 * owned image also clears the matching handles elsewhere in the table. The attach calls finish by
 * deriving the key colour again, because its pixel value and index depend on the new image. There
 * is no current entry until InitSurfaceSet or SetSurfaceCount has made some.
 */
#include "imaging/surfaces/surface_set.h"

#include "imaging/conversion/colour_tools.h"
#include "imaging/frames/global_ptr.h"
#include "imaging/frames/riff_palette.h"
#include "imaging/kavro_error.h"
#include "platform/gdi/gdi.h"

#include <array>
#include <new>

namespace imaging {

SurfaceSet::~SurfaceSet() {
    ReleaseSurfaceSet();
}

void SurfaceSet::ResetEntry(Surface& entry) {
    entry = Surface{};
}

base::Result<void> SurfaceSet::InitSurfaceSet(int32_t count) {
    // Must run before freeFrames is set back to true: frames kept under a false setting are left
    // alone here, but would be freed after the reset.
    ReleaseSurfaceSet();
    wipeSpeed = 0;
    stretchMode = kStretchAntiAlias;
    lastStep = 0;
    now = 0;
    freeFrames = true;
    dither = true;
    // By now the set is empty and its settings are at their defaults, so a refused count still has
    // those effects.
    if (count < 0 || count > kMaxSurfaceCount)
        return base::Failure{ErrBadParameter};
    try {
        m_entries.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return base::Failure{ErrOutOfMemory};
    }
    m_currentIndex = 0;
    return {};
}

void SurfaceSet::ReleaseSurfaceSet() {
    for (int32_t index = 0; index < Count(); ++index) {
        // FreeSurface works on the current entry, so the index walks along with the loop.
        m_currentIndex = index;
        FreeSurface();
    }
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_currentIndex = 0;
    // A reference obtained from IndexHeader ends here; the next call builds a new header.
    m_indexHeader.reset();
}

base::Result<void> SurfaceSet::SetSurfaceCount(int32_t count) {
    if (count < 0 || count > kMaxSurfaceCount)
        return base::Failure{ErrBadParameter};
    // The new table is had before anything is released, so a failure changes nothing.
    std::vector<Surface> table;
    try {
        table.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return base::Failure{ErrOutOfMemory};
    }
    // Shrinking from 5 entries to 3 releases entries 3 and 4. This comes before the copy so that
    // views of their images are cleared in the entries that stay.
    for (int32_t index = count; index < Count(); ++index) {
        m_currentIndex = index;
        FreeSurface();
    }
    // A Surface is plain handles and pointers with no destructor, so the copy takes over the
    // images and the old table can go without freeing them.
    for (int32_t index = 0; index < count && index < Count(); ++index)
        table[index] = m_entries[index];
    // Pointers taken earlier from Current or Entry refer to the old table and must not be used
    // after this call.
    m_entries.swap(table);
    m_currentIndex = 0;
    return {};
}

base::Result<void> SurfaceSet::SelectSurface(int32_t index) {
    if (m_entries.empty())
        return {};
    if (index < 0 || index >= Count())
        return base::Failure{ErrIndexOutOfRange};
    m_currentIndex = index;
    return {};
}

bool SurfaceSet::OwnsImage(const Surface& entry) const {
    return entry.ownership == kOwnedSection || (entry.ownership == kOwnedFrame && freeFrames);
}

// A null field in gone matches nothing, so a caller limits what is forgotten by leaving fields
// null: a surface with just a palette clears just that palette.
void SurfaceSet::ForgetInOtherEntries(const Surface& gone, const Surface* except) {
    for (Surface& other : m_entries) {
        if (&other == except)
            continue;
        if (gone.dc && other.dc == gone.dc)
            other.dc = gdi::HDC();
        if (gone.palette && other.palette == gone.palette)
            other.palette = gdi::HPALETTE();
        if (gone.header && other.header == gone.header)
            other.header = nullptr;
        if (gone.bits && other.bits == gone.bits)
            other.bits = nullptr;
    }
}

void SurfaceSet::ReleaseEntryImage(Surface& entry, KeepPalette keepPalette) {
    // The copy keeps the old values for the comparison in ForgetInOtherEntries, after the objects
    // themselves are gone. With the palette kept, its null here protects it from both the deletion
    // and the clearing.
    Surface gone = entry;
    if (keepPalette == KeepPalette::Yes)
        gone.palette = gdi::HPALETTE();
    if (entry.dc) {
        // The section has to be deselected before it can be deleted, and the context goes last.
        if (entry.oldBitmap)
            gdi::SelectObject(entry.dc, entry.oldBitmap);
        if (entry.bitmap)
            gdi::DeleteObject(entry.bitmap);
        gdi::DeleteDC(entry.dc);
    }
    FreeGlobalPtr(entry.header);
    if (gone.palette)
        gdi::DeleteObject(gone.palette);
    ForgetInOtherEntries(gone, &entry);
    entry.dc = gdi::HDC();
    entry.bitmap = gdi::HBITMAP();
    entry.oldBitmap = gdi::HBITMAP();
    entry.header = nullptr;
    entry.bits = nullptr;
    if (keepPalette == KeepPalette::No)
        entry.palette = gdi::HPALETTE();
}

void SurfaceSet::DropEntryImage(Surface& entry) {
    if (OwnsImage(entry)) {
        ReleaseEntryImage(entry, KeepPalette::Yes);
        return;
    }
    entry.dc = gdi::HDC();
    entry.bitmap = gdi::HBITMAP();
    entry.oldBitmap = gdi::HBITMAP();
    entry.header = nullptr;
    entry.bits = nullptr;
}

void SurfaceSet::ReplaceEntryFrame(Surface& entry, GlobalPtr<PackedDib> frame) {
    // Has to come before ownership changes, because the old value decides whether the old image is
    // freed.
    DropEntryImage(entry);
    entry.header = frame.release(); // the entry owns it from here
    entry.bits = DibBits(entry.header);
    entry.ownership = kOwnedFrame;
}

void SurfaceSet::FreeSurface() {
    Surface* entry = Current();
    if (!entry)
        return;
    // Only an entry that frees something may clear the others: a borrowed entry, or a frame
    // kept while freeFrames is off, shares its picture with the real owner, which keeps it.
    if (OwnsImage(*entry))
        ReleaseEntryImage(*entry, KeepPalette::No);
    // Clears entries that own nothing as well. Key colour, style, origin and transition are left,
    // so they carry over to the next image.
    entry->dc = gdi::HDC();
    entry->bitmap = gdi::HBITMAP();
    entry->oldBitmap = gdi::HBITMAP();
    entry->header = nullptr;
    entry->bits = nullptr;
    entry->palette = gdi::HPALETTE();
}

base::Result<void> SurfaceSet::AttachSurface(gdi::HDC dc, PackedDib* header, uint8_t* bits,
                                             gdi::HPALETTE palette) {
    Surface* entry = Current();
    if (!entry || !dc || !header || !bits)
        return base::Failure{ErrBadParameter};
    // An image the entry owns must be let go with FreeSurface beforehand, since its handles are
    // overwritten here.
    entry->dc = dc;
    entry->bitmap = gdi::HBITMAP();
    entry->oldBitmap = gdi::HBITMAP();
    entry->header = header;
    entry->bits = bits;
    entry->palette = palette;
    // As a borrowed entry it fails OwnsImage, so a later FreeSurface forgets these handles without
    // deleting them.
    entry->ownership = kBorrowed;
    SetSurfaceKeyColor(entry->keyColor);
    return {};
}

FrameHandover SurfaceSet::AttachFrameDib(GlobalPtr<PackedDib> frame, gdi::HPALETTE palette) {
    if ((!frame && !palette) || !Current())
        return FrameHandover::Refused(base::Failure{ErrBadParameter}, std::move(frame));
    // With a palette alone this is null, and AttachImage then keeps the entry's present image.
    PackedDib* owned = frame.release(); // the entry owns it from here
    AttachImage(owned, palette, kOwnedFrame);
    return {};
}

base::Result<void> SurfaceSet::AttachFrameDib(BorrowedFrame frame, gdi::HPALETTE palette) {
    if ((!frame.frame && !palette) || !Current())
        return base::Failure{ErrBadParameter};
    AttachImage(frame.frame, palette, kBorrowed);
    return {};
}

void SurfaceSet::AttachImage(PackedDib* frame, gdi::HPALETTE palette, int32_t ownership) {
    Surface* entry = Current();
    if (frame) {
        // This also clears the old palette, so the replacement step below finds one to delete when
        // a palette comes without a frame. Neither the frame nor the palette passed in may be one
        // that this release frees.
        FreeSurface();
        entry->header = frame;
        entry->bits = DibBits(frame);
        entry->ownership = ownership;
    }
    if (palette) {
        // The previous palette goes only when it is the entry's own: a borrowed entry's palette
        // belongs to the entry it came from.
        if (entry->palette && entry->palette != palette && OwnsImage(*entry)) {
            // Carries the palette alone, so other entries lose that handle but keep their images.
            Surface gone;
            gone.palette = entry->palette;
            gdi::DeleteObject(entry->palette);
            ForgetInOtherEntries(gone, entry);
        }
        entry->palette = palette;
        // The table is rewritten when all 256 colours can be read; a smaller palette leaves it as
        // it was. The colours go into the frame's own block, so the owner of a borrowed frame sees
        // them too.
        if (entry->header && entry->header->bmiHeader.biBitCount == 8 && gdi::GetObject(palette) >= 256) {
            std::array<base::PaletteEntry, 256> colours{};
            if (gdi::GetPaletteEntries(palette, 0, colours) == 256)
                PaletteToColorTable(entry->header, colours);
        }
    }
    // Runs after the table has its new colours, since the nearest index is searched for among
    // them.
    SetSurfaceKeyColor(entry->keyColor);
}

void SurfaceSet::SetSurfaceOrigin(int32_t x, int32_t y) {
    if (Surface* entry = Current()) {
        entry->originX = x;
        entry->originY = y;
    }
}

void SurfaceSet::SetSurfaceTransition(int32_t type) {
    if (Surface* entry = Current())
        entry->transition = type;
}

void SurfaceSet::SetSurfaceStyle(int32_t style) {
    if (Surface* entry = Current())
        entry->style = style;
}

void SurfaceSet::SetSurfaceKeyColor(base::ColorRef colour) {
    Surface* entry = Current();
    if (!entry)
        return;
    // Stored even without an image, so that attaching one later can derive from it. A 24-bit image
    // needs neither derived value.
    entry->keyColor = colour;
    if (!entry->header)
        return;
    int depth = entry->header->bmiHeader.biBitCount;
    if (depth == 16)
        entry->keyPixel16 = ColorTo16Bit(colour, entry->header);
    else if (depth == 8)
        entry->keyIndex = NearestPaletteIndex(entry->header, colour);
}

bool SurfaceSet::GetSurfaceSize(int32_t* width, int32_t* height) const {
    const Surface* entry = Current();
    int32_t w = 0, h = 0;
    bool result = false;
    if (entry && entry->header) {
        w = entry->header->bmiHeader.biWidth;
        // Widened so that negating the lowest 32-bit height cannot overflow; a top-down -480 is
        // reported as 480.
        int64_t rows = entry->header->bmiHeader.biHeight;
        h = static_cast<int32_t>(rows < 0 ? -rows : rows);
        result = true;
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return result;
}

Surface SurfaceSet::GetSurfaceEntry(Surface* copy) const {
    Surface result;
    const Surface* entry = Current();
    if (entry && entry->header) {
        // The copy shares the entry's handles and does not own them, so they hold until the entry
        // is released.
        result = *entry;
    } else {
        // A new Surface starts with SRCCOPY and the opaque style, which are cleared so that an
        // entry without an image reads as zeros.
        result.rasterOp = 0;
        result.style = 0;
    }
    if (copy)
        *copy = result;
    return result;
}

gdi::BitmapInfo& SurfaceSet::IndexHeader() {
    if (!m_indexHeader) {
        m_indexHeader = std::make_unique<gdi::BitmapInfo>();
        // Each slot names the palette entry of the same number, so a pixel of 7 is drawn with
        // entry 7 of the selected palette.
        for (int index = 0; index < 256; ++index)
            m_indexHeader->SetPaletteIndex(index, static_cast<uint16_t>(index));
    }
    return *m_indexHeader;
}

DisplayFormat ProbeDisplayFormat() {
    // Fetched once, so depth and masks come from the same description.
    auto display = base::CurrentDisplay();
    DisplayFormat format;
    format.depth = static_cast<int16_t>(display->bitsPerPixel);
    format.compression = 0;
    // A depth of 15 matches neither branch and keeps zero masks; CreateSurfaceFromDib raises it to
    // 16 without bit fields, where the masks are not stored.
    if (display->bitsPerPixel == 16) {
        if (display->is565) {
            format.compression = kBiBitFields;
            format.redMask = 0xF800;
            format.greenMask = 0x07E0;
        } else {
            format.redMask = 0x7C00;
            format.greenMask = 0x03E0;
        }
        format.blueMask = 0x001F;
    } else if (display->bitsPerPixel > 16) {
        format.redMask = 0xFF0000;
        format.greenMask = 0x00FF00;
        format.blueMask = 0x0000FF;
    }
    return format;
}

} // namespace imaging
