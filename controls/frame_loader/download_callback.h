#pragma once
// DownloadCallback: the sink of a frame loader's URL binding. It keeps the binding, feeds each
// chunk to its loader and hands the binding's end to CompleteLoad; it holds a lock on the server
// module (when the loader names one) for as long as it exists, so the library stays loaded while
// the download runs.
//
// Owned by its loader. Interface thread only: the binding's calls come from the message loop.

#include "platform/net/url_fetcher.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace com {
class Module;
}

namespace controls {

class FrameLoader;

class DownloadCallback final : public net::BindStatusCallback {
public:
    DownloadCallback(FrameLoader& loader, com::Module* module);
    ~DownloadCallback() override;
    DownloadCallback(const DownloadCallback&) = delete;
    DownloadCallback& operator=(const DownloadCallback&) = delete;

    // Starts the binding through the fetcher in force. Fails with the fetcher's code.
    [[nodiscard]] base::HRESULT Start(std::string_view url);
    // Aborts the running binding (its stop reaches the loader before this returns); S_FALSE when
    // it is not running.
    base::HRESULT Abort();
    // Stops the binding without any further call.
    void Drop() { m_binding.reset(); }

    // Bytes handed to the loader so far.
    uint64_t BytesRead() const { return m_bytesRead; }

    void OnStartBinding() override;
    void OnProgress(uint64_t received, uint64_t expected) override;
    void OnDataAvailable(uint32_t flags, std::span<const uint8_t> chunk, uint64_t received) override;
    void OnStopBinding(base::HRESULT result, std::string_view errorText) override;

private:
    FrameLoader& m_loader;
    com::Module* m_module;
    std::unique_ptr<net::Binding> m_binding;
    uint64_t m_bytesRead = 0;
};

} // namespace controls
