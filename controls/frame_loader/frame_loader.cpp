#include "controls/frame_loader/frame_loader.h"

#include "controls/frame_loader/decode_operation.h"
#include "platform/codec/codec_error.h"

#include <new>

namespace controls {
namespace {

base::HRESULT LoadFailure(base::Code codecError) {
    return codecError == codec::kOutOfMemory ? kLoadOutOfMemory : kLoadInvalidPicture;
}

bool IsFrameDepth(int bitCount) {
    return bitCount == 8 || bitCount == 24;
}

} // namespace

base::Result<std::unique_ptr<FrameLoader>> FrameLoader::InitFrameLoader(int32_t frameIndex, LoadKind kind) {
    try {
        return std::unique_ptr<FrameLoader>(new FrameLoader(frameIndex, kind));
    } catch (const std::bad_alloc&) {
        return base::Failure{kLoadOutOfMemory};
    }
}

FrameLoader::FrameLoader(int32_t frameIndex, LoadKind kind) {
    m_notice.frameIndex = frameIndex;
    m_notice.kind = kind;
}

FrameLoader::~FrameLoader() {
    DestroyFrameLoader();
}

void FrameLoader::DestroyFrameLoader() {
    m_decoder.reset();
    m_blob = {};
    m_picture.Reset();
    m_notice.data = 0;
}

void FrameLoader::SetLoaderThumbnail(codec::Thumbnail thumbnail) {
    m_thumbnail = thumbnail;
}

base::GlobalBlock FrameLoader::TakePicture() {
    m_notice.data = 0;
    return std::move(m_picture);
}

base::Result<base::GlobalBlock> FrameLoader::DecodeBlob(std::span<const uint8_t> bytes) {
    // The notice's counts are 32-bit words; a blob beyond them is no picture we take.
    if (bytes.size() > UINT32_MAX) {
        DestroyFrameLoader();
        return base::Failure{kLoadInvalidPicture};
    }
    m_notice.total = static_cast<uint32_t>(bytes.size());
    m_notice.chunk = m_notice.total;
    m_blob = bytes;
    m_dataComplete = true;
    DecodeStep();
    base::Result<base::GlobalBlock> result = base::Failure{kLoadInvalidPicture};
    if (m_decoded && m_lastResult == base::S_OK)
        result = TakePicture();
    else if (m_lastResult < 0)
        result = base::Failure{m_lastResult};
    DestroyFrameLoader();
    return result;
}

void FrameLoader::DecodeStep() {
    if (m_decoded || m_failed)
        return;
    std::span<const uint8_t> data = DataBytes();
    if (m_state == LoaderState::NotStarted && !StartDecoding(data))
        return;
    RunDecoding(data);
}

bool FrameLoader::StartDecoding(std::span<const uint8_t> data) {
    codec::DataComplete complete = m_dataComplete ? codec::DataComplete::Yes : codec::DataComplete::No;
    // A probe that does not recognise the data fails this step only: a later step, with more
    // data, probes again.
    codec::ProbeResult probe = codec::Probe(data, complete);
    if (probe.status != codec::ProbeStatus::Recognised) {
        m_lastResult = kLoadInvalidPicture;
        return false;
    }
    if (!IsFrameDepth(probe.info.bitCount)) {
        m_lastResult = kLoadUnsupportedDepth;
        return false;
    }
    m_colours = probe.info.bitCount == 8 ? 256 : 0;
    DecodeChoice choice = ChooseDecodeOperation(probe.info.format);
    base::Result<std::unique_ptr<codec::Decoder>> decoder =
        codec::Decoder::Create(probe.info, DecodeOptionsFor(choice, m_thumbnail));
    if (!decoder) {
        m_lastResult = LoadFailure(decoder.Error());
        return false;
    }
    m_decoder = std::move(decoder).Value();
    m_lastResult = base::S_OK;
    m_consumed = 0;
    m_state = LoaderState::Ready;
    return true;
}

void FrameLoader::RunDecoding(std::span<const uint8_t> data) {
    codec::DataComplete complete = m_dataComplete ? codec::DataComplete::Yes : codec::DataComplete::No;
    // The data only grows; what the decoder has not seen yet follows what it consumed.
    std::span<const uint8_t> fresh =
        m_consumed < data.size() ? data.subspan(m_consumed) : std::span<const uint8_t>();
    codec::DecodeStatus status = m_decoder->Push(fresh, complete);
    m_consumed = m_decoder->BytesReceived();
    m_state = LoaderState::Running;
    switch (status) {
    case codec::DecodeStatus::NeedMoreData:
    case codec::DecodeStatus::RowsReady:
        // The rows decoded so far are in the decoder's picture; the next step goes on.
        return;
    case codec::DecodeStatus::Failed:
        FailDecoding(LoadFailure(m_decoder->Error()));
        return;
    case codec::DecodeStatus::Finished:
        break;
    }
    codec::Frame frame = m_decoder->TakeFrame();
    m_decoder.reset();
    if (frame.Empty() || !IsFrameDepth(frame.BitCount())) {
        FailDecoding(frame.Empty() ? kLoadInvalidPicture : kLoadUnsupportedDepth);
        return;
    }
    base::Result<base::HGLOBAL> block = frame.ToGlobalBlock();
    if (!block) {
        FailDecoding(kLoadOutOfMemory);
        return;
    }
    m_picture = base::GlobalBlock(*block);
    m_notice.data = m_picture.Get();
    m_decoded = true;
    m_lastResult = base::S_OK;
}

void FrameLoader::FailDecoding(base::HRESULT result) {
    m_decoder.reset();
    m_state = LoaderState::NotStarted;
    m_failed = true;
    m_lastResult = result;
}

base::Result<base::GlobalBlock> DecodePictureBlob(std::span<const uint8_t> bytes) {
    base::Result<std::unique_ptr<FrameLoader>> loader = FrameLoader::InitFrameLoader(0, LoadKind::Frame);
    if (!loader)
        return base::Failure{loader.Error()};
    return (*loader)->DecodeBlob(bytes);
}

} // namespace controls
