#pragma once
// The picture objects the Picture and BackdropPicture properties take: an object that hands out
// its bitmap and the palette that goes with it, as the form host's picture boxes and loaded
// pictures do. The handles stay the picture's.

#include "platform/com/unknown.h"
#include "platform/gdi/gdi_types.h"

namespace hypertext {

class IPicture : public com::IUnknown {
public:
    using Base = com::IUnknown;
    static constexpr com::Iid kIid =
        com::MakeGuid(0x7BF80980, 0xBF32, 0x101A, 0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB);
    // The picture's bitmap; a null handle for an empty picture.
    virtual base::HRESULT Bitmap(gdi::HBITMAP* bitmap) = 0;
    // Its palette; a null handle when it has none.
    virtual base::HRESULT Palette(gdi::HPALETTE* palette) = 0;

protected:
    ~IPicture() = default;
};

} // namespace hypertext
