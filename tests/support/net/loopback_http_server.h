#pragma once
// A small HTTP/1.1 server for tests, on 127.0.0.1 only, with a port the system picks. It serves
// a fixed table of routes, one thread per connection (at most kMaxConnections), closes every
// connection after its response, and stops by itself after kLifetime even if a test forgets it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace net {

class LoopbackHttpServer {
public:
    enum class Kind {
        WithLength, // Content-Length and the body in one write
        Chunked,    // Transfer-Encoding: chunked, the pieces written with a pause between them
        Status,     // the status line and a short body, nothing else
        Slow,       // Content-Length, the first piece, then nothing until ReleaseSlow or the stop
    };
    struct Route {
        Kind kind = Kind::WithLength;
        std::vector<std::string> pieces; // the body in pieces
        int status = 200;
    };

    static constexpr int kMaxConnections = 16;
    static constexpr std::chrono::seconds kLifetime{30};

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool Listening() const { return m_listener >= 0; }
    void AddRoute(const std::string& path, Route route);
    std::string Url(const std::string& path) const;
    // Lets slow responses send the rest of their body.
    void ReleaseSlow();
    // Requests served so far.
    int RequestCount() const { return m_requests.load(); }

private:
    void AcceptLoop();
    void Serve(int connection);
    bool Stopping();
    void WaitBetweenPieces(std::chrono::milliseconds pause);

    int m_listener = -1;
    uint16_t m_port = 0;
    std::chrono::steady_clock::time_point m_deadline;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_released = false;
    std::map<std::string, Route> m_routes;
    std::atomic<int> m_requests{0};
    std::thread m_acceptor;
    std::vector<std::thread> m_connections;
};

} // namespace net
