/*
 * Answers HTTP requests from a table of routes. The constructor opens the listener and starts the
 * accepting thread, which hands each connection to a thread running Serve; that reads one request,
 * copies the matching route and writes the response in the way its kind asks for. One mutex guards
 * the routes and the stop and release flags, and one condition variable wakes the threads that
 * wait on those flags. Every wait is bounded by a short poll, a pause or the deadline, so the
 * destructor can join all threads.
 */
#include "tests/support/net/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace net {

namespace {

// Tested before each read of up to 1024 bytes, so a request can reach 8191 + 1024 = 9215 bytes.
constexpr size_t kMaxRequestBytes = 8192;
// How long a thread may sit in poll before it looks at the stop flag again.
constexpr int kPollSliceMs = 20;

bool SendAll(int socket, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a client that
        // has hung up into an error return; otherwise SIGPIPE could end the test process.
        const ssize_t written = ::send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        sent += static_cast<size_t>(written);
    }
    return true;
}

const char* Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer() : m_deadline(std::chrono::steady_clock::now() + kLifetime) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // On any failure here no thread is started and m_listener stays -1, which is what Listening
    // reports.
    if (listener < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname reads the choice back for Url.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, kMaxConnections) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        return;
    }
    // Set before the thread starts, since AcceptLoop reads m_listener without the lock.
    m_listener = listener;
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // The acceptor has to end first: it appends to m_connections, which the loop below walks
    // without a lock. The listener is closed only after that, as the acceptor polls it.
    if (m_acceptor.joinable())
        m_acceptor.join();
    for (auto& connection : m_connections)
        connection.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

void LoopbackHttpServer::AddRoute(const std::string& path, Route route) {
    std::lock_guard lock(m_mutex);
    m_routes[path] = std::move(route);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LoopbackHttpServer::ReleaseSlow() {
    {
        std::lock_guard lock(m_mutex);
        // Never reset, so slow requests that come later do not wait either.
        m_released = true;
    }
    m_wake.notify_all();
}

// Takes m_mutex itself, so a caller must not hold it.
bool LoopbackHttpServer::Stopping() {
    std::lock_guard lock(m_mutex);
    return m_stop || std::chrono::steady_clock::now() >= m_deadline;
}

void LoopbackHttpServer::WaitBetweenPieces(std::chrono::milliseconds pause) {
    std::unique_lock lock(m_mutex);
    // ReleaseSlow wakes this wait too, but only the stop flag cuts the pause short.
    m_wake.wait_for(lock, pause, [this] { return m_stop; });
}

void LoopbackHttpServer::AcceptLoop() {
    while (!Stopping()) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, kPollSliceMs) <= 0)
            continue;
        const int connection = ::accept(m_listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        // Finished threads stay in the vector until the destructor joins them, so the limit covers
        // the server's whole life: the 17th connection is closed without an answer.
        if (static_cast<int>(m_connections.size()) >= kMaxConnections) {
            ::close(connection);
            continue;
        }
        m_connections.emplace_back([this, connection] { Serve(connection); });
    }
}

void LoopbackHttpServer::Serve(int connection) {
    // The request line and headers, bounded in size and time.
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes &&
           !Stopping()) {
        pollfd waiting{connection, POLLIN, 0};
        if (::poll(&waiting, 1, kPollSliceMs) <= 0)
            continue;
        char buffer[1024];
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        request.append(buffer, static_cast<size_t>(got));
    }
    // Counted before the response is sent, and also when the client hung up before its headers
    // were complete.
    ++m_requests;
    std::string path;
    if (request.rfind("GET ", 0) == 0) {
        // For "GET /a HTTP/1.1" the path starts at 4 and the next space is at 6, giving "/a".
        // Other methods leave the path empty.
        const size_t end = request.find(' ', 4);
        if (end != std::string::npos)
            path = request.substr(4, end - 4);
    }
    Route route;
    bool known = false;
    {
        std::lock_guard lock(m_mutex);
        auto found = m_routes.find(path);
        if (found != m_routes.end()) {
            // Copied so that the slow sending below runs without the lock.
            route = found->second;
            known = true;
        }
    }
    if (!known) {
        route.kind = Kind::Status;
        route.status = 404;
        route.pieces = {"no such page"};
    }

    std::string body;
    for (const auto& piece : route.pieces)
        body += piece;
    const std::string statusLine =
        "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) + "\r\nConnection: close\r\n";
    switch (route.kind) {
    case Kind::WithLength:
    case Kind::Status:
        SendAll(connection,
                statusLine + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
        break;
    case Kind::Chunked: {
        bool ok = SendAll(connection, statusLine + "Transfer-Encoding: chunked\r\n\r\n");
        for (const auto& piece : route.pieces) {
            char size[32];
            // Chunk sizes are hexadecimal: 26 bytes give "1a". Pieces must not be empty, as a size
            // of 0 marks the end of the body.
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            ok = ok && SendAll(connection, size + piece + "\r\n");
            WaitBetweenPieces(std::chrono::milliseconds(60));
        }
        if (ok)
            SendAll(connection, "0\r\n\r\n");
        break;
    }
    case Kind::Slow: {
        bool ok =
            SendAll(connection, statusLine + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n");
        ok = ok && !route.pieces.empty() && SendAll(connection, route.pieces[0]);
        {
            std::unique_lock lock(m_mutex);
            // After a stop or the deadline, Stopping keeps the loop below from sending, so the
            // client gets fewer bytes than Content-Length announced.
            m_wake.wait_until(lock, m_deadline, [this] { return m_stop || m_released; });
        }
        for (size_t i = 1; ok && i < route.pieces.size() && !Stopping(); ++i)
            ok = SendAll(connection, route.pieces[i]);
        break;
    }
    }
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
}

} // namespace net
