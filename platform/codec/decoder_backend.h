#pragma once
// The inside of a decoder: one backend per format. A backend is handed every byte pushed so far
// on each call (the buffer may have moved since the last call, so backends keep offsets, never
// pointers into it) and writes rows into its frame as they are decoded.

#include "platform/codec/codec_error.h"
#include "platform/codec/frame.h"
#include "platform/codec/picture_info.h"

#include <memory>
#include <span>

namespace codec {

class DecoderBackend {
public:
    virtual ~DecoderBackend() = default;

    // Decodes as far as data reaches. Never answers NeedMoreData when complete is Yes.
    virtual DecodeStatus Decode(std::span<const uint8_t> data, DataComplete complete) = 0;

    Frame& Picture() { return m_frame; }
    base::Code Error() const { return m_error; }

protected:
    DecodeStatus Fail(base::Code code = kInvalidPicture) {
        m_error = code;
        return DecodeStatus::Failed;
    }
    // Allocates the frame once; false (with the failure noted) when it cannot be had.
    bool MakeFrame(int width, int height, int bitCount, int64_t maxArea);

    Frame m_frame;
    base::Code m_error = 0;
};

// A backend for formats whose library or reader cannot stop in the middle and resume: each
// attempt decodes from the first byte, writing as many rows as the data holds. Attempts are made
// when the data has grown by half since the last one, and once the data is complete, so the
// total work stays proportional to the size of the picture.
class RestartingBackend : public DecoderBackend {
public:
    DecodeStatus Decode(std::span<const uint8_t> data, DataComplete complete) final;

protected:
    enum class Attempt { Finished, Truncated, Failed };
    // One decode from the start. Sets rowsDone to the picture rows that are whole in the frame
    // (counted in the order the format stores them); on Failed, sets m_error unless it is
    // kInvalidPicture. complete tells whether data is the whole file, for formats that keep
    // something the picture needs at its very end.
    virtual Attempt DecodeFromStart(std::span<const uint8_t> data, DataComplete complete, int& rowsDone) = 0;

private:
    size_t m_lastAttemptSize = 0;
    int m_rowsReported = 0;
};

using BackendFactory = std::unique_ptr<DecoderBackend> (*)(const PictureInfo&, const DecodeOptions&);

} // namespace codec
