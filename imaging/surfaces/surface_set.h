#pragma once
// SurfaceSet: the small array of off-screen surfaces that every drawing engine of the controls
// keeps its pictures in, one of them current at a time. An entry is empty, a DIB section at the
// display's depth with a memory device context (owned), a frame kept as it arrived (owned, or
// borrowed from another entry), or a borrowed view of another object's surface. The set frees
// what it owns and never what it borrowed.
//
// A set belongs to one engine and is used on the thread of that engine's control.

#include "imaging/frames/packed_dib.h"
#include "platform/base/display.h"
#include "platform/base/handover.h"
#include "platform/gdi/dib_header.h"
#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace imaging {

enum SurfaceOwnership : int32_t {
    kBorrowed = 0,     // never freed by the set
    kOwnedSection = 1, // a DIB section, its context, header block and palette
    kOwnedFrame = 2,   // a frame block (freed while freeFrames is on)
};

enum SurfaceStyle : int32_t {
    kStyleKeyed = 1,
    kStyleOpaque = 2,
    // For CopySurface: the current entry's own style.
    kStyleOfEntry = 100,
};

enum StretchStyle : int32_t { kStretchStandard = 0, kStretchAntiAlias = 1 };

// A frame an entry shows without owning it (one that another entry or object keeps).
struct BorrowedFrame {
    PackedDib* frame = nullptr;
};

// What AttachFrameDib answers for a frame it is given: taken, or refused with the frame back.
using FrameHandover = base::Handover<GlobalPtr<PackedDib>>;

constexpr int32_t kMaxSurfaceCount = 963;

// One entry; fields in the order the engine has always kept them.
struct Surface {
    // The memory context with the section selected, or a borrowed context; none for a frame.
    gdi::HDC dc;
    // The DIB section when the entry owns one.
    gdi::HBITMAP bitmap;
    // The first pixel row in memory.
    uint8_t* bits = nullptr;
    // The image's header (and colour table or masks). For a section a block of its own: the
    // 40-byte header and the 1024-byte table at 8 bits, or the header and 12 bytes of masks.
    PackedDib* header = nullptr;
    // The entry's palette (8-bit sections; frames given a palette).
    gdi::HPALETTE palette;
    // The bitmap that was selected in dc before the section; put back on release.
    gdi::HBITMAP oldBitmap;
    // How an entry without a context is drawn.
    uint32_t rasterOp = gdi::SRCCOPY;
    base::ColorRef keyColor = 0;
    // keyColor as a pixel of a 16-bit image's format, and the palette index nearest to it in an
    // 8-bit image.
    uint32_t keyPixel16 = 0;
    int32_t keyIndex = 0;
    int32_t style = kStyleOpaque;
    int32_t ownership = kBorrowed;
    // Where in the image drawing and copying start.
    int32_t originX = 0;
    int32_t originY = 0;
    // The transition (0-12) used when this entry is presented.
    int32_t transition = 0;
};

// True when the entry exists and holds an image (a header and its rows).
inline bool HasImage(const Surface* entry) {
    return entry && entry->header && entry->bits;
}

// What the display shows: depth, and at 16 bits its layout (compression 3 for 5-6-5).
struct DisplayFormat {
    int16_t depth = 0;
    uint32_t compression = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
};

// The display's format, from the display description in force: depth and compression 0; at 16
// bits compression 3 with masks 0xF800, 0x07E0, 0x001F for 5-6-5, else 0x7C00, 0x03E0, 0x001F;
// above 16 bits 0xFF0000, 0x00FF00, 0x0000FF. Read afresh on every call.
DisplayFormat ProbeDisplayFormat();

class SurfaceSet {
public:
    SurfaceSet() = default;
    ~SurfaceSet();
    SurfaceSet(const SurfaceSet&) = delete;
    SurfaceSet& operator=(const SurfaceSet&) = delete;

    // count empty entries (rasterOp SRCCOPY, style opaque); entry 0 current; the settings back to
    // their defaults. What the set held is released first. A count below 0 or above 963 leaves
    // the set empty and fails with 1017.
    [[nodiscard]] base::Result<void> InitSurfaceSet(int32_t count);
    // Releases every entry and the table.
    void ReleaseSurfaceSet();
    // Releases entries count and above and grows or shrinks the table; entry 0 becomes current.
    // 1017 for a count below 0 or above 963 and 1000 when no memory: the table then stays as it
    // was, entries and current entry included.
    [[nodiscard]] base::Result<void> SetSurfaceCount(int32_t count);
    // 1005 outside the table (the current entry stays); success and nothing with no entries.
    [[nodiscard]] base::Result<void> SelectSurface(int32_t index);
    // Releases the current entry (see the source for the rule).
    void FreeSurface();
    // Makes the current entry a borrowed view of another surface. dc, header and bits are
    // required, else nothing happens and the answer is 1017. What the entry held is not released.
    [[nodiscard]] base::Result<void> AttachSurface(gdi::HDC dc, PackedDib* header, uint8_t* bits,
                                                   gdi::HPALETTE palette);
    // A frame: the entry is released and takes the frame as its own (ownership 2; the set frees it
    // while freeFrames is on). A palette: it replaces the entry's palette and its colours go into
    // an 8-bit frame's table; the entry owns it when it owns its image. Refused with 1017 when
    // both are missing or there is no current entry; the frame then comes back.
    [[nodiscard]] FrameHandover AttachFrameDib(GlobalPtr<PackedDib> frame, gdi::HPALETTE palette);
    // The same for a frame the entry only shows (ownership 0): the set never frees it.
    [[nodiscard]] base::Result<void> AttachFrameDib(BorrowedFrame frame, gdi::HPALETTE palette);
    // Makes the current entry a DIB section at the display's depth (8 to 24 bits) holding the
    // frame converted when its rows are given. table: the colour table of an 8-bit section
    // (else the frame's optimised palette, or its own table with the static colours). The frame
    // stays the caller's. 1006 for a frame below 8 bits; 1000 when a context, header or section
    // cannot be had (the entry is then empty); success and nothing without a frame or current
    // entry.
    [[nodiscard]] base::Result<void> CreateSurfaceFromDib(PackedDib* frame, uint8_t* frameBits,
                                                          const RgbQuad* table);

    void SetSurfaceOrigin(int32_t x, int32_t y);
    void SetSurfaceTransition(int32_t type);
    void SetSurfaceStyle(int32_t style);
    // Stores the key colour and derives keyPixel16 (16-bit images) and keyIndex (8-bit images).
    void SetSurfaceKeyColor(base::ColorRef colour);
    // The current image's width and height; false and zeros when there is none.
    bool GetSurfaceSize(int32_t* width, int32_t* height) const;
    // A copy of the current entry, zeroed when it has no image.
    Surface GetSurfaceEntry(Surface* copy = nullptr) const;

    int32_t Count() const { return static_cast<int32_t>(m_entries.size()); }
    int32_t CurrentIndex() const { return m_currentIndex; }
    Surface* Current() { return Entry(m_currentIndex); }
    const Surface* Current() const { return Entry(m_currentIndex); }
    Surface* Entry(int32_t index) { return index >= 0 && index < Count() ? &m_entries[index] : nullptr; }
    const Surface* Entry(int32_t index) const {
        return index >= 0 && index < Count() ? &m_entries[index] : nullptr;
    }

    // True when releasing the entry frees its image (an owned section, or an owned frame while
    // freeFrames is on).
    bool OwnsImage(const Surface& entry) const;
    // Clears, in every entry but the given one, each of dc, palette, header and bits that equals
    // what the given surface held: after an owned image is gone no entry keeps a view of it.
    void ForgetInOtherEntries(const Surface& gone, const Surface* except);
    // Releases an entry's image the way FreeSurface does, keeping its palette when asked.
    enum class KeepPalette { No, Yes };
    void ReleaseEntryImage(Surface& entry, KeepPalette keepPalette);
    // Lets go of an entry's image before a new one takes its place: freed when the entry owns
    // it, else only forgotten; the palette stays for the new image.
    void DropEntryImage(Surface& entry);
    // Puts a frame the entry owns from now on in the place of its image (DropEntryImage first).
    void ReplaceEntryFrame(Surface& entry, GlobalPtr<PackedDib> frame);

    // The index header for drawing 8-bit frames through the selected palette: a 40-byte header
    // followed by the indexes 0..255; made on first need and kept.
    gdi::BitmapInfo& IndexHeader();

    // Settings and transition pacing.
    int32_t wipeSpeed = 0;                   // 0-100
    int32_t stretchMode = kStretchAntiAlias; // how 24-bit surfaces are resized
    uint32_t lastStep = 0;                   // milliseconds of the clock's tick
    uint32_t now = 0;
    bool freeFrames = true; // owned frames are freed like owned sections
    bool dither = true;     // dither when reducing to 8 bits

private:
    void ResetEntry(Surface& entry);
    // The frame and palette steps of AttachFrameDib on the current entry (which exists).
    void AttachImage(PackedDib* frame, gdi::HPALETTE palette, int32_t ownership);

    std::vector<Surface> m_entries;
    int32_t m_currentIndex = 0;
    std::unique_ptr<gdi::BitmapInfo> m_indexHeader;
};

} // namespace imaging
