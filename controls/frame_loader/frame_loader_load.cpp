// Where a frame loader's bytes come from and how its load ends: a local file read whole, or a
// download fed chunk by chunk, the notices to the owner, and the loader's end.
#include "controls/frame_loader/download_callback.h"
#include "controls/frame_loader/frame_loader.h"
#include "controls/frame_loader/load_path.h"
#include "platform/base/path_resolver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

namespace controls {
namespace {

// The notice counts bytes in 32-bit words, and a movable block holds at most this much.
constexpr size_t kMaxLoadBytes = std::min<size_t>(base::kMaxGlobalBlockSize, UINT32_MAX);
// The data block of a download grows by doubling, from this size on.
constexpr size_t kFirstDataCapacity = 4096;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

// Marks a call from outside (a binding's callback, AbortLoad) for as long as it runs. When the
// outermost such call returns after the load has ended, the loader deletes itself; nothing of the
// loader may be touched after the guard's end.
class FrameLoader::EntryGuard {
public:
    explicit EntryGuard(FrameLoader& loader) : m_loader(loader) { ++m_loader.m_entryDepth; }
    EntryGuard(const EntryGuard&) = delete;
    EntryGuard& operator=(const EntryGuard&) = delete;
    ~EntryGuard() {
        if (--m_loader.m_entryDepth == 0 && m_loader.m_ended) {
            // A download's loader owns itself; a local load's loader is deleted by its caller.
            std::unique_ptr<FrameLoader> dying = std::move(m_loader.m_self);
        }
    }

private:
    FrameLoader& m_loader;
};

base::Result<LoadStart> FrameLoader::LoadFrameSource(std::unique_ptr<FrameLoader> loader,
                                                     std::string_view path, Decoding decoding) {
    if (!loader)
        return base::Failure{base::E_POINTER};
    FrameLoader& self = *loader;
    self.m_progressive = decoding == Decoding::Progressive;
    const std::string ansiPath = AnsiRoundTrip(path);
    if (ClassifyLoadPath(ansiPath) == LoadSource::LocalFile)
        return self.LoadLocalFile(ansiPath);
    if (base::Failed(self.StartDownload(ansiPath)))
        return base::Failure{kLoadAsyncFailed};
    // From here on the load ends in a callback of the binding, which deletes the loader.
    self.m_self = std::move(loader);
    return LoadStart{};
}

base::Result<LoadStart> FrameLoader::LoadLocalFile(const std::string& path) {
    base::Result<std::string> resolved = base::ResolvePath(path);
    if (!resolved)
        return base::Failure{kLoadFileNotFound};
    base::Result<base::GlobalBlock> bytes = ReadWholeFile(*resolved);
    if (!bytes)
        return base::Failure{bytes.Error()};
    m_dataSize = base::GlobalSize(bytes->Get());
    m_data = std::move(bytes).Value();
    m_notice.total = static_cast<uint32_t>(m_dataSize);
    m_notice.chunk = m_notice.total;
    m_dataComplete = true;
    if (m_progressive) {
        DecodeStep();
        SettleDecodedResult();
    } else {
        DeliverUndecodedData();
    }
    LoadStart start{true, SendLastNotice()};
    DestroyFrameLoader();
    return start;
}

base::Result<base::GlobalBlock> FrameLoader::ReadWholeFile(const std::string& fileName) {
    std::error_code error;
    // Directories and devices open on this system but hold no file to read.
    if (!std::filesystem::is_regular_file(fileName, error))
        return base::Failure{kLoadFileNotFound};
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
    if (!file)
        return base::Failure{kLoadFileNotFound};
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return base::Failure{kLoadFileNotFound};
    const long end = std::ftell(file.get());
    if (end < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return base::Failure{kLoadFileNotFound};
    const uint64_t size = static_cast<uint64_t>(end);
    if (size > kMaxLoadBytes)
        return base::Failure{kLoadOutOfMemory};
    base::GlobalBlock block = base::GlobalBlock::Allocate(static_cast<size_t>(size));
    if (!block)
        return base::Failure{kLoadOutOfMemory};
    base::GlobalLockGuard lock(block.Get());
    if (!lock)
        return base::Failure{kLoadOutOfMemory};
    size_t read = 0;
    while (read < size) {
        const size_t got = std::fread(lock.Bytes() + read, 1, static_cast<size_t>(size) - read, file.get());
        if (got == 0)
            return base::Failure{kLoadFileNotFound};
        read += got;
    }
    return block;
}

base::HRESULT FrameLoader::StartDownload(const std::string& url) {
    try {
        m_download = std::make_unique<DownloadCallback>(*this, m_module);
    } catch (const std::bad_alloc&) {
        return kLoadOutOfMemory;
    }
    base::HRESULT started = m_download->Start(url);
    if (base::Failed(started))
        m_download.reset();
    return started;
}

bool FrameLoader::GrowData(size_t count) {
    if (count > kMaxLoadBytes - m_dataSize)
        return false;
    const size_t needed = m_dataSize + count;
    const size_t capacity = m_data ? base::GlobalSize(m_data.Get()) : 0;
    if (needed <= capacity)
        return true;
    const size_t doubled =
        capacity > kMaxLoadBytes / 2 ? kMaxLoadBytes : std::max(capacity * 2, kFirstDataCapacity);
    const size_t grown = std::max(needed, doubled);
    if (!m_data) {
        m_data = base::GlobalBlock::Allocate(grown);
        return static_cast<bool>(m_data);
    }
    base::HGLOBAL moved = base::GlobalReAlloc(m_data.Get(), grown);
    if (!moved)
        return false;
    if (moved != m_data.Get()) {
        // The old handle is gone with the move.
        (void)m_data.Release();
        m_data.Reset(moved);
    }
    return true;
}

void FrameLoader::AppendLoaderData(std::span<const uint8_t> bytes) {
    EntryGuard guard(*this);
    if (m_ended || bytes.empty())
        return;
    if (!GrowData(bytes.size())) {
        EndDownloadEarly(kLoadOutOfMemory);
        return;
    }
    {
        base::GlobalLockGuard lock(m_data.Get());
        if (!lock) {
            EndDownloadEarly(kLoadOutOfMemory);
            return;
        }
        std::memcpy(lock.Bytes() + m_dataSize, bytes.data(), bytes.size());
    }
    m_dataSize += bytes.size();
    m_notice.total = static_cast<uint32_t>(m_dataSize);
    m_notice.chunk = static_cast<uint32_t>(bytes.size());
    if (m_progressive) {
        DecodeStep();
        // A picture complete before its binding ends, and data that can never become one, end the
        // load now: no notice may follow the last one.
        if (m_decoded || m_failed) {
            EndDownloadEarly(base::S_OK);
            return;
        }
    }
    m_notice.result = base::S_OK;
    m_notice.done = 0;
    (void)SendNotice();
}

void FrameLoader::EndDownloadEarly(base::HRESULT failure) {
    if (m_download)
        m_download->Drop();
    if (base::Failed(failure)) {
        DestroyFrameLoader();
        m_notice.result = failure;
        m_notice.done = 1;
    } else {
        SettleDecodedResult();
    }
    (void)SendLastNotice();
}

void FrameLoader::CompleteLoad(base::HRESULT bindingResult, std::string_view errorText) {
    EntryGuard guard(*this);
    if (m_ended)
        return;
    // The binding is over: it is forgotten (the loader keeps its callback until it is deleted).
    if (m_download)
        m_download->Drop();
    if (base::Failed(bindingResult)) {
        DestroyFrameLoader();
        m_notice.result = kLoadAsyncFailed;
        m_notice.errorText = std::string(errorText);
        m_notice.done = 0;
    } else if (m_progressive) {
        m_dataComplete = true;
        DecodeStep();
        SettleDecodedResult();
    } else {
        DeliverUndecodedData();
    }
    (void)SendLastNotice();
}

base::HRESULT FrameLoader::AbortLoad() {
    if (m_ended || !m_download)
        return base::S_FALSE;
    EntryGuard guard(*this);
    // The binding's stop comes back through CompleteLoad before Abort returns.
    return m_download->Abort();
}

void FrameLoader::SettleDecodedResult() {
    m_notice.result = m_lastResult;
    // Data that ended before the picture did is a picture we cannot show.
    if (base::Succeeded(m_notice.result) && !m_decoded)
        m_notice.result = kLoadInvalidPicture;
    m_notice.done = 1;
}

void FrameLoader::DeliverUndecodedData() {
    m_notice.result = base::S_OK;
    m_notice.done = 1;
    if (!m_data)
        return;
    // The receiver sees the block's size, so it holds the bytes and nothing more.
    if (base::GlobalSize(m_data.Get()) != m_dataSize) {
        base::HGLOBAL exact = base::GlobalReAlloc(m_data.Get(), m_dataSize);
        if (!exact) {
            DestroyFrameLoader();
            m_notice.result = kLoadOutOfMemory;
            return;
        }
        if (exact != m_data.Get()) {
            (void)m_data.Release();
            m_data.Reset(exact);
        }
    }
    m_picture = std::move(m_data);
    m_dataSize = 0;
    m_notice.data = m_picture.Get();
}

base::HRESULT FrameLoader::SendNotice() {
    if (!m_owner)
        return m_notice.result;
    return m_owner->CallControl(TalkLoadProgress, TalkData(&m_notice));
}

base::HRESULT FrameLoader::SendLastNotice() {
    // Marked first: an AbortLoad from inside the owner's handler finds the load over.
    m_ended = true;
    base::HRESULT answer = SendNotice();
    if (m_owner && m_notice.data)
        (void)m_picture.Release(); // the owner has the block now
    m_picture.Reset();
    m_notice.data = 0;
    return answer;
}

} // namespace controls
