#pragma once
// TextLoader: the frame loader of a text control. Pictures are decoded as the graphics controls
// decode them, except that the 32-bit CMYK pictures the JPEG decodings deliver are taken and made
// 24-bit (ConvertCmykTo24); any other decoding at 32 bits fails with 0x800403EE. Documents are
// loaded undecoded: their bytes come whole in the last notice.
//
// Interface thread only.

#include "controls/frame_loader/frame_loader.h"
#include "hypertext/loader/text_load_kind.h"

#include <memory>
#include <span>

namespace hypertext {

class TextLoader final : public controls::FrameLoader {
public:
    // A loader for a slot of owner (null: no owner, for bytes decoded at once).
    [[nodiscard]] static base::Result<std::unique_ptr<controls::FrameLoader>>
    Create(controls::IKavroTalk* owner, int32_t slot);

protected:
    bool AcceptsDepth(int bitCount, controls::DecodeOperation operation) const override;
    base::Result<base::GlobalBlock> FrameBlockOf(codec::Frame frame) override;

private:
    TextLoader(controls::IKavroTalk* owner, int32_t slot);
};

// Decodes a picture held in memory at once, with a text loader without owner. The caller owns the
// frame's block.
[[nodiscard]] base::Result<base::GlobalBlock> DecodeTextPictureBlob(std::span<const uint8_t> bytes);

} // namespace hypertext
