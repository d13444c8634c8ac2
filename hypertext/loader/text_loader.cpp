/*
 * Adapts the shared frame loader to text controls by overriding two of its steps: which bit depths
 * a decoding may deliver, and how a decoded frame becomes a memory block. The two belong together,
 * since the 32-bit frames let through by the first are the ones the second converts to 24 bits.
 */
#include "hypertext/loader/text_loader.h"

#include "hypertext/loader/cmyk_to_24.h"

#include <new>

namespace hypertext {

TextLoader::TextLoader(controls::IKavroTalk* owner, int32_t slot)
    : FrameLoader(owner, slot, controls::LoadKind::Frame) {}

base::Result<std::unique_ptr<controls::FrameLoader>> TextLoader::Create(controls::IKavroTalk* owner,
                                                                        int32_t slot) {
    try {
        // The constructor is private, so std::make_unique cannot reach it; a failed allocation
        // becomes a result and does not leave as an exception.
        return std::unique_ptr<controls::FrameLoader>(new TextLoader(owner, slot));
    } catch (const std::bad_alloc&) {
        return base::Failure{controls::kLoadOutOfMemory};
    }
}

bool TextLoader::AcceptsDepth(int bitCount, controls::DecodeOperation operation) const {
    if (bitCount == 32)
        return operation == controls::DecodeOperation::Jpeg ||
               operation == controls::DecodeOperation::ProgressiveJpeg;
    return FrameLoader::AcceptsDepth(bitCount, operation);
}

base::Result<base::GlobalBlock> TextLoader::FrameBlockOf(codec::Frame frame) {
    // The depth is read before the frame is moved into the base class, after which it can no
    // longer be asked.
    bool cmyk = frame.BitCount() == 32;
    base::Result<base::GlobalBlock> block = FrameLoader::FrameBlockOf(std::move(frame));
    if (!block || !cmyk)
        return block;
    return ConvertCmykTo24(std::move(block).Value());
}

base::Result<base::GlobalBlock> DecodeTextPictureBlob(std::span<const uint8_t> bytes) {
    base::Result<std::unique_ptr<controls::FrameLoader>> loader = TextLoader::Create(nullptr, 0);
    if (!loader)
        return base::Failure{loader.Error()};
    return (*loader)->DecodeBlob(bytes);
}

} // namespace hypertext
