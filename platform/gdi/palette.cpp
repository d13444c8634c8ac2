/*
 * Manages logical palettes and maps their colours into one 256-entry system palette shared by the
 * process. A palette is created, selected into a context and then realised; only realisation
 * writes its colours to the system palette. SelectPalette records whether the context counts as
 * background, and RealizePalette reads that to decide whether entries claimed earlier are given
 * up. Functions that touch the system palette lock its mutex for the whole operation.
 */
#include "platform/gdi/palette.h"

#include <mutex>

#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"

namespace gdi {
namespace {

// The hardware palette of a palette device: its colours, which entries the foreground palette
// holds, and whether the static colours are reserved.
struct SystemPalette {
    // Guards the three fields below. TheSystemPalette returns the object unlocked, so each caller
    // must take this before reading or writing them.
    std::mutex mutex;
    std::array<PaletteEntry, 256> entries = base::CurrentDisplay()->systemPalette;
    // Marks entries claimed by realisation. Static entries are not marked here; IsStatic works
    // them out from use.
    std::array<bool, 256> taken{};
    uint32_t use = SYSPAL_STATIC;
};

SystemPalette& TheSystemPalette() {
    static SystemPalette palette;
    return palette;
}

// With static colours reserved, 20 entries are off limits and 236 can be claimed; with
// SYSPAL_NOSTATIC only the two ends are kept, leaving 254.
bool IsStatic(uint32_t use, int index) {
    if (use == SYSPAL_NOSTATIC)
        return index == 0 || index == 255;
    return index < 10 || index >= 246;
}

// Both conditions must hold: a device that reports a palette but has more than 8 bits per pixel is
// treated as having none.
bool PaletteDevice(const DeviceContext& context) {
    DeviceCaps caps = context.device->Caps();
    return caps.paletteDevice && caps.bitsPerPixel <= 8;
}

} // namespace

HPALETTE CreatePalette(const LogPalette& palette) {
    if (palette.palVersion != kPaletteVersion || palette.palPalEntry.empty() ||
        palette.palPalEntry.size() > 65535)
        return HPALETTE();
    auto object = std::make_shared<PaletteObject>();
    object->version = palette.palVersion;
    object->entries = palette.palPalEntry;
    return HPALETTE(InsertObject(object));
}

// The test on first also keeps the subtraction below from wrapping. With 20 entries, first 15 and
// room for 10, 5 are copied.
uint32_t GetPaletteEntries(HPALETTE palette, uint32_t first, std::span<PaletteEntry> out) {
    auto found = LookupPalette(palette);
    if (!found || first >= found->entries.size())
        return 0;
    uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(out.size()),
                                        static_cast<uint32_t>(found->entries.size()) - first);
    std::copy_n(found->entries.begin() + first, count, out.begin());
    return count;
}

// Stock palettes are refused because every user of the default palette shares the same object. The
// new colours reach the system palette only when the palette is next realised.
uint32_t SetPaletteEntries(HPALETTE palette, uint32_t first, std::span<const PaletteEntry> entries) {
    auto found = LookupPalette(palette);
    if (!found || found->stock || first >= found->entries.size())
        return 0;
    uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(entries.size()),
                                        static_cast<uint32_t>(found->entries.size()) - first);
    std::copy_n(entries.begin(), count, found->entries.begin() + first);
    return count;
}

uint32_t GetNearestPaletteIndex(HPALETTE palette, ColorRef colour) {
    auto found = LookupPalette(palette);
    if (!found || found->entries.empty())
        return CLR_INVALID;
    int red = base::RedOf(colour), green = base::GreenOf(colour), blue = base::BlueOf(colour);
    uint32_t best = 0;
    int64_t bestDistance = INT64_MAX;
    for (uint32_t i = 0; i < found->entries.size(); ++i) {
        const PaletteEntry& entry = found->entries[i];
        int64_t dr = entry.red - red, dg = entry.green - green, db = entry.blue - blue;
        int64_t distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lower index on a tie. For grey 128 against black and
        // grey 192, the distances are 49152 and 12288, so the second entry wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// Both handles are resolved before anything changes, so a failed call leaves the context as it
// was. The context takes shared ownership, which keeps the palette usable after its handle is
// deleted.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool forceBackground) {
    auto context = LookupContext(dc);
    auto found = LookupPalette(palette);
    if (!context || !found)
        return HPALETTE();
    base::Handle previous = context->paletteHandle;
    context->palette = found;
    context->paletteHandle = palette.value;
    context->paletteBackground = forceBackground;
    return HPALETTE(previous);
}

uint32_t RealizePalette(HDC dc) {
    auto context = LookupContext(dc);
    if (!context || !context->palette)
        return 0;
    if (!PaletteDevice(*context))
        return 0;
    SystemPalette& system = TheSystemPalette();
    std::lock_guard lock(system.mutex);
    // The foreground palette starts over with every free entry; a background palette only
    // takes entries the foreground left.
    if (!context->paletteBackground)
        system.taken.fill(false);
    uint32_t mapped = 0;
    // Entries are never released during the loop, so the search for a free one only moves forward
    // and never restarts.
    int next = 0;
    for (const PaletteEntry& entry : context->palette->entries) {
        // Explicit entries claim nothing and are not counted.
        if (entry.flags & PC_EXPLICIT)
            continue;
        bool found = false;
        // An ordinary entry first tries to share an identical colour. Two equal new colours with
        // flags 0 use one system entry and count once; with PC_NOCOLLAPSE on both they take two.
        if (!(entry.flags & (PC_NOCOLLAPSE | PC_RESERVED))) {
            for (int i = 0; i < 256 && !found; ++i) {
                const PaletteEntry& present = system.entries[i];
                // Only static or claimed entries can be shared, since a free one may be
                // overwritten later in this same loop.
                found = (IsStatic(system.use, i) || system.taken[i]) && present.red == entry.red &&
                        present.green == entry.green && present.blue == entry.blue;
            }
        }
        if (found)
            continue;
        while (next < 256 && (IsStatic(system.use, next) || system.taken[next]))
            ++next;
        // Stopping here cannot change the count, because later entries could at best share a
        // colour, which is not counted.
        if (next >= 256)
            break;
        system.entries[next] = PaletteEntry{entry.red, entry.green, entry.blue, 0};
        system.taken[next] = true;
        ++mapped;
    }
    return mapped;
}

// Any valid context will do, even on a device without a palette. Asking for 10 entries from 250
// gives 6.
uint32_t GetSystemPaletteEntries(HDC dc, uint32_t first, std::span<PaletteEntry> out) {
    auto context = LookupContext(dc);
    if (!context || first >= 256)
        return 0;
    SystemPalette& system = TheSystemPalette();
    std::lock_guard lock(system.mutex);
    uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(out.size()), 256 - first);
    std::copy_n(system.entries.begin() + first, count, out.begin());
    return count;
}

uint32_t GetSystemPaletteUse(HDC dc) {
    if (!LookupContext(dc))
        return SYSPAL_ERROR;
    SystemPalette& system = TheSystemPalette();
    std::lock_guard lock(system.mutex);
    return system.use;
}

uint32_t SetSystemPaletteUse(HDC dc, uint32_t use) {
    auto context = LookupContext(dc);
    if (!context || (use != SYSPAL_STATIC && use != SYSPAL_NOSTATIC) || !PaletteDevice(*context))
        return SYSPAL_ERROR;
    SystemPalette& system = TheSystemPalette();
    std::lock_guard lock(system.mutex);
    uint32_t previous = system.use;
    // Only the rule changes here; colours and claims stay as they are until a palette is realised
    // or the system palette is reset.
    system.use = use;
    return previous;
}

// Returns a copy, so the caller can use the colours without the lock, but it does not follow later
// realisations.
std::array<ColorRef, 256> SystemPaletteColours() {
    SystemPalette& system = TheSystemPalette();
    std::lock_guard lock(system.mutex);
    std::array<ColorRef, 256> colours{};
    for (int i = 0; i < 256; ++i)
        colours[i] = base::Rgb(system.entries[i].red, system.entries[i].green, system.entries[i].blue);
    return colours;
}

// The display is read again rather than reusing the colours from first use. Every claim is
// dropped, so selected palettes must be realised again to get their colours back.
void ResetSystemPalette() {
    SystemPalette& system = TheSystemPalette();
    std::lock_guard lock(system.mutex);
    system.entries = base::CurrentDisplay()->systemPalette;
    system.taken.fill(false);
    system.use = SYSPAL_STATIC;
}

} // namespace gdi
