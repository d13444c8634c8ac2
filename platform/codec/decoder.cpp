#include "platform/codec/decoder.h"

#include "platform/codec/decoder_backend.h"
#include "platform/codec/formats.h"

#include <new>

namespace codec {

bool DecoderBackend::MakeFrame(int width, int height, int bitCount, int64_t maxArea) {
    if (!m_frame.Empty())
        return m_frame.Width() == width && m_frame.Height() == height && m_frame.BitCount() == bitCount;
    base::Result<Frame> frame = Frame::Create(width, height, bitCount, maxArea);
    if (!frame) {
        m_error = frame.Error() == kOutOfMemory ? kOutOfMemory : kInvalidPicture;
        return false;
    }
    m_frame = std::move(frame).Value();
    return true;
}

DecodeStatus RestartingBackend::Decode(std::span<const uint8_t> data, DataComplete complete) {
    bool whole = complete == DataComplete::Yes;
    if (!whole && data.size() < m_lastAttemptSize + m_lastAttemptSize / 2 + 1)
        return DecodeStatus::NeedMoreData;
    m_lastAttemptSize = data.size();
    int rowsDone = 0;
    Attempt attempt = DecodeFromStart(data, complete, rowsDone);
    switch (attempt) {
    case Attempt::Finished:
        return DecodeStatus::Finished;
    case Attempt::Failed:
        // Libraries often cannot tell data that stops early from data that is wrong; while more
        // may come, the attempt counts as short, and the attempt on the complete data decides.
        if (whole || m_error == kOutOfMemory)
            return Fail(m_error ? m_error : kInvalidPicture);
        m_error = 0;
        break;
    case Attempt::Truncated:
        break;
    }
    if (whole)
        return Fail(kInvalidPicture);
    if (rowsDone > m_rowsReported) {
        m_rowsReported = rowsDone;
        return DecodeStatus::RowsReady;
    }
    return DecodeStatus::NeedMoreData;
}

Decoder::Decoder(std::unique_ptr<DecoderBackend> backend) : m_backend(std::move(backend)) {}
Decoder::~Decoder() = default;

base::Result<std::unique_ptr<Decoder>> Decoder::Create(const PictureInfo& info,
                                                       const DecodeOptions& options) {
    BackendFactory factory = BackendFor(info.format);
    if (!factory)
        return base::Failure{kInvalidPicture};
    std::unique_ptr<DecoderBackend> backend = factory(info, options);
    if (!backend)
        return base::Failure{kInvalidPicture};
    return std::unique_ptr<Decoder>(new Decoder(std::move(backend)));
}

DecodeStatus Decoder::Push(std::span<const uint8_t> bytes, DataComplete complete) {
    if (m_status == DecodeStatus::Finished || m_status == DecodeStatus::Failed)
        return m_status;
    try {
        m_data.insert(m_data.end(), bytes.begin(), bytes.end());
    } catch (const std::bad_alloc&) {
        m_status = DecodeStatus::Failed;
        m_outOfMemory = true;
        return m_status;
    }
    m_status = m_backend->Decode(m_data, complete);
    if (complete == DataComplete::Yes && m_status != DecodeStatus::Finished)
        m_status = DecodeStatus::Failed;
    return m_status;
}

base::Code Decoder::Error() const {
    if (m_status != DecodeStatus::Failed)
        return 0;
    if (m_outOfMemory)
        return kOutOfMemory;
    return m_backend->Error() ? m_backend->Error() : kInvalidPicture;
}

const Frame& Decoder::Picture() const {
    return m_backend->Picture();
}

Frame Decoder::TakeFrame() {
    return std::move(m_backend->Picture());
}

base::Result<Frame> DecodePicture(std::span<const uint8_t> data, const DecodeOptions& options) {
    ProbeResult probe = Probe(data, DataComplete::Yes);
    if (probe.status != ProbeStatus::Recognised)
        return base::Failure{kInvalidPicture};
    base::Result<std::unique_ptr<Decoder>> decoder = Decoder::Create(probe.info, options);
    if (!decoder)
        return base::Failure{decoder.Error()};
    if ((*decoder)->Push(data, DataComplete::Yes) != DecodeStatus::Finished)
        return base::Failure{(*decoder)->Error()};
    return (*decoder)->TakeFrame();
}

} // namespace codec
