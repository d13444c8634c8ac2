#pragma once
// Picture decoding: probe the first bytes, then push bytes as they arrive and take the frame.
//
//   ProbeResult probe = Probe(bytes, DataComplete::No);
//   auto decoder = Decoder::Create(probe.info, {});
//   while (...) status = (*decoder)->Push(chunk, DataComplete::No);   // show Picture() on RowsReady
//   status = (*decoder)->Push({}, DataComplete::Yes);                   // Finished or Failed
//
// A whole buffer decodes in one pass with DecodePicture.

#include "platform/base/result.h"
#include "platform/codec/frame.h"
#include "platform/codec/picture_info.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace codec {

class DecoderBackend;

// Recognises a picture from its first bytes. NeedMoreData only while complete is No and the
// bytes so far begin like a picture whose header is not yet whole.
[[nodiscard]] ProbeResult Probe(std::span<const uint8_t> data, DataComplete complete);

class Decoder {
public:
    // A decoder for the picture that a probe recognised. kInvalidPicture for an info that no
    // decoder takes.
    [[nodiscard]] static base::Result<std::unique_ptr<Decoder>> Create(const PictureInfo& info,
                                                                       const DecodeOptions& options);
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Appends the bytes (they are copied) and decodes as far as the data so far reaches. After
    // Finished or Failed every further push gives the same answer.
    [[nodiscard]] DecodeStatus Push(std::span<const uint8_t> bytes, DataComplete complete);

    DecodeStatus Status() const { return m_status; }
    // The failure code after Failed (kInvalidPicture, kOutOfMemory); 0 otherwise.
    base::Code Error() const;
    // The picture so far: rows not decoded yet are zero. Empty until the decoder knows the size.
    const Frame& Picture() const;
    // Hands the frame out (complete after Finished, partial otherwise); the decoder is empty after.
    Frame TakeFrame();
    // Bytes pushed so far.
    size_t BytesReceived() const { return m_data.size(); }

private:
    explicit Decoder(std::unique_ptr<DecoderBackend> backend);

    std::unique_ptr<DecoderBackend> m_backend;
    std::vector<uint8_t> m_data;
    DecodeStatus m_status = DecodeStatus::NeedMoreData;
    bool m_outOfMemory = false;
};

// Probes and decodes a whole buffer in one pass. kInvalidPicture for data that is not a
// picture we read or that fails to decode; kOutOfMemory when the frame cannot be had.
[[nodiscard]] base::Result<Frame> DecodePicture(std::span<const uint8_t> data,
                                                const DecodeOptions& options = {});

} // namespace codec
