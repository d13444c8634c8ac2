#pragma once
// A scripted URL fetcher for the loader's download tests: each URL is served chunks and a final
// result, and the test makes the callbacks one at a time (Step) or all (Finish), in the order
// every fetcher keeps: start, then progress and data per chunk (the last chunk of a successful
// transfer flagged last; a successful one without chunks ends with one empty last notification),
// then the stop. An abort makes the stop (E_ABORT) before it returns; a destroyed binding makes no
// more calls.

#include "platform/base/hresult.h"
#include "platform/net/net_result.h"
#include "platform/net/url_fetcher.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace loader_test {

struct Script {
    std::vector<std::vector<uint8_t>> chunks;
    base::HRESULT result = base::S_OK;
    std::string errorText;
};

// The bytes cut into chunks of chunkSize (one chunk for 0).
inline Script Chunked(const std::vector<uint8_t>& bytes, size_t chunkSize) {
    Script script;
    const size_t step = chunkSize == 0 ? std::max<size_t>(bytes.size(), 1) : chunkSize;
    for (size_t offset = 0; offset < bytes.size(); offset += step)
        script.chunks.emplace_back(bytes.begin() + offset,
                                   bytes.begin() + std::min(bytes.size(), offset + step));
    return script;
}

class ScriptedFetcher final : public net::UrlFetcher {
public:
    struct Transfer {
        net::BindStatusCallback* callback = nullptr;
        Script script;
        size_t step = 0;
        uint64_t received = 0;
        bool closed = false;
    };

    void Serve(const std::string& url, Script script) { m_scripts[url] = std::move(script); }

    base::Result<std::unique_ptr<net::Binding>> Bind(std::string_view url,
                                                     net::BindStatusCallback& callback) override {
        m_boundUrls.emplace_back(url);
        if (base::HRESULT check = net::CheckBindableUrl(url); check != base::S_OK)
            return base::Failure{check};
        auto transfer = std::make_shared<Transfer>();
        transfer->callback = &callback;
        auto found = m_scripts.find(std::string(url));
        if (found == m_scripts.end()) {
            transfer->script.result = net::INET_E_RESOURCE_NOT_FOUND;
            transfer->script.errorText = "not found";
        } else {
            transfer->script = found->second;
        }
        m_transfers.push_back(transfer);
        return std::unique_ptr<net::Binding>(std::make_unique<ScriptedBinding>(transfer));
    }

    // Makes the next callback of the oldest open transfer; false when none is open.
    bool Step() {
        for (const std::shared_ptr<Transfer>& transfer : m_transfers) {
            if (transfer->closed)
                continue;
            std::shared_ptr<Transfer> keep = transfer; // a callback may bind again
            Advance(*keep);
            return true;
        }
        return false;
    }
    void Finish() {
        for (int guard = 0; guard < 100000 && Step(); ++guard) {
        }
    }
    size_t OpenCount() const {
        size_t open = 0;
        for (const auto& transfer : m_transfers)
            open += transfer->closed ? 0 : 1;
        return open;
    }
    const std::vector<std::string>& BoundUrls() const { return m_boundUrls; }

private:
    class ScriptedBinding final : public net::Binding {
    public:
        explicit ScriptedBinding(std::shared_ptr<Transfer> transfer) : m_transfer(std::move(transfer)) {}
        ~ScriptedBinding() override { m_transfer->closed = true; }
        base::HRESULT Abort() override {
            if (m_transfer->closed)
                return base::S_FALSE;
            m_transfer->closed = true;
            std::shared_ptr<Transfer> keep = m_transfer; // the stop may destroy this binding
            keep->callback->OnStopBinding(base::E_ABORT, {});
            return base::S_OK;
        }
        bool Running() const override { return !m_transfer->closed; }

    private:
        std::shared_ptr<Transfer> m_transfer;
    };

    static void Advance(Transfer& transfer) {
        const Script& script = transfer.script;
        const bool succeeded = base::Succeeded(script.result);
        const size_t chunkSteps = script.chunks.size() * 2;
        const size_t current = transfer.step++;
        if (current == 0) {
            transfer.callback->OnStartBinding();
        } else if (current <= chunkSteps) {
            const size_t index = (current - 1) / 2;
            const std::vector<uint8_t>& chunk = script.chunks[index];
            if ((current - 1) % 2 == 0) {
                transfer.callback->OnProgress(transfer.received + chunk.size(), 0);
                return;
            }
            transfer.received += chunk.size();
            uint32_t flags = index == 0 ? net::kFirstDataNotification : net::kIntermediateDataNotification;
            if (index + 1 == script.chunks.size() && succeeded)
                flags |= net::kLastDataNotification;
            transfer.callback->OnDataAvailable(flags, chunk, transfer.received);
        } else if (script.chunks.empty() && succeeded && current == chunkSteps + 1) {
            transfer.callback->OnDataAvailable(net::kFirstDataNotification | net::kLastDataNotification, {},
                                               transfer.received);
        } else {
            transfer.closed = true;
            transfer.callback->OnStopBinding(script.result, script.errorText);
        }
    }

    std::map<std::string, Script> m_scripts;
    std::vector<std::string> m_boundUrls;
    std::vector<std::shared_ptr<Transfer>> m_transfers;
};

} // namespace loader_test
