/*
 * Reads an image's format from its header, describes the image to the codec layer and allocates
 * new frames in a chosen format. ViewOf and MutableViewOf share MakeView for size, masks, stride
 * and first row, and add the colour table at 8 bits. The views point into the image's own memory,
 * so the image must outlive them.
 */
#include "imaging/conversion/dib_access.h"

#include "imaging/kavro_error.h"
#include "platform/base/global_memory.h"

#include <cstring>

namespace imaging {
namespace {

// The masks lie directly behind the header, where an 8-bit image has its colour table, so this is
// meaningful only for a 16-bit image with bit fields.
const uint32_t* StoredMasks(const PackedDib* dib) {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(dib) + kDibHeaderSize);
}

template <class View, class Byte>
View MakeView(const PackedDib* dib, Byte* rows, int32_t width, int32_t height) {
    View view;
    int32_t fullHeight = DibHeight(dib);
    view.width = width < 0 ? DibWidth(dib) : width;
    view.height = height < 0 ? fullHeight : height;
    view.bitCount = DibDepth(dib);
    DibMasks masks = MasksOf(dib);
    if (view.bitCount == 16) {
        view.redMask = masks.red;
        view.greenMask = masks.green;
        view.blueMask = masks.blue;
    }
    // The stride comes from the image's full width, not the view's, so a narrower view still steps
    // over whole rows.
    view.stride = static_cast<size_t>(DibRowStride(dib));
    view.topFirst = dib->bmiHeader.biHeight < 0;
    // A bottom-up image keeps its top rows last in memory: the view of its top rows starts that
    // many rows further on.
    uint64_t skipped = view.topFirst ? 0 : static_cast<uint64_t>(fullHeight - view.height);
    // For the top 60 rows of a bottom-up image of 100, row y lies at memory row 99 - y, so the
    // view covers memory rows 40-99 and starts 40 strides in. A requested height must not exceed
    // the image's, or the subtraction goes negative.
    view.rows = rows + skipped * view.stride;
    return view;
}

} // namespace

DibMasks MasksOf(const PackedDib* dib) {
    switch (DibDepth(dib)) {
    case 16:
        if (dib->bmiHeader.biCompression == kBiBitFields) {
            const uint32_t* masks = StoredMasks(dib);
            return {masks[0], masks[1], masks[2]};
        }
        return kMasks555;
    case 24:
        return kMasks888;
    default:
        return {};
    }
}

bool Is565(const PackedDib* dib) {
    return DibDepth(dib) == 16 && MasksOf(dib) == kMasks565;
}

codec::ImageView ViewOf(const PackedDib* dib, const uint8_t* rows, int32_t width, int32_t height) {
    codec::ImageView view = MakeView<codec::ImageView>(dib, rows, width, height);
    if (view.bitCount == 8)
        view.colourTable = reinterpret_cast<const codec::RgbQuad*>(DibColorTable(dib));
    return view;
}

codec::MutableImageView MutableViewOf(PackedDib* dib, uint8_t* rows, int32_t width, int32_t height) {
    codec::MutableImageView view = MakeView<codec::MutableImageView>(dib, rows, width, height);
    if (view.bitCount == 8)
        view.colourTable = reinterpret_cast<codec::RgbQuad*>(DibColorTable(dib));
    return view;
}

base::Result<GlobalPtr<PackedDib>> NewFrameLike(const PackedDib* model, int32_t width, int32_t height,
                                                int bitCount, uint32_t compression, DibMasks masks) {
    if (width <= 0 || height <= 0 || width > kMaxDibDimension || height > kMaxDibDimension)
        return base::Failure{ErrBadParameter};
    if (bitCount != 8 && bitCount != 16 && bitCount != 24)
        return base::Failure{ErrUnsupportedColorDepth};
    // Only 16-bit frames carry masks here. Resetting the compression at other depths keeps the
    // offset below from reserving room for them.
    if (bitCount != 16)
        compression = kBiRgb;
    uint64_t offset = kDibHeaderSize;
    if (bitCount == 8)
        offset += kColorTableSize;
    else if (compression == kBiBitFields)
        offset += kBitFieldMasksSize;
    // Sizes stay in 64 bits until both limits are checked, because biSizeImage holds only 32.
    uint64_t imageSize = DibStride(width, bitCount) * static_cast<uint64_t>(height);
    uint64_t total = offset + imageSize;
    if (total > base::kMaxGlobalBlockSize || imageSize > UINT32_MAX)
        return base::Failure{ErrOutOfMemory};
    base::Result<GlobalPtr<PackedDib>> made = NewLockedBlock<PackedDib>(static_cast<size_t>(total));
    if (!made)
        return made;
    PackedDib* frame = made->get();
    // Fields not set below keep the model's values. The height is written as a positive number, so
    // the new frame is bottom-up even when the model is top-down.
    frame->bmiHeader = model->bmiHeader;
    frame->bmiHeader.biSize = kDibHeaderSize;
    frame->bmiHeader.biWidth = width;
    frame->bmiHeader.biHeight = height;
    frame->bmiHeader.biPlanes = 1;
    frame->bmiHeader.biBitCount = static_cast<uint16_t>(bitCount);
    frame->bmiHeader.biCompression = compression;
    frame->bmiHeader.biSizeImage = static_cast<uint32_t>(imageSize);
    uint8_t* after = reinterpret_cast<uint8_t*>(frame) + kDibHeaderSize;
    // With a deeper model an 8-bit frame keeps its zeroed table, which the caller has to fill.
    if (bitCount == 8 && DibDepth(model) == 8)
        std::memcpy(after, DibColorTable(model), kColorTableSize);
    else if (compression == kBiBitFields) {
        uint32_t stored[3] = {masks.red, masks.green, masks.blue};
        std::memcpy(after, stored, sizeof stored);
    }
    return made;
}

} // namespace imaging
