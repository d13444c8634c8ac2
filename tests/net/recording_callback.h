#pragma once
// A BindStatusCallback that writes each call as a line of text ("start", "progress 5/10",
// "data first 5 -> 5", "stop 0x800C0005"), keeps the bytes, notes the thread of every call, and
// lets a test hook in code (abort or destroy the binding from inside a callback).

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/url_fetcher.h"

namespace net {

class RecordingCallback : public BindStatusCallback {
public:
    void OnStartBinding() override { Note("start"); }
    void OnProgress(uint64_t received, uint64_t expected) override {
        Note("progress " + std::to_string(received) + "/" + std::to_string(expected));
    }
    void OnDataAvailable(uint32_t flags, std::span<const uint8_t> chunk, uint64_t received) override {
        std::string kind;
        if (flags & kFirstDataNotification)
            kind += "first ";
        if (flags & kIntermediateDataNotification)
            kind += "more ";
        if (flags & kLastDataNotification)
            kind += "last ";
        body.append(chunk.begin(), chunk.end());
        ++dataCalls;
        Note("data " + kind + std::to_string(chunk.size()) + " -> " + std::to_string(received));
        if (onData)
            onData();
    }
    void OnStopBinding(base::HRESULT result, std::string_view errorText) override {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
        stopResult = result;
        stopText = std::string(errorText);
        ++stopCalls;
        Note(std::string("stop ") + code);
        if (onStop)
            onStop();
    }

    bool Stopped() const { return stopCalls > 0; }
    bool AllOnThread(std::thread::id thread) const {
        for (const auto& id : threads)
            if (id != thread)
                return false;
        return true;
    }

    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    std::string body;
    int dataCalls = 0;
    int stopCalls = 0;
    base::HRESULT stopResult = base::S_OK;
    std::string stopText;
    std::function<void()> onData;
    std::function<void()> onStop;

private:
    void Note(std::string line) {
        events.push_back(std::move(line));
        threads.push_back(std::this_thread::get_id());
    }
};

} // namespace net
