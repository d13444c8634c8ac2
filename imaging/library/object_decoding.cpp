/*
 * Turns the stored bytes of one object into the form handed out, choosing the path by its type
 * tag. Compressed objects, pictures and palettes are decoded from the locked stored block into
 * something new, and that block is then dropped; other types pass their block straight through.
 * Failures leave by return, and the owning locals free whatever was made so far.
 */
#include "imaging/library/object_decoding.h"

#include "imaging/kavro_error.h"
#include "imaging/library/library_format.h"
#include "imaging/lzw/lzw_decoder.h"

namespace imaging {
namespace {

std::span<const uint8_t> StoredBytes(const base::GlobalLockGuard& lock) {
    // A failed lock gives an empty span, which the LZW and palette paths then reject as too short
    // with ErrInvalidDib.
    return lock ? std::span<const uint8_t>(lock.Bytes(), lock.Size()) : std::span<const uint8_t>();
}

} // namespace

base::Result<OwnedPalette> DecodePaletteObject(std::span<const uint8_t> stored,
                                               const base::DisplayDescription& display) {
    if (stored.size() < kPaletteObjectSize)
        return base::Failure{ErrInvalidDib};
    return CreateLibraryPalette(stored.first<kPaletteObjectSize>(), display);
}

base::Result<LibraryObject> DecodeStoredObject(NameTag type, base::GlobalBlock stored,
                                               const PictureDecoder& pictureDecoder,
                                               const base::DisplayDescription& display) {
    LibraryObject object;
    object.type = type;
    if (type == kTypeCompressed) {
        // The guard is a local, so it unlocks before the parameter that owns the block is
        // destroyed.
        base::GlobalLockGuard lock(stored.Get());
        base::Result<base::GlobalBlock> expanded = DecodeLzw(StoredBytes(lock));
        if (!expanded)
            return base::Failure{expanded.Error()};
        object.block = std::move(expanded).Value();
        object.size = static_cast<int32_t>(base::GlobalSize(object.block.Get()));
        return object;
    }
    if (IsPictureType(type)) {
        if (!pictureDecoder)
            return base::Failure{ErrOutOfMemory};
        base::GlobalLockGuard lock(stored.Get());
        base::Result<base::GlobalBlock> frame = pictureDecoder(StoredBytes(lock), type);
        if (!frame) {
            // 0x800403EA becomes 0x3EA, which is 1002; a bare 1002 passes unchanged. If the low 16
            // bits are zero, ErrInvalidDib stands in, so a failure never carries code 0.
            auto code = static_cast<base::Code>(static_cast<uint32_t>(frame.Error()) & 0xFFFFu);
            return base::Failure{code != 0 ? code : ErrInvalidDib};
        }
        // A decoder may report success and still return no block; that counts as a bad picture.
        if (!frame.Value())
            return base::Failure{ErrInvalidDib};
        object.block = std::move(frame).Value();
        object.size = static_cast<int32_t>(base::GlobalSize(object.block.Get()));
        return object;
    }
    if (type == kTypePalette) {
        base::GlobalLockGuard lock(stored.Get());
        base::Result<OwnedPalette> palette = DecodePaletteObject(StoredBytes(lock), display);
        if (!palette)
            return base::Failure{palette.Error()};
        object.palette = std::move(palette).Value();
        object.size = 0;
        return object;
    }
    // The size must be read before the move empties the stored block.
    object.size = static_cast<int32_t>(base::GlobalSize(stored.Get()));
    object.block = std::move(stored);
    return object;
}

} // namespace imaging
