#pragma once
// The picture decoder the library reader is given: each picture object is decoded by a frame
// loader of its own (DecodeBlob), whatever its type tag says, since the loader recognises the
// picture from its bytes. A failure carries the loader's HRESULT; the reader keeps its low 16
// bits (1000 when no loader can be had, 1002 for bytes that do not decode, 1006 for a picture of
// neither 8 nor 24 bits per pixel).

#include "imaging/library/object_decoding.h"

namespace controls {

imaging::PictureDecoder LibraryPictureDecoder();

} // namespace controls
