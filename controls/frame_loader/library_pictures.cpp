/*
 * Wraps DecodePictureBlob as a stateless picture decoder; the name tag is accepted and ignored.
 */
#include "controls/frame_loader/library_pictures.h"

#include "controls/frame_loader/frame_loader.h"

namespace controls {

imaging::PictureDecoder LibraryPictureDecoder() {
    return [](std::span<const uint8_t> bytes, imaging::NameTag) { return DecodePictureBlob(bytes); };
}

} // namespace controls
