// The frame loader's object and its decoding: the steps that turn the data received so far into
// a frame. Where the bytes come from (files, downloads) is in frame_loader_load.cpp.
#include "controls/frame_loader/frame_loader.h"

#include "controls/frame_loader/decode_operation.h"
#include "controls/frame_loader/download_callback.h"
#include "controls/frame_loader/live_loads.h"
#include "platform/codec/codec_error.h"

#include <atomic>
#include <new>
#include <optional>

namespace controls {
namespace {

base::HRESULT LoadFailure(base::Code codecError) {
    return codecError == codec::kOutOfMemory ? kLoadOutOfMemory : kLoadInvalidPicture;
}

uint32_t NextLoadId() {
    // Ids are never 0, so a zero-filled slot table names no load.
    static std::atomic<uint32_t> lastId{0};
    uint32_t id = lastId.fetch_add(1) + 1;
    return id != 0 ? id : lastId.fetch_add(1) + 1;
}

} // namespace

base::Result<std::unique_ptr<FrameLoader>> FrameLoader::InitFrameLoader(int32_t frameIndex, LoadKind kind) {
    return InitFrameLoader(nullptr, frameIndex, kind);
}

base::Result<std::unique_ptr<FrameLoader>> FrameLoader::InitFrameLoader(IKavroTalk* owner, int32_t frameIndex,
                                                                        LoadKind kind) {
    try {
        return std::unique_ptr<FrameLoader>(new FrameLoader(owner, frameIndex, kind));
    } catch (const std::bad_alloc&) {
        return base::Failure{kLoadOutOfMemory};
    }
}

FrameLoader::FrameLoader(IKavroTalk* owner, int32_t frameIndex, LoadKind kind) : m_owner(owner) {
    m_notice.frameIndex = frameIndex;
    m_notice.kind = kind;
    m_notice.loadId = NextLoadId();
    detail::EnterLiveLoad(m_notice.loadId, *this);
}

FrameLoader::~FrameLoader() {
    detail::LeaveLiveLoad(m_notice.loadId);
    // A download still running stops without a notice (its binding makes no more calls).
    m_download.reset();
    DestroyFrameLoader();
    m_owner.Reset();
}

void FrameLoader::DestroyFrameLoader() {
    m_decoder.reset();
    m_blob = {};
    m_data.Reset();
    m_dataSize = 0;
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

const codec::Frame* FrameLoader::PartialPicture() const {
    if (!m_decoder || !m_rowsReady || m_decoder->Picture().Empty())
        return nullptr;
    return &m_decoder->Picture();
}

void FrameLoader::OnPartialRows() {
    m_rowsReady = true;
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
    // The bytes received so far: the blob, or the data block locked for the step.
    std::optional<base::GlobalLockGuard> lock;
    std::span<const uint8_t> data = m_blob;
    if (m_data) {
        lock.emplace(m_data.Get());
        data = *lock ? std::span<const uint8_t>(lock->Bytes(), m_dataSize) : std::span<const uint8_t>();
    }
    if (m_state == LoaderState::NotStarted && !StartDecoding(data))
        return;
    RunDecoding(data);
}

bool FrameLoader::StartDecoding(std::span<const uint8_t> data) {
    codec::DataComplete complete = m_dataComplete ? codec::DataComplete::Yes : codec::DataComplete::No;
    codec::ProbeResult probe = codec::Probe(data, complete);
    if (probe.status == codec::ProbeStatus::NeedMoreData) {
        // The data begins like a picture whose header has not all arrived: the next step, with
        // more data, probes again.
        m_lastResult = base::S_OK;
        return false;
    }
    // Data that does not begin like a picture never becomes one; the load fails here.
    if (probe.status != codec::ProbeStatus::Recognised) {
        FailDecoding(kLoadInvalidPicture);
        return false;
    }
    DecodeChoice choice = ChooseDecodeOperation(probe.info.format);
    if (!AcceptsDepth(probe.info.bitCount, choice.operation)) {
        FailDecoding(kLoadUnsupportedDepth);
        return false;
    }
    m_operation = choice.operation;
    m_colours = probe.info.bitCount == 8 ? 256 : 0;
    base::Result<std::unique_ptr<codec::Decoder>> decoder =
        codec::Decoder::Create(probe.info, DecodeOptionsFor(choice, m_thumbnail));
    if (!decoder) {
        FailDecoding(LoadFailure(decoder.Error()));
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
    m_rowsReady = false;
    switch (status) {
    case codec::DecodeStatus::NeedMoreData:
        return;
    case codec::DecodeStatus::RowsReady:
        // The rows decoded so far are in the decoder's picture; the next step goes on.
        OnPartialRows();
        return;
    case codec::DecodeStatus::Failed:
        FailDecoding(LoadFailure(m_decoder->Error()));
        return;
    case codec::DecodeStatus::Finished:
        break;
    }
    codec::Frame frame = m_decoder->TakeFrame();
    m_decoder.reset();
    if (frame.Empty() || !AcceptsDepth(frame.BitCount(), m_operation)) {
        FailDecoding(frame.Empty() ? kLoadInvalidPicture : kLoadUnsupportedDepth);
        return;
    }
    base::Result<base::GlobalBlock> block = FrameBlockOf(std::move(frame));
    if (!block) {
        FailDecoding(block.Error());
        return;
    }
    m_picture = std::move(block).Value();
    m_notice.data = m_picture.Get();
    m_decoded = true;
    m_lastResult = base::S_OK;
}

bool FrameLoader::AcceptsDepth(int bitCount, DecodeOperation) const {
    return bitCount == 8 || bitCount == 24;
}

base::Result<base::GlobalBlock> FrameLoader::FrameBlockOf(codec::Frame frame) {
    base::Result<base::HGLOBAL> block = frame.ToGlobalBlock();
    if (!block)
        return base::Failure{kLoadOutOfMemory};
    return base::GlobalBlock(*block);
}

void FrameLoader::FailDecoding(base::HRESULT result) {
    m_decoder.reset();
    m_rowsReady = false;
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
