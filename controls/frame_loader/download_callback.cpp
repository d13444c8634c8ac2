#include "controls/frame_loader/download_callback.h"

#include "controls/frame_loader/frame_loader.h"
#include "platform/com/module.h"

namespace controls {

DownloadCallback::DownloadCallback(FrameLoader& loader, com::Module* module)
    : m_loader(loader), m_module(module) {
    if (m_module)
        m_module->Lock();
}

DownloadCallback::~DownloadCallback() {
    // The binding goes first, so nothing can call in while the lock is given back.
    m_binding.reset();
    if (m_module)
        m_module->Unlock();
}

base::HRESULT DownloadCallback::Start(std::string_view url) {
    base::Result<std::unique_ptr<net::Binding>> binding = net::CurrentUrlFetcher().Bind(url, *this);
    if (!binding)
        return binding.Error();
    m_binding = std::move(binding).Value();
    return base::S_OK;
}

base::HRESULT DownloadCallback::Abort() {
    if (!m_binding || !m_binding->Running())
        return base::S_FALSE;
    return m_binding->Abort();
}

void DownloadCallback::OnStartBinding() {}

// The loader reports by the bytes it receives; the announced size is not used.
void DownloadCallback::OnProgress(uint64_t, uint64_t) {}

void DownloadCallback::OnDataAvailable(uint32_t, std::span<const uint8_t> chunk, uint64_t) {
    m_bytesRead += chunk.size();
    // The loader may end (and delete this callback) inside; nothing here runs after it.
    m_loader.AppendLoaderData(chunk);
}

void DownloadCallback::OnStopBinding(base::HRESULT result, std::string_view errorText) {
    m_loader.CompleteLoad(result, errorText);
}

} // namespace controls
